// The sliding two-axle car seen from above: the state record and its step.
// Lengths are metres, angles radians, times seconds; world y grows upwards.
#pragma once

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

struct DriftCar {
  double cgToFront = 0.0;  // centre of gravity to the front axle
  double cgToRear = 0.0;   // centre of gravity to the rear axle
  double mass = 0.0;       // kg
  double inertia = 0.0;    // kg m^2 about the vertical axis
  double bodyLength = 0.0;
  double bodyWidth = 0.0;  // also the distance between left and right wheels
  double wheelLength = 0.0;
  double wheelWidth = 0.0;
  Vec2 position;  // centre of gravity
  Vec2 velocity;
  Vec2 acceleration;  // as computed by the last step
  // Forward is (sin heading, cos heading): 0 faces up the screen and growing
  // values turn clockwise. Never reduced to a range.
  double heading = 0.0;
  double angularVelocity = 0.0;
  double steerAngle = 0.0;  // front wheels against the body; positive steers right
  double throttle = 0.0;    // 0..100 in steps of 10
  double brake = 0.0;       // 0, or 100 for the one step after a brake key
};

constexpr double kDrag = 5.0;             // quadratic resistance coefficient
constexpr double kResistance = 30.0;      // linear (rolling) resistance coefficient
constexpr double kCorneringFront = -5.0;  // lateral force per radian of slip, times the axle load
constexpr double kCorneringRear = -5.2;
constexpr double kMaxGrip = 2.0;  // limit of that multiple, both signs
constexpr double kGravity = 9.8;
constexpr double kAxleShare = 0.5;       // share of the weight on each axle
constexpr double kTractionGain = 100.0;  // drive force per unit of throttle
constexpr double kSlipFactor = 0.5;      // a force while its slip flag is set

// What one step works out before it integrates: the body-frame forces and
// the angles behind them.
struct DriftForces {
  double slipFront = 0.0;  // slip angles, radians
  double slipRear = 0.0;
  double latFront = 0.0;  // lateral axle forces, N, positive to the car's right
  double latRear = 0.0;
  double traction = 0.0;   // drive (or brake) force along the car, N
  double forceLong = 0.0;  // totals in the body frame, N
  double forceLat = 0.0;
  double torque = 0.0;  // N m, positive turns clockwise
};

double MinOf(double a, double b);
double MaxOf(double a, double b);
int Sign(double x);  // 1, -1 or 0
// Direction of the vector (x, y): greater than -pi/2 and at most 3pi/2.
double AngleOf(double y, double x);

// Every field 0, then the start sizes, mass and inertia: at rest at the
// origin, facing up.
void InitCar(DriftCar& car);

// The forces on the car as it stands; a set slip flag halves the front
// lateral force (front) or the rear lateral force and the drive (rear).
DriftForces BodyForces(const DriftCar& car, bool frontSlip, bool rearSlip);

// Advances the car by dt seconds: forces, then velocity, position, angular
// velocity and heading, each from the value just updated.
void StepCar(DriftCar& car, double dt, bool frontSlip, bool rearSlip);
