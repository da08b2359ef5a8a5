// WM_PAINT, WM_ERASEBKGND and WM_PRINTCLIENT of the grid, and the drawing of header and cells.
// Every repaint draws the whole visible grid; the lock is held only while the picture is copied.
#include "progress/grid_paint_win32.h"

#include <algorithm>
#include "progress/grid_model.h"

namespace {

// A selected row drops both its own colour and the grid's cell text colour in favour of these two.
const COLORREF kSelectedFill = RGB(220, 230, 250);
const COLORREF kSelectedText = RGB(130, 130, 130);
// DT_VCENTER takes effect only together with DT_SINGLELINE; text too wide for its cell ends in an
// ellipsis.
const UINT kTextFlags = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// The column or cell format is combined directly with the DrawText flags, so 0 gives DT_LEFT and 1
// gives DT_CENTER. The length of -1 makes the call read up to the terminator.
void DrawCellText(HDC dc, const std::wstring& text, RECT rect, int format) {
  DRAWTEXTPARAMS params{};
  params.cbSize = sizeof params;
  params.iTabLength = 0;
  params.iLeftMargin = 5;
  params.iRightMargin = 5;
  // DrawTextExW writes into its text only with DT_MODIFYSTRING, which is never passed here.
  DrawTextExW(dc, const_cast<wchar_t*>(text.c_str()), -1, &rect, static_cast<UINT>(format) | kTextFlags,
              &params);
}

// Scroll positions, client size and layout are read before the lock is taken, because no window
// call may run under it. False means that there is nothing to draw on, and the picture may then be
// partly filled.
bool TakePicture(HWND window, GridPicture& picture) {
  picture.hpos = HorizontalPosition(window);
  picture.vpos = VerticalPosition(window);
  GetClientRect(window, &picture.client);
  if (!ReadGridLayout(window, picture.layout)) return false;
  int first, end;
  picture.layout.VisibleRows(picture.vpos, picture.client.bottom, first, end);

  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(window);
  // The surface is null while RebuildGridSurface is between dropping the old one and storing the
  // new one.
  if (!record || !record->surfaceDC) return false;
  // Handles are borrowed, not copied. They outlive the guard because only the window thread, which
  // also paints, replaces or deletes them.
  picture.surface = static_cast<HDC>(record->surfaceDC);
  picture.headerFont = static_cast<HFONT>(record->headerFont);
  picture.cellFont = static_cast<HFONT>(record->cellFont);
  picture.pen = static_cast<HPEN>(record->gridPen);
  picture.headerTextColor = record->headerTextColor;
  picture.cellTextColor = record->cellTextColor;
  for (int c = 0; c < record->columnCount; ++c) {
    const GridColumn& column = record->columns[c];
    picture.columns.push_back({column.title, column.width, column.format, column.pressed});
  }
  // Rows are only ever appended, so the measured range is still valid, if perhaps short.
  end = std::min(end, record->rowCount);
  picture.firstRow = first;
  // The range is half open: with first 3 and end 6, rows 3, 4 and 5 are copied, and rows[0] of the
  // picture is grid row 3.
  for (int r = first; r < end; ++r) {
    const GridRow& row = record->rows[r];
    PictureRow copy{{}, {}, row.selected, row.color};
    for (int c = 0; c < record->columnCount; ++c) {
      copy.cells.emplace_back(row.cells[c].get());
      copy.formats.push_back(row.formats[c]);
    }
    picture.rows.push_back(std::move(copy));
  }
  picture.focusColumn = record->focusColumn;
  picture.focusRow = record->focusRow;
  return true;
}

// Rectangle fills with the selected brush and outlines with the pen that PaintCells has already
// selected into the surface.
void PaintCell(HDC dc, const RECT& cell, const PictureRow& row, int c, COLORREF textColor) {
  HBRUSH brush = CreateSolidBrush(row.selected ? kSelectedFill : row.color);
  HGDIOBJ previousBrush = SelectObject(dc, brush);
  Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
  // The brush has to leave the device context before it can be deleted.
  SelectObject(dc, previousBrush);
  DeleteObject(brush);
  COLORREF previousText = SetTextColor(dc, row.selected ? kSelectedText : textColor);
  DrawCellText(dc, row.cells[c], cell, row.formats[c]);
  SetTextColor(dc, previousText);
}

// Header row into the surface: push-button cells that scroll horizontally only.
void PaintHeader(const GridPicture& picture);
// The visible rows' cells into the surface, with row or selection colours and the focus cell.
void PaintCells(const GridPicture& picture);

void PaintGrid(HWND window, HDC target) {
  GridPicture picture;
  if (!TakePicture(window, picture)) return;
  // Cells go first so that the header covers whatever part of a scrolled row reaches into its
  // area.
  PaintCells(picture);
  PaintHeader(picture);
  BitBlt(target, 0, 0, picture.client.right, picture.client.bottom, picture.surface, 0, 0, SRCCOPY);
}

void PaintHeader(const GridPicture& picture) {
  HDC dc = picture.surface;
  HGDIOBJ previousFont = SelectObject(dc, picture.headerFont);
  COLORREF previousText = SetTextColor(dc, picture.headerTextColor);
  SetBkMode(dc, TRANSPARENT);
  // With hpos 30 and widths 50 and 70, the header cells span -30 to 20 and 20 to 90.
  int x = -picture.hpos;
  for (const PictureColumn& column : picture.columns) {
    RECT cell = {x, 0, x + column.width, picture.layout.headerHeight};
    x = cell.right;
    RECT frame = cell;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (column.pressed ? DFCS_FLAT : 0));
    DrawCellText(dc, column.title, cell, column.format);
  }
  SetTextColor(dc, previousText);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, previousFont);
}

