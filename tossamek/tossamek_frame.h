// The car physics program's frame: opens the window, runs the loop of
// frames (page flip, keys, model step, drawing, sliders and readouts) and
// ends when Escape is held at the end of a frame.
#pragma once

#include <array>

#include "graphics.h"
#include "tossamek_draw.h"
#include "tossamek_model.h"

constexpr int kSliderCount = 3;
constexpr int kMassSlider = 0;
constexpr int kRadiusSlider = 1;
constexpr int kFrictionSlider = 2;

// A mouse slider: the knob's offset from the left end of its track.
struct Slider {
  int value = 0;    // pixels, 0..track length
  int grabbed = 0;  // 1 while the knob is held by the mouse
};

// Everything the loop carries from frame to frame.
struct TossamekFrame {
  CarModel model;
  CarScene scene;
  int page = 0;           // page the current frame is drawn on
  int driveMode = 0;      // 0 all-wheel, 1 front-wheel, 2 rear-wheel drive
  double steer = 0.0;     // this frame: 1 left, -1 right, 0 none
  double throttle = 0.0;  // this frame: 1 forward, -1 backward, 0 none
  int brake = 0;          // this frame: 1 while Space is held
  std::array<Slider, kSliderCount> sliders{};
};

// Opens the 800 x 600 palette window captioned "TOSSAMEK" at 60 flips a second.
void OpenTossamekWindow();

// The car at rest in the middle, all-wheel drive, empty tracks, sliders at
// mass 5, radius 0.5 and friction 2 (applied after the first frame's step).
void StartTossamek(TossamekFrame& frame);

// Reads Enter, Left, Right, Up, Down and Space in that order; later keys win.
// Enter held moves to the next drive type once and waits until it is up.
void PollControls(TossamekFrame& frame);

// Draws a slider with its track from x0 to x0 + length on row y and lets the
// left button (alone) grab the knob and drag it along with the pointer's x.
void UpdateSlider(Slider& slider, Color white, double x0, double y, double length);

// One frame; false when Escape was held at its end, after it was drawn.
bool RunTossamekFrame(TossamekFrame& frame);

// Frames until Escape.
void RunTossamekLoop(TossamekFrame& frame);

// The whole program: window, start values, loop, close.
void RunTossamek();
