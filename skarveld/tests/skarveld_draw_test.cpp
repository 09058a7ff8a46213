#include "skarveld_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <utility>

#include "case_name.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "skarveld_model.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kViewScale = 15.0;  // pixels per metre at the start

// The palette entries nearest to the named colours, as the screen shows them.
constexpr std::uint32_t kBlack = headless::Rgb(0, 0, 0);
constexpr std::uint32_t kBodyColour = headless::Rgb(252, 124, 124);   // light red
constexpr std::uint32_t kWheelColour = headless::Rgb(156, 252, 124);  // light green
constexpr std::uint32_t kTrailColour = headless::Rgb(168, 168, 168);  // light grey

// ------------------------------------------------------------- ToPixel --

struct PixelCase {
  double coordinate;
  int pixel;
};

void PrintTo(const PixelCase& c, std::ostream* out) {
  *out << c.coordinate;
}

class ToPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ToPixelTest, RoundsTiesToEvenAndHoldsFarValuesUnwrapped) {
  EXPECT_EQ(ToPixel(GetParam().coordinate), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ToPixelTest,
    ::testing::Values(PixelCase{2.5, 2}, PixelCase{3.5, 4}, PixelCase{-2.5, -2},
                      PixelCase{-3.5, -4}, PixelCase{390.5, 390}, PixelCase{408.5, 408},
                      PixelCase{399.5, 400}, PixelCase{299.5, 300}, PixelCase{0.4999, 0},
                      PixelCase{32768.0, 32768},    // not wrapped to 16 bits
                      PixelCase{-40000.4, -40000},  // nor here
                      PixelCase{1e12, 1000000000}, PixelCase{-1e12, -1000000000},
                      PixelCase{kInfinity, 1000000000}, PixelCase{-kInfinity, -1000000000},
                      PixelCase{kNaN, -1000000000}));

// ---------------------------------------------------------------- fold --

// The fold written as repeated steps: right wherever it ends, and the
// reference for values near the window.
double FoldByRepeatedSteps(double value, double period) {
  while (value < 0) value += period;
  while (value > period) value -= period;
  return value;
}

struct FoldCase {
  double value;
  double period;
};

void PrintTo(const FoldCase& c, std::ostream* out) {
  *out << c.value << " in period " << c.period;
}

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, GivesWhatRepeatedStepsGive) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(FoldIntoWindow(c.value, c.period), FoldByRepeatedSteps(c.value, c.period));
}

// Both ends stay: 0 and the period itself are inside.
INSTANTIATE_TEST_SUITE_P(
    NearTheWindow, FoldTest,
    ::testing::Values(FoldCase{-1, 599}, FoldCase{-0.25, 599}, FoldCase{-1e-20, 599},
                      FoldCase{-599, 599}, FoldCase{-598.5, 599}, FoldCase{-1198.25, 599},
                      FoldCase{0, 599}, FoldCase{0.5, 599}, FoldCase{599, 599},
                      FoldCase{599.5, 599}, FoldCase{600, 599}, FoldCase{1198, 599},
                      FoldCase{1797.75, 599}, FoldCase{12345.678, 599}, FoldCase{-98765.4321, 599},
                      FoldCase{-15.5, 799}, FoldCase{804.5, 799}, FoldCase{799, 799},
                      FoldCase{1598, 799}, FoldCase{-799, 799}, FoldCase{3e6 + 0.125, 799},
                      FoldCase{-3e6 - 0.375, 799}));

// Far from the window the fold still gives the exact remainder, without
// stepping there: whole numbers checked with integer arithmetic.
TEST(FoldFarTest, FarValuesFoldExactlyAtOnce) {
  const std::int64_t far = 150000000000399;  // 1e13 m at 15 pixels a metre, plus 399.5
  EXPECT_EQ(FoldIntoWindow(static_cast<double>(far) + 0.5, 799),
            static_cast<double>(far % 799) + 0.5);
  EXPECT_EQ(FoldIntoWindow(-static_cast<double>(far), 599), static_cast<double>(599 - far % 599));
  const double huge = FoldIntoWindow(1e300, 599);
  EXPECT_GE(huge, 0.0);
  EXPECT_LE(huge, 599.0);
}

TEST(FoldFarTest, ValuesThatAreNotFiniteGiveNaN) {
  EXPECT_TRUE(std::isnan(FoldIntoWindow(kNaN, 599)));
  EXPECT_TRUE(std::isnan(FoldIntoWindow(kInfinity, 599)));
  EXPECT_TRUE(std::isnan(FoldIntoWindow(-kInfinity, 799)));
}

// --------------------------------------------------------------- trail --

