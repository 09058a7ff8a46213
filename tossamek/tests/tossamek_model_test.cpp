/*
 * Tests the car model's vector helpers, its start state, its parameter setters, the drive and
 * brake torques and whole steps of the motion. CarFrames repeats the program's frame order:
 * StepCar first, then SetMass, SetWheelRadius and SetFriction. So the very first step runs with
 * InitCar's mass 1 and defaults, and any parameter passed to Run only counts from the following
 * step. Parameterised suites cover the three drive modes and a range of wheel radii. PrintTo
 * overloads give each case a readable name in failures.
 */
#include "tossamek_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace {

// The slider values the program applies after every step until a slider moves.
struct Parameters {
  // Mass 5 differs from InitCar's mass 1, which is why frame 1 and frame 2 behave differently in
  // the driving test.
  double mass = 5.0;
  double radius = 0.5;
  double friction = 2.0;
};

// Steer and throttle are used from -1 to 1; brake is 0 or 1.
struct Controls {
  double steer = 0.0;
  double throttle = 0.0;
  int brake = 0;
};

// Presets named after the keys: Up is full throttle, Down full reverse, Space the brake.
constexpr Controls kNoKeys{};
constexpr Controls kUp{0.0, 1.0, 0};
constexpr Controls kDown{0.0, -1.0, 0};
constexpr Controls kSpace{0.0, 0.0, 1};

// The car as the program steps it: one step with the parameters of the
// frame before (mass 1 in the very first), then the parameters are set.
class CarFrames {
 public:
  // InitCar centres the car at half these sizes, giving (399.5, 299.5).
  explicit CarFrames(int driveMode = kAllWheelDrive) : driveMode_(driveMode) {
    InitCar(model, 799, 599);
  }

  // The setters run after each step, so a new parameter takes effect one step late.
  void Run(int frames, Controls controls, Parameters parameters = {}) {
    for (int i = 0; i < frames; ++i) {
      StepCar(model, controls.steer, driveMode_, controls.throttle, controls.brake);
      SetMass(model.car, parameters.mass);
      SetWheelRadius(model.car, parameters.radius);
      SetFriction(model, parameters.friction);
    }
  }

  double Speed() const { return VecLength(model.car.velocity); }

  CarModel model;

 private:
  int driveMode_;
};

// Checks the body and the spins, not the wheel axes or torques.
bool AllFinite(const Car& car) {
  bool finite = std::isfinite(car.position.x) && std::isfinite(car.position.y) &&
                std::isfinite(car.velocity.x) && std::isfinite(car.velocity.y) &&
                std::isfinite(car.heading) && std::isfinite(car.angularVelocity);
  for (const Wheel& wheel : car.wheels) finite = finite && std::isfinite(wheel.spin);
  return finite;
}

// ---------------------------------------------------------------- vectors --

TEST(VectorTest, RotationTurnsClockwiseOnTheScreen) {
  // With y growing downwards, turning (1, 0) by +pi/2 to (0, 1) is clockwise on the screen.
  const Vec2 down = VecRotate(VecSet(1.0, 0.0), std::numbers::pi / 2.0);
  EXPECT_NEAR(down.x, 0.0, 1e-15);
  EXPECT_NEAR(down.y, 1.0, 1e-15);
  // Turning (0, 1) by -a gives (sin a, cos a), so this pins kMaxSteerAngle at 0.75.
  const Vec2 steered = VecRotate(VecSet(0.0, 1.0), -kMaxSteerAngle);
  EXPECT_NEAR(steered.x, std::sin(0.75), 1e-15);
  EXPECT_NEAR(steered.y, std::cos(0.75), 1e-15);
}

TEST(VectorTest, SignClampAndFriends) {
  EXPECT_EQ(Sign(0.3), 1.0);
  // Even a tiny negative gives -1. NaN falls into the zero case below.
  EXPECT_EQ(Sign(-1e-300), -1.0);
  EXPECT_EQ(Sign(0.0), 0.0);
  EXPECT_EQ(Sign(std::nan("")), 0.0);
  EXPECT_EQ(Clamp(0.0, 1.0, 10.0), 1.0);
  EXPECT_EQ(Clamp(12.0, 1.0, 10.0), 10.0);
  EXPECT_EQ(Clamp(7.0, 1.0, 10.0), 7.0);
  // (4, 1) - (0, -2) = (4, 3), whose length is 5.
  EXPECT_EQ(VecLength(VecSub(VecSet(4.0, 1.0), VecScale(VecSet(0.0, 1.0), -2.0))), 5.0);
  // (3, 4) · (2, -1) = 6 - 4 = 2.
  EXPECT_EQ(VecDot(VecAdd(VecSet(1.0, 2.0), VecSet(2.0, 2.0)), VecSet(2.0, -1.0)), 2.0);
}

