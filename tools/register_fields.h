// `brontelix encode`: a register as one line, either its 130 characters or field by field, the
// name decoded back from the bytes the scale reads.
#pragma once

#include <string>
#include "core/records.h"

// The 130 characters; a zero byte (a name field can hold one) as the character "0", which is
// how the send hands it to the scale.
std::string RegisterText(const _Register& reg);

// "AG  code 001001  section 001  price 0001895 (18.95)  name "..."  ..." in UTF-8. Bytes of a
// name that are no character are written as \xNN.
std::string RegisterFields(const _Register& reg);
