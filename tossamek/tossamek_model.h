// The car moved only by its tyres: a rigid body on four wheels that spin on
// their own. Drive and brake act on the wheel spins; the car moves through
// the forces of the tyres sliding over the ground. Lengths are window pixels
// (x to the right, y downwards), angles radians, and one step is 0.1 model
// time units.
#pragma once

#include <array>

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

Vec2 VecSet(double x, double y);
Vec2 VecAdd(Vec2 a, Vec2 b);
Vec2 VecSub(Vec2 a, Vec2 b);
Vec2 VecScale(Vec2 v, double s);
double VecDot(Vec2 a, Vec2 b);
double VecLength(Vec2 v);
// v turned by `angle`: positive turns clockwise on the screen (y down).
Vec2 VecRotate(Vec2 v, double angle);
double Sign(double x);  // 1, -1 or 0 (also for NaN)
double MinOf(double a, double b);
double MaxOf(double a, double b);
double Clamp(double x, double lower, double upper);

constexpr int kWheelCount = 4;
// Track history of one wheel: entries 0..255 are drawn, 256 takes what is
// shifted out of 255.
constexpr int kTrailEntries = 257;

// Body axes: x across the car, y along it, the front (steered) wheels at +y.
struct Wheel {
  Vec2 forward{0.0, 1.0};  // rolling direction, body axes
  Vec2 side{-1.0, 0.0};    // axle direction, body axes
  Vec2 mount;              // centre relative to the car's centre, body axes
  double torque = 0.0;     // summed during a step, zero between steps
  double spin = 0.0;       // positive spin pushes the car along `forward`
  double inertia = 0.25;   // radius squared
  double radius = 0.5;
  std::array<double, kTrailEntries> trailX{};  // owned by the drawing
  std::array<double, kTrailEntries> trailY{};
};

// Wheels 0 and 1 front left and right (steered), 2 and 3 rear left and
// right, left being the car's own (+x at heading 0).
struct Car {
  Vec2 position;  // centre, window pixels
  Vec2 velocity;  // pixels per time unit
  Vec2 force;     // summed during a step, zero between steps
  Vec2 halfExtent{12.0, 32.0};
  double mass = 1.0;
  double heading = 0.0;  // body against window axes; positive turns clockwise
  double angularVelocity = 0.0;
  double torque = 0.0;  // summed during a step, zero between steps
  double inertia = 12288.0;
  std::array<Wheel, kWheelCount> wheels{};
};

// The car with the one model parameter that is not part of it.
struct CarModel {
  Car car;
  double friction = 2.0;  // tyre friction coefficient against lateral sliding
};

constexpr double kTimeStep = 0.1;
constexpr double kMaxSteerAngle = 0.75;
constexpr double kDriveTorque = 10.0;  // per driven wheel; all-wheel drive halves it
constexpr double kBrakeGain = 1.0;     // brake torque per unit of spin

// Drive types in the order the program cycles them.
constexpr int kAllWheelDrive = 0;
constexpr int kFrontWheelDrive = 1;
constexpr int kRearWheelDrive = 2;
constexpr int kDriveModeCount = 3;

// At rest in the middle of a window whose largest coordinates are maxX and
// maxY, facing +y, mass 1, wheel radius 0.5, friction 2.
void InitCar(CarModel& model, int maxX, int maxY);

// The front wheels turn to -steer * 0.75 at once (steer 1 turns the car to
// its left, -1 to its right, 0 straightens them).
void SteerFrontWheels(Car& car, double steer);
// Drive torque 20 * throttle in all, shared by the wheels of `driveMode`.
void ApplyDriveTorque(Car& car, int driveMode, double throttle);
// Brake torque against each wheel's spin, in proportion to it (brake 0 or 1).
void ApplyBrakeTorque(Car& car, int brake);
// Tyre forces from each contact patch's sliding; spins the wheels with their
// torques and sums the forces and torques on the car.
void StepWheels(CarModel& model);
// Moves the body with the summed force and torque (semi-implicit Euler).
void StepBody(Car& car);
// Speed damping: rate 0.5 per time unit above speed 1, proportional below.
void ApplyDrag(Car& car);

// One whole step: steering, drive, brake, wheels, body and drag.
void StepCar(CarModel& model, double steer, int driveMode, double throttle, int brake);

void SetMass(Car& car, double mass);           // also the inertia, 12288 * mass
void SetWheelRadius(Car& car, double radius);  // every wheel; spins kept
void SetFriction(CarModel& model, double coefficient);