// -------------------------------------------------------------- the start --

TEST(InitCarTest, CarAtRestInTheMiddleFacingDown) {
  CarModel model;
  // Stale values set before InitCar show that it resets the friction and the spins.
  model.friction = 0.5;
  model.car.wheels[2].spin = 9.0;
  InitCar(model, 799, 599);
  const Car& car = model.car;
  EXPECT_EQ(model.friction, 2.0);
  EXPECT_EQ(car.position.x, 399.5);
  EXPECT_EQ(car.position.y, 299.5);
  EXPECT_EQ(car.mass, 1.0);
  // 144 * 1024 / 12 = 12288 per unit of mass; SetMass(5) below gives 61440.
  EXPECT_EQ(car.inertia, 12288.0);
  // Wheels 0 and 1 are in front (positive y, the way the car faces), and 0 and 2 are on the +x
  // side.
  const Vec2 mounts[kWheelCount] = {{11, 31}, {-11, 31}, {11, -31}, {-11, -31}};
  for (int i = 0; i < kWheelCount; ++i) {
    SCOPED_TRACE(i);
    const Wheel& wheel = car.wheels[i];
    EXPECT_EQ(wheel.mount.x, mounts[i].x);
    EXPECT_EQ(wheel.mount.y, mounts[i].y);
    EXPECT_EQ(wheel.spin, 0.0);
    EXPECT_EQ(wheel.radius, 0.5);
    // The wheel inertia is radius squared: 0.5 * 0.5.
    EXPECT_EQ(wheel.inertia, 0.25);
    EXPECT_EQ(wheel.forward.y, 1.0);
    EXPECT_EQ(wheel.side.x, -1.0);
  }
}

// The inertia multiplies the squared half-extents (144 x 1024); the wheels'
// is the squared radius, and a new radius keeps the spins.
TEST(ParameterTest, InertiasFollowMassAndRadius) {
  CarModel model;
  InitCar(model, 799, 599);
  SetMass(model.car, 5.0);
  EXPECT_EQ(model.car.inertia, 61440.0);
  SetMass(model.car, 10.0);
  EXPECT_EQ(model.car.inertia, 122880.0);
  model.car.wheels[1].spin = 7.0;
  SetWheelRadius(model.car, 0.1);
  for (const Wheel& wheel : model.car.wheels) {
    EXPECT_EQ(wheel.radius, 0.1);
    // 0.1 * 0.1 is not exactly 0.01 in doubles, hence NEAR.
    EXPECT_NEAR(wheel.inertia, 0.01, 1e-17);
  }
  EXPECT_EQ(model.car.wheels[1].spin, 7.0);
}

// ------------------------------------------------------------ drive types --

struct DriveCase {
  int driveMode;
  double throttle;
  double torques[kWheelCount];
};

void PrintTo(const DriveCase& c, std::ostream* out) {
  *out << "mode " << c.driveMode << " throttle " << c.throttle;
}

class DriveTorqueTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveTorqueTest, GoesToTheDrivenWheelsOnly) {
  CarModel model;
  InitCar(model, 799, 599);
  ApplyDriveTorque(model.car, GetParam().driveMode, GetParam().throttle);
  for (int i = 0; i < kWheelCount; ++i) {
    EXPECT_EQ(model.car.wheels[i].torque, GetParam().torques[i]) << "wheel " << i;
  }
}

// Throttle 1 gives 20 in total, split over the driven wheels: 5 each for four, 10 each for two.
INSTANTIATE_TEST_SUITE_P(Modes, DriveTorqueTest,
                         ::testing::Values(DriveCase{kAllWheelDrive, 1.0, {5, 5, 5, 5}},
                                           DriveCase{kAllWheelDrive, -1.0, {-5, -5, -5, -5}},
                                           DriveCase{kFrontWheelDrive, 1.0, {10, 10, 0, 0}},
                                           DriveCase{kRearWheelDrive, -1.0, {0, 0, -10, -10}},
                                           DriveCase{kRearWheelDrive, 0.0, {0, 0, 0, 0}}));

// ------------------------------------------------------------- at rest --

