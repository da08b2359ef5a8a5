// The fault rules of one scale; see scale_behaviour.h for how arrivals are counted.
#include "scalesim/scale_behaviour.h"

#include "wirox/wire_protocol.h"

bool ScaleBehaviour::Has(FaultKind kind, int registerNumber) const {
  for (const Fault& fault : faults_)
    if (fault.kind == kind && fault.registerNumber == registerNumber) return true;
  return false;
}

Arrival ScaleBehaviour::OnRegister(const std::string& bytes) {
  if (bytes.size() != kWireRegisterSize) return {0, 0, Verdict::Malformed};

  if (unresolved_ && bytes == previous_) {
    ++attempts_;
  } else {
    ++counted_;
    attempts_ = 1;
  }
  const int k = counted_;
  Verdict verdict = Verdict::Accept;
  if (Has(FaultKind::Stall, k))
    verdict = Verdict::Stall;
  else if (Has(FaultKind::DropAll, k) || (Has(FaultKind::Drop, k) && attempts_ == 1))
    verdict = Verdict::Drop;
  else if ((Has(FaultKind::Nak2, k) && attempts_ <= 2) || (Has(FaultKind::Nak, k) && attempts_ == 1))
    verdict = Verdict::Refuse;
  else if (Has(FaultKind::Reject, k))
    verdict = Verdict::Malformed;
  else if (Has(FaultKind::Unknown, k))
    verdict = Verdict::Unknown;

  unresolved_ = verdict == Verdict::Stall || verdict == Verdict::Drop || verdict == Verdict::Refuse;
  if (unresolved_)
    previous_ = bytes;
  else
    previous_.clear();
  return {k, attempts_, verdict};
}