TEST(RecordTrailTest, KeepsTheNewest101PositionsOldestFirst) {
  Trail trail;
  DriftCar car;
  InitCar(car);
  EXPECT_EQ(trail.trailLast, -1);
  for (int call = 1; call <= 102; ++call) {
    car.position = {static_cast<double>(call), -static_cast<double>(call)};
    RecordTrail(trail, car);
    if (call == 1) {
      EXPECT_EQ(trail.trailLast, 0);
      EXPECT_EQ(trail.points[0].x, 1.0);
    }
    if (call == 101) {
      EXPECT_EQ(trail.trailLast, 100);
      EXPECT_EQ(trail.points[0].x, 1.0);
      EXPECT_EQ(trail.points[100].x, 101.0);
    }
  }
  // The 102nd position dropped the oldest.
  EXPECT_EQ(trail.trailLast, 100);
  for (int k = 0; k <= 100; ++k) {
    EXPECT_EQ(trail.points[static_cast<std::size_t>(k)].x, k + 2.0) << "entry " << k;
    EXPECT_EQ(trail.points[static_cast<std::size_t>(k)].y, -(k + 2.0)) << "entry " << k;
  }
}

// --------------------------------------------------------------- scene --

struct Box {
  int left, top, right, bottom;
};

// Draws one state into a cleared headless page and reads it back.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode800x600, "SKARVELD");
    InitCar(car);
  }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
  headless::Picture Draw(double viewScale = kViewScale) const {
    SetActivePage(0);
    ClearDevice();
    DrawScene(car, viewScale, trail);
    return headless::ReadActivePage();
  }

  // Every pixel of the rectangle's four edges has the colour.
  static void ExpectOutline(const headless::Picture& picture, const Box& box,
                            std::uint32_t colour) {
    for (int x = box.left; x <= box.right; ++x) {
      ASSERT_EQ(picture.At(x, box.top), colour) << "top edge at x " << x;
      ASSERT_EQ(picture.At(x, box.bottom), colour) << "bottom edge at x " << x;
    }
    for (int y = box.top; y <= box.bottom; ++y) {
      ASSERT_EQ(picture.At(box.left, y), colour) << "left edge at y " << y;
      ASSERT_EQ(picture.At(box.right, y), colour) << "right edge at y " << y;
    }
  }

  // The smallest box holding every pixel that is not black.
  static Box LitBounds(const headless::Picture& picture) {
    Box box{picture.width, picture.height, -1, -1};
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        if (picture.At(x, y) == kBlack) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  static int CountColour(const headless::Picture& picture, std::uint32_t colour) {
    int count = 0;
    for (std::uint32_t pixel : picture.rgb) count += pixel == colour ? 1 : 0;
    return count;
  }

  void RecordAt(double x, double y) {
    DriftCar at = car;
    at.position = {x, y};
    RecordTrail(trail, at);
  }

  DriftCar car;
  Trail trail;
};

// The start picture: 390.5 and 408.5 round to the even neighbours.
TEST_F(SceneTest, StartPicture) {
  const headless::Picture picture = Draw();
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  const Box wheels[] = {{386, 279, 390, 290},   // front left
                        {408, 279, 413, 290},   // front right
                        {408, 309, 413, 320},   // rear right
                        {386, 309, 390, 320}};  // rear left
  for (const Box& wheel : wheels) {
    SCOPED_TRACE(::testing::Message() << "wheel at " << wheel.left << "," << wheel.top);
    ExpectOutline(picture, wheel, kWheelColour);
  }
  // Body outline through (388, 277), (411, 277), (411, 322), (388, 322); the
  // wheels' edges cross its sides.
  for (int x = 388; x <= 411; ++x) {
    ASSERT_EQ(picture.At(x, 277), kBodyColour) << x;
    ASSERT_EQ(picture.At(x, 322), kBodyColour) << x;
  }
  for (int y = 277; y <= 322; ++y) {
    const bool wheelEdge = y == 279 || y == 290 || y == 309 || y == 320;
    ASSERT_EQ(picture.At(388, y), wheelEdge ? kWheelColour : kBodyColour) << y;
    ASSERT_EQ(picture.At(411, y), wheelEdge ? kWheelColour : kBodyColour) << y;
  }
  const Box bounds = LitBounds(picture);
  EXPECT_EQ(bounds.left, 386);
  EXPECT_EQ(bounds.top, 277);
  EXPECT_EQ(bounds.right, 413);
  EXPECT_EQ(bounds.bottom, 322);
  EXPECT_EQ(picture.At(400, 300), kBlack);
  EXPECT_EQ(CountColour(picture, kTrailColour), 0);  // nothing recorded yet
}