TEST(CarAtRestTest, NothingMovesWithoutKeysOrWithSteeringAlone) {
  // Steering alone, and then braking, must leave every value exactly at its start.
  for (const double steer : {0.0, 1.0, -1.0}) {
    SCOPED_TRACE(steer);
    CarFrames frames;
    frames.Run(50, Controls{steer, 0.0, 0});
    frames.Run(50, kSpace);
    const Car& car = frames.model.car;
    EXPECT_EQ(car.position.x, 399.5);
    EXPECT_EQ(car.position.y, 299.5);
    EXPECT_EQ(car.velocity.x, 0.0);
    EXPECT_EQ(car.velocity.y, 0.0);
    EXPECT_EQ(car.heading, 0.0);
    EXPECT_EQ(car.angularVelocity, 0.0);
    for (const Wheel& wheel : car.wheels) EXPECT_EQ(wheel.spin, 0.0);
  }
}

TEST(SteeringTest, FrontWheelsTurnAtOnceAndStraightenAgain) {
  CarFrames frames;
  frames.Run(1, Controls{1.0, 0.0, 0});
  const Car& car = frames.model.car;
  for (int i : {0, 1}) {
    // 0.682 and 0.732 are sin 0.75 and cos 0.75. Full steer is reached in one step.
    EXPECT_NEAR(car.wheels[i].forward.x, 0.682, 5e-4);
    EXPECT_NEAR(car.wheels[i].forward.y, 0.732, 5e-4);
    EXPECT_NEAR(car.wheels[i].side.x, -std::cos(0.75), 1e-15);
    EXPECT_NEAR(car.wheels[i].side.y, std::sin(0.75), 1e-15);
  }
  for (int i : {2, 3}) {
    EXPECT_EQ(car.wheels[i].forward.x, 0.0);
    EXPECT_EQ(car.wheels[i].forward.y, 1.0);
  }
  frames.Run(1, Controls{-1.0, 0.0, 0});
  EXPECT_NEAR(car.wheels[1].forward.x, -0.682, 5e-4);
  frames.Run(1, kNoKeys);
  // With no keys the front wheels snap straight at once, with no gradual return.
  EXPECT_EQ(car.wheels[0].forward.x, 0.0);
  EXPECT_EQ(car.wheels[0].forward.y, 1.0);
}

// -------------------------------------------------------------- driving --

// Frame 1 runs with mass 1 and only spins the wheels; frame 2 with mass 5.
TEST(DrivingTest, AllWheelDriveFirstThreeFrames) {
  CarFrames frames;
  Car& car = frames.model.car;
  frames.Run(1, kUp);
  // Torque 5 on inertia 0.25 over one 0.1 step adds 2 to each spin. The car itself does not move
  // yet.
  for (const Wheel& wheel : car.wheels) EXPECT_DOUBLE_EQ(wheel.spin, 2.0);
  EXPECT_EQ(car.velocity.y, 0.0);
  EXPECT_EQ(car.position.y, 299.5);

  // Frame 2, operation by operation.
  SteerFrontWheels(car, 0.0);
  ApplyDriveTorque(car, kAllWheelDrive, 1.0);
  ApplyBrakeTorque(car, 0);
  StepWheels(frames.model);
  for (const Wheel& wheel : car.wheels) {
    // 2 + 2 - 0.2: the ground pushes back 1 per wheel, which at radius 0.5 is torque 0.5, and 0.5
    // / 0.25 * 0.1 = 0.2.
    EXPECT_DOUBLE_EQ(wheel.spin, 3.8);
    EXPECT_EQ(wheel.torque, 0.0);
  }
  EXPECT_DOUBLE_EQ(car.force.x, 0.0);
  // The four ground forces of 1 each sum to 4 along the car's forward axis.
  EXPECT_DOUBLE_EQ(car.force.y, 4.0);
  StepBody(car);
  // StepBody clears the force and torque it has used.
  EXPECT_EQ(car.force.y, 0.0);
  EXPECT_EQ(car.torque, 0.0);
  // 4 / mass 5 * 0.1 = 0.08, then position 299.5 + 0.08 * 0.1.
  EXPECT_DOUBLE_EQ(car.velocity.y, 0.08);
  EXPECT_DOUBLE_EQ(car.position.y, 299.508);
  EXPECT_EQ(car.position.x, 399.5);
  ApplyDrag(car);
  EXPECT_NEAR(car.velocity.y, 0.08 * std::exp(-0.004), 1e-15);
  EXPECT_NEAR(car.velocity.y, 0.0796806, 1e-7);

  frames.Run(1, kUp);
  EXPECT_NEAR(car.wheels[0].spin, 5.4359, 1e-4);
  EXPECT_NEAR(car.velocity.y, 0.222782, 1e-6);
  EXPECT_EQ(car.velocity.x, 0.0);
  EXPECT_EQ(car.heading, 0.0);
}

