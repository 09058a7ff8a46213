#include "skarveld_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "case_name.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 0.01;
constexpr double kAxleLoad = 7350.0;  // 1500 kg * 9.8 * 0.5
constexpr double kGripForce = 14700.0;
// The axle load is 7350 N only up to rounding (9.8 has no exact double).
constexpr double kForceTolerance = 1e-6;

DriftCar StartCar() {
  DriftCar car;
  InitCar(car);
  return car;
}

// ------------------------------------------------------------- AngleOf --

struct AngleCase {
  double y;
  double x;
  double angle;
};

void PrintTo(const AngleCase& c, std::ostream* out) {
  *out << "(x " << c.x << ", y " << c.y << ")";
}

class AngleOfTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleOfTest, LiesAboveMinusHalfPiAndUpToThreeHalvesPi) {
  const AngleCase& c = GetParam();
  EXPECT_NEAR(AngleOf(c.y, c.x), c.angle, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, AngleOfTest,
    ::testing::Values(AngleCase{0, 1, 0}, AngleCase{1, 1, kPi / 4}, AngleCase{-1, 1, -kPi / 4},
                      AngleCase{1, -1, 3 * kPi / 4}, AngleCase{-1, -1, 5 * kPi / 4},
                      AngleCase{0, -1, kPi}, AngleCase{1e-9, -1, kPi - 1e-9},
                      AngleCase{-1e-9, -1, kPi + 1e-9}, AngleCase{2, 0, kPi / 2},
                      AngleCase{-2, 0, 3 * kPi / 2}, AngleCase{0, 0, 3 * kPi / 2}));

TEST(ScalarTest, MinMaxAndSign) {
  EXPECT_EQ(MinOf(-2.0, 3.0), -2.0);
  EXPECT_EQ(MinOf(3.0, -2.0), -2.0);
  EXPECT_EQ(MaxOf(-2.0, 3.0), 3.0);
  EXPECT_EQ(MaxOf(3.0, -2.0), 3.0);
  EXPECT_EQ(Sign(0.25), 1);
  EXPECT_EQ(Sign(-1e-300), -1);
  EXPECT_EQ(Sign(0.0), 0);
  EXPECT_EQ(Sign(-0.0), 0);
}

// ------------------------------------------------------------ at rest --

TEST(StepCarTest, StartValues) {
  const DriftCar car = StartCar();
  EXPECT_EQ(car.cgToFront, 1.0);
  EXPECT_EQ(car.cgToRear, 1.0);
  EXPECT_EQ(car.mass, 1500.0);
  EXPECT_EQ(car.inertia, 1500.0);
  EXPECT_EQ(car.bodyLength, 3.0);
  EXPECT_EQ(car.bodyWidth, 1.5);
  EXPECT_EQ(car.wheelLength, 0.7);
  EXPECT_EQ(car.wheelWidth, 0.3);
  EXPECT_EQ(car.heading, 0.0);
  EXPECT_EQ(car.position.x, 0.0);
  EXPECT_EQ(car.velocity.y, 0.0);
  EXPECT_EQ(car.throttle, 0.0);
}

// Wheels straight and no throttle: no force at all, whatever the slip flags
// and however far the heading has turned (it is never reduced).
TEST(StepCarTest, AtRestNothingMoves) {
  for (double heading : {0.0, 7.0, -40.0}) {
    for (bool slip : {false, true}) {
      DriftCar car = StartCar();
      car.heading = heading;
      for (int step = 0; step < 500; ++step) StepCar(car, kStep, slip, slip);
      SCOPED_TRACE(::testing::Message() << "heading " << heading << " slip " << slip);
      EXPECT_EQ(car.position.x, 0.0);
      EXPECT_EQ(car.position.y, 0.0);
      EXPECT_EQ(car.velocity.x, 0.0);
      EXPECT_EQ(car.velocity.y, 0.0);
      EXPECT_EQ(car.acceleration.x, 0.0);
      EXPECT_EQ(car.acceleration.y, 0.0);
      EXPECT_EQ(car.angularVelocity, 0.0);
      EXPECT_EQ(car.heading, heading);
    }
  }
}

// One step of steering to the right at rest: the front axle pushes to the
// right with 5 * pi/32 * 7350 N, and the car starts to slide and turn
// clockwise. (Standing almost still, the slip angles then swing from one
// grip limit to the other, so the car only creeps.) Position and heading already move in the first
// step, because each integration line uses the value just updated.
TEST(StepCarTest, AtRestWithOneStepOfSteeringTheFrontPushesAndTheCarTurns) {
  DriftCar car = StartCar();
  car.steerAngle = kPi / 32;
  const DriftForces forces = BodyForces(car, false, false);
  EXPECT_NEAR(forces.slipFront, -kPi / 32, 1e-15);
  EXPECT_NEAR(forces.latFront, 5 * kPi / 32 * kAxleLoad, 1e-9);
  EXPECT_NEAR(forces.latFront, 3608.0, 0.5);
  EXPECT_EQ(forces.latRear, 0.0);
  EXPECT_EQ(forces.traction, 0.0);
  EXPECT_NEAR(forces.torque, forces.latFront, 1e-9);

  StepCar(car, kStep, false, false);
  const double angularAcc = forces.latFront / 1500.0;
  EXPECT_NEAR(car.angularVelocity, kStep * angularAcc, 1e-12);
  EXPECT_NEAR(car.heading, kStep * kStep * angularAcc, 1e-14);
  const double accLat = std::cos(kPi / 32) * forces.latFront / 1500.0;
  EXPECT_NEAR(car.acceleration.x, accLat, 1e-12);  // heading 0: the car's right is +x
  EXPECT_NEAR(car.acceleration.y, 0.0, 1e-12);
  EXPECT_NEAR(car.velocity.x, kStep * accLat, 1e-12);
  EXPECT_NEAR(car.position.x, kStep * kStep * accLat, 1e-14);
}

// The front lateral force enters the torque whole but the sideways total
// only with the cosine of the steering angle.
TEST(StepCarTest, SteeredFrontForceEntersTheTorqueWithoutTheCosine) {
  DriftCar car = StartCar();
  car.steerAngle = 9 * kPi / 32;
  const DriftForces forces = BodyForces(car, false, false);
  EXPECT_NEAR(forces.latFront, kGripForce, kForceTolerance);
  EXPECT_NEAR(forces.torque, kGripForce, kForceTolerance);
  EXPECT_NEAR(forces.forceLat, std::cos(9 * kPi / 32) * kGripForce, 1e-9);
  EXPECT_EQ(forces.forceLong, 0.0);
}

// ---------------------------------------------------- grip and slip flags --

struct GripCase {
  const char* name;
  double vx, vy;  // velocity, heading 0
  bool frontSlip, rearSlip;
  double latFront, latRear, traction;
};

void PrintTo(const GripCase& c, std::ostream* out) {
  *out << c.name;
}

class GripTest : public ::testing::TestWithParam<GripCase> {};

// Sliding at 45 degrees the slip multiples (5 and 5.2 times pi/4) pass the
// grip limit, so both axles give exactly twice the axle load, against the
// slide; the flags halve the front force, or the rear force and the drive.
TEST_P(GripTest, LateralForcesStopAtTheGripLimit) {
  const GripCase& c = GetParam();
  DriftCar car = StartCar();
  car.velocity = {c.vx, c.vy};
  car.throttle = 50.0;
  const DriftForces forces = BodyForces(car, c.frontSlip, c.rearSlip);
  EXPECT_NEAR(forces.latFront, c.latFront, kForceTolerance);
  EXPECT_NEAR(forces.latRear, c.latRear, kForceTolerance);
  EXPECT_EQ(forces.traction, c.traction);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GripTest,
    ::testing::Values(
        GripCase{"SlideRight", 5, 5, false, false, -kGripForce, -kGripForce, 5000},
        GripCase{"SlideLeft", -5, 5, false, false, kGripForce, kGripForce, 5000},
        GripCase{"FrontSlipHalvesOnlyTheFront", 5, 5, true, false, -7350, -kGripForce, 5000},
        GripCase{"RearSlipHalvesRearAndDrive", 5, 5, false, true, -kGripForce, -7350, 2500},
        GripCase{"BothSlip", -5, 5, true, true, 7350, 7350, 2500},
        GripCase{"BelowTheLimitHalvedToo", 0.05, 5, false, true, -5.0 * std::atan(0.01) * kAxleLoad,
                 -5.2 * std::atan(0.01) * kAxleLoad * 0.5, 2500}),
    CaseName());

// ------------------------------------------------------------- drive --

TEST(StepCarTest, FullThrottleSettlesNearTopSpeed) {
  DriftCar car = StartCar();
  car.throttle = 100.0;
  for (int step = 0; step < 6000; ++step) StepCar(car, kStep, false, false);
  // 5 v^2 + 30 v = 10000
  const double topSpeed = (-30.0 + std::sqrt(900.0 + 200000.0)) / 10.0;
  EXPECT_NEAR(topSpeed, 41.8, 0.05);
  EXPECT_NEAR(car.velocity.y, topSpeed, 1e-4);
  EXPECT_EQ(car.velocity.x, 0.0);
  EXPECT_EQ(car.heading, 0.0);
  EXPECT_GT(car.position.y, 200.0);
}

struct DirectionCase {
  double heading;
  double forwardX, forwardY;  // (sin heading, cos heading)
};

void PrintTo(const DirectionCase& c, std::ostream* out) {
  *out << "heading " << c.heading;
}

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

// The drive pushes along (sin heading, cos heading); steering right at rest
// pushes towards the car's right, (cos heading, -sin heading).
TEST_P(DirectionTest, BodyForcesTurnIntoTheWorldWithTheHeading) {
  const DirectionCase& c = GetParam();
  DriftCar car = StartCar();
  car.heading = c.heading;
  car.throttle = 100.0;
  StepCar(car, kStep, false, false);
  const double accLong = 10000.0 / 1500.0;
  EXPECT_NEAR(car.acceleration.x, accLong * c.forwardX, 1e-9);
  EXPECT_NEAR(car.acceleration.y, accLong * c.forwardY, 1e-9);

  DriftCar steered = StartCar();
  steered.heading = c.heading;
  steered.steerAngle = kPi / 32;
  StepCar(steered, kStep, false, false);
  const double accLat = std::cos(kPi / 32) * 5 * kPi / 32 * kAxleLoad / 1500.0;
  EXPECT_NEAR(steered.acceleration.x, accLat * c.forwardY, 1e-9);
  EXPECT_NEAR(steered.acceleration.y, -accLat * c.forwardX, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Headings, DirectionTest,
                         ::testing::Values(DirectionCase{0, 0, 1}, DirectionCase{kPi / 2, 1, 0},
                                           DirectionCase{kPi, 0, -1},
                                           DirectionCase{-kPi / 2, -1, 0}));

struct BrakeCase {
  const char* name;
  double vy;  // heading 0: velocity along the car
  double traction;
};

void PrintTo(const BrakeCase& c, std::ostream* out) {
  *out << c.name;
}

class BrakeTest : public ::testing::TestWithParam<BrakeCase> {};

TEST_P(BrakeTest, BrakeForceOpposesTheDirectionOfTravel) {
  const BrakeCase& c = GetParam();
  DriftCar car = StartCar();
  car.velocity.y = c.vy;
  car.brake = 100.0;
  EXPECT_EQ(BodyForces(car, false, false).traction, c.traction);
}

INSTANTIATE_TEST_SUITE_P(Directions, BrakeTest,
                         ::testing::Values(BrakeCase{"Forwards", 12.0, -10000.0},
                                           BrakeCase{"Backwards", -0.5, 10000.0},
                                           BrakeCase{"AtRest", 0.0, 0.0}),
                         CaseName());

// Spun round so that it slides backwards along its own axis: both angles come
// from the far side of AngleOf, the front slip lies near 2 pi and its force
// is held at the grip limit, while the rear slip stays near 0.
TEST(StepCarTest, SlidingBackwardsPutsTheFrontSlipNearTwoPi) {
  DriftCar car = StartCar();
  car.velocity = {0.1, -5.0};
  car.angularVelocity = 0.05;
  const DriftForces forces = BodyForces(car, false, false);
  const double sideSlip = kPi + std::atan(0.1 / -5.0);
  const double rotAngle = kPi + std::atan(0.05 / -5.0);
  EXPECT_NEAR(forces.slipFront, sideSlip + rotAngle, 1e-12);
  EXPECT_NEAR(forces.slipFront, 2 * kPi, 0.05);
  EXPECT_NEAR(forces.slipRear, sideSlip - rotAngle, 1e-12);
  EXPECT_NEAR(forces.slipRear, 0.0, 0.02);
  EXPECT_NEAR(forces.latFront, -kGripForce, kForceTolerance);
  EXPECT_NEAR(forces.latRear, -5.2 * (sideSlip - rotAngle) * kAxleLoad, 1e-9);
  EXPECT_GT(forces.latRear, 0.0);
}

}  // namespace
