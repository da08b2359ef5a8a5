/*
 * Turns ledger records into lines of text, without reading or printing anything itself. Registers
 * go through RegisterFields and scale results through ScaleReportLine, the formatters shared with
 * other commands, so a change there shows here too.
 */
#include "tools/ledger_print.h"

#include <algorithm>
#include <cstring>
#include "tools/register_fields.h"
#include "tools/scale_report.h"

namespace {

// The port is appended even without an address: "(no address):1025".
std::string ScaleName(const std::string& address, int port) {
  return (address.empty() ? std::string("(no address)") : address) + ":" + std::to_string(port);
}

}  // namespace

std::vector<std::string> HoldsLines(const std::vector<HeldArticle>& articles) {
  std::vector<std::string> lines;
  // Only neighbours with the same address and port are joined, so the articles must come ordered
  // by scale or one scale gets several headings. The inner loop moves i up to `end`, which is past
  // i because an article matches itself.
  for (std::size_t i = 0; i < articles.size();) {
    std::size_t end = i;
    while (end < articles.size() && articles[end].address == articles[i].address &&
           articles[end].port == articles[i].port)
      ++end;
    // Master address and group in the heading are those of the scale's first article.
    const HeldArticle& first = articles[i];
    lines.push_back(ScaleName(first.address, first.port) + "  master " +
                    std::to_string(first.masterAddress) + "  group " + std::to_string(first.group) +
                    "  " + std::to_string(end - i) + (end - i == 1 ? " article" : " articles"));
    for (; i < end; ++i) {
      // Starts zeroed and copies no more than fits: short data leaves zeros behind it, longer data
      // is cut.
      _Register reg = {};
      std::memcpy(reg.data, articles[i].registerData.data(),
                  std::min(articles[i].registerData.size(), sizeof reg.data));
      lines.push_back("  " + RegisterFields(reg) + "  run " + std::to_string(articles[i].run) +
                      (articles[i].runStarted.empty() ? "" : " (" + articles[i].runStarted + ")"));
    }
  }
  return lines;
}

std::vector<std::string> HistoryLines(const std::vector<HistoryRun>& runs) {
  std::vector<std::string> lines;
  for (const HistoryRun& r : runs) {
    lines.push_back("run " + std::to_string(r.id) + "  " + r.kind + "  " + r.started + " - " +
                    r.ended + "  result \"" + r.result + "\"  items " +
                    std::to_string(r.itemsSize) + " bytes, sha256 " + r.itemsHash);
    for (const LedgerScaleRun& s : r.scales) {
      // The stored result is put back into a report row so that the line reads as it did when it
      // was sent.
      ScaleReportRow row;
      row.address = ScaleName(s.address, s.port);
      row.outcome = s.outcome;
      row.accepted = s.accepted;
      row.total = s.total;
      row.passedOver = s.passedOver;
      row.milliseconds = s.milliseconds;
      lines.push_back("  " + ScaleReportLine(row) + (s.recorded ? "  recorded" : "  not recorded"));
    }
  }
  return lines;
}
