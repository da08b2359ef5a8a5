/*
 * Turns the connect result of each configured scale into a line for people, a CSV row and an exit
 * status. The raw number first becomes a PingOutcome, which the line and the CSV both name through
 * PingOutcomeName and which the exit status tests. Nothing is kept between calls.
 */
#include "tools/ping_report.h"

#include "files/scale_config.h"
#include "tools/config_check.h"
#include "tools/scale_report.h"
#include "tools/utf8_text.h"

PingOutcome PingOutcomeOf(int connectResult) {
  if (connectResult > 0) return PingOutcome::Reached;
  switch (connectResult) {
    case 0: return PingOutcome::Refused;
    case -1: return PingOutcome::NoAnswer;
    case -2: return PingOutcome::NotTried;  // the library took the address for invalid
  }
  // Everything below -2 ends here, so -3 and -50 both read as no socket.
  return PingOutcome::NoSocket;
}

std::string PingOutcomeName(PingOutcome outcome) {
  switch (outcome) {
    case PingOutcome::Reached: return "reached";
    case PingOutcome::Refused: return "refused";
    case PingOutcome::NoAnswer: return "no answer";
    case PingOutcome::NoSocket: return "no socket";
    case PingOutcome::NotTried: return "not tried";
  }
  return "not tried";
}

std::string PingLine(const PingRow& row) {
  const std::string address = row.address.empty() ? "(no address)" : row.address;
  return ReportPadded(address, 15) + "  port " + ReportPadded(std::to_string(row.port), 5) + "  " +
         ReportPadded(PingOutcomeName(row.outcome), 9) + "  " + ReportSeconds(row.milliseconds) + " s";
}

std::string PingCsv(const std::vector<PingRow>& rows) {
  std::string csv = "scale,address,port,outcome,seconds\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PingRow& r = rows[i];
    csv += std::to_string(i + 1) + "," + ReportCsvField(r.address) + "," + std::to_string(r.port) +
           "," + PingOutcomeName(r.outcome) + "," + ReportSeconds(r.milliseconds) + "\r\n";
  }
  return csv;
}

bool AddressRejected(const Problems& problems, int number) {
  WideChar name[17];
  ScaleSectionName(number, name);
  // The match is on exact text, so this must spell the place as the check does, brackets included.
  const std::string section = std::string(kConfigFileName) + ":[" + Utf8(name) + "]";
  for (const Problem& p : problems.All()) {
    // A warning alone does not keep a scale from being tried.
    if (!p.error) continue;
    if (p.where == section || p.where == section + " IpAddress" || p.where == section + " RxPort")
      return true;
  }
  return false;
}

// No rows would give 0, but PingScales returns before this when no scale is configured.
int PingExitCode(const std::vector<PingRow>& rows) {
  for (const PingRow& r : rows)
    if (r.outcome != PingOutcome::Reached) return 1;
  return 0;
}
