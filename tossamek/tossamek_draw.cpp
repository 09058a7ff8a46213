#include "tossamek_draw.h"

#include <cmath>
#include <cstdio>

namespace {

// Far beyond any window, yet safe to convert to int and to draw.
constexpr double kPixelLimit = 1e9;

constexpr double kTrackStartGrey = 192.0;
constexpr double kWheelLineHalfLength = 25.0;  // pixels per unit of wheel radius
constexpr double kSpinIndicatorScale = 0.5;    // pixels per unit of spin

constexpr int kTextSize = 2;  // 16 pixels high
constexpr int kLabelX = 50;
constexpr int kLabelY = 10;
constexpr int kReadoutFromRight = 250;

constexpr const char* kDriveNames[kDriveModeCount] = {"integral 4x4", "fata", "spate"};

// Wheels on the car's right, whose axle direction points away from the car.
bool RightHandWheel(int wheel) {
  return wheel == 1 || wheel == 3;
}

// The track: the newest position goes in front, every entry moves one back,
// and the polyline runs from the wheel back through the history, each
// segment a darker grey. The shift and the drawing are interleaved, so the
// far half of the polyline reads entries already moved.
void AdvanceAndDrawTrack(const CarScene& scene, Wheel& wheel, Vec2 centre) {
  auto& xs = wheel.trailX;
  auto& ys = wheel.trailY;
  xs[0] = centre.x;
  ys[0] = centre.y;
  MoveTo(Nearest(xs[0]), Nearest(ys[0]));
  for (int k = 0; k < kTrackSegments; ++k) {
    xs[kTrackSegments - k] = xs[kTrackSegments - 1 - k];
    ys[kTrackSegments - k] = ys[kTrackSegments - 1 - k];
    SetColor(scene.trackGreys[k]);
    LineTo(Nearest(xs[k]), Nearest(ys[k]));
  }
}

void DrawLineBetween(Vec2 from, Vec2 to) {
  Line(Nearest(from.x), Nearest(from.y), Nearest(to.x), Nearest(to.y));
}

}  // namespace

int Nearest(double value) {
  // Written so that NaN also ends up inside the range.
  if (!(value > -kPixelLimit)) return static_cast<int>(-kPixelLimit);
  if (!(value < kPixelLimit)) return static_cast<int>(kPixelLimit);
  return static_cast<int>(std::nearbyint(value));
}

void InitTrails(CarScene& scene) {
  scene.trailsFilled = 0;
  for (int k = 0; k < kTrackSegments; ++k) {
    const int grey = Nearest(kTrackStartGrey * (1.0 - k / static_cast<double>(kTrackSegments)));
    scene.trackGreys[k] = RGBColor(grey, grey, grey);
  }
  scene.green = GreenColor();
  scene.red = RedColor();
  scene.yellow = YellowColor();
  scene.white = WhiteColor();
}

void DrawWheels(CarScene& scene, Car& car) {
  for (int i = 0; i < kWheelCount; ++i) {
    Wheel& wheel = car.wheels[i];
    const Vec2 centre = VecAdd(VecRotate(wheel.mount, car.heading), car.position);
    const Vec2 spinArm =
        VecScale(VecRotate(wheel.side, car.heading), wheel.spin * kSpinIndicatorScale);
    const Vec2 rolling = VecRotate(wheel.forward, car.heading);

    if (scene.trailsFilled <= kWheelCount - 1) {
      ++scene.trailsFilled;
      for (int k = 0; k < kTrackSegments; ++k) {
        wheel.trailX[k] = centre.x;
        wheel.trailY[k] = centre.y;
      }
    }
    if (scene.trailsFilled > kWheelCount - 1) AdvanceAndDrawTrack(scene, wheel, centre);

    // Outwards from the car for a forward spin, inwards for a backward one.
    SetColor(Sign(wheel.spin) == 1.0 ? scene.green : scene.red);
    const Vec2 spinEnd = RightHandWheel(i) ? VecAdd(centre, spinArm) : VecSub(centre, spinArm);
    DrawLineBetween(centre, spinEnd);

    SetColor(scene.yellow);
    const Vec2 halfWheel = VecScale(rolling, kWheelLineHalfLength * wheel.radius);
    DrawLineBetween(centre, VecAdd(centre, halfWheel));
    DrawLineBetween(centre, VecSub(centre, halfWheel));
  }
}

void DrawVelocity(const Car& car) {
  DrawLineBetween(car.position, VecAdd(car.position, car.velocity));
}

void DrawDriveLabel(int driveMode) {
  SetTextStyle(kSansFont, kHorizDir, kTextSize);
  const int mode = driveMode >= 0 && driveMode < kDriveModeCount ? driveMode : kAllWheelDrive;
  char text[kReadoutCapacity];
  std::snprintf(text, sizeof text, "Tractiune: %s", kDriveNames[mode]);
  OutTextXY(kLabelX, kLabelY, text);
}

void FormatReadout(const char* label, double number, char (&text)[kReadoutCapacity]) {
  std::snprintf(text, kReadoutCapacity, "%s%3.2f", label, number);
}

void DrawParameterReadout(const char* label, double number, int y) {
  char text[kReadoutCapacity];
  FormatReadout(label, number, text);
  OutTextXY(GetMaxX() - kReadoutFromRight, y, text);
}
