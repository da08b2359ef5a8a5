// Message lookup in the library's own string table (ids 104 to 129, three languages).
#pragma once

#include <windows.h>

// Constructing one leaves the calling thread with locale 2052, so that the platform picks the
// Chinese (PRC) table, and finds the library by its file name: a renamed copy finds no module and
// reads the host executable's strings instead.
class Mensajes {
 public:
  Mensajes();
  virtual ~Mensajes();
  HMODULE Module() const { return module_; }

 private:
  HMODULE module_;
};

enum { kMessageBufferSize = 200 };

// Loads message `id` into the process-wide message buffer and returns it, whatever the load
// reported. Used from the progress window thread only; the text stays valid until the next call.
const wchar_t* LoadMessage(int id);

// Loads message `id` through `messages` into a caller's buffer of kMessageBufferSize characters.
void LoadMessageInto(const Mensajes& messages, int id, wchar_t* buffer);
