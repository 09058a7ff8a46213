// Rasterising on a headless page: line pixel sets, clipping with huge
// coordinates, circle outlines, bars and pages.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// The value colour 15, set in SetUp, reads back as from the palette page; the page test compares
// against it.
constexpr std::uint32_t kWhite = headless::Rgb(252, 252, 252);

class Raster : public ::testing::Test {
 protected:
  // Each fixture test starts on a fresh 800 x 600 palette page in colour 15. A test needing
  // another driver closes the graph and reopens it itself, as the true-colour run test does.
  void SetUp() override {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode800x600, "raster");
    SetColor(15);
  }
  // Runs in the reverse order of SetUp, so the graph is closed while the headless mode is still
  // on.
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }

  // Every pixel whose read-back value is non-zero counts as lit, so drawing in a colour that reads
  // back as 0 leaves no trace here.
  static PixelSet LitPixels() {
    const headless::Picture page = headless::ReadActivePage();
    PixelSet lit;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x)
        if (page.At(x, y) != 0) lit.insert({x, y});
    return lit;
  }

  // Clears the page first, so each line is judged alone. Because a set is returned, drawing order
  // and pixels hit twice are not checked.
  static PixelSet LineOnCleanPage(int x1, int y1, int x2, int y2) {
    ClearDevice();
    Line(x1, y1, x2, y2);
    return LitPixels();
  }

  // The picture around (cx, cy) as rows of '#' (lit) and '.'.
  static std::vector<std::string> Around(int cx, int cy, int reach) {
    const headless::Picture page = headless::ReadActivePage();
    std::vector<std::string> rows;
    for (int y = cy - reach; y <= cy + reach; ++y) {
      std::string row;
      for (int x = cx - reach; x <= cx + reach; ++x) row += page.At(x, y) != 0 ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

// A plain whole-length walk of the line, independent of any clipping:
// the minor coordinate advances when the doubled error reaches the length,
// always stepping from the end with the smaller major coordinate.
PixelSet ReferenceLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       int width, int height) {
  // Diagonals count as x-major because of the >=. Swapping the ends so the walk always starts at
  // the smaller major coordinate makes a reversed line give the same set, including on rounding
  // ties.
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if (xMajor ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Example (0,0)-(2,1): length 2, rise 1, error starts at 2. Step 0 lights (0,0) and error
  // becomes 4, which reaches 4, so error drops to 0 and minor becomes 1. Step 1 lights (1,1), step
  // 2 lights (2,1). This is the "tie" case below.
  const std::int64_t length = xMajor ? x2 - x1 : y2 - y1;
  const std::int64_t delta = xMajor ? y2 - y1 : x2 - x1;
  const std::int64_t rise = std::llabs(delta);
  const std::int64_t step = delta < 0 ? -1 : 1;
  PixelSet pixels;
  std::int64_t minor = 0, error = length;  // error = 2 * i * rise + length - 2 * length * minor
  for (std::int64_t i = 0; i <= length; ++i) {
    const std::int64_t x = xMajor ? x1 + i : x1 + step * minor;
    const std::int64_t y = xMajor ? y1 + step * minor : y1 + i;
    // Pixels outside the area are only filtered out, so the walk covers the whole length however
    // far the ends lie. 64-bit values keep x2 - x1 and 2 * rise from overflowing for ends at
    // INT_MIN and INT_MAX.
    if (x >= 0 && y >= 0 && x < width && y < height) pixels.insert({int(x), int(y)});
    error += 2 * rise;
    // A single point has length 0 and rise 0, so error stays at 0 >= 0. Without the length > 0
    // guard this loop would never end.
    while (error >= 2 * length && length > 0) {
      error -= 2 * length;
      ++minor;
    }
  }
  return pixels;
}

// The expected pixels apply to the ends in the given order; the reversed cases list the same set.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  PixelSet pixels;
};

TEST_F(Raster, LinePixelSets) {
  const LineCase cases[] = {
      {"single point", 5, 7, 5, 7, {{5, 7}}},
      {"horizontal", 2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"vertical", 4, 1, 4, 3, {{4, 1}, {4, 2}, {4, 3}}},
      {"shallow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"shallow reversed", 3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"steep reversed", 1, 3, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"falling", 0, 3, 3, 2, {{0, 3}, {1, 3}, {2, 2}, {3, 2}}},
      {"diagonal", 2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"tie rounds away from the left end", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"tie, reversed", 2, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(LineOnCleanPage(c.x1, c.y1, c.x2, c.y2), c.pixels) << c.name;
  }
}

TEST_F(Raster, LinesMatchAWholeLengthWalkAndTheirReverse) {
  // A fixed seed gives the same 300 lines on every run with the same standard library. Ends range
  // over x -1100..1899 and y -900..1499 against an 800 x 600 page.
  std::srand(7);
  for (int n = 0; n < 300; ++n) {
    // End points up to a few screens away, so most lines are clipped.
    const int x1 = std::rand() % 3000 - 1100, y1 = std::rand() % 2400 - 900;
    const int x2 = std::rand() % 3000 - 1100, y2 = std::rand() % 2400 - 900;
    const PixelSet expected = ReferenceLine(x1, y1, x2, y2, 800, 600);
    // ASSERT stops at the first mismatch, so one clipping error does not bury the output under 300
    // failures.
    ASSERT_EQ(LineOnCleanPage(x1, y1, x2, y2), expected) << x1 << "," << y1 << " " << x2 << "," << y2;
    // Compared with the same expected set, so the clipper must choose the same pixels whichever
    // end comes first.
    ASSERT_EQ(LineOnCleanPage(x2, y2, x1, y1), expected) << "reversed";
  }
}

TEST_F(Raster, HugeCoordinatesAreClippedNotWrapped) {
  PixelSet row5;
  for (int x = 0; x < 800; ++x) row5.insert({x, 5});
  // Only the 800 columns of row 5 survive from a two-million-pixel line.
  EXPECT_EQ(LineOnCleanPage(-1000000, 5, 1000000, 5), row5);

  PixelSet diagonal;
  for (int i = 0; i < 600; ++i) diagonal.insert({i, i});
  // The diagonal runs out at the bottom edge, so only (0,0) to (599,599) remain.
  EXPECT_EQ(LineOnCleanPage(INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonal);

  // 70000 wraps to 4464 in 16 bits; clipped, the line lies wholly outside.
  EXPECT_TRUE(LineOnCleanPage(70000, 10, 70010, 20).empty());
  // Row -1 lies above the area, so nothing is lit.
  EXPECT_TRUE(LineOnCleanPage(INT_MIN, -1, INT_MAX, -1).empty());
}

// Horizontal and vertical lines are filled as one run; they must light
// exactly the pixels of the whole-length walk, whichever way they run and
// however they are clipped.
TEST_F(Raster, StraightRunsMatchAWholeLengthWalk) {
  // A horizontal run on row y from x1 to x2. The same numbers are reused, swapped, as a column.
  struct Run {
    const char* name;
    int x1, x2, y;
  };
  const Run runs[] = {
      {"inside", 10, 20, 300},
      {"one pixel", 7, 7, 4},
      {"first column only", 0, 0, 10},
      {"last column only", 799, 799, 10},
      {"top row", 3, 9, 0},
      {"bottom row", 790, 799, 599},
      {"over the left edge", -30, 5, 50},
      {"over the right edge", 795, 900, 50},
      {"over both edges", -5000, 5000, 51},
      {"left of the window", -20, -1, 52},
      {"right of the window", 800, 820, 53},
      {"above the window", 0, 799, -1},
      {"below the window", 0, 799, 600},
      {"whole int range", INT_MIN, INT_MAX, 54},
  };
  for (const Run& run : runs) {
    // Expected pixels come from the reference walk rather than a list, so every edge case is
    // checked against the same rule as diagonal lines.
    const PixelSet expected = ReferenceLine(run.x1, run.y, run.x2, run.y, 800, 600);
    EXPECT_EQ(LineOnCleanPage(run.x1, run.y, run.x2, run.y), expected) << run.name;
    EXPECT_EQ(LineOnCleanPage(run.x2, run.y, run.x1, run.y), expected) << run.name << ", reversed";
    // The same run turned into a column (x and y swapped); rows stop at 599.
    const PixelSet column = ReferenceLine(run.y, run.x1, run.y, run.x2, 800, 600);
    EXPECT_EQ(LineOnCleanPage(run.y, run.x1, run.y, run.x2), column) << run.name << ", vertical";
    EXPECT_EQ(LineOnCleanPage(run.y, run.x2, run.y, run.x1), column)
        << run.name << ", vertical reversed";
  }
}

// Reopens in true colour. It paints row 20 in one colour, then draws 30..10 backwards in another,
// checking that both ends are inclusive, that columns 9 and 31 keep the first colour, and that
// rows 19 and 21 stay black.
TEST_F(Raster, HorizontalRunsKeepTheirColourAndTheirNeighbours) {
  CloseGraph();
  InitGraph(kTrueColorDriver, kMode800x600, "raster");
  SetColor(RGBColor(1, 2, 3));
  Line(0, 20, 799, 20);
  SetColor(RGBColor(200, 100, 50));
  Line(30, 20, 10, 20);
  const headless::Picture page = headless::ReadActivePage();
  EXPECT_EQ(page.At(9, 20), headless::Rgb(1, 2, 3));
  EXPECT_EQ(page.At(10, 20), headless::Rgb(200, 100, 50));
  EXPECT_EQ(page.At(30, 20), headless::Rgb(200, 100, 50));
  EXPECT_EQ(page.At(31, 20), headless::Rgb(1, 2, 3));
  EXPECT_EQ(page.At(20, 19), 0u);
  EXPECT_EQ(page.At(20, 21), 0u);
}

// MoveTo lights nothing. Line(10,10,10,10) followed by LineTo(11,10) lighting only (10,10) and
// (11,10) shows that Line left the current point at its end.
TEST_F(Raster, LineMovesTheCurrentPointAndLineToFollowsIt) {
  MoveTo(1, 1);
  LineTo(3, 1);
  LineTo(3, 2);
  Line(10, 10, 10, 10);
  LineTo(11, 10);
  EXPECT_EQ(LitPixels(), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {10, 10}, {11, 10}}));
}

TEST_F(Raster, SmallCircleOutlines) {
  // Radius 0 lights just the centre; radius 1 lights the four neighbours, a plus shape.
  Circle(10, 10, 0);
  EXPECT_EQ(Around(10, 10, 1), (std::vector<std::string>{"...", ".#.", "..."}));
  ClearDevice();
  Circle(10, 10, 1);
  EXPECT_EQ(Around(10, 10, 1), (std::vector<std::string>{".#.", "#.#", ".#."}));
  ClearDevice();
  Circle(10, 10, 2);
  EXPECT_EQ(Around(10, 10, 2),
            (std::vector<std::string>{".###.", "#...#", "#...#", "#...#", ".###."}));
  ClearDevice();
  Circle(10, 10, 3);
  EXPECT_EQ(Around(10, 10, 3),
            (std::vector<std::string>{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#",
                                      ".#...#.", "..###.."}));
}

TEST_F(Raster, CirclesAreClippedAtTheEdges) {
  Circle(0, 0, 2);
  // Traced through ReferenceCircle, radius 2 gives (±2,0),(0,±2) and then (±2,±1),(±1,±2). At
  // centre (0,0) only these four have both coordinates at or above 0.
  EXPECT_EQ(LitPixels(), (PixelSet{{2, 0}, {0, 2}, {2, 1}, {1, 2}}));
  ClearDevice();
  // A centre far outside the area and a negative radius both light nothing.
  Circle(INT_MAX, INT_MIN, 5);
  Circle(100, 100, -1);
  EXPECT_TRUE(LitPixels().empty());
}

// The midpoint circle walked over its whole first octant and mirrored eight
// ways, keeping the pixels that fall inside the area.
PixelSet ReferenceCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, int width, int height) {
  PixelSet pixels;
  const auto keep = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels.insert({int(x), int(y)});
  };
  // Example r = 1: decision starts at 0. The first pass lights (±1,0) and (0,±1). Then dy becomes
  // 1, decision is not negative, so dx drops to 0 and the loop ends. Points on the octant boundary
  // are produced twice; the set keeps one.
  std::int64_t dx = r, dy = 0, decision = 1 - r;
  while (dx >= dy) {
    for (const int sx : {-1, 1}) {
      for (const int sy : {-1, 1}) {
        keep(cx + sx * dx, cy + sy * dy);
        keep(cx + sx * dy, cy + sy * dx);
      }
    }
    ++dy;
    if (decision < 0) {
      decision += 2 * dy + 1;
    } else {
      --dx;
      decision += 2 * (dy - dx) + 1;
    }
  }
  return pixels;
}

