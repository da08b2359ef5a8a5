/* A C host built only from the public header and the import library: it links every export,
 * checks the records' layout as C sees it, and runs DataSend in an empty folder, where nothing is
 * configured, so nothing is sent and the results file holds CR LF alone. Exit 0 when all holds. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "include/brontelix.h"

_Static_assert(sizeof(_Scale) == 36, "_Scale");
_Static_assert(offsetof(_Scale, LogsPath) == 32, "_Scale.LogsPath");
_Static_assert(sizeof(_Register) == 136, "_Register");
_Static_assert(offsetof(_Register, status) == 132, "_Register.status");
_Static_assert(sizeof(_Item) == 48, "_Item");
_Static_assert(offsetof(_Item, price) == 8, "_Item.price");
_Static_assert(offsetof(_Item, text) == 44, "_Item.text");
_Static_assert(sizeof(_ScaleOutcome) == 24, "_ScaleOutcome");
_Static_assert(offsetof(_ScaleOutcome, milliseconds) == 20, "_ScaleOutcome.milliseconds");

int main(void) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  wcscat(dir, L"bx_public_header_host");
  CreateDirectoryW(dir, NULL);
  if (!SetCurrentDirectoryW(dir)) return 10;

  _Scale scale;
  memset(&scale, 0, sizeof scale);
  _Register reg;
  memset(&reg, 0, sizeof reg);
  const char* text = RegistersSend(&scale, 0, &reg, 0, 0, 0); /* no scales: nothing sent, "OK" */
  if (strcmp(text, "OK") != 0) return 11;
  if (ItemsSend(&scale, 0, NULL, 0, 0, 0) != text) return 12;
  const char* result = DataSend();
  if (result != text || result[0] != '\0') return 13;
  /* Nothing was sent, so no scale has an outcome. */
  _ScaleOutcome outcome;
  memset(&outcome, 0, sizeof outcome);
  outcome.size = sizeof outcome;
  if (ScaleOutcomeCount() != 0 || ScaleOutcomeGet(0, &outcome) != 0) return 16;

  FILE* f = fopen("brontelixResults.txt", "rb");
  if (!f) return 14;
  char bytes[8];
  size_t n = fread(bytes, 1, sizeof bytes, f);
  fclose(f);
  DeleteFileW(L"brontelixResults.txt");
  SetCurrentDirectoryW(L"..");
  RemoveDirectoryW(dir);
  if (n != 2 || bytes[0] != '\r' || bytes[1] != '\n') return 15;
  puts("public header host: all checks held");
  return 0;
}
