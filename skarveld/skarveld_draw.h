// The drift car from above: its body, its wheels and its trail, in a view
// scaled about the window centre and folded back into the window, so a car
// that leaves one edge comes back at the opposite one.
#pragma once

#include <array>

#include "skarveld_model.h"

constexpr int kTrailLength = 101;

// The car's last positions, oldest first.
struct Trail {
  std::array<Vec2, kTrailLength> points{};  // an entry is read only once written
  int trailLast = -1;                       // newest entry; -1 while empty
};

constexpr int kTrailRadius = 2;  // pixels

// Nearest integer, ties to even; far-off values (and NaN) are held to a wide
// range the drawing layer clips, so they never wrap.
int ToPixel(double coordinate);

// Folds a screen coordinate into 0..period the way repeatedly adding or
// taking away the period would (below 0 first, then above period), at a cost
// that does not grow with the distance. NaN stays NaN; an infinity gives NaN.
double FoldIntoWindow(double value, double period);

// Where the car's centre of gravity is drawn: its position scaled by
// viewScale about the window centre, world y upwards, folded into the window.
Vec2 ViewCentre(const DriftCar& car, double viewScale);

// Appends the car's position, dropping the oldest once the trail is full.
void RecordTrail(Trail& trail, const DriftCar& car);

// Body, wheels (the front pair turned by the steering) and the trail, drawn
// relative to the car, into the active page.
void DrawScene(const DriftCar& car, double viewScale, const Trail& trail);
