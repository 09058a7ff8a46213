#include "velmiro_raster.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "graphics.h"

namespace {

// Pixel `offset` of cell coordinate `cell`, held to the int range: a cell
// however far off the grid still lands off the window and is clipped.
int CellPixel(int cell, int offset) {
  const std::int64_t pixel = std::int64_t{cell} * kCellPitch + offset;
  return static_cast<int>(std::clamp<std::int64_t>(pixel, INT_MIN, INT_MAX));
}

// The cells (x1, y1) to (x2, y2), x1 <= x2 and y1 <= y2, as one solid bar.
// All in one colour, the pixels they share come out as cell by cell.
void CellBlock(int x1, int y1, int x2, int y2, CellColor color) {
  SetFillStyle(kSolidFill, color);
  Bar(CellPixel(x1, 0), CellPixel(y1, 0), CellPixel(x2, kCellSpan), CellPixel(y2, kCellSpan));
}

}  // namespace

void PlotCell(int x, int y, CellColor color) {
  CellBlock(x, y, x, y, color);
}

void FillColumn(int x, int y1, int y2, CellColor color) {
  const int first = std::max(y1, 0);
  const int last = std::min(y2, kLastGridRow);
  if (first <= last) CellBlock(x, first, x, last, color);
}

void CellRect(int x1, int y1, int x2, int y2, CellColor color, int fill) {
  constexpr int kFilled = 1;
  constexpr int kOutline = 0;
  if (x2 < x1) return;
  // One colour throughout, so the columns need not be drawn one by one: the
  // columns inside the grid (all of them, or the two sides of an outline)
  // with their rows clamped, then the top and bottom rows of every column,
  // unclipped.
  if (fill == kFilled) {
    const int first = std::max(x1, 0);
    const int last = std::min(x2, kLastGridColumn);
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, kLastGridRow);
    if (first <= last && top <= bottom) CellBlock(first, top, last, bottom, color);
  } else if (fill == kOutline) {
    for (const int side : {x1, x2}) {
      if (side >= 0 && side <= kLastGridColumn) FillColumn(side, y1, y2, color);
    }
  }
  CellBlock(x1, y1, x2, y1, color);
  CellBlock(x1, y2, x2, y2, color);
}

void CellLine(int x1, int y1, int x2, int y2, CellColor color) {
  WalkCellLine(x1, y1, x2, y2, [color](int x, int y) {
    if (CellInGrid(x, y)) {
      PlotCell(x, y, color);
    }
  });
}