void PaintCells(const GridPicture& picture) {
  HDC dc = picture.surface;
  HGDIOBJ previousFont = SelectObject(dc, picture.cellFont);
  HGDIOBJ previousPen = SelectObject(dc, picture.pen);
  COLORREF previousText = SetTextColor(dc, picture.cellTextColor);
  SetBkMode(dc, TRANSPARENT);
  const int headerLine = picture.layout.headerHeight - 1;
  const int clientBottom = picture.client.bottom;
  // Offset of the first copied row from the header's bottom line: pitch 20, firstRow 3 and vpos 60
  // give 0, while vpos 65 gives -5, a row partly under the header.
  int y = picture.layout.Pitch() * picture.firstRow - picture.vpos;
  for (std::size_t i = 0; i < picture.rows.size(); ++i) {
    const PictureRow& row = picture.rows[i];
    const int r = picture.firstRow + static_cast<int>(i);
    // Neighbouring cells overlap by one pixel and share their border line.
    int x = -picture.hpos - 1;
    RECT cell{};
    for (std::size_t c = 0; c < picture.columns.size(); ++c) {
      // With hpos 0 and widths 50 and 70, the cells span -1 to 50 and 49 to 120, so pixel column
      // 49 belongs to both.
      cell.left = x;
      cell.right = x + picture.columns[c].width + 1;
      cell.top = y + headerLine;
      cell.bottom = cell.top + LineHeight(dc, row.cells[c].c_str());
      // Advances before the visibility test, so that a skipped cell still moves the next one
      // along.
      x += picture.columns[c].width;
      if (!CellVisible({cell.left, cell.top, cell.right, cell.bottom}, headerLine, clientBottom))
        continue;
      PaintCell(dc, cell, row, static_cast<int>(c), picture.cellTextColor);
      // Without a focus both indices are -1 and match no cell. The focus rectangle is inset by one
      // pixel to leave the shared border lines intact.
      if (static_cast<int>(c) == picture.focusColumn && r == picture.focusRow) {
        RECT focus = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
        DrawFocusRect(dc, &focus);
      }
    }
    // The last column's cell sets the step, less one pixel so that rows share a border line: a
    // cell 21 high moves y by 20.
    y += cell.bottom - cell.top - 1;
  }
  SetTextColor(dc, previousText);
  SetBkMode(dc, OPAQUE);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousFont);
}

}  // namespace

// BeginPaint and EndPaint run even when PaintGrid draws nothing, since an update region left
// invalid would bring WM_PAINT back endlessly. A pending erase is sent from within BeginPaint, so
// the surface is filled before the cells are drawn.
void OnGridPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PaintGrid(window, dc);
  EndPaint(window, &paint);
}

void OnGridPrintClient(HWND window, HDC target, LPARAM flags) {
  if (flags & PRF_ERASEBKGND) OnGridEraseBackground(window);
  PaintGrid(window, target);
}

// The surface keeps its pixels between repaints, so without this fill old rows would stay visible
// wherever no cell is drawn now.
void OnGridEraseBackground(HWND window) {
  HDC surface;
  HBRUSH brush;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record || !record->surfaceDC) return;
    surface = static_cast<HDC>(record->surfaceDC);
    brush = static_cast<HBRUSH>(record->backgroundBrush);
  }
  RECT client;
  GetClientRect(window, &client);
  FillRect(surface, &client, brush);
}
