#include "skarveld_model.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kStartAxleDistance = 1.0;
constexpr double kStartMass = 1500.0;
constexpr double kStartInertia = 1500.0;
constexpr double kStartBodyLength = 3.0;
constexpr double kStartBodyWidth = 1.5;
constexpr double kStartWheelLength = 0.7;
constexpr double kStartWheelWidth = 0.3;

// Lateral force of one axle: cornering stiffness times slip, held to the
// grip limit, times the load on the axle.
double AxleForce(double cornering, double slip, double axleLoad) {
  return MaxOf(-kMaxGrip, MinOf(kMaxGrip, cornering * slip)) * axleLoad;
}

// The forces with the sine and cosine of the heading already at hand.
DriftForces ForcesAtHeading(const DriftCar& car, double sn, double cs, bool frontSlip,
                            bool rearSlip) {
  DriftForces forces;
  const double vLong = cs * car.velocity.y + sn * car.velocity.x;
  const double vLat = -sn * car.velocity.y + cs * car.velocity.x;
  const double yawSpeed = (car.cgToFront + car.cgToRear) * 0.5 * car.angularVelocity;

  // Standing still along the car's axis there is no direction to measure
  // the angles from.
  double rotAngle = 0.0;
  double sideSlip = 0.0;
  if (vLong != 0.0) {
    rotAngle = AngleOf(yawSpeed, vLong);
    sideSlip = AngleOf(vLat, vLong);
  }
  forces.slipFront = sideSlip + rotAngle - car.steerAngle;
  forces.slipRear = sideSlip - rotAngle;

  const double axleLoad = car.mass * kGravity * kAxleShare;
  forces.latFront = AxleForce(kCorneringFront, forces.slipFront, axleLoad);
  if (frontSlip) forces.latFront *= kSlipFactor;
  forces.latRear = AxleForce(kCorneringRear, forces.slipRear, axleLoad);
  if (rearSlip) forces.latRear *= kSlipFactor;

  // The brake pushes against the direction of travel along the car.
  forces.traction = kTractionGain * (car.throttle - car.brake * Sign(vLong));
  if (rearSlip) forces.traction *= kSlipFactor;

  const double resLong = -(kDrag * vLong * std::fabs(vLong) + kResistance * vLong);
  const double resLat = -(kDrag * vLat * std::fabs(vLat) + kResistance * vLat);

  // The steered front force has no share along the car, and it enters the
  // torque whole.
  forces.forceLong = forces.traction + resLong;
  forces.forceLat = std::cos(car.steerAngle) * forces.latFront + forces.latRear + resLat;
  forces.torque = car.cgToFront * forces.latFront - car.cgToRear * forces.latRear;
  return forces;
}

}  // namespace

double MinOf(double a, double b) {
  return a < b ? a : b;
}

double MaxOf(double a, double b) {
  return a > b ? a : b;
}

int Sign(double x) {
  if (x > 0.0) return 1;
  if (x < 0.0) return -1;
  return 0;
}

double AngleOf(double y, double x) {
  constexpr double kPi = std::numbers::pi;
  if (x > 0.0) return std::atan(y / x);
  if (x < 0.0) return kPi + std::atan(y / x);
  return y > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
}

void InitCar(DriftCar& car) {
  car = DriftCar{};
  car.cgToFront = kStartAxleDistance;
  car.cgToRear = kStartAxleDistance;
  car.mass = kStartMass;
  car.inertia = kStartInertia;
  car.bodyLength = kStartBodyLength;
  car.bodyWidth = kStartBodyWidth;
  car.wheelLength = kStartWheelLength;
  car.wheelWidth = kStartWheelWidth;
}

DriftForces BodyForces(const DriftCar& car, bool frontSlip, bool rearSlip) {
  return ForcesAtHeading(car, std::sin(car.heading), std::cos(car.heading), frontSlip, rearSlip);
}

void StepCar(DriftCar& car, double dt, bool frontSlip, bool rearSlip) {
  const double sn = std::sin(car.heading);
  const double cs = std::cos(car.heading);
  const DriftForces forces = ForcesAtHeading(car, sn, cs, frontSlip, rearSlip);

  const double accLong = forces.forceLong / car.mass;
  const double accLat = forces.forceLat / car.mass;
  const double angularAcc = forces.torque / car.inertia;

  car.acceleration.x = cs * accLat + sn * accLong;
  car.acceleration.y = -sn * accLat + cs * accLong;

  car.velocity.x += dt * car.acceleration.x;
  car.velocity.y += dt * car.acceleration.y;
  car.position.x += dt * car.velocity.x;
  car.position.y += dt * car.velocity.y;
  car.angularVelocity += dt * angularAcc;
  car.heading += dt * car.angularVelocity;
}
