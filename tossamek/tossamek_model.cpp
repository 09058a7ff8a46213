/*
 * Advances the car one time step at a time. StepCar steers the front wheels and adds drive and
 * brake torque to the wheel spins. StepWheels turns each contact patch's sliding into tyre forces,
 * summing the body's force and torque, which StepBody integrates before drag damps the speed.
 * Torques and forces are accumulators that their consumer zeroes, so the order of the calls
 * matters. The setters keep each inertia tied to its size.
 */
#include "tossamek_model.h"

#include <cmath>

namespace {

constexpr double kStartHalfWidth = 12.0;
constexpr double kStartHalfLength = 32.0;
constexpr double kStartMass = 1.0;
constexpr double kStartRadius = 0.5;
constexpr double kStartFriction = 2.0;
constexpr double kDragRate = 0.5;
constexpr double kDragSpeedCap = 1.0;
constexpr Vec2 kStraightForward{0.0, 1.0};
constexpr Vec2 kStraightSide{-1.0, 0.0};
// Each wheel's share of the drive torque in all-wheel drive.
constexpr double kAllWheelShare = 0.5;

// Each wheel sits one pixel inside the corner of the half-extents.
constexpr Vec2 kMountInset{1.0, 1.0};
// +x is the car's left and +y its front, so at the start wheel 0 sits at (11, 31) and wheel 3 at
// (-11, -31).
constexpr Vec2 kMountSigns[kWheelCount] = {{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}};

constexpr int kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3;

// The start extents 12 and 32 give 144 * 1024 / 12 = 12288 per unit of mass.
double BodyInertia(const Car& car) {
  const double width2 = car.halfExtent.x * car.halfExtent.x;
  const double length2 = car.halfExtent.y * car.halfExtent.y;
  return width2 * length2 * (1.0 / 12.0) * car.mass;
}

}  // namespace

// ---------------------------------------------------------------- vectors --

Vec2 VecSet(double x, double y) {
  return Vec2{x, y};
}
Vec2 VecAdd(Vec2 a, Vec2 b) {
  return Vec2{a.x + b.x, a.y + b.y};
}
Vec2 VecSub(Vec2 a, Vec2 b) {
  return Vec2{a.x - b.x, a.y - b.y};
}
Vec2 VecScale(Vec2 v, double s) {
  return Vec2{s * v.x, s * v.y};
}
double VecDot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
double VecLength(Vec2 v) {
  return std::sqrt(VecDot(v, v));
}

// This is the standard rotation matrix; with y pointing down, a positive angle turns clockwise on
// the screen.
Vec2 VecRotate(Vec2 v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
}

// NaN fails both comparisons, so it returns 0.
double Sign(double x) {
  if (x > 0.0) return 1.0;
  if (x < 0.0) return -1.0;
  return 0.0;
}

double MinOf(double a, double b) {
  return a < b ? a : b;
}
double MaxOf(double a, double b) {
  return a > b ? a : b;
}
// If lower exceeds upper, the result is upper; a NaN x comes out as lower, because MaxOf then
// returns its second argument.
double Clamp(double x, double lower, double upper) {
  return MinOf(MaxOf(x, lower), upper);
}

// ------------------------------------------------------------------ model --

void InitCar(CarModel& model, int maxX, int maxY) {
  model.friction = kStartFriction;
  Car& car = model.car;
  car.halfExtent = VecSet(kStartHalfWidth, kStartHalfLength);
  car.mass = kStartMass;
  car.inertia = BodyInertia(car);
  for (int i = 0; i < kWheelCount; ++i) {
    Wheel& wheel = car.wheels[i];
    const Vec2 corner = VecSub(car.halfExtent, kMountInset);
    wheel.mount = VecSet(corner.x * kMountSigns[i].x, corner.y * kMountSigns[i].y);
    wheel.spin = 0.0;
    wheel.torque = 0.0;
    wheel.forward = VecRotate(kStraightForward, 0.0);
    wheel.side = VecRotate(kStraightSide, 0.0);
    wheel.radius = kStartRadius;
    // Wheel inertia is radius squared, 0.25 here, the same rule SetWheelRadius keeps.
    wheel.inertia = kStartRadius * kStartRadius;
  }
  car.position = VecSet(maxX / 2.0, maxY / 2.0);
  car.heading = 0.0;
  car.velocity = Vec2{};
  car.angularVelocity = 0.0;
  car.force = Vec2{};
  car.torque = 0.0;
}

void SteerFrontWheels(Car& car, double steer) {
  // Both front wheels are rebuilt from the straight vectors, so steering never accumulates; steer
  // 1 gives -0.75, a counterclockwise turn. The rear wheels stay straight.
  const double angle = -steer * kMaxSteerAngle;
  for (const int i : {kFrontLeft, kFrontRight}) {
    car.wheels[i].forward = VecRotate(kStraightForward, angle);
    car.wheels[i].side = VecRotate(kStraightSide, angle);
  }
}

