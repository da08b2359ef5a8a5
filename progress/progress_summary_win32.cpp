/*
 * Keeps a static control whose text is rebuilt from the tally on each Show. Create must come
 * first, because it copies the two message patterns and makes the control with no size; Place then
 * gives it its rectangle. Without a control, Place and Show do nothing.
 */
#include "progress/progress_summary_win32.h"

#include <cwchar>
#include "resources/resource_ids.h"

SummaryLine::~SummaryLine() {
  // The control goes with its parent; the font is this line's own.
  if (font_) DeleteObject(font_);
}

void SummaryLine::Create(HWND parent, const LOGFONTW& font) {
  // The arrays start zeroed and the copy stops one short of their size, so the last element stays
  // the terminator.
  wcsncpy(plain_, LoadMessage(IDS_SUMMARY), kMessageBufferSize - 1);
  wcsncpy(withRed_, LoadMessage(IDS_SUMMARY_WITH_RED), kMessageBufferSize - 1);
  const DWORD style = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE;
  control_ = CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 0, 0, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  font_ = CreateFontIndirectW(&font);
  if (control_ && font_) SendMessageW(control_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void SummaryLine::Place(const RECT& place) {
  if (control_)
    SetWindowPos(control_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SummaryLine::Show(const ProgressTally& tally) {
  if (!control_) return;
  try {
    WideString text = SummaryText(tally.Read(), plain_, withRed_);
    if (text == shown_) return;
    shown_.swap(text);
  } catch (...) {
    return;  // without memory the line keeps what it showed
  }
  SetWindowTextW(control_, shown_.c_str());
}
