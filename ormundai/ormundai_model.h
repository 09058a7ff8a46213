// The ride: the pointer height is the speed, the speed moves the car along an
// endless road, and the distance travelled decides the bends, the billboards
// and the hills. The state record and its per-frame steps; no drawing here.
// The window's largest coordinates come in as maxX and maxY (799 and 599).
#pragma once

#include <cmath>
#include <cstdint>

struct RideState {
  // Kept from frame to frame.
  double timeStep = 0.008;  // ride time per frame
  double rideTime = 0.0;
  double lastRideTime = 0.0;
  double distance = 0.0;   // along the road; negative after reversing past the start
  double hillPhase = 0.0;  // sideways phase of the hill band
  double carX = 0.0;       // the car's screen column
  double idleTime = 0.0;   // ride time spent standing still; drives the ball

  // Worked out anew each frame.
  double halfWidth = 0.0;   // maxX / 2
  double halfHeight = 0.0;  // maxY / 2
  double inverseHalfHeight = 0.0;
  double speed = 0.0;
  double frameDelta = 0.0;
  int horizonRow = 0;
  double curveFactor = 0.0;     // -1..+1; positive bends the far road towards larger x
  double curveOffset = 0.0;     // halfWidth * curveFactor, pixels
  double bendScale = 0.0;       // road centre on a row r below the horizon:
  double bendOrigin = 0.0;      //   bendScale / r + bendOrigin (before the car's shift)
  double billboardDepth = 0.0;  // 0..100
  double billboardSide = 0.0;   // +0.68 right, -0.68 left
};

constexpr double kBillboardRight = 0.68;
constexpr double kBillboardLeft = -0.68;
// |speed| below this counts as standing still.
constexpr double kStandstillSpeed = 0.1;
// Standing still this long starts the ball; it crosses until twice as long.
constexpr double kBallStartIdleTime = 4.0;
constexpr double kBallEndIdleTime = 8.0;

// The program's one rounding rule: to the nearest integer, ties to even
// (rint rounds in the default mode, and unlike nearbyint it is inlined).
inline double RoundHalfEven(double value) {
  return std::rint(value);
}

// A coordinate or colour component: rounded, and held to +-1e9 first so that
// no value, NaN and infinities included, converts out of the int range. The
// drawing layer clips what lies outside the window.
inline int ToPixel(double value) {
  constexpr double kPixelLimit = 1e9;  // far beyond any window
  // Written so that NaN also ends up inside the range.
  if (!(value > -kPixelLimit)) return static_cast<int>(-kPixelLimit);
  if (!(value < kPixelLimit)) return static_cast<int>(kPixelLimit);
  return static_cast<int>(RoundHalfEven(value));
}

// Signed speed for a pointer row: standstill at 0.815 * maxY, 3.26 at the top
// edge and -0.74 at the bottom edge of the 600-row window.
double SpeedForPointerRow(int maxY, int mouseY);
// Bend of the road at a distance: straight, easing in, full bend, easing out,
// then the same the other way, over a period of 8 pi.
double CurveFactorAt(double distance);

// Half sizes, speed, ride time and distance, horizon row.
void AdvanceRide(RideState& ride, int maxX, int maxY, int mouseY);
// curveFactor, curveOffset, the hill phase's advance, bendScale, bendOrigin.
void UpdateRoadCourse(RideState& ride, int maxX, int maxY);
// The current billboard's depth and side, from the distance.
void UpdateBillboard(RideState& ride, int maxY);
// First half of the standstill timer; true when the ball shows this frame.
bool StartStandstillTimer(RideState& ride);
// Second half, after the ball: a crossing that has ended starts over.
void FinishStandstillTimer(RideState& ride, bool ballShown);
// The car's column: the pointer's, pushed outwards in bends with the speed.
void UpdateCarColumn(RideState& ride, int mouseX);