void ApplyDriveTorque(Car& car, int driveMode, double throttle) {
  switch (driveMode) {
    case kAllWheelDrive:
      // Four wheels at 5 each total 20 per unit of throttle, as two wheels at 10 do in the other
      // modes; an unknown mode adds nothing.
      for (Wheel& wheel : car.wheels) wheel.torque += throttle * kAllWheelShare * kDriveTorque;
      break;
    case kFrontWheelDrive:
      car.wheels[kFrontLeft].torque += kDriveTorque * throttle;
      car.wheels[kFrontRight].torque += kDriveTorque * throttle;
      break;
    case kRearWheelDrive:
      car.wheels[kRearLeft].torque += kDriveTorque * throttle;
      car.wheels[kRearRight].torque += kDriveTorque * throttle;
      break;
    default:
      break;
  }
}

void ApplyBrakeTorque(Car& car, int brake) {
  for (Wheel& wheel : car.wheels) {
    // At most what stops the wheel within one step: with small wheels the
    // full gain would reverse the spin, and the spins would swing with
    // growing amplitude and drive the car faster and faster.
    const double gain = MinOf(kBrakeGain, wheel.inertia / kTimeStep);
    // At radius 0.5 the gain is 1 and a step removes 0.4 of the spin; at radius 0.1 the gain is
    // 0.1 and a step removes exactly the spin.
    wheel.torque -= gain * wheel.spin * brake;
  }
}

void StepWheels(CarModel& model) {
  Car& car = model.car;
  for (Wheel& wheel : car.wheels) {
    const Vec2 offset = VecRotate(wheel.mount, car.heading);
    const Vec2 groundVelocity = VecAdd(
        VecSet(-car.angularVelocity * offset.y, car.angularVelocity * offset.x), car.velocity);
    const Vec2 bodyVelocity = VecRotate(groundVelocity, -car.heading);
    // With the car at rest, spin 2 at radius 0.5 slides the patch at -1 along forward, so the
    // force is +1 along forward and the road torque of -0.5 slows the spin.
    const Vec2 patchVelocity = VecScale(wheel.forward, -wheel.radius * wheel.spin);
    const Vec2 sliding = VecAdd(bodyVelocity, patchVelocity);
    const double lateral = VecDot(sliding, wheel.side);
    const double longitudinal = VecDot(sliding, wheel.forward);
    // Lateral sliding is resisted by the friction coefficient, longitudinal
    // sliding with factor 1 whatever the coefficient.
    const Vec2 force = VecSub(VecScale(wheel.side, lateral * -model.friction),
                              VecScale(wheel.forward, longitudinal));
    wheel.torque += wheel.radius * longitudinal;
    wheel.spin += wheel.torque / wheel.inertia * kTimeStep;
    // Drive and brake torques are used up here, so they must be added again before every step.
    wheel.torque = 0.0;
    const Vec2 worldForce = VecRotate(force, car.heading);
    car.force = VecAdd(car.force, worldForce);
    // The 2D cross product of offset and force gives the torque about the car's centre.
    car.torque += worldForce.y * offset.x - worldForce.x * offset.y;
  }
}

void StepBody(Car& car) {
  // Velocity changes before position, and angular velocity before heading, so each move uses the
  // new rate; mass and inertia must be nonzero.
  const Vec2 acceleration = VecScale(car.force, 1.0 / car.mass);
  car.velocity = VecAdd(car.velocity, VecScale(acceleration, kTimeStep));
  car.position = VecAdd(car.position, VecScale(car.velocity, kTimeStep));
  car.force = Vec2{};
  car.angularVelocity += kTimeStep * (car.torque / car.inertia);
  car.heading += kTimeStep * car.angularVelocity;
  car.torque = 0.0;
}

void ApplyDrag(Car& car) {
  // At speed 1 or more the velocity shrinks by exp(-0.05), about 0.951, each step; its direction
  // is kept.
  const double rate = kDragRate * kTimeStep * MinOf(VecLength(car.velocity), kDragSpeedCap);
  car.velocity = VecScale(car.velocity, std::exp(-rate));
}

void StepCar(CarModel& model, double steer, int driveMode, double throttle, int brake) {
  // Drive and brake must reach the wheel torques before StepWheels consumes them, and StepBody
  // integrates the forces StepWheels sums.
  SteerFrontWheels(model.car, steer);
  ApplyDriveTorque(model.car, driveMode, throttle);
  ApplyBrakeTorque(model.car, brake);
  StepWheels(model);
  StepBody(model.car);
  ApplyDrag(model.car);
}

void SetMass(Car& car, double mass) {
  car.mass = mass;
  // Mass 5 gives an inertia of 61440.
  car.inertia = BodyInertia(car);
}

void SetWheelRadius(Car& car, double radius) {
  for (Wheel& wheel : car.wheels) {
    wheel.radius = radius;
    wheel.inertia = radius * radius;
  }
}

void SetFriction(CarModel& model, double coefficient) {
  model.friction = coefficient;
}
