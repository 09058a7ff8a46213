// The ride program's frame: opens the true-colour window, runs the loop of
// frames (page flip, mouse, ride, sky, hills, road, billboard, ball, car) and
// ends after the frame in which a key arrives.
#pragma once

#include "ormundai_model.h"

// Flips per second the program asks the layer for: one ride time unit of
// 0.008 x 125 passes each second (GRAPHICS_FPS still overrides it).
constexpr int kOrmundaiFrameRate = 125;

// Everything the loop carries from frame to frame.
struct OrmundaiFrame {
  int page = 0;    // page the next frame is drawn on
  int mouseX = 0;  // pointer as read in this frame
  int mouseY = 0;
  RideState ride;
};

// Opens the 800 x 600 true-colour window, sets the pace and gives the ride
// its start values.
void StartOrmundai(OrmundaiFrame& frame);
// One whole frame; false when a key waits at its end (the key stays unread).
bool RunOrmundaiFrame(OrmundaiFrame& frame);
// The whole program: start, frames until a key, close.
void RunOrmundai();
