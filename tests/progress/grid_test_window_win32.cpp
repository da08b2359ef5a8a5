// Test parent, message pump and pixel captures. Captures go through a 32-bit top-down DIB so
// that pixels read back exactly as COLORREF values.
#include "tests/progress/grid_test_window_win32.h"

#include "tests/progress/png_writer.h"

namespace {

const wchar_t kParentClass[] = L"GridTestParent";

// The procedure is a parameter because TestParent::Procedure is private and cannot be named from
// here.
void RegisterParentClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour used as a class brush is passed as its index plus one, so that index 0 is not
  // mistaken for no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
  windowClass.lpszClassName = kParentClass;
  RegisterClassExW(&windowClass);  // fails harmlessly once registered
}

// A DIB section of the given size selected into a memory DC, released with the object.
struct Dib {
  Dib(int width, int height) : width(width), height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous = SelectObject(dc, bitmap);
  }
  // The old bitmap goes back first, because a bitmap should not be deleted while it is selected
  // into a DC.
  ~Dib() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const {
    DWORD bgr = static_cast<const DWORD*>(bits)[y * width + x];
    // A DIB pixel has red in the third byte, a COLORREF in the lowest, so 0x00FF0000 becomes
    // 0x000000FF. Rows of 32-bit pixels need no padding, which is why y * width + x finds the
    // pixel.
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  void* bits = nullptr;
};

}  // namespace

TestParent::TestParent(int width, int height) {
  static HWND shared;
  if (!shared) {
    RegisterParentClass(Procedure);
    shared = CreateWindowExW(0, kParentClass, L"grid test", WS_OVERLAPPEDWINDOW, 20, 20, width,
                             height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(shared, SW_SHOWNORMAL);
  }
  window_ = shared;
  // The shared window reports to whichever object was constructed last, so only one TestParent
  // should be alive at a time.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowPos(window_, nullptr, 20, 20, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateWindow(window_);
  PumpMessages(0);
}

TestParent::~TestParent() {
  while (HWND child = GetWindow(window_, GW_CHILD)) DestroyWindow(child);
  // Cleared after the children are destroyed, so their last notifications still reach this object,
  // while later messages find null instead of a dead pointer.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  PumpMessages(0);
}

std::vector<ReceivedNotification> TestParent::Take() {
  std::vector<ReceivedNotification> out;
  out.swap(received_);
  return out;
}

int TestParent::Count(int code) const {
  int n = 0;
  for (const ReceivedNotification& r : received_) n += r.code == code;
  return n;
}

LRESULT CALLBACK TestParent::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TestParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Records notifications from controls with identifier 0: the code is in the high word and the
  // sender's handle in lParam. `self` is null while the window is being created and between two
  // objects.
  if (message == WM_COMMAND && self && LOWORD(wParam) == 0) {
    self->received_.push_back({HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void PumpMessages(int milliseconds) {
  // The condition never holds, so the full time is used. With 0 the queue is still emptied once.
  PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) return false;
    // Sleeps until a message arrives, but for 5 ms at most, so that a condition another thread
    // fulfils is noticed as well.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// The delegated constructor sizes `pixels_` before the copy. Whatever format the source has,
// BitBlt converts it to the DIB's 32 bits.
Capture::Capture(HDC source, int x, int y, int width, int height) : Capture(width, height) {
  Dib dib(width, height);
  BitBlt(dib.dc, 0, 0, width, height, source, x, y, SRCCOPY);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) pixels_[row * width + column] = dib.At(column, row);
}

Capture Capture::FromScreen(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  Capture capture(dc, 0, 0, client.right, client.bottom);
  ReleaseDC(window, dc);
  return capture;
}

Capture Capture::FromPrint(HWND window, COLORREF fill) {
  RECT client;
  GetClientRect(window, &client);
  Dib dib(client.right, client.bottom);
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dib.dc, &client, brush);
  DeleteObject(brush);
  // SendMessage returns once the window has drawn into the memory DC, so the pixels can be copied
  // right after it.
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dib.dc), PRF_CLIENT);
  return Capture(dib.dc, 0, 0, client.right, client.bottom);
}

Capture Capture::WholeWindow(HWND window) {
  RECT outer;
  GetWindowRect(window, &outer);
  HDC dc = GetWindowDC(window);
  // A window DC has its origin at the frame's corner, while GetWindowRect gives screen
  // coordinates, hence the differences.
  Capture capture(dc, 0, 0, outer.right - outer.left, outer.bottom - outer.top);
  ReleaseDC(window, dc);
  return capture;
}

COLORREF Capture::At(int x, int y) const {
  // Outside the capture, AnyOtherThan therefore sees a foreign colour, while Darkest sees channels
  // of 255 that leave its result alone.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return pixels_[y * width_ + x];
}

bool Capture::AnyOtherThan(const RECT& area, COLORREF color) const {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (At(x, y) != color) return true;
  return false;
}

int Capture::Darkest(const RECT& area) const {
  // The result for an empty area; otherwise the lowest single channel counts, so plain pale blue
  // yields 220.
  int darkest = 255;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      COLORREF c = At(x, y);
      int channels[] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      for (int v : channels) darkest = v < darkest ? v : darkest;
    }
  return darkest;
}

bool Capture::SavePng(const std::string& path) const {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels_.size() * 3);
  for (COLORREF c : pixels_) rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  return WritePng(path, width_, height_, rgb);
}

bool HasRecord(HWND grid) {
  // The lock is held during the lookup because other threads may use the grids at the same time.
  GridLockGuard guard(GridLock());
  return FindGrid(grid) != nullptr;
}

LPARAM ClientPoint(int x, int y) { return MAKELPARAM(x, y); }
