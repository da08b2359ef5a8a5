/* The results of wirox.dll's calls by name (see wirox/wirox.h), apart from the declarations so
 * that portable code can test them too. */
#pragma once

enum {
  WIROX_ACCEPTED = 1,
  WIROX_REFUSED = 0,
  WIROX_TIMED_OUT = -1,
  WIROX_MALFORMED = -2,
  WIROX_RESET = -3,
  WIROX_CLOSED_BY_PEER = -4,
  WIROX_NOT_WRITTEN = -5,
  WIROX_UNKNOWN_RECORD = -6
};
