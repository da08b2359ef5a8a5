// Where the scale configuration comes from: the Windows layer reads the initialisation file with
// the profile calls, tests supply a table.
#pragma once

#include "core/wide_text.h"

struct ProfileSource {
  void* context;
  // The key's integer, or `fallback` when the file, the section or the key is missing.
  int (*readInt)(void* context, const WideChar* section, const WideChar* key, int fallback);
  // The key's text cut to `size` - 1 characters and terminated, or the empty text when missing.
  void (*readText)(void* context, const WideChar* section, const WideChar* key, WideChar* buffer,
                   int size);
};