struct WheelCase {
  const char* name;
  double heading;
  double steerAngle;
  double viewScale;
  Box frontLeft, frontRight, rearRight, rearLeft;
};

void PrintTo(const WheelCase& c, std::ostream* out) {
  *out << c.name;
}

class WheelTest : public SceneTest, public ::testing::WithParamInterface<WheelCase> {};

// Steered a quarter turn, the front wheels lie across the car while the rear
// ones stay along it; a negative zoom turns the picture by half a turn, and a
// heading of a quarter turn points the car to the right of the screen.
TEST_P(WheelTest, FrontWheelsTurnAgainstTheBody) {
  const WheelCase& c = GetParam();
  car.heading = c.heading;
  car.steerAngle = c.steerAngle;
  const headless::Picture picture = Draw(c.viewScale);
  const Box wheels[] = {c.frontLeft, c.frontRight, c.rearRight, c.rearLeft};
  for (const Box& wheel : wheels) {
    SCOPED_TRACE(::testing::Message() << "wheel at " << wheel.left << "," << wheel.top);
    ExpectOutline(picture, wheel, kWheelColour);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelTest,
                         ::testing::Values(WheelCase{"SteeredQuarterTurn",
                                                     0,
                                                     kPi / 2,
                                                     15,
                                                     {383, 282, 394, 287},
                                                     {406, 282, 416, 287},
                                                     {408, 309, 413, 320},
                                                     {386, 309, 390, 320}},
                                           WheelCase{"SteeredHalfTurnedView",
                                                     0,
                                                     kPi / 2,
                                                     -15,
                                                     {406, 312, 416, 317},
                                                     {383, 312, 394, 317},
                                                     {386, 279, 390, 290},
                                                     {408, 279, 413, 290}},
                                           WheelCase{"FacingRightSteeredBackStraight",
                                                     kPi / 2,
                                                     -kPi / 2,
                                                     15,
                                                     {412, 283, 417, 294},
                                                     {412, 306, 417, 316},
                                                     {379, 308, 390, 313},
                                                     {379, 286, 390, 290}}),
                         CaseName());

// Trail circles of radius 2 sit where the points lie relative to the car.
TEST_F(SceneTest, TrailIsDrawnRelativeToTheCar) {
  car.position = {3.0, -2.0};  // centre (444.5, 329.5)
  RecordAt(1.0, -2.0);         // 30 pixels left: (414.5, 329.5) rounds to (414, 330)
  RecordAt(3.0, 0.0);          // 30 pixels up: (444.5, 299.5) rounds to (444, 300)
  const headless::Picture picture = Draw();
  for (const auto& [x, y] : {std::pair{414, 330}, std::pair{444, 300}}) {
    SCOPED_TRACE(::testing::Message() << "circle at " << x << "," << y);
    EXPECT_EQ(picture.At(x + 2, y), kTrailColour);
    EXPECT_EQ(picture.At(x - 2, y), kTrailColour);
    EXPECT_EQ(picture.At(x, y + 2), kTrailColour);
    EXPECT_EQ(picture.At(x, y - 2), kTrailColour);
    EXPECT_EQ(picture.At(x + 2, y + 1), kTrailColour);
    EXPECT_EQ(picture.At(x, y), kBlack);
    EXPECT_EQ(picture.At(x + 3, y), kBlack);
  }
  EXPECT_EQ(CountColour(picture, kTrailColour), 2 * 12);
}

// A car driven off the right edge is drawn at the left edge; its trail keeps
// its place behind the car, so the older part now lies beyond the left edge
// and nothing is left near the right edge.
TEST_F(SceneTest, CarOffTheRightEdgeComesBackAtTheLeft) {
  car.heading = kPi / 2;
  for (int k = 20; k >= 0; --k) RecordAt(28.7 - 0.4 * k, 0.0);
  car.position = {28.7, 0.0};  // centre 399.5 + 430.5 = 830, folded to 31
  const Vec2 centre = ViewCentre(car, kViewScale);
  EXPECT_DOUBLE_EQ(centre.x, 31.0);
  EXPECT_EQ(centre.y, 299.5);

  const headless::Picture picture = Draw();
  // Body from x 8.5 to 53.5 (front), rows 288.25 to 310.75; the wheels'
  // ends cross its long sides at x 11, 21, 41 and 51.
  for (int x = 9; x <= 53; ++x) {
    if (x == 11 || x == 21 || x == 41 || x == 51) continue;
    ASSERT_EQ(picture.At(x, 288), kBodyColour) << x;
    ASSERT_EQ(picture.At(x, 311), kBodyColour) << x;
  }
  const Box bounds = LitBounds(picture);
  EXPECT_EQ(bounds.left, 0);  // the trail runs out of the left edge
  EXPECT_LE(bounds.right, 60);
  EXPECT_GE(bounds.top, 280);
  EXPECT_LE(bounds.bottom, 320);
  // The newest points, 6 pixels apart, lead back from the car's centre.
  EXPECT_EQ(picture.At(25 + 2, 300), kTrailColour);
  EXPECT_EQ(picture.At(19 - 2, 300), kTrailColour);
}

struct WrapCase {
  const char* name;
  double x, y;    // position
  double cx, cy;  // where its centre is drawn
};

void PrintTo(const WrapCase& c, std::ostream* out) {
  *out << c.name;
}

class WrapTest : public SceneTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, CentreFoldsVerticallyThenHorizontally) {
  const WrapCase& c = GetParam();
  car.position = {c.x, c.y};
  const Vec2 centre = ViewCentre(car, kViewScale);
  EXPECT_NEAR(centre.x, c.cx, 1e-9);
  EXPECT_NEAR(centre.y, c.cy, 1e-9);
  // The body's front edge (or its rear edge, when the front is off the
  // window) is drawn about the folded centre.
  const headless::Picture picture = Draw();
  const double edge = c.cy >= 22.5 ? c.cy - 22.5 : c.cy + 22.5;
  EXPECT_EQ(picture.At(ToPixel(c.cx), ToPixel(edge)), kBodyColour);
}