TEST_F(Raster, CirclesMatchAWholeOctantWalk) {
  struct Centre {
    int x, y;
  };
  // Inside, on and beyond every edge and corner.
  const Centre centres[] = {{400, 300}, {0, 0},     {799, 599}, {-40, 300},  {840, 300},
                            {400, -60}, {400, 660}, {-30, -30}, {830, 630}, {5, 594}};
  for (const Centre& centre : centres) {
    for (int radius = 0; radius <= 30; ++radius) {
      ClearDevice();
      Circle(centre.x, centre.y, radius);
      ASSERT_EQ(LitPixels(), ReferenceCircle(centre.x, centre.y, radius, 800, 600))
          << "centre " << centre.x << "," << centre.y << " radius " << radius;
    }
  }
  // Large circles whose arcs cross the area in every direction.
  std::srand(11);
  for (int n = 0; n < 24; ++n) {
    const int radius = 1000 + std::rand() % 100000;
    // side picks which edge the centre lies beyond: left, right, top or bottom. The arc's nearest
    // point is then inset pixels inside that edge. For side 0 the rightmost point is x = inset.
    // inset runs -50..649, so some arcs stay just outside.
    const int side = n % 4;
    const int along = std::rand() % 1000 - 100;
    const int inset = std::rand() % 700 - 50;  // how far the arc reaches in
    const Centre centre = side == 0   ? Centre{inset - radius, along}
                          : side == 1 ? Centre{799 - inset + radius, along}
                          : side == 2 ? Centre{along, inset - radius}
                                      : Centre{along, 599 - inset + radius};
    ClearDevice();
    Circle(centre.x, centre.y, radius);
    ASSERT_EQ(LitPixels(), ReferenceCircle(centre.x, centre.y, radius, 800, 600))
        << "centre " << centre.x << "," << centre.y << " radius " << radius;
  }
}

