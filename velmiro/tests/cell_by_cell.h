// The filled and outlined cell rectangle drawn the slow way, one PlotCell
// per cell, column by column: what CellRect must match pixel for pixel.
#pragma once

#include <algorithm>

#include "velmiro_raster.h"

inline void CellRectCellByCell(int x1, int y1, int x2, int y2, CellColor color, int fill) {
  for (int i = x1; i <= x2; ++i) {
    const bool columnInGrid = i >= 0 && i <= kLastGridColumn;
    const bool sideColumn = i == x1 || i == x2;
    if (columnInGrid && (fill == 1 || (fill == 0 && sideColumn))) {
      for (int y = std::max(y1, 0); y <= std::min(y2, kLastGridRow); ++y) PlotCell(i, y, color);
    }
    PlotCell(i, y1, color);
    PlotCell(i, y2, color);
  }
}
