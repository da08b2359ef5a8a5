// The tool's command line over any arguments, one a line. Promises: every command line is
// help, a send or a mistake with its message; a send names a folder that is not empty and does
// not end in a quote, or none at all.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "tools/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  std::vector<std::wstring> args;
  while (input.Remaining() > 0) {
    std::wstring arg;
    for (unsigned char c : input.Until('\n')) arg += static_cast<wchar_t>(c);
    args.push_back(arg);
  }
  const Command command = ParseCommandLine(args);
  switch (command.kind) {
    case CommandKind::Help: break;
    case CommandKind::Send:
      FUZZ_CHECK(!args.empty() && args[0] == L"send");
      if (!command.dir.empty()) FUZZ_CHECK(command.dir.back() != L'"');
      break;
    case CommandKind::Check:
    case CommandKind::Encode:
    case CommandKind::Ping:
      break;
    case CommandKind::Import:
      FUZZ_CHECK(!args.empty() && args[0] == L"import" && !command.sheet.empty());
      FUZZ_CHECK(command.dates.empty() || command.dates == L"dmy" || command.dates == L"mdy" ||
                 command.dates == L"ymd");
      break;
    case CommandKind::Holds:
    case CommandKind::History:
      FUZZ_CHECK(!args.empty() && (args[0] == L"holds" || args[0] == L"history"));
      if (command.kind == CommandKind::History) FUZZ_CHECK(command.last >= 0);
      break;
    case CommandKind::Mistake:
      FUZZ_CHECK(!command.mistake.empty());
      break;
    default:
      FUZZ_CHECK(!"a command of no kind");
  }
  return 0;
}
