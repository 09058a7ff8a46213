// Billboard, ball and car drawn into a headless true-colour page and read
// back. The page is first filled with a marker colour, so that black parts
// (wheels, a billboard with a negative shade) show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_draw.h"
#include "ormundai_model.h"
#include "scene_fixture.h"

namespace {

using headless::Rgb;
using ormundai_test::ColourRun;
using ormundai_test::RowRuns;
using ormundai_test::StraightRide;

// Colour that fills the page before each object test, so any pixel still showing it was left
// untouched, and black wheels or boards stand out from it.
constexpr std::uint32_t kMarker = Rgb(1, 2, 3);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);

class ObjectsTest : public ormundai_test::HeadlessPage {
 protected:
  void SetUp() override {
    HeadlessPage::SetUp();
    FillWithMarker();
  }
  // The fill uses the same 1, 2, 3 components as kMarker and covers the whole window from corner
  // 0, 0 to 799, 599.
  static void FillWithMarker() {
    SetFillStyle(kSolidFill, RGBColor(1, 2, 3));
    Bar(0, 0, 799, 599);
  }
};

// One row as the test expects it, as runs of one colour across the window.
struct RowCheck {
  int row;
  std::vector<ColourRun> runs;
};

// The page is read once and every listed row is compared against it. A failure names its row, and
// rows not listed are not checked.
void ExpectRows(const std::vector<RowCheck>& checks) {
  const headless::Picture page = headless::ReadActivePage();
  for (const RowCheck& check : checks) {
    EXPECT_EQ(RowRuns(page, check.row), check.runs) << "row " << check.row;
  }
}

// A row the object never touched: one marker run across all 800 columns.
std::vector<ColourRun> Blank() {
  return {{0, 799, kMarker}};
}

// ------------------------------------------------------------ billboard --

struct BillboardCase {
  const char* name;
  double depth;
  double side;
  int footRow;
  int column;
  double shade;
  std::vector<RowCheck> rows;
};

void PrintTo(const BillboardCase& c, std::ostream* out) {
  *out << c.name;
}

class BillboardDrawingTest : public ObjectsTest,
                             public ::testing::WithParamInterface<BillboardCase> {};

// A straight ride at distance 0 with only depth and side set. The placement's foot row, column and
// shade are checked first, and then the drawn rows, so a layout error shows apart from a drawing
// error.
TEST_P(BillboardDrawingTest, StandsBesideTheRoadAtItsDepth) {
  const BillboardCase& c = GetParam();
  RideState ride = StraightRide(0.0);
  ride.billboardDepth = c.depth;
  ride.billboardSide = c.side;
  const BillboardPlacement placement = PlaceBillboard(ride);
  EXPECT_TRUE(placement.drawn);
  EXPECT_EQ(placement.footRow, c.footRow);
  EXPECT_EQ(placement.column, c.column);
  EXPECT_NEAR(placement.shade, c.shade, 5e-6);
  DrawBillboard(ride);
  ExpectRows(c.rows);
}

// Two posts, columns a to b and c to d, with marker before, between and after them. a must be
// above 0 and d below 799, or the edge runs would be empty.
std::vector<ColourRun> Posts(int a, int b, int c, int d, std::uint32_t colour) {
  return {{0, a - 1, kMarker},
          {a, b, colour},
          {b + 1, c - 1, kMarker},
          {c, d, colour},
          {d + 1, 799, kMarker}};
}
// A single board run from a to b with marker on both sides.
std::vector<ColourRun> Board(int a, int b, std::uint32_t colour) {
  return {{0, a - 1, kMarker}, {a, b, colour}, {b + 1, 799, kMarker}};
}

// Post and board colours shared by the two near cases, which have the same depth and shade and
// differ only in side and column.
const std::uint32_t kNearPost = Rgb(145, 145, 174);
const std::uint32_t kNearBoard = Rgb(210, 210, 141);

