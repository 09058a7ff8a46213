// The ride's picture, drawn back to front from the ride state with one-pixel
// lines: sky, hills and the ground rows with the road (ormundai_scenery.cpp),
// then the billboard, the ball and the car (ormundai_objects.cpp). Nothing
// here keeps state of its own.
#pragma once

#include "graphics.h"
#include "ormundai_model.h"

struct RealColor {
  double red, green, blue;
};

// The colour of real components, each rounded; the colour operation holds
// them to 0..255, so a negative shade gives black parts.
Color RideColor(double red, double green, double blue);
Color ShadedColor(const RealColor& color, double shade);
// The same, made the drawing colour.
void SetRideColor(double red, double green, double blue);
void SetShadedColor(const RealColor& color, double shade);

// The road on a row r below the horizon is 4 r wide, and it moves against
// the car's column by 0.4 of that width per half height.
constexpr double kRoadWidthPerRow = 4.0;
constexpr double kCarShiftPerWidth = 0.4;
// Brightness of a row r below the horizon: darkest next to it, brightest
// some fifty rows below, darker again further down by `dimming` * r per
// half height (1/2 for the ground, 0.4 for the billboard).
double RowShade(const RideState& ride, int r, double dimming);

// One ground row below the horizon, as the road is laid out on it.
struct GroundRow {
  double centre = 0.0;     // road centre column
  double width = 0.0;      // road width in pixels, kerbs included
  double shade = 0.0;      // brightness factor of every colour on the row
  double kerbValue = 0.0;  // 255 on red-kerb rows, below 0.51 on white-kerb rows
};

// Row `row` must lie below the horizon. Uses the previous frame's carX.
GroundRow GroundRowAt(const RideState& ride, int row);

// From the horizon up to row 0, brighter and bluer upwards.
void DrawSky(const RideState& ride);
// One line per column standing on the horizon, with the hill phase as the
// frame found it; the last column is left to the sky.
void DrawHills(const RideState& ride);
// Every row from just above the bottom up to just below the horizon: grass,
// kerb, asphalt, a centre line on white-kerb rows, asphalt, kerb, grass.
void DrawGround(const RideState& ride);

// Where the current billboard stands on the screen.
struct BillboardPlacement {
  bool drawn = false;  // false: it lies wholly below the window
  int footRow = 0;
  int column = 0;      // its middle
  double scale = 0.0;  // pixels per billboard unit
  double shade = 0.0;
  double top = 0.0;  // where the posts end and the board begins
};

// A billboard so near that its foot row would leave the 16-bit screen
// coordinates (depth below about 0.018 in the 600-row window), or at depth 0,
// is not drawn: it lies wholly below the window.
BillboardPlacement PlaceBillboard(const RideState& ride);
void DrawBillboard(const RideState& ride);

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Centre of the ball's rings: column 0 to maxX over idleTime 4 to 8, in four
// hops above the row 0.7 * maxY.
ScreenPoint BallCentre(double idleTime);
void DrawBall(const RideState& ride);

// Front wheels, body, rear panel, dome and rear wheels at carX.
void DrawCar(const RideState& ride);
