// The transfer loop against a link whose every answer comes from the input: a register count,
// the master address and group, whether the host's array is written back, each register's text,
// then one byte per link call (send results -6..3, connect results -1..2; 1 once the bytes run
// out). Promises: every send carries exactly 130 bytes with no zero byte, the stamps at 0-1 and
// 4-5 and the rest of its register; each accepting answer marks one register and only those;
// status is only ever set to 1; a shared array is left as it was; reconnects stay bounded; the
// counts are the registers accepted and those answered malformed, unknown or otherwise, each once.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "send/transfer_registers.h"
#include "wirox/wirox_results.h"

namespace {

struct FakeLink {
  FuzzInput* input;
  std::vector<_Register> original;
  int master, group;
  int sends = 0, accepting = 0, passingOver = 0, connects = 0, lastConnect = 0;

  static int Connect(void* context, const char* ip, int port) {
    auto* self = static_cast<FakeLink*>(context);
    FUZZ_CHECK(std::strcmp(ip, "127.0.0.1") == 0 && port == 3000);
    ++self->connects;
    const int r = self->input->Remaining() ? self->input->Byte() % 4 - 1 : 1;
    self->lastConnect = r;
    return r;
  }

  static int Send(void* context, int, const char* data) {
    auto* self = static_cast<FakeLink*>(context);
    FUZZ_CHECK(std::memchr(data, 0, kRegisterDataSize) == nullptr);
    char two[16];
    std::snprintf(two, sizeof two, "%02d", self->master);
    FUZZ_CHECK(data[0] == two[0] && data[1] == two[1]);
    std::snprintf(two, sizeof two, "%02d", self->group);
    FUZZ_CHECK(data[4] == two[0] && data[5] == two[1]);
    // The rest is one of the registers, its zero bytes sent as "0".
    bool known = false;
    for (const _Register& r : self->original) {
      bool same = true;
      for (int i = 0; i < kRegisterDataSize && same; ++i)
        if (i != 0 && i != 1 && i != 4 && i != 5) same = data[i] == (r.data[i] ? r.data[i] : '0');
      known = known || same;
    }
    FUZZ_CHECK(known);
    ++self->sends;
    const int r = self->input->Remaining() ? self->input->Byte() % 10 - 6 : 1;
    if (r == 1) ++self->accepting;
    if (r > WIROX_ACCEPTED || r == WIROX_MALFORMED || r == WIROX_UNKNOWN_RECORD) ++self->passingOver;
    return r;
  }
};

struct Progress {
  int calls = 0;
  static void Accepted(void* context, int sentCount) {
    auto* self = static_cast<Progress*>(context);
    FUZZ_CHECK(sentCount == ++self->calls);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const int count = input.Byte() % 17;
  const bool writeBack = input.Byte() & 1;
  FakeLink link{&input, {}, input.Int(), input.Int()};
  std::vector<_Register> registers(static_cast<std::size_t>(count));
  for (_Register& r : registers) {
    std::memset(&r, 0, sizeof r);
    const int length = input.Byte() % (kRegisterDataSize + 1);
    for (int i = 0; i < length; ++i) r.data[i] = static_cast<char>(input.Byte());
    r.status = 7;  // anything but 1 must be left alone
  }
  link.original = registers;

  std::vector<std::uint8_t> accepted(registers.size(), 0);
  RegisterBlock block{registers.data(), count, writeBack, &accepted};
  TransferTarget target{link.master, link.group, "127.0.0.1", 3000};
  LinkCalls calls{&link, &FakeLink::Connect, &FakeLink::Send};
  Progress progress;
  int connection = 5;
  TransferCounts counts;
  const int result = TransferRegisters(calls, &connection, target, block, {&progress, &Progress::Accepted}, &counts);

  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(link.connects <= kMaxReconnectsPerRegister * count);
  FUZZ_CHECK(link.sends <= 2 * (kMaxReconnectsPerRegister + 1) * count);
  if (link.connects > 0) FUZZ_CHECK(connection == link.lastConnect);
  int marked = 0;
  for (int k = 0; k < count; ++k) {
    const _Register& r = registers[k];
    const _Register& o = link.original[k];
    if (writeBack) {
      FUZZ_CHECK(r.status == 1 || r.status == 7);
      FUZZ_CHECK(accepted[k] == 0);
      marked += r.status == 1;
    } else {
      FUZZ_CHECK(std::memcmp(r.data, o.data, kRegisterDataSize) == 0 && r.status == o.status);
      FUZZ_CHECK(accepted[k] == 0 || accepted[k] == 1);
      marked += accepted[k];
    }
  }
  FUZZ_CHECK(marked == link.accepting && marked == progress.calls);
  FUZZ_CHECK(counts.accepted == marked && counts.passedOver == link.passingOver);
  FUZZ_CHECK(counts.accepted + counts.passedOver <= count);
  return 0;
}