INSTANTIATE_TEST_SUITE_P(
    Depths, BillboardDrawingTest,
    ::testing::Values(BillboardCase{"FarRight",
                                    41.897,
                                    kBillboardRight,
                                    314,
                                    438,
                                    0.80283,
                                    {{306, Blank()},
                                     {307, Board(435, 441, Rgb(186, 186, 125))},
                                     {310, Board(435, 441, Rgb(186, 186, 125))},
                                     {311, Posts(436, 437, 439, 440, Rgb(128, 128, 154))},
                                     {313, Posts(436, 437, 439, 440, Rgb(128, 128, 154))},
                                     {314, Blank()}}},
                      BillboardCase{"NearRight",
                                    5.0,
                                    kBillboardRight,
                                    416,
                                    715,
                                    0.90481,
                                    {{355, Blank()},
                                     {356, Board(691, 739, kNearBoard)},
                                     {386, Board(691, 739, kNearBoard)},
                                     {387, Posts(698, 705, 725, 732, kNearPost)},
                                     {415, Posts(698, 705, 725, 732, kNearPost)},
                                     {416, Blank()}}},
                      BillboardCase{"NearLeft",
                                    5.0,
                                    kBillboardLeft,
                                    416,
                                    84,
                                    0.90481,
                                    {{356, Board(60, 108, kNearBoard)},
                                     {387, Posts(67, 74, 94, 101, kNearPost)},
                                     {415, Posts(67, 74, 94, 101, kNearPost)}}},
                      // So far off that the posts meet in the middle: one row of posts.
                      BillboardCase{"JustComeIn",
                                    98.838,
                                    kBillboardRight,
                                    306,
                                    416,
                                    0.58678,
                                    {{302, Blank()},
                                     {303, Board(415, 417, Rgb(136, 136, 92))},
                                     {304, Board(415, 417, Rgb(136, 136, 92))},
                                     {305, Board(415, 417, Rgb(94, 94, 113))},
                                     {306, Blank()}}}),
    [](const ::testing::TestParamInfo<BillboardCase>& testParam) { return testParam.param.name; });

// NaN, zero of either sign, and depths up to 0.0178 all leave the billboard unplaced.
TEST_F(ObjectsTest, ABillboardAtDepthZeroOrAlmostIsNotDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double depth : {0.0, -0.0, 1e-300, 0.0178, nan}) {
    RideState ride = StraightRide(0.0);
    ride.billboardDepth = depth;
    ride.billboardSide = kBillboardLeft;
    EXPECT_FALSE(PlaceBillboard(ride).drawn) << depth;
  }
  // Nearer than this, its foot would leave the 16-bit rows; it still lies
  // wholly below the window, whether it is drawn or not.
  for (double depth : {0.0, 1e-300, 0.0178, 0.0179, 0.05, 0.2}) {
    // Each side is drawn on a freshly marked page, because the fixture's SetUp fill runs once per
    // test, not once per loop pass. A single non-marker pixel anywhere in the 600 rows fails at
    // once.
    for (double side : {kBillboardLeft, kBillboardRight}) {
      RideState ride = StraightRide(0.0);
      ride.billboardDepth = depth;
      ride.billboardSide = side;
      DrawBillboard(ride);
      const headless::Picture page = headless::ReadActivePage();
      for (int y = 0; y < 600; ++y) {
        ASSERT_EQ(RowRuns(page, y), Blank()) << "depth " << depth << ", row " << y;
      }
    }
  }
}

// The car far right and a depth of 0.62 make the shade negative. The board is then expected in
// pure black, not in some wrapped or clipped colour, across rows 594 to 599 from column 502 to the
// right edge.
TEST_F(ObjectsTest, AVeryNearBillboardWithANegativeShadeIsBlack) {
  // Full speed with the car far right: the board's lower edge reaches the
  // bottom rows while its shade is below zero.
  RideState ride = StraightRide(0.0);
  ride.horizonRow = 143;
  ride.carX = 849.5;
  ride.billboardDepth = 0.62;
  ride.billboardSide = kBillboardRight;
  ASSERT_LT(PlaceBillboard(ride).shade, 0.0);
  DrawBillboard(ride);
  ExpectRows({{593, Blank()},
              {594, {{0, 501, kMarker}, {502, 799, kBlack}}},
              {599, {{0, 501, kMarker}, {502, 799, kBlack}}}});
}