INSTANTIATE_TEST_SUITE_P(Edges, WrapTest,
                         ::testing::Values(WrapCase{"OffTheRight", 27.0, 0.0, 5.5, 299.5},
                                           WrapCase{"OffTheLeft", -27.0, 0.0, 793.5, 299.5},
                                           WrapCase{"OffTheTop", 0.0, 21.0, 399.5, 583.5},
                                           WrapCase{"OffTheBottom", 0.0, -21.0, 399.5, 15.5},
                                           // 30 periods each way: back in the middle
                                           WrapCase{"ManyWindowsAway", 1598.0, -1198.0, 399.5,
                                                    299.5}),
                         CaseName());

// A car far away and a large zoom cost no more than a car in the window:
// the fold takes the remainder at once.
TEST_F(SceneTest, FarAwayCarIsDrawnWhereTheExactFoldPutsIt) {
  car.position = {1e13, 0.0};
  const Vec2 centre = ViewCentre(car, kViewScale);
  EXPECT_EQ(centre.x, static_cast<double>(150000000000399 % 799) + 0.5);
  const headless::Picture picture = Draw();
  EXPECT_EQ(picture.At(ToPixel(centre.x), ToPixel(centre.y - 22.5)), kBodyColour);
}

TEST_F(SceneTest, CentreThatIsNotFiniteDrawsNothing) {
  car.position = {1e300, -1e300};
  RecordAt(0.0, 0.0);
  const headless::Picture picture = Draw(1e300);
  EXPECT_EQ(LitBounds(picture).right, -1);
}

// Zoom 0 draws every line and circle at (399.5, 299.5), which rounds to
// (400, 300): the wheels' point over the body's, the trail's ring around it.
TEST_F(SceneTest, ZoomZeroCollapsesThePictureToTheCentre) {
  car.position = {12.0, -7.0};
  car.heading = 1.0;
  car.steerAngle = 0.3;
  RecordAt(0.0, 0.0);
  RecordAt(40.0, 30.0);
  const headless::Picture picture = Draw(0.0);
  const Box bounds = LitBounds(picture);
  EXPECT_EQ(bounds.left, 398);
  EXPECT_EQ(bounds.top, 298);
  EXPECT_EQ(bounds.right, 402);
  EXPECT_EQ(bounds.bottom, 302);
  EXPECT_EQ(picture.At(400, 300), kWheelColour);
  EXPECT_EQ(picture.At(402, 300), kTrailColour);
  EXPECT_EQ(CountColour(picture, kBodyColour), 0);
}

// Coordinates past 32767 are clipped by the layer, never wrapped to 16 bits:
// a trail point 65536 pixels right of (100, 300) leaves (100, 300) empty.
TEST_F(SceneTest, FarPixelsAreClippedNotWrapped) {
  RecordAt((65636.0 - 399.5) / 15.0, 0.0);
  RecordAt(0.0, (299.5 - 65836.0) / 15.0);  // 65536 below (400, 300)
  const headless::Picture picture = Draw();
  EXPECT_EQ(CountColour(picture, kTrailColour), 0);
  EXPECT_EQ(picture.At(102, 300), kBlack);
}

}  // namespace
