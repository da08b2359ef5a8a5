// Parses scale texts strictly: a typo in a fault must fail loudly rather than test nothing.
#include "scalesim/scale_setup.h"

#include <cstdlib>
#include <utility>

namespace {

// A whole decimal number in [low, high].
bool ParseNumber(const std::string& text, long low, long high, long* value) {
  // The nine-digit cap comes before the conversion, so the value fits even a 32-bit long and
  // strtol cannot overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  // strtol alone would skip leading blanks, take a sign and stop quietly at the first stray
  // letter; letting only digits through makes " 5", "+5" and "5x" fail.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  long v = std::strtol(text.c_str(), nullptr, 10);
  // `*value` is written only on success, so callers may pass an uninitialised variable but must
  // not read it after false.
  if (v < low || v > high) return false;
  *value = v;
  return true;
}

bool ValidIp(const std::string& ip) {
  int parts = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = ip.find('.', start);
    std::string part = ip.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    long value;
    if (part.size() > 3 || !ParseNumber(part, 0, 255, &value)) return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// Keeps empty parts and returns at least one part even for an empty text: "nak=2," becomes "nak=2"
// and "". ParseScaleSetup relies on this to reject stray separators, since neither an empty port
// nor an empty option parses.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Names are compared whole, so "nak" and "nak2" cannot be confused and the order of the rows is
// free.
const std::pair<const char*, FaultKind> kFaultNames[] = {
    {"nak", FaultKind::Nak},         {"nak2", FaultKind::Nak2},
    {"reject", FaultKind::Reject},   {"unknown", FaultKind::Unknown},
    {"drop", FaultKind::Drop},       {"dropall", FaultKind::DropAll},
    {"stall", FaultKind::Stall},     {"stallonce", FaultKind::StallOnce},
    {"slow", FaultKind::Slow},
};

// Applies one NAME=VALUE option to `spec`. A repeated fault adds another entry, while a repeat of
// any other option overwrites the earlier value.
bool ParseOption(const std::string& option, ScaleSetup* spec, std::string* error) {
  std::size_t eq = option.find('=');
  std::string name = option.substr(0, eq);
  // Without '=' the value is empty, which ParseNumber refuses, so a bare "nak" fails with the
  // message of that option. Only the first '=' splits: "nak=2=3" fails on the value "2=3".
  std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
  long number;
  if (name == "delay") {
    if (!ParseNumber(value, 0, 600000, &number)) {
      *error = "delay wants milliseconds: " + option;
      return false;
    }
    spec->delayMs = static_cast<int>(number);
    return true;
  }
  if (name == "conns") {
    // Zero is refused here because a maxConnections of 0 already means no limit.
    if (!ParseNumber(value, 1, 1000000, &number)) {
      *error = "conns wants a count from 1: " + option;
      return false;
    }
    spec->maxConnections = static_cast<int>(number);
    return true;
  }
  if (name == "random") {
    if (!ParseNumber(value, 0, 999999999, &number)) {
      *error = "random wants a seed: " + option;
      return false;
    }
    // A flag of its own is needed because 0 is a valid seed. odds and refusals store their numbers
    // without setting it, so the three may come in any order.
    spec->random.on = true;
    spec->random.seed = static_cast<unsigned>(number);
    return true;
  }
  if (name == "odds" || name == "refusals") {
    // A chance of 1 in N needs odds of at least 1; refusals also takes 0, which means the scale
    // always listens.
    if (!ParseNumber(value, name == "odds" ? 1 : 0, 1000000000, &number)) {
      *error = name + " wants a count, 1 in how many: " + option;
      return false;
    }
    (name == "odds" ? spec->random.odds : spec->random.refusals) = static_cast<int>(number);
    return true;
  }
  for (const auto& fault : kFaultNames) {
    if (name != fault.first) continue;
    if (!ParseNumber(value, 1, 100000000, &number)) {
      *error = name + " wants a register number from 1: " + option;
      return false;
    }
    spec->faults.push_back({fault.second, static_cast<int>(number)});
    return true;
  }
  *error = "unknown scale option: " + option;
  return false;
}

}  // namespace

// Fills a local ScaleSetup and moves it out at the end, so a text that fails halfway leaves
// `*spec` untouched. `error` may be null, `spec` may not.
bool ParseScaleSetup(const std::string& text, ScaleSetup* spec, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::vector<std::string> fields = Split(text, ':');
  if (fields.size() < 2 || fields.size() > 3) {
    *error = "a scale is IP:PORT[:OPTIONS]: " + text;
    return false;
  }
  ScaleSetup parsed;
  parsed.ip = fields[0];
  if (!ValidIp(parsed.ip)) {
    *error = "not a dotted IPv4 address: " + text;
    return false;
  }
  for (const std::string& port : Split(fields[1], '+')) {
    long number;
    // Port 0 is let through because it asks for any free port; the empty part left by "3000+" is
    // not.
    if (!ParseNumber(port, 0, 65535, &number)) {
      *error = "not a port: " + text;
      return false;
    }
    parsed.ports.push_back(static_cast<int>(number));
  }
  if (fields.size() == 3)
    for (const std::string& option : Split(fields[2], ','))
      if (!ParseOption(option, &parsed, error)) return false;
  *spec = std::move(parsed);
  return true;
}

// Returns a string literal, so the caller owns nothing. The text is kept in step by hand with
// ParseOption, kFaultNames, the default odds and kSlowAnswerMs.
const char* ScaleOptionsHelp() {
  return "  A scale is IP:PORT[+PORT...][:OPTION[,OPTION...]]; every port of it is one scale.\n"
         "  Registers are counted per scale from 1 in the order they arrive; an attempt that\n"
         "  repeats the bytes of a register left unanswered, refused or dropped is the same\n"
         "  register again, not a new one. Options:\n"
         "    nak=K      answer 'refused' to the first attempt of register K\n"
         "    nak2=K     answer 'refused' to the first two attempts of register K\n"
         "    reject=K   answer 'malformed' to register K (the client passes it over)\n"
         "    unknown=K  answer 'unknown record' to register K (the client passes it over)\n"
         "    drop=K     close the connection when register K first arrives, once\n"
         "    dropall=K  close the connection on every attempt of register K\n"
         "    stall=K    never answer register K\n"
         "    stallonce=K  leave the first attempt of register K unanswered\n"
         "    slow=K     answer register K one second late\n"
         "    delay=MS   wait MS milliseconds before every answer\n"
         "    conns=N    stop listening after N connections (later connects are refused)\n"
         "    random=SEED  draw faults from SEED: each register meets each of nak, nak2,\n"
         "               reject, unknown, drop, stallonce and slow with a chance of 1 in odds\n"
         "    odds=N     the chance of random=SEED (default 100)\n"
         "    refusals=N with random=SEED, refuse every connection with a chance of 1 in N\n"
         "  Options may repeat (nak=2,nak=5). A scale that should refuse every connection is one\n"
         "  that is not given.\n";
}