// ----------------------------------------------------------------- ball --

TEST_F(ObjectsTest, BallCentreHopsAcrossTheWindow) {
  struct BallCase {
    double idleTime;
    ScreenPoint centre;
  };
  // The centre hops from near the left edge at idle 4.008 to column 799 at 8.0, through column 400
  // at idle 6. The row also changes as it goes, with 419 at idle 6 and 8.
  const BallCase cases[] = {
      {4.008, {2, 417}},  {4.5, {100, 329}}, {6.0, {400, 419}},
      {7.25, {649, 356}}, {8.0, {799, 419}},
  };
  for (const BallCase& c : cases) {
    const ScreenPoint centre = BallCentre(c.idleTime);
    EXPECT_EQ(centre.x, c.centre.x) << c.idleTime;
    EXPECT_EQ(centre.y, c.centre.y) << c.idleTime;
  }
}

// Along the centre row, rings sit at even distances 2 to 24 either side of column 400, each
// followed by a free pixel on the side towards the centre. The innermost free run covers 399 to
// 401.
TEST_F(ObjectsTest, BallIsTwelveRingsTwoApart) {
  RideState ride = StraightRide(0.0);
  ride.idleTime = 6.0;  // centre (400, 419)
  DrawBall(ride);
  const std::uint32_t ring = Rgb(225, 200, 150);
  // Along the row through the centre: rings at 2, 4, ... 24 either side.
  std::vector<ColourRun> expected = {{0, 375, kMarker}};
  // From the outside in on the left: ring at 400 - radius, marker at the next column.
  for (int radius = 24; radius >= 2; radius -= 2) {
    expected.push_back({400 - radius, 400 - radius, ring});
    expected.push_back({400 - radius + 1, 400 - radius + 1, kMarker});
  }
  expected.back().last = 401;  // the centre and its neighbours stay free
  // On the right the marker pixel lies beyond each ring, except after the outermost one, where the
  // closing run from 425 takes over.
  for (int radius = 2; radius <= 24; radius += 2) {
    expected.push_back({400 + radius, 400 + radius, ring});
    if (radius < 24) expected.push_back({400 + radius + 1, 400 + radius + 1, kMarker});
  }
  expected.push_back({425, 799, kMarker});
  ExpectRows({{419, expected}});
  const headless::Picture page = headless::ReadActivePage();
  // The outermost ring reaches exactly 24 rows above and below the centre, and row 25 above stays
  // marker.
  EXPECT_EQ(page.At(400, 419 - 24), ring);
  EXPECT_EQ(page.At(400, 419 + 24), ring);
  EXPECT_EQ(page.At(400, 419 - 25), kMarker);
}

// ------------------------------------------------------------------ car --

constexpr std::uint32_t kBody = Rgb(192, 160, 128);
constexpr std::uint32_t kPanel = Rgb(128, 112, 96);
constexpr std::uint32_t kDome = Rgb(128, 0, 0);

struct CarCase {
  const char* name;
  double carX;
  double distance;
  std::vector<RowCheck> rows;
};

void PrintTo(const CarCase& c, std::ostream* out) {
  *out << c.name;
}

class CarTest : public ObjectsTest, public ::testing::WithParamInterface<CarCase> {};

// A straight ride at the case's distance with only carX set. The distance matters only for the bob
// that moves the wheels up and down.
TEST_P(CarTest, WheelsBodyPanelAndDome) {
  RideState ride = StraightRide(GetParam().distance);
  ride.carX = GetParam().carX;
  DrawCar(ride);
  ExpectRows(GetParam().rows);
}