struct SettledCase {
  int driveMode;
  double frontSpin;
  double rearSpin;
};

void PrintTo(const SettledCase& c, std::ostream* out) {
  *out << "mode " << c.driveMode;
}

class SettledSpeedTest : public ::testing::TestWithParam<SettledCase> {};

// Every drive type reaches the same speed; the driven wheels spin faster.
TEST_P(SettledSpeedTest, UpHeldLongEnough) {
  CarFrames frames(GetParam().driveMode);
  frames.Run(1500, kUp);
  const Car& car = frames.model.car;
  // At 15.6 the undriven wheels roll without slip (31.2 * 0.5 = 15.6), while the driven wheels
  // spin faster.
  EXPECT_NEAR(car.velocity.y, 15.6, 0.05);
  EXPECT_NEAR(car.velocity.x, 0.0, 1e-9);
  EXPECT_NEAR(car.heading, 0.0, 1e-9);
  for (int i : {0, 1}) EXPECT_NEAR(car.wheels[i].spin, GetParam().frontSpin, 0.05);
  for (int i : {2, 3}) EXPECT_NEAR(car.wheels[i].spin, GetParam().rearSpin, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Modes, SettledSpeedTest,
                         ::testing::Values(SettledCase{kAllWheelDrive, 51.2, 51.2},
                                           SettledCase{kFrontWheelDrive, 71.2, 31.2},
                                           SettledCase{kRearWheelDrive, 31.2, 71.2}));

TEST(DrivingTest, DownDrivesTowardsTheTop) {
  CarFrames frames;
  frames.Run(100, kDown);
  const Car& car = frames.model.car;
  EXPECT_LT(car.velocity.y, -5.0);
  EXPECT_LT(car.position.y, 299.5 - 50.0);
  for (const Wheel& wheel : car.wheels) EXPECT_LT(wheel.spin, 0.0);
}

// Steering left turns the car to its own left: from facing down, towards +x,
// which is anticlockwise on the screen; right the other way.
TEST(DrivingTest, LeftAndRightTurnTheCarToItsOwnSides) {
  for (const double steer : {1.0, -1.0}) {
    SCOPED_TRACE(steer);
    CarFrames frames;
    frames.Run(100, kUp);
    frames.Run(30, Controls{steer, 1.0, 0});
    // Steer +1 turns the heading negative and carries the car towards +x; steer -1 does the
    // mirror.
    EXPECT_LT(steer * frames.model.car.heading, -0.05);
    EXPECT_GT(steer * frames.model.car.velocity.x, 1.0);
  }
}

// ------------------------------------------------------------ braking --

TEST(BrakingTest, SpaceStopsTheCarWhereCoastingDoesNot) {
  CarFrames braked;
  braked.Run(200, kUp);
  EXPECT_NEAR(braked.Speed(), 15.5, 0.05);
  // The copy holds the whole model, so both cars continue from the same state.
  CarFrames coasting = braked;
  braked.Run(100, kSpace);
  coasting.Run(100, kNoKeys);
  EXPECT_NEAR(braked.Speed(), 0.005, 0.001);
  EXPECT_NEAR(coasting.Speed(), 1.5, 0.01);
}

// Space with Up applies both torques in one step.
TEST(BrakingTest, DriveAndBrakeTogether) {
  CarFrames frames;
  frames.Run(1, kUp);  // spins 2
  Car& car = frames.model.car;
  ApplyDriveTorque(car, kAllWheelDrive, 1.0);
  ApplyBrakeTorque(car, 1);
  // The torques add up: drive 5, plus brake gain 1 times spin 2 in the opposite direction.
  for (const Wheel& wheel : car.wheels) EXPECT_DOUBLE_EQ(wheel.torque, 5.0 - 2.0);
}

struct BrakeCase {
  double radius;
  // The expected share is min(1, inertia / 0.1). Radius 0.2 gives 0.4, and the spin 8 - 3.2 / 0.04
  // * 0.1 ends at exactly 0.
  double brakeShare;  // brake torque per unit of spin
};

void PrintTo(const BrakeCase& c, std::ostream* out) {
  *out << "radius " << c.radius;
}

class BrakeLimitTest : public ::testing::TestWithParam<BrakeCase> {};

// The brake works with gain 1 while that cannot reverse a wheel's spin
// within one step; on smaller wheels (inertia below 0.1) it brings the spin
// exactly to zero and no further.
TEST_P(BrakeLimitTest, BrakeAloneNeverReversesASpin) {
  CarModel model;
  InitCar(model, 799, 599);
  SetWheelRadius(model.car, GetParam().radius);
  // Front spins positive and rear negative, to check both signs.
  for (int i = 0; i < kWheelCount; ++i) model.car.wheels[i].spin = i < 2 ? 8.0 : -3.0;
  ApplyBrakeTorque(model.car, 1);
  for (const Wheel& wheel : model.car.wheels) {
    EXPECT_NEAR(wheel.torque, -GetParam().brakeShare * wheel.spin, 1e-12);
    const double spinAfter = wheel.spin + wheel.torque / wheel.inertia * kTimeStep;
    // A non-negative product means the spin kept its sign or reached zero.
    EXPECT_GE(spinAfter * wheel.spin, -1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, BrakeLimitTest,
                         ::testing::Values(BrakeCase{0.1, 0.1}, BrakeCase{0.2, 0.4},
                                           BrakeCase{0.3, 0.9}, BrakeCase{0.32, 1.0},
                                           BrakeCase{0.5, 1.0}, BrakeCase{1.0, 1.0}));

// Unguarded, 200 braked frames on the smallest wheels would swing the spins
// and speed the car up without bound.
TEST(BrakingTest, SmallWheelsBrakeToAStop) {
  const Parameters smallWheels{5.0, 0.1, 2.0};
  CarFrames frames;
  frames.Run(200, kUp, smallWheels);
  const double startSpeed = frames.Speed();
  // Small wheels at mass 5 reach a high speed before the braking starts.
  EXPECT_GT(startSpeed, 50.0);
  for (int frame = 1; frame <= 200; ++frame) {
    frames.Run(1, kSpace, smallWheels);
    ASSERT_TRUE(AllFinite(frames.model.car)) << "frame " << frame;
    // The wheels still turning faster than the car push it a little at first.
    ASSERT_LT(frames.Speed(), 1.01 * startSpeed) << "frame " << frame;
  }
  EXPECT_LT(frames.Speed(), 1e-3);
  for (const Wheel& wheel : frames.model.car.wheels) EXPECT_LT(std::fabs(wheel.spin), 1e-3);
}

// ------------------------------------------------------------ friction --

TEST(FrictionTest, LowFrictionSlidesSidewaysButKeepsLongitudinalGrip) {
  double sideways[2] = {};
  double forward[2] = {};
  const double coefficients[2] = {0.01, 2.0};
  for (int i = 0; i < 2; ++i) {
    const Parameters parameters{5.0, 0.5, coefficients[i]};
    CarFrames sliding;
    // Set here as well, because Run's setter first acts after the first step.
    SetFriction(sliding.model, coefficients[i]);
    // Facing down, x is sideways, so this is a pure slide.
    sliding.model.car.velocity = VecSet(10.0, 0.0);
    sliding.Run(10, kNoKeys, parameters);
    sideways[i] = sliding.model.car.velocity.x;

    CarFrames driving;
    SetFriction(driving.model, coefficients[i]);
    driving.Run(100, kUp, parameters);
    forward[i] = driving.model.car.velocity.y;
  }
  // Drag alone would leave 10 * exp(-0.05 * 10).
  EXPECT_GT(sideways[0], 0.95 * 10.0 * std::exp(-0.5));
  EXPECT_LT(sideways[1], 0.1 * sideways[0]);
  // Exact equality: driving straight does not depend on the friction coefficient at all.
  EXPECT_EQ(forward[0], forward[1]);
}

// A larger radius with the spin kept makes the contact patch slide backwards
// faster than the ground passes, so the tyres push the car on.
TEST(ParameterTest, LargerWheelsAtTheSameSpinPushTheCar) {
  CarFrames frames;
  frames.Run(100, kUp);
  CarFrames larger = frames;
  frames.Run(1, kNoKeys);
  // The radius set here counts only from the next step, so a second step is run.
  larger.Run(1, kNoKeys, Parameters{5.0, 1.0, 2.0});  // radius 1 from the next step
  larger.Run(1, kNoKeys, Parameters{5.0, 1.0, 2.0});
  frames.Run(1, kNoKeys);
  EXPECT_GT(larger.Speed(), frames.Speed() + 1.0);
}

}  // namespace
