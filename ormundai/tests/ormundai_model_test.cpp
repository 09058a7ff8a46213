/*
 * Unit tests for the ride model's pure functions: pixel rounding, how the pointer row sets speed
 * and horizon, the road's curve course, the billboard's depth and side, the standstill timer and
 * the car's column. Each test builds a default RideState and sets only the fields the function
 * under test reads. It then calls the model functions in frame order: AdvanceRide before
 * StartStandstillTimer, AdvanceRide and UpdateRoadCourse before UpdateCarColumn, and
 * StartStandstillTimer before FinishStandstillTimer, which is passed its result. The expected
 * numbers assume an 800 x 600 window.
 */
#include "ormundai_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

namespace {

// Largest column and row of the 800 x 600 window. The half sizes the tests expect, 399.5 and
// 299.5, are half of these.
constexpr int kMaxX = 799;
constexpr int kMaxY = 599;
constexpr double kPi = std::numbers::pi;

// ------------------------------------------------------------- rounding --

struct PixelCase {
  double value;
  int pixel;
};

// Lets googletest print a case as its input value in failure messages and test names instead of
// raw bytes.
void PrintTo(const PixelCase& c, std::ostream* out) {
  *out << c.value;
}

class ToPixelTest : public ::testing::TestWithParam<PixelCase> {};

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 379.5 gives 380 and 381.5 gives
// 382. Other values go to the nearest integer, so -0.7 gives -1. Anything beyond plus or minus
// 1e9, infinities included, is held at that bound, and NaN lands on -1e9.
TEST_P(ToPixelTest, RoundsTiesToEvenAndHoldsWhatCannotBeAnInt) {
  EXPECT_EQ(ToPixel(GetParam().value), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ToPixelTest,
    ::testing::Values(PixelCase{2.5, 2}, PixelCase{3.5, 4}, PixelCase{-2.5, -2},
                      PixelCase{-3.5, -4}, PixelCase{379.5, 380}, PixelCase{381.5, 382},
                      PixelCase{0.49999, 0}, PixelCase{-0.7, -1}, PixelCase{40000.2, 40000},
                      PixelCase{1e12, 1000000000}, PixelCase{-1e12, -1000000000},
                      PixelCase{std::numeric_limits<double>::infinity(), 1000000000},
                      PixelCase{-std::numeric_limits<double>::infinity(), -1000000000},
                      PixelCase{std::numeric_limits<double>::quiet_NaN(), -1000000000}));

// --------------------------------------------------- speed and horizon --

struct PointerRowCase {
  int mouseY;
  double speed;
  int horizonRow;
};

void PrintTo(const PointerRowCase& c, std::ostream* out) {
  *out << "row " << c.mouseY;
}

class PointerRowTest : public ::testing::TestWithParam<PointerRowCase> {};

// Speed falls linearly by 4 over the 599 rows from 3.26 at row 0. Row 488 gives 3.26 - 4 * 488 /
// 599 = 0.0012354 and row 489 gives -0.0054424, where the horizon steps from 299 to 300. The half
// sizes come from the window alone, whatever the row.
TEST_P(PointerRowTest, SetsSpeedAndHorizon) {
  RideState ride;
  AdvanceRide(ride, kMaxX, kMaxY, GetParam().mouseY);
  EXPECT_NEAR(ride.speed, GetParam().speed, 5e-7);
  EXPECT_EQ(ride.horizonRow, GetParam().horizonRow);
  EXPECT_DOUBLE_EQ(ride.halfWidth, 399.5);
  EXPECT_DOUBLE_EQ(ride.halfHeight, 299.5);
  EXPECT_DOUBLE_EQ(ride.inverseHalfHeight, 1.0 / 299.5);
}

INSTANTIATE_TEST_SUITE_P(Rows, PointerRowTest,
                         ::testing::Values(PointerRowCase{0, 3.26, 143},  // also: no mouse yet
                                           PointerRowCase{599, -0.74, 335},
                                           PointerRowCase{488, 0.0012354, 299},
                                           PointerRowCase{489, -0.0054424, 300}));

struct StandstillRowCase {
  int mouseY;
  bool standing;
};

void PrintTo(const StandstillRowCase& c, std::ostream* out) {
  *out << "row " << c.mouseY;
}

class StandstillRowTest : public ::testing::TestWithParam<StandstillRowCase> {};

// With speed = 3.26 - 4 * y / 599, row 474 gives about 0.095 and row 503 about -0.099. Rows 473
// and 504 give about 0.101 and -0.106, so the bounds are where the speed's size crosses 0.1.
TEST_P(StandstillRowTest, OnlyRows474To503CountAsStandingStill) {
  RideState ride;
  // A nonzero start makes both outcomes visible: a standing row adds the 0.008 step, and a moving
  // row clears the count to zero.
  ride.idleTime = 1.0;
  AdvanceRide(ride, kMaxX, kMaxY, GetParam().mouseY);
  // Must follow AdvanceRide, which sets the speed and frameDelta this reads.
  StartStandstillTimer(ride);
  if (GetParam().standing) {
    EXPECT_NEAR(ride.idleTime, 1.008, 1e-12);
  } else {
    EXPECT_EQ(ride.idleTime, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, StandstillRowTest,
                         ::testing::Values(StandstillRowCase{473, false},
                                           StandstillRowCase{474, true},
                                           StandstillRowCase{503, true},
                                           StandstillRowCase{504, false}));

// The step is a fixed 0.008 a frame, and after each call lastRideTime equals rideTime. Three
// full-speed frames add 3 * 3.26 * 0.008 = 0.07824 to the distance, and ten frames at -0.74 then
// take 0.0592 off.
TEST(AdvanceRide, EveryFrameAddsTheFixedStepAndMovesBySpeedTimesStep) {
  RideState ride;
  for (int frame = 1; frame <= 3; ++frame) {
    AdvanceRide(ride, kMaxX, kMaxY, 0);
    EXPECT_NEAR(ride.frameDelta, 0.008, 1e-15) << "frame " << frame;
    EXPECT_DOUBLE_EQ(ride.lastRideTime, ride.rideTime);
  }
  EXPECT_NEAR(ride.rideTime, 0.024, 1e-15);
  EXPECT_NEAR(ride.distance, 3 * 3.26 * 0.008, 1e-12);
  // Backwards below the standstill row: the distance shrinks again.
  for (int frame = 0; frame < 10; ++frame) AdvanceRide(ride, kMaxX, kMaxY, 599);
  EXPECT_NEAR(ride.distance, 3 * 3.26 * 0.008 - 10 * 0.74 * 0.008, 1e-12);
}

// ---------------------------------------------------------- road course --

struct CurveCase {
  double distance;
  double curveFactor;
};

void PrintTo(const CurveCase& c, std::ostream* out) {
  *out << "distance " << c.distance;
}

class CurveFactorTest : public ::testing::TestWithParam<CurveCase> {};

// The course is 0 at distances 0 and 14, peaks at 1 at 7 and reaches -1 at 20. It repeats every 8
// pi (about 25.13), so negative and very large distances fold back onto the same values.
TEST_P(CurveFactorTest, FollowsTheCourse) {
  EXPECT_NEAR(CurveFactorAt(GetParam().distance), GetParam().curveFactor, 5e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, CurveFactorTest,
    ::testing::Values(CurveCase{0.0, 0.0}, CurveCase{5.0, 0.64183}, CurveCase{7.0, 1.0},
                      CurveCase{10.0, 0.91954}, CurveCase{14.0, 0.0}, CurveCase{17.0, -0.36242},
                      CurveCase{20.0, -1.0}, CurveCase{-3.0, -0.99500},
                      // One and two whole periods: the reduction's tie rounds to even.
                      CurveCase{8.0 * kPi, 0.0}, CurveCase{16.0 * kPi, 0.0},
                      // Far along the road the course repeats.
                      CurveCase{7.0 + 8.0 * kPi * 1000.0, 1.0},
                      CurveCase{-3.0 - 8.0 * kPi * 1000.0, -0.99500}));

// curveOffset is curveFactor times halfWidth, here 399.5. hillPhase grows by speed * curveOffset *
// 0.003, that is 2 * 399.5 * 0.003 = 2.397. bendScale becomes 4794, twelve times halfWidth here.
// bendOrigin = halfWidth - bendScale / (kMaxY - horizonRow) = 399.5 - 4794 / 299, about 383.46656.
TEST(UpdateRoadCourse, FullBendSetsOffsetHillPhaseAndRoadConstants) {
  RideState ride;
  ride.halfWidth = 399.5;
  ride.horizonRow = 300;
  ride.distance = 7.0;
  ride.speed = 2.0;
  ride.hillPhase = 1.0;
  UpdateRoadCourse(ride, kMaxX, kMaxY);
  EXPECT_EQ(ride.curveFactor, 1.0);
  EXPECT_DOUBLE_EQ(ride.curveOffset, 399.5);
  EXPECT_NEAR(ride.hillPhase, 1.0 + 2.0 * 399.5 * 0.003, 1e-12);
  EXPECT_DOUBLE_EQ(ride.bendScale, 4794.0);
  EXPECT_NEAR(ride.bendOrigin, 383.46656, 5e-6);
}

// At distance 1.0 the curve factor comes out as 0. Even at full speed the hill phase then keeps
// its default 0, bendScale is 0, and bendOrigin falls back to halfWidth.
TEST(UpdateRoadCourse, StraightRoadLeavesHillsAndCentreAlone) {
  RideState ride;
  ride.halfWidth = 399.5;
  ride.horizonRow = 143;
  ride.distance = 1.0;
  ride.speed = 3.26;
  UpdateRoadCourse(ride, kMaxX, kMaxY);
  EXPECT_EQ(ride.curveOffset, 0.0);
  EXPECT_EQ(ride.hillPhase, 0.0);
  EXPECT_EQ(ride.bendScale, 0.0);
  EXPECT_DOUBLE_EQ(ride.bendOrigin, 399.5);
}

// ------------------------------------------------------------ billboard --

struct BillboardCase {
  double distance;
  double depth;
  double side;
};

void PrintTo(const BillboardCase& c, std::ostream* out) {
  *out << "distance " << c.distance;
}

class BillboardDepthTest : public ::testing::TestWithParam<BillboardCase> {};

// Only the distance is set, so depth and side depend on it alone and on kMaxY through the
// billboard spacing.
TEST_P(BillboardDepthTest, DepthAndSideFollowTheDistance) {
  RideState ride;
  ride.distance = GetParam().distance;
  UpdateBillboard(ride, kMaxY);
  EXPECT_NEAR(ride.billboardDepth, GetParam().depth, 5e-4);
  EXPECT_EQ(ride.billboardSide, GetParam().side);
}

// Billboards recur every 100 / (0.0194 * 599), about 8.606 units, switching sides each time. An
// even count of spacings, as in the far case with 2e6 of them, brings back both the depth and the
// right-hand side.
INSTANTIATE_TEST_SUITE_P(Distances, BillboardDepthTest,
                         ::testing::Values(BillboardCase{0.1, 98.838, kBillboardRight},
                                           BillboardCase{5.0, 41.897, kBillboardRight},
                                           BillboardCase{9.0, 95.415, kBillboardLeft},
                                           BillboardCase{-1.0, 11.621, kBillboardLeft},
                                           // Standing at the start: depth exactly 0.
                                           BillboardCase{0.0, 0.0, kBillboardLeft},
                                           // One billboard spacing (100 / (0.0194 * 599)) further
                                           // on, the same depth on the other side.
                                           BillboardCase{5.0 + 100.0 / (0.0194 * 599.0), 41.897,
                                                         kBillboardLeft},
                                           // Far along the road the pattern holds.
                                           BillboardCase{5.0 + 1e6 * 200.0 / (0.0194 * 599.0),
                                                         41.897, kBillboardRight}));

// Distances far beyond any real ride must still give a finite depth, whatever their sign or size.
TEST(UpdateBillboard, DistancesBeyondAnyRideStaySafe) {
  for (double distance : {1e18, -1e18, 1e300, -1e300}) {
    RideState ride;
    ride.distance = distance;
    UpdateBillboard(ride, kMaxY);  // no overflow in 200 * k
    EXPECT_TRUE(std::isfinite(ride.billboardDepth)) << distance;
  }
}

// ----------------------------------------------------- standstill timer --

struct TimerCase {
  const char* name;
  double speed;
  double idleBefore;
  bool ballShows;
  double idleAfter;  // after both halves
};

void PrintTo(const TimerCase& c, std::ostream* out) {
  *out << c.name;
}

class StandstillTimerTest : public ::testing::TestWithParam<TimerCase> {};

// Start adds frameDelta to idleTime while the speed's size is below 0.1, and reports the ball once
// the sum is above 4: 3.995 becomes 4.003 and shows, while 3.99 becomes 3.998 and does not. Finish
// clears the count when the car moves, or after a frame whose count passed 8: 7.995 becomes 8.003,
// shows once more, then drops to 0.
TEST_P(StandstillTimerTest, CountsShowsAndStartsOver) {
  const TimerCase& c = GetParam();
  RideState ride;
  ride.speed = c.speed;
  ride.frameDelta = 0.008;
  ride.idleTime = c.idleBefore;
  const bool shows = StartStandstillTimer(ride);
  EXPECT_EQ(shows, c.ballShows);
  FinishStandstillTimer(ride, shows);
  EXPECT_NEAR(ride.idleTime, c.idleAfter, 1e-12);
}

// The case name becomes the test name, so every name must be a distinct identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandstillTimerTest,
    ::testing::Values(TimerCase{"StartsCounting", 0.0012, 0.0, false, 0.008},
                      TimerCase{"NotYetAbove4", 0.0012, 3.99, false, 3.998},
                      TimerCase{"Above4ShowsTheBall", -0.0054, 3.995, true, 4.003},
                      TimerCase{"StillCrossing", 0.0999, 7.99, true, 7.998},
                      TimerCase{"Above8ShowsOnceMoreThenStartsOver", 0.0012, 7.995, true, 0.0},
                      TimerCase{"SpeedPoint1IsMoving", 0.1, 5.0, false, 0.0},
                      TimerCase{"ReversingIsMoving", -0.2, 6.0, false, 0.0}),
    [](const ::testing::TestParamInfo<TimerCase>& testParam) { return testParam.param.name; });

// ------------------------------------------------------------ car column --

struct CarColumnCase {
  const char* name;
  double distance;  // before the frame
  int mouseX;
  int mouseY;
  double carX;
};

void PrintTo(const CarColumnCase& c, std::ostream* out) {
  *out << c.name;
}

class CarColumnTest : public ::testing::TestWithParam<CarColumnCase> {};

// carX = mouseX - |speed| * curveOffset / 5. Full speed in the 1 bend gives 400 - 3.26 * 399.5 / 5
// = 139.526, and the -1 bend mirrors it to 660.474. Reversing at -0.74 still pushes the same way
// as forward travel, by 0.74 * 399.5 / 5. A straight leaves carX at mouseX.
TEST_P(CarColumnTest, IsPushedOutwardsInBendsWithTheSpeed) {
  const CarColumnCase& c = GetParam();
  RideState ride;
  ride.distance = c.distance;
  // AdvanceRide moves the distance and sets the speed before the course is read, and the column
  // then uses both speed and curveOffset.
  AdvanceRide(ride, kMaxX, kMaxY, c.mouseY);
  UpdateRoadCourse(ride, kMaxX, kMaxY);
  UpdateCarColumn(ride, c.mouseX);
  EXPECT_NEAR(ride.carX, c.carX, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarColumnTest,
    ::testing::Values(CarColumnCase{"FullSpeedFullBend", 7.0, 400, 0, 139.526},
                      CarColumnCase{"FullSpeedOtherBend", 20.0, 400, 0, 660.474},
                      CarColumnCase{"BackwardsFullBend", 7.0, 400, 599, 400.0 - 0.74 * 399.5 / 5.0},
                      CarColumnCase{"Straight", 1.0, 250, 0, 250.0},
                      CarColumnCase{"NoMouseYet", 0.0, 0, 0, 0.0}),
    [](const ::testing::TestParamInfo<CarColumnCase>& testParam) { return testParam.param.name; });

}  // namespace