// Every pixel of one column of the 800 x 600 area; Row gives one row the same way.
PixelSet Column(int x) {
  PixelSet pixels;
  for (int y = 0; y < 600; ++y) pixels.insert({x, y});
  return pixels;
}

PixelSet Row(int y) {
  PixelSet pixels;
  for (int x = 0; x < 800; ++x) pixels.insert({x, y});
  return pixels;
}

// Circles as large as an int allows: only the part inside the area is
// walked, so each costs no more than a small one. Near its far side a circle
// of radius INT_MAX is straight over the whole area.
TEST_F(Raster, HugeCirclesDrawOnlyTheirVisiblePart) {
  struct HugeCircle {
    int x, y, radius;
    PixelSet pixels;
  };
  // Expected sets are written out rather than walked. A centre at INT_MAX with radius INT_MAX
  // reaches x = 0 at its far side, so the whole of column 0 is lit. The first five circles lie
  // wholly beyond the area.
  const HugeCircle circles[] = {
      {320, 240, INT_MAX, {}},
      {INT_MAX, INT_MAX, INT_MAX, {}},
      {INT_MIN, INT_MIN, INT_MAX, {}},
      {INT_MAX, INT_MIN, INT_MAX, {}},
      {INT_MIN, INT_MAX, INT_MAX, {}},
      {INT_MAX, 300, INT_MAX, Column(0)},
      {799 - INT_MAX, 300, INT_MAX, Column(799)},
      {400, INT_MAX, INT_MAX, Row(0)},
      {400, 599 - INT_MAX, INT_MAX, Row(599)},
  };
  for (const HugeCircle& circle : circles) {
    ClearDevice();
    Circle(circle.x, circle.y, circle.radius);
    EXPECT_EQ(LitPixels(), circle.pixels) << circle.x << "," << circle.y << " r " << circle.radius;
  }
}

