#include "ormundai_model.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Pointer row of standstill, as a fraction of maxY.
constexpr double kStandstillRowFraction = 0.815;
constexpr double kSpeedPerHalfHeight = 2.0;
// How far the horizon rises per unit of speed, as a fraction of maxY.
constexpr double kHorizonRisePerSpeed = 0.08;

// One course period: straight, into a bend, out of it, straight, the other way.
constexpr double kCoursePeriod = 8.0 * kPi;
constexpr double kHalfCoursePeriod = 4.0 * kPi;
constexpr double kFullBendMiddle = 2.5 * kPi;
constexpr double kFullBendHalfLength = kPi / 2.0;
constexpr double kEasingEnd = 1.5 * kPi;
constexpr double kHillPhasePerBend = 0.003;
constexpr double kBendScalePerOffset = 12.0;

// Billboards: depth per unit of distance and maxY, and the repeat of two.
constexpr double kBillboardDepthPerDistance = -0.0194;
constexpr std::int64_t kBillboardPairDepth = 200;
constexpr double kBillboardDepthRange = 100.0;
// Holds k well inside the range where 200 * k fits a 64-bit integer.
constexpr double kBillboardIndexLimit =
    double(std::numeric_limits<std::int64_t>::max() / kBillboardPairDepth / 2);

constexpr double kCarPushDivisor = 5.0;

// The nearest integer to a real, held to +-limit; NaN gives 0.
std::int64_t RoundHeld(double value, double limit) {
  if (std::isnan(value)) return 0;
  if (!(value > -limit)) return std::int64_t(-limit);
  if (!(value < limit)) return std::int64_t(limit);
  return std::int64_t(RoundHalfEven(value));
}

}  // namespace

double SpeedForPointerRow(int maxY, int mouseY) {
  const double halfHeight = maxY / 2.0;
  return (maxY * kStandstillRowFraction - mouseY) * kSpeedPerHalfHeight / halfHeight;
}

double CurveFactorAt(double distance) {
  // u in [0, 8 pi): the reduction rounds down by rounding x - 0.5 to even.
  double u = distance - kCoursePeriod * RoundHalfEven(distance / kCoursePeriod - 0.5);
  double direction = 1.0;
  if (u >= kHalfCoursePeriod) {
    u -= kHalfCoursePeriod;
    direction = -1.0;
  }
  const double d = std::fabs(u - kFullBendMiddle);
  if (d < kFullBendHalfLength) return direction;
  if (d >= kEasingEnd) return 0.0;
  return direction * (std::sin(d) / 2.0 + 0.5);
}

void AdvanceRide(RideState& ride, int maxX, int maxY, int mouseY) {
  ride.halfWidth = maxX / 2.0;
  ride.halfHeight = maxY / 2.0;
  ride.inverseHalfHeight = 1.0 / ride.halfHeight;
  ride.speed = SpeedForPointerRow(maxY, mouseY);
  // No clock: the step is the same every frame, the first included.
  ride.rideTime += ride.timeStep;
  ride.frameDelta = ride.rideTime - ride.lastRideTime;
  ride.distance += ride.speed * ride.frameDelta;
  ride.lastRideTime = ride.rideTime;
  ride.horizonRow = ToPixel(ride.halfHeight - maxY * ride.speed * kHorizonRisePerSpeed);
}

void UpdateRoadCourse(RideState& ride, int maxX, int maxY) {
  ride.curveFactor = CurveFactorAt(ride.distance);
  ride.curveOffset = ride.halfWidth * ride.curveFactor;
  ride.hillPhase += ride.speed * ride.curveOffset * kHillPhasePerBend;
  ride.bendScale = kBendScalePerOffset * ride.curveOffset;
  ride.bendOrigin = maxX / 2.0 - ride.bendScale / (maxY - ride.horizonRow);
}

void UpdateBillboard(RideState& ride, int maxY) {
  const double z = maxY * (ride.distance * kBillboardDepthPerDistance);
  const std::int64_t k = RoundHeld(z / double(kBillboardPairDepth) - 0.5, kBillboardIndexLimit);
  ride.billboardDepth = z - double(kBillboardPairDepth * k);
  if (ride.billboardDepth >= kBillboardDepthRange) {
    ride.billboardDepth -= kBillboardDepthRange;
    ride.billboardSide = kBillboardRight;
  } else {
    ride.billboardSide = kBillboardLeft;
  }
}

bool StartStandstillTimer(RideState& ride) {
  const bool standing = std::fabs(ride.speed) < kStandstillSpeed;
  if (standing) {
    ride.idleTime += ride.frameDelta;
  } else {
    ride.idleTime = 0.0;
  }
  return standing && ride.idleTime > kBallStartIdleTime;
}

void FinishStandstillTimer(RideState& ride, bool ballShown) {
  if (ballShown && ride.idleTime > kBallEndIdleTime) ride.idleTime = 0.0;
}

void UpdateCarColumn(RideState& ride, int mouseX) {
  ride.carX = mouseX - std::fabs(ride.speed) * ride.curveOffset / kCarPushDivisor;
}
