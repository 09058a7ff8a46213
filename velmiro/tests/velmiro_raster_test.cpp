// The coarse raster: the cell walk of a line, and the pixels that cells,
// columns, rectangles and lines leave on a page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cell_by_cell.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "velmiro_raster.h"

namespace {

// The defaulted == lets whole walks be compared as vectors in EXPECT_EQ.
struct Cell {
  int x;
  int y;
  bool operator==(const Cell&) const = default;
};

// Records every cell that the walk reports, in order, including repeats.
std::vector<Cell> WalkedCells(int x1, int y1, int x2, int y2) {
  std::vector<Cell> cells;
  WalkCellLine(x1, y1, x2, y2, [&cells](int x, int y) { cells.push_back({x, y}); });
  return cells;
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<Cell> cells;
};

// Each walk reports its start cell twice, then one cell per step along the longer axis. That makes
// n + 2 calls: 0,0 to 3,1 has n = 3 and 5 cells. The short axis moves late, so the reversed line
// changes y only on its last step too.
TEST(CellLineWalk, VisitsTheCellsOfEveryStep) {
  const std::vector<LineCase> cases = {
      {"one cell, plotted twice", 7, 7, 7, 7, {{7, 7}, {7, 7}}},
      {"shallow, short axis steps late", 0, 0, 3, 1,
       {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {"shallow, two short steps", 0, 0, 5, 2,
       {{0, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {"reversed", 3, 1, 0, 0, {{3, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {"diagonal up-left", 2, 2, 0, 0, {{2, 2}, {2, 2}, {1, 1}, {0, 0}}},
      {"horizontal", 0, 4, 3, 4, {{0, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(WalkedCells(c.x1, c.y1, c.x2, c.y2), c.cells) << c.name;
  }
}

// n = 1000 - 160 = 840. The loop starts at index 2 because cells 0 and 1 are the repeated start.
TEST(CellLineWalk, LongLineTakesAllItsStepsAndEndsOnItsEndPoint) {
  const std::vector<Cell> cells = WalkedCells(160, 50, 1000, 240);
  ASSERT_EQ(cells.size(), 842u);  // n = 840, n + 2 steps
  EXPECT_EQ(cells.front(), (Cell{160, 50}));
  EXPECT_EQ(cells.back(), (Cell{1000, 240}));
  for (std::size_t i = 2; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].x - cells[i - 1].x, 1) << "step " << i;
    EXPECT_GE(cells[i].y - cells[i - 1].y, 0) << "step " << i;
    EXPECT_LE(cells[i].y - cells[i - 1].y, 1) << "step " << i;
  }
}

// These are the page colours that palette indices 2 and 15 read back as; the PlotCell tests tie
// each index to its colour.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = headless::Rgb(0, 168, 0);
constexpr std::uint32_t kWhite = headless::Rgb(252, 252, 252);
constexpr CellColor kGreenIndex = 2;
constexpr CellColor kWhiteIndex = 15;

// A headless 640 x 480 page to draw cells on.
class RasterPage : public ::testing::Test {
 protected:
  // Headless mode is turned on before InitGraph so drawing goes to a readable page. Page 0 is made
  // active and cleared so each test starts all black.
  void SetUp() override {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode640x480, "RASTER");
    SetActivePage(0);
    ClearDevice();
  }
  // Shutdown runs in the reverse order of SetUp.
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
  static headless::Picture Page() { return headless::ReadActivePage(); }
  // The pixel that only cell (x, y) covers.
  static std::uint32_t CellCentre(const headless::Picture& page, int x, int y) {
    // Cell x covers pixels 2x..2x+2. Its neighbours reach 2x and 2x+2, which leaves 2x+1 to this
    // cell alone.
    return page.At(2 * x + 1, 2 * y + 1);
  }
};

// Cell (319, 199) covers pixels 638..640 by 398..400, and pixel 640 falls off the page. Cell (5,
// 200) covers 10..12 by 400..402.
TEST_F(RasterPage, PlotCellFillsA3By3BlockWithoutClipping) {
  PlotCell(0, 0, kGreenIndex);
  PlotCell(319, 199, kWhiteIndex);
  PlotCell(5, 200, kGreenIndex);  // below the grid, still drawn
  const headless::Picture page = Page();
  EXPECT_EQ(page.At(0, 0), kGreen);
  EXPECT_EQ(page.At(2, 2), kGreen);
  EXPECT_EQ(page.At(3, 0), kBlack);
  EXPECT_EQ(page.At(0, 3), kBlack);
  EXPECT_EQ(page.At(638, 398), kWhite);
  EXPECT_EQ(page.At(639, 400), kWhite);
  EXPECT_EQ(page.At(637, 398), kBlack);
  EXPECT_EQ(page.At(638, 397), kBlack);
  EXPECT_EQ(page.At(10, 400), kGreen);
  EXPECT_EQ(page.At(12, 402), kGreen);
}

// Cell 3 spans pixels 6..8 and cell 4 spans 8..10, so they share pixel column 8 and the later
// cell's colour stays there.
TEST_F(RasterPage, LaterCellWinsTheSharedPixels) {
  PlotCell(3, 3, kGreenIndex);
  PlotCell(4, 3, kWhiteIndex);
  const headless::Picture page = Page();
  EXPECT_EQ(page.At(7, 7), kGreen);
  EXPECT_EQ(page.At(8, 7), kWhite);
}

// Pixel column 11 is the centre of cell column 5. Rows clamped to 0..199 reach pixel 400 and stop
// there. Columns 9 and 13 belong only to the neighbouring cells.
TEST_F(RasterPage, FillColumnClampsRowsToTheGrid) {
  FillColumn(5, -10, 500, kGreenIndex);
  const headless::Picture page = Page();
  for (int y = 0; y <= 400; ++y) {
    ASSERT_EQ(page.At(11, y), kGreen) << "pixel row " << y;
  }
  EXPECT_EQ(page.At(11, 401), kBlack);  // no cell row 200
  EXPECT_EQ(page.At(9, 100), kBlack);
  EXPECT_EQ(page.At(13, 100), kBlack);
}

// Each call ends with its first row below its last, either as given or after clamping, so none of
// them draws.
TEST_F(RasterPage, FillColumnDrawsNothingWhenTheRowsCross) {
  FillColumn(5, 20, 10, kGreenIndex);
  FillColumn(6, 250, 300, kGreenIndex);  // clamped to 250..199
  FillColumn(7, -20, -1, kGreenIndex);   // clamped to 0..-1
  const headless::Picture page = Page();
  for (std::uint32_t pixel : page.rgb) {
    ASSERT_EQ(pixel, kBlack);
  }
}

// The rows clamp to 10..199, which is pixels 20..400. The columns cover the whole width, and
// everything above pixel row 20 stays black.
TEST_F(RasterPage, FilledRectAsTheGroundUsesIt) {
  CellRect(0, 10, 639, 479, kGreenIndex, 1);
  const headless::Picture page = Page();
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const std::uint32_t expected = (y >= 20 && y <= 400) ? kGreen : kBlack;
      ASSERT_EQ(page.At(x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

// Only the two side columns and the top and bottom rows are drawn; the interior cells keep the
// background.
TEST_F(RasterPage, OutlineRectFillsItsSideColumnsAndEdgeRows) {
  CellRect(10, 20, 15, 25, kWhiteIndex, 0);
  const headless::Picture page = Page();
  EXPECT_EQ(CellCentre(page, 10, 22), kWhite);  // left column
  EXPECT_EQ(CellCentre(page, 15, 22), kWhite);  // right column
  EXPECT_EQ(CellCentre(page, 12, 20), kWhite);  // top row
  EXPECT_EQ(CellCentre(page, 12, 25), kWhite);  // bottom row
  EXPECT_EQ(CellCentre(page, 12, 22), kBlack);  // inside
  EXPECT_EQ(CellCentre(page, 14, 24), kBlack);
  EXPECT_EQ(CellCentre(page, 9, 22), kBlack);   // outside
  EXPECT_EQ(CellCentre(page, 16, 22), kBlack);
}

TEST_F(RasterPage, RectClipsItsColumnsButNotItsEdgeCells) {
  // Column 318 is in the grid and filled over rows 0..199 only; the top and
  // bottom cells at rows -5 and 205 are plotted unclipped, so row 205 shows
  // in the strip below the picture.
  CellRect(318, -5, 325, 205, kWhiteIndex, 0);
  const headless::Picture page = Page();
  EXPECT_EQ(CellCentre(page, 318, 0), kWhite);
  EXPECT_EQ(CellCentre(page, 318, 199), kWhite);
  // Pixel row 401 is the centre of cell row 200, which the clamp removes from the column fill.
  EXPECT_EQ(page.At(637, 401), kBlack);  // no clamped-away row 200
  EXPECT_EQ(CellCentre(page, 319, 100), kBlack);
  EXPECT_EQ(page.At(637, 411), kWhite);  // cell (318, 205)
  EXPECT_EQ(page.At(639, 411), kWhite);  // cell (319, 205)
  EXPECT_EQ(page.At(635, 411), kBlack);
}

// The left column lies past the right one, so nothing is drawn even with fill set.
TEST_F(RasterPage, RectWithCrossedColumnsDrawsNothing) {
  CellRect(20, 5, 10, 50, kWhiteIndex, 1);
  const headless::Picture page = Page();
  for (std::uint32_t pixel : page.rgb) {
    ASSERT_EQ(pixel, kBlack);
  }
}

struct RectCase {
  int x1, y1, x2, y2;
  int fill;
};

// Builds the failure message naming the call under test.
std::string Describe(const RectCase& c) {
  return "CellRect(" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ", " +
         std::to_string(c.x2) + ", " + std::to_string(c.y2) + ", fill " + std::to_string(c.fill) +
         ")";
}

// Every pixel of a page in a different colour from its neighbours, so a
// pixel drawn that should not be, or missed, shows.
void DrawBackgroundPattern() {
  // The diagonals start at -maxY so they also reach the lower-left corner. Colours cycle through
  // indices 1..8, and none of them is the black of a cleared page.
  for (int x = -GetMaxY(); x <= GetMaxX(); ++x) {
    SetColor(Color(1 + (x & 7)));
    Line(x, 0, x + GetMaxY(), GetMaxY());
  }
}

// Both pictures start from the same cleared and patterned page, so any pixel drawn or left
// unpainted shows as a difference.
headless::Picture DrawnOnPattern(const RectCase& c, bool cellByCell) {
  ClearDevice();
  DrawBackgroundPattern();
  if (cellByCell) {
    CellRectCellByCell(c.x1, c.y1, c.x2, c.y2, kGreenIndex, c.fill);
  } else {
    CellRect(c.x1, c.y1, c.x2, c.y2, kGreenIndex, c.fill);
  }
  return headless::ReadActivePage();
}

// CellRect must match the plain cell-by-cell drawing in every pixel. The cases cover crossed rows
// and columns, grid edges, cells outside the grid and fill 2.
TEST_F(RasterPage, RectDrawsTheSamePixelsAsCellByCell) {
  std::vector<RectCase> cases = {
      {10, 20, 15, 25, 1},    {10, 20, 15, 25, 0},     {10, 20, 15, 25, 2},
      {7, 7, 7, 7, 1},        {7, 7, 7, 7, 0},         {-5, -3, 4, 6, 1},
      {-5, -3, 4, 6, 0},      {315, 195, 330, 210, 1}, {315, 195, 330, 210, 0},
      {318, -5, 325, 205, 0}, {20, 50, 30, 40, 1},     {20, 50, 30, 40, 0},
      {-30, 10, -2, 20, 1},   {320, 10, 400, 20, 1},   {0, 0, 319, 199, 1},
      {-400, -300, 700, 500, 0}, {10, 20, 15, 21, 2},    {10, 21, 15, 20, 2},
  };
  // The ground at every altitude the glider can fly at, and beyond.
  for (int altitude = -3; altitude <= 202; ++altitude) {
    // Each ground rectangle spans the whole page from the given top row down, like the ground at
    // that altitude.
    cases.push_back({0, altitude, GetMaxX(), GetMaxY(), 1});
  }
  for (const RectCase& c : cases) {
    const headless::Picture fast = DrawnOnPattern(c, false);
    const headless::Picture slow = DrawnOnPattern(c, true);
    int wrong = 0;
    // Each case stops reporting after three differing pixels so one bad case doesn't flood the
    // output.
    for (int y = 0; y < fast.height && wrong < 3; ++y) {
      for (int x = 0; x < fast.width && wrong < 3; ++x) {
        if (fast.At(x, y) != slow.At(x, y)) {
          ++wrong;
          ADD_FAILURE() << Describe(c) << ": pixel " << x << "," << y << " differs";
        }
      }
    }
  }
}

TEST_F(RasterPage, RectFarOffTheGridDrawsOnlyItsVisibleRows) {
  // Columns far beyond the int range of pixels: the rows still reach across
  // the window and nothing else is drawn.
  CellRect(-2000000000, 3, 2000000000, 5, kGreenIndex, 1);
  const headless::Picture page = Page();
  for (int y = 0; y < page.height; ++y) {
    // Cell rows 3..5 cover pixel rows 6..12, which is 2*3 through 2*5 + 2.
    const std::uint32_t expected = (y >= 6 && y <= 12) ? kGreen : kBlack;
    ASSERT_EQ(page.At(0, y), expected) << "row " << y;
    ASSERT_EQ(page.At(639, y), expected) << "row " << y;
  }
}

// Unlike PlotCell, CellLine skips cells outside the grid, so nothing shows below row 199 or left
// of column 0.
TEST_F(RasterPage, CellLineDrawsOnlyItsCellsInsideTheGrid) {
  CellLine(10, 195, 10, 205, kWhiteIndex);  // leaves the grid downwards
  CellLine(-1, 5, -1, 10, kWhiteIndex);     // wholly left of the grid
  const headless::Picture page = Page();
  EXPECT_EQ(CellCentre(page, 10, 195), kWhite);
  // Pixel column 21 is the centre of cell column 10, and pixel row 400 is the bottom edge of cell
  // row 199.
  EXPECT_EQ(page.At(21, 400), kWhite);  // bottom edge of cell row 199
  EXPECT_EQ(page.At(21, 401), kBlack);  // cell row 200 skipped
  EXPECT_EQ(page.At(21, 411), kBlack);
  EXPECT_EQ(page.At(0, 15), kBlack);    // cell (-1, 7) would cover it
}

TEST_F(RasterPage, LongLineDrawsItsVisiblePart) {
  CellLine(160, 50, 1000, 240, kWhiteIndex);
  const headless::Picture page = Page();
  EXPECT_EQ(CellCentre(page, 160, 50), kWhite);
  int visibleCells = 0;
  // The same walk is run again to list the cells, and each one inside the grid must be white on
  // the page.
  WalkCellLine(160, 50, 1000, 240, [&](int x, int y) {
    if (x <= 319 && y <= 199) {
      ++visibleCells;
      EXPECT_EQ(CellCentre(page, x, y), kWhite) << x << "," << y;
    }
  });
  // Requiring more than 100 visible cells ensures the walk actually crosses the grid before
  // leaving on the right.
  EXPECT_GT(visibleCells, 100);
  EXPECT_EQ(page.At(639, 401), kBlack);
}

}  // namespace