TEST_F(Raster, BarsIncludeBothCornersInAnyOrder) {
  // Fill colour 4 reads back as Rgb(168, 0, 0), checked at the end.
  SetFillStyle(kSolidFill, 4);
  Bar(3, 2, 5, 4);
  const PixelSet forward = LitPixels();
  EXPECT_EQ(forward.size(), 9u);
  EXPECT_TRUE(forward.count({3, 2}) && forward.count({5, 4}));
  // Both pairs swapped, only x swapped, and only y swapped; each must fill the same 3 x 3 block.
  for (auto corners : {std::array{5, 4, 3, 2}, std::array{5, 2, 3, 4}, std::array{3, 4, 5, 2}}) {
    ClearDevice();
    Bar(corners[0], corners[1], corners[2], corners[3]);
    EXPECT_EQ(LitPixels(), forward);
  }
  EXPECT_EQ(headless::ReadActivePage().At(4, 3), headless::Rgb(168, 0, 0));
}

TEST_F(Raster, BarsAreClipped) {
  SetFillStyle(kSolidFill, 2);
  // Clipped to the whole area: 480000 pixels.
  Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(LitPixels().size(), 800u * 600u);
  ClearDevice();
  Bar(798, 598, 1000, 1000);
  EXPECT_EQ(LitPixels(), (PixelSet{{798, 598}, {799, 598}, {798, 599}, {799, 599}}));
  ClearDevice();
  Bar(800, 0, 900, 10);
  // Lies wholly left of column 0, so the two off-page bars add nothing.
  Bar(-10, -10, -1, 700);
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(Raster, EmptyFillPatternFillsWithTheBackground) {
  SetFillStyle(kSolidFill, 15);
  Bar(0, 0, 9, 9);
  // Pattern 0 fills the 8 x 8 block from (2,2) with the background, so 100 - 64 pixels of the
  // first bar stay lit.
  SetFillStyle(0, 15);
  Bar(2, 2, 9, 9);
  EXPECT_EQ(LitPixels().size(), 100u - 64u);
}

TEST_F(Raster, PagesAreDrawnAndClearedSeparately) {
  SetActivePage(1);
  Line(0, 0, 9, 0);
  SetActivePage(0);
  Line(0, 1, 9, 1);
  // Clears only active page 0; page 1 keeps its row-0 line, and its row 1 was never drawn.
  ClearDevice();
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(headless::ReadPage(1).At(9, 0), kWhite);
  EXPECT_EQ(headless::ReadPage(1).At(9, 1), 0u);
  SetActivePage(2);  // not a page: ignored
  EXPECT_EQ(headless::ActivePage(), 0);
}

TEST(HeadlessFlips, TheHookSeesEachFinishedFrameOnTheVisualPage) {
  std::vector<std::uint32_t> seen;
  // The hook gets a flip count starting at 1 and records pixel (0,0) of the page shown at that
  // moment.
  headless::Enable([&](int flip) {
    EXPECT_EQ(flip, int(seen.size()) + 1);
    seen.push_back(headless::ReadVisualPage().At(0, 0));
  });
  InitGraph(kPaletteDriver, kMode640x480, "flips");
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  int page = 0;
  // Each pass draws on one page while the other is made visual. The third frame, colour 4, is
  // drawn on page 0 but never shown.
  for (Color frameColor : {Color{1}, Color{2}, Color{4}}) {
    SetActivePage(page);
    page = 1 - page;
    SetVisualPage(page);
    ClearDevice();
    SetColor(frameColor);
    Line(0, 0, 0, 0);
  }
  CloseGraph();
  // Flip n shows the frame drawn before it: nothing, then blue, then green.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, headless::Rgb(0, 0, 168), headless::Rgb(0, 168, 0)}));
  // The unshown last frame is still on the active page, reading as red.
  EXPECT_EQ(headless::ReadActivePage().At(0, 0), headless::Rgb(168, 0, 0));
  headless::Disable();
}

}  // namespace
