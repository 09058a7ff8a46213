#include "skarveld_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "graphics.h"

namespace {

// Far beyond any window, yet safe to convert to int and to draw.
constexpr double kPixelLimit = 1e9;

struct ScreenPoint {
  double x;
  double y;
};

// The car's orientation and where it sits on the screen.
struct CarView {
  double sn;
  double cs;
  double scale;
  Vec2 centre;
};

// A point in body coordinates (x across the car to the right, y along it,
// negative towards the front) on the screen.
ScreenPoint BodyToScreen(const CarView& view, double x, double y) {
  return {view.scale * (view.cs * x - view.sn * y) + view.centre.x,
          view.scale * (view.sn * x + view.cs * y) + view.centre.y};
}

void ScreenLine(const ScreenPoint& from, const ScreenPoint& to) {
  Line(ToPixel(from.x), ToPixel(from.y), ToPixel(to.x), ToPixel(to.y));
}

void DrawOutline(const ScreenPoint (&corners)[4]) {
  for (int corner = 0; corner < 4; ++corner) {
    ScreenLine(corners[corner], corners[(corner + 1) % 4]);
  }
}

void DrawBody(const CarView& view, const DriftCar& car) {
  const double halfWidth = car.bodyWidth / 2.0;
  const double halfLength = car.bodyLength / 2.0;
  const ScreenPoint corners[4] = {
      BodyToScreen(view, -halfWidth, -halfLength), BodyToScreen(view, halfWidth, -halfLength),
      BodyToScreen(view, halfWidth, halfLength), BodyToScreen(view, -halfWidth, halfLength)};
  SetColor(LightRedColor());
  DrawOutline(corners);
}

// One wheel around its centre in body coordinates, turned to the angle
// whose sine and cosine are given.
void DrawWheel(const CarView& view, const DriftCar& car, double bodyX, double bodyY,
               double angleSin, double angleCos) {
  const ScreenPoint middle = BodyToScreen(view, bodyX, bodyY);
  const double halfWidth = view.scale * car.wheelWidth / 2.0;
  const double halfLength = view.scale * car.wheelLength / 2.0;
  const double offsets[4][2] = {{-halfWidth, halfLength},
                                {halfWidth, halfLength},
                                {halfWidth, -halfLength},
                                {-halfWidth, -halfLength}};
  ScreenPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    const double ox = offsets[k][0];
    const double oy = offsets[k][1];
    corners[k] = {angleCos * ox - angleSin * oy + middle.x,
                  angleSin * ox + angleCos * oy + middle.y};
  }
  DrawOutline(corners);
}

void DrawWheels(const CarView& view, const DriftCar& car) {
  const double halfTrack = car.bodyWidth / 2.0;
  const double steeredSin = std::sin(car.heading + car.steerAngle);
  const double steeredCos = std::cos(car.heading + car.steerAngle);
  SetColor(LightGreenColor());
  DrawWheel(view, car, -halfTrack, -car.cgToFront, steeredSin, steeredCos);  // front left
  DrawWheel(view, car, halfTrack, -car.cgToFront, steeredSin, steeredCos);   // front right
  DrawWheel(view, car, halfTrack, car.cgToRear, view.sn, view.cs);           // rear right
  DrawWheel(view, car, -halfTrack, car.cgToRear, view.sn, view.cs);          // rear left
}

// The trail moves with the car on the screen: each point keeps its world
// offset from the car, so the trail jumps with the car when it wraps.
void DrawTrail(const CarView& view, const DriftCar& car, const Trail& trail) {
  SetColor(LightGrayColor());
  for (int k = 0; k <= trail.trailLast; ++k) {
    const Vec2& point = trail.points[static_cast<std::size_t>(k)];
    Circle(ToPixel(view.centre.x + view.scale * (point.x - car.position.x)),
           ToPixel(view.centre.y - view.scale * (point.y - car.position.y)), kTrailRadius);
  }
}

}  // namespace

int ToPixel(double coordinate) {
  // Written so that NaN also ends up inside the range.
  if (!(coordinate > -kPixelLimit)) return static_cast<int>(-kPixelLimit);
  if (!(coordinate < kPixelLimit)) return static_cast<int>(kPixelLimit);
  return static_cast<int>(std::nearbyint(coordinate));
}

double FoldIntoWindow(double value, double period) {
  // Both remainders are exact, so this is what the repeated steps give
  // wherever they would end; they would never end for an infinity or for a
  // value so large that one period no longer changes it.
  if (value < 0.0) {
    value = std::fmod(value, period);
    if (value < 0.0) value += period;
  }
  if (value > period) {
    value = std::fmod(value, period);
    if (value == 0.0) value = period;  // taking the period away stops at period itself
  }
  return value;
}

Vec2 ViewCentre(const DriftCar& car, double viewScale) {
  const double maxX = GetMaxX();
  const double maxY = GetMaxY();
  const double cx = maxX / 2.0 + viewScale * car.position.x;
  const double cy = maxY / 2.0 - viewScale * car.position.y;
  // Vertical first, then horizontal; the periods are the largest
  // coordinates, one less than the window's size.
  Vec2 centre;
  centre.y = FoldIntoWindow(cy, maxY);
  centre.x = FoldIntoWindow(cx, maxX);
  return centre;
}

void RecordTrail(Trail& trail, const DriftCar& car) {
  if (trail.trailLast < kTrailLength - 1) {
    ++trail.trailLast;
  } else {
    std::copy(trail.points.begin() + 1, trail.points.end(), trail.points.begin());
  }
  trail.points[static_cast<std::size_t>(trail.trailLast)] = car.position;
}

void DrawScene(const DriftCar& car, double viewScale, const Trail& trail) {
  const CarView view{std::sin(car.heading), std::cos(car.heading), viewScale,
                     ViewCentre(car, viewScale)};
  DrawBody(view, car);
  DrawWheels(view, car);
  DrawTrail(view, car, trail);
}
