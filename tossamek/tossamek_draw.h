// The car scene: per wheel a fading track, a spin indicator and the wheel
// line, then the velocity line, the drive label and the parameter readouts.
// The car body itself is not drawn. Model coordinates are window pixels.
#pragma once

#include <array>
#include <cstddef>

#include "graphics.h"
#include "tossamek_model.h"

constexpr int kTrackSegments = 256;
constexpr std::size_t kReadoutCapacity = 256;  // one text of at most 255 characters

// What the drawing keeps for the whole run: how many wheels have had their
// track history filled with their first position (0..4, shared by all four),
// and the colours, looked up once after the window opened.
struct CarScene {
  int trailsFilled = 0;
  std::array<Color, kTrackSegments> trackGreys{};  // segment k: grey 192 * (1 - k / 256)
  Color green = 0;
  Color red = 0;
  Color yellow = 0;
  Color white = 0;
};

// Nearest integer, ties to even. Far-off values (and NaN) are held to a wide
// range the drawing layer clips, so they never wrap.
int Nearest(double value);

// Empty track histories and the colours of the open window.
void InitTrails(CarScene& scene);

// Tracks, spin indicators and wheel lines of wheels 0 to 3; advances the
// track histories. Leaves yellow as the current colour.
void DrawWheels(CarScene& scene, Car& car);
// One pixel per unit of speed from the centre, in the current colour.
void DrawVelocity(const Car& car);
// Sets the text style of every text and writes "Tractiune: " and the drive
// type at (50, 10) in the current colour.
void DrawDriveLabel(int driveMode);

// label followed by the number with two decimals.
void FormatReadout(const char* label, double number, char (&text)[kReadoutCapacity]);
// The formatted readout at (GetMaxX() - 250, y) in the current colour.
void DrawParameterReadout(const char* label, double number, int y);
