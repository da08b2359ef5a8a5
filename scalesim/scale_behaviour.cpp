// The fault rules of one scale; see scale_behaviour.h for how arrivals are counted.
#include "scalesim/scale_behaviour.h"

#include <algorithm>
#include <cstdint>

#include "wirox/wire_protocol.h"

namespace {

// A well-mixed 64-bit function of its argument, so that neighbouring registers draw apart.
std::uint64_t Mix(std::uint64_t x) {
  // Unsigned arithmetic wraps by definition, so a given argument yields the same result on both
  // platforms.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// True for about one `what` in `odds`, and the same for the same seed. Odds of 0 or less turn the
// draw off and are tested first, which also avoids a modulo by zero; odds of 1 hit on each draw.
bool Draw(const RandomFaults& random, std::uint64_t what, int odds) {
  return odds > 0 && Mix(Mix(random.seed) ^ what) % static_cast<std::uint64_t>(odds) == 0;
}

// Stall and DropAll are not drawn: they hold on all attempts, so repeating the register would not
// get past them.
const FaultKind kDrawnKinds[] = {FaultKind::Nak,  FaultKind::Nak2,      FaultKind::Reject,
                                 FaultKind::Unknown, FaultKind::Drop, FaultKind::StallOnce,
                                 FaultKind::Slow};

}  // namespace

std::vector<FaultKind> DrawnFaults(const RandomFaults& random, int registerNumber) {
  std::vector<FaultKind> drawn;
  if (!random.on) return drawn;
  for (FaultKind kind : kDrawnKinds) {
    // The kind sits in the low byte and the register above it, so register 3 with kind 2 draws on
    // 0x302. Renumbering the kinds changes what a seed produces.
    const std::uint64_t what = (static_cast<std::uint64_t>(registerNumber) << 8) | static_cast<unsigned>(kind);
    if (Draw(random, what, random.odds)) drawn.push_back(kind);
  }
  return drawn;
}

bool RefusesConnections(const RandomFaults& random) {
  return random.on && Draw(random, 0xFF, random.refusals);  // register 0 is no register
}

bool ScaleBehaviour::Has(FaultKind kind, int registerNumber) const {
  for (const Fault& fault : faults_)
    if (fault.kind == kind && fault.registerNumber == registerNumber) return true;
  // drawn_ holds the draw for the current register alone, so it answers only for that number.
  return registerNumber == counted_ && std::find(drawn_.begin(), drawn_.end(), kind) != drawn_.end();
}

Arrival ScaleBehaviour::OnRegister(const std::string& bytes) {
  // A wrong size returns before any state changes: it uses up no register number and does not
  // disturb a pending repeat.
  if (bytes.size() != kWireRegisterSize) return {0, 0, Verdict::Malformed, 0};

  // The same bytes count as a repeat only while the last verdict left the register open. Equal
  // bytes after an accepted register are a new one.
  if (unresolved_ && bytes == previous_) {
    ++attempts_;
  } else {
    ++counted_;
    attempts_ = 1;
    drawn_ = DrawnFaults(random_, counted_);
  }
  // The first matching rule wins. With Drop and Nak2 both on register 5, attempt 1 is dropped,
  // attempt 2 refused and attempt 3 accepted, all numbered 5.
  const int k = counted_;
  Verdict verdict = Verdict::Accept;
  if (Has(FaultKind::Stall, k) || (Has(FaultKind::StallOnce, k) && attempts_ == 1))
    verdict = Verdict::Stall;
  else if (Has(FaultKind::DropAll, k) || (Has(FaultKind::Drop, k) && attempts_ == 1))
    verdict = Verdict::Drop;
  else if ((Has(FaultKind::Nak2, k) && attempts_ <= 2) || (Has(FaultKind::Nak, k) && attempts_ == 1))
    verdict = Verdict::Refuse;
  else if (Has(FaultKind::Reject, k))
    verdict = Verdict::Malformed;
  else if (Has(FaultKind::Unknown, k))
    verdict = Verdict::Unknown;

  // These three verdicts expect the register again. Malformed and Unknown close it, so the next
  // arrival gets a new number even with equal bytes.
  unresolved_ = verdict == Verdict::Stall || verdict == Verdict::Drop || verdict == Verdict::Refuse;
  if (unresolved_)
    previous_ = bytes;
  else
    previous_.clear();
  // The delay goes with any verdict and with repeats too, since Slow is looked up apart from the
  // chain above.
  return {k, attempts_, verdict, Has(FaultKind::Slow, k) ? int(kSlowAnswerMs) : 0};
}
