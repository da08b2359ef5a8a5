// Creation and release of a grid's GDI objects. They are created without the lock and stored in
// the record under it; only the window thread replaces or deletes them.
#include "progress/grid_resources_win32.h"

#include <cstddef>
#include <cstring>
#include "progress/grid_win32.h"

// ToGridFont and ToLogFont copy raw bytes between the two structures, so a difference in size or
// in these offsets must stop the build.
static_assert(sizeof(GridFontDescription) == sizeof(LOGFONTW), "font descriptions agree");
static_assert(offsetof(GridFontDescription, weight) == offsetof(LOGFONTW, lfWeight), "");
static_assert(offsetof(GridFontDescription, pitchAndFamily) == offsetof(LOGFONTW, lfPitchAndFamily),
              "");
static_assert(offsetof(GridFontDescription, faceName) == offsetof(LOGFONTW, lfFaceName), "");

namespace {

// The model's font description and the platform's, which share one layout.
GridFontDescription ToGridFont(const LOGFONTW& font) {
  GridFontDescription out;
  std::memcpy(&out, &font, sizeof out);
  return out;
}

LOGFONTW ToLogFont(const GridFontDescription& font) {
  LOGFONTW out;
  std::memcpy(&out, &font, sizeof out);
  return out;
}

// `points` high at `dpi`, normal weight, ANSI character set, "Arial".
LOGFONTW ArialFont(int points, int dpi) {
  LOGFONTW font{};
  // A negative height asks for character height without internal leading. MulDiv rounds to
  // nearest: 10 points at 96 dpi give -13, and 9 points give -12.
  font.lfHeight = -MulDiv(points, dpi, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
  return font;
}

// Puts the device context's original bitmap back first, because a bitmap still selected into a
// context cannot be deleted. Null handles are skipped, so a record without a surface may be
// passed.
void DeleteSurface(HDC surface, HBITMAP bitmap, HGDIOBJ previous) {
  if (surface) {
    SelectObject(surface, previous);
    DeleteDC(surface);
  }
  if (bitmap) DeleteObject(bitmap);
}

}  // namespace

// Looks the record up twice: first to avoid creating objects for an unregistered window, then
// again to store them, since the lock is released while GDI works.
void CreateGridResources(HWND parent, HWND window) {
  {
    GridLockGuard guard(GridLock());
    if (!FindGrid(window)) return;
  }
  HDC parentDC = GetDC(parent);
  int dpi = GetDeviceCaps(parentDC, LOGPIXELSY);
  ReleaseDC(parent, parentDC);

  LOGFONTW header = ArialFont(10, dpi);
  HFONT headerFont = CreateFontIndirectW(&header);
  LOGFONTW cell = ArialFont(9, dpi);
  HFONT cellFont = CreateFontIndirectW(&cell);
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(210, 210, 210));

  // Starts out holding the new objects, so that they are the ones deleted if the record has gone
  // by the second lookup. Otherwise the record's former objects take their places, all null on a
  // first call.
  HGDIOBJ stale[4] = {headerFont, cellFont, brush, pen};
  {
    GridLockGuard guard(GridLock());
    if (GridRecord* record = FindGrid(window)) {
      // A second call replaces the first one's objects.
      stale[0] = record->headerFont;
      stale[1] = record->cellFont;
      stale[2] = record->backgroundBrush;
      stale[3] = record->gridPen;
      record->headerFont = headerFont;
      record->cellFont = cellFont;
      record->backgroundBrush = brush;
      record->gridPen = pen;
      // Kept beside the font because GetHeaderFont answers from this description, not from the
      // handle.
      record->headerLogFont = ToGridFont(header);
    }
  }
  for (HGDIOBJ object : stale)
    if (object) DeleteObject(object);
}

// Detaches the old surface under the lock, deletes it and builds the new one outside, then stores
// the result under the lock again.
void RebuildGridSurface(HWND window) {
  HDC oldSurface;
  HBITMAP oldBitmap;
  HGDIOBJ oldPrevious;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    oldSurface = static_cast<HDC>(record->surfaceDC);
    oldBitmap = static_cast<HBITMAP>(record->surfaceBitmap);
    oldPrevious = record->previousBitmap;
    // From here until the new surface is stored, painting and erasing find a null surface and
    // return without drawing.
    record->surfaceDC = record->surfaceBitmap = record->previousBitmap = nullptr;
  }
  DeleteSurface(oldSurface, oldBitmap, oldPrevious);

  RECT client;
  GetClientRect(window, &client);
  HDC windowDC = GetDC(window);
  // Made from the window's context, because a new memory context holds a monochrome bitmap and
  // would yield a monochrome surface.
  HBITMAP bitmap = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
  HDC surface = CreateCompatibleDC(windowDC);
  // The memory context's own bitmap is remembered for DeleteSurface to select back.
  HGDIOBJ previous = SelectObject(surface, bitmap);
  ReleaseDC(window, windowDC);

  GridLockGuard guard(GridLock());
  if (GridRecord* record = FindGrid(window)) {
    record->surfaceDC = surface;
    record->surfaceBitmap = bitmap;
    record->previousBitmap = previous;
  } else {
    // The record went away in the meantime, so nobody else would own the new surface.
    DeleteSurface(surface, bitmap, previous);
  }
}

// Takes no lock itself. Clearing the fields afterwards makes a repeated call harmless.
void ReleaseGridResources(GridRecord& record) {
  HGDIOBJ objects[] = {record.headerFont, record.cellFont, record.backgroundBrush, record.gridPen};
  for (HGDIOBJ object : objects)
    if (object) DeleteObject(object);
  DeleteSurface(static_cast<HDC>(record.surfaceDC), static_cast<HBITMAP>(record.surfaceBitmap),
                record.previousBitmap);
  record.headerFont = record.cellFont = record.backgroundBrush = record.gridPen = nullptr;
  record.surfaceDC = record.surfaceBitmap = record.previousBitmap = nullptr;
}

// Leaves the description untouched when there is no current grid, so a caller can preset a
// fallback.
void GetHeaderFont(LOGFONTW& description) {
  GridLockGuard guard(GridLock());
  if (GridRecord* record = FindGrid(dataGrid.gridWindow.load()))
    description = ToLogFont(record->headerLogFont);
}

void SetHeaderFont(const LOGFONTW& description) {
  // Read once, so that both lookups address the same grid even if the current grid changes in
  // between.
  HWND window = GridWindow();
  {
    GridLockGuard guard(GridLock());
    if (!FindGrid(window)) return;
  }
  HFONT font = CreateFontIndirectW(&description);
  // If the second lookup fails, this still names the new font, which is then deleted instead of
  // leaking.
  HGDIOBJ old = font;
  {
    GridLockGuard guard(GridLock());
    if (GridRecord* record = FindGrid(window)) {
      old = record->headerFont;
      record->headerFont = font;
      record->headerLogFont = ToGridFont(description);
    }
  }
  if (old) DeleteObject(old);
}