// The car's runs with the marker on either side.
std::vector<ColourRun> Car(std::vector<ColourRun> parts) {
  // parts must hold at least one run, since its first and last runs give the marker's edges. Runs
  // are taken as given and must already be in order and touching.
  std::vector<ColourRun> runs = {{0, parts.front().first - 1, kMarker}};
  runs.insert(runs.end(), parts.begin(), parts.end());
  runs.push_back({parts.back().last + 1, 799, kMarker});
  return runs;
}

// Moving carX right by 200 moves the rear wheels by 200 columns but the front wheels by 150 and
// the dome by 174. The car's parts do not all shift alike with its column.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarTest,
    ::testing::Values(
        CarCase{"Middle",
                399.5,
                0.0,
                {{460, Blank()},
                 // Front wheels above the body.
                 {461, Car({{340, 360, kBlack}, {361, 438, kMarker}, {439, 459, kBlack}})},
                 {466, Car({{340, 360, kBlack}, {361, 438, kMarker}, {439, 459, kBlack}})},
                 // The body's top row covers their inner parts.
                 {467, Car({{340, 354, kBlack}, {355, 444, kBody}, {445, 459, kBlack}})},
                 // The dome's first row, above the disc: a short line.
                 {479, Car({{340, 351, kBlack},
                            {352, 396, kBody},
                            {397, 402, kDome},
                            {403, 447, kBody},
                            {448, 459, kBlack}})},
                 {497, Car({{346, 379, kBody}, {380, 419, kDome}, {420, 453, kBody}})},
                 {498, Car({{346, 453, kBody}})},
                 {520, Car({{339, 460, kBody}})},
                 {521, Car({{312, 344, kBlack}, {345, 454, kBody}, {455, 487, kBlack}})},
                 {540, Car({{312, 344, kBlack}, {345, 454, kPanel}, {455, 487, kBlack}})},
                 {557, Car({{312, 344, kBlack}, {345, 454, kMarker}, {455, 487, kBlack}})},
                 {558, Blank()}}},
        CarCase{"RightOfTheMiddle",
                599.5,
                0.0,
                {{461, Car({{490, 510, kBlack}, {511, 588, kMarker}, {589, 609, kBlack}})},
                 {467, Car({{490, 504, kBlack}, {505, 594, kBody}, {595, 609, kBlack}})},
                 {497, Car({{521, 553, kBody}, {554, 593, kDome}, {594, 628, kBody}})},
                 {540, Car({{512, 544, kBlack}, {545, 654, kPanel}, {655, 687, kBlack}})}}},
        // The bob lowers the front wheels by a row and lifts the rear ones.
        CarCase{"Shaken",
                399.5,
                std::numbers::pi / 120.0,
                {{461, Blank()},
                 {462, Car({{340, 360, kBlack}, {361, 438, kMarker}, {439, 459, kBlack}})},
                 {480, Car({{340, 350, kBlack},
                            {351, 393, kBody},
                            {394, 405, kDome},
                            {406, 448, kBody},
                            {449, 459, kBlack}})},
                 {519, Car({{339, 460, kBody}})},
                 {520, Car({{312, 344, kBlack}, {345, 454, kBody}, {455, 487, kBlack}})},
                 {556, Car({{312, 344, kBlack}, {345, 454, kMarker}, {455, 487, kBlack}})},
                 {557, Blank()}}}),
    [](const ::testing::TestParamInfo<CarCase>& testParam) { return testParam.param.name; });

// With carX at 0, the parts left of column 0 are cut off. Row 540 starts with the panel at column
// 0, and no part wraps to the right edge.
TEST_F(ObjectsTest, CarAtTheLeftEdgeIsClipped) {
  RideState ride = StraightRide(0.0);
  ride.carX = 0.0;  // the first frame's car, before the pointer reaches the window
  DrawCar(ride);
  ExpectRows({{540, {{0, 55, kPanel}, {56, 88, kBlack}, {89, 799, kMarker}}}});
}

}  // namespace
