/*
 * Constructing a Mensajes sets the thread's locale and finds the module that LoadMessageInto then
 * reads from; LoadMessage does both for each call and overwrites one shared buffer.
 */
#include "core/messages_win32.h"

#include "core/fixed_names.h"

namespace {
const LCID kChinesePrc = 2052;
wchar_t messageBuffer[kMessageBufferSize];
}  // namespace

Mensajes::Mensajes() {
  SetThreadLocale(kChinesePrc);
  module_ = GetModuleHandleW(kLibraryFile);
}

Mensajes::~Mensajes() {}

void LoadMessageInto(const Mensajes& messages, int id, wchar_t* buffer) {
  LoadStringW(messages.Module(), static_cast<UINT>(id), buffer, kMessageBufferSize);
}

const wchar_t* LoadMessage(int id) {
  Mensajes messages;
  LoadMessageInto(messages, id, messageBuffer);
  return messageBuffer;
}
