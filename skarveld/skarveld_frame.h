// The drift program's start-up, its loop and the key commands.
#pragma once

#include "skarveld_draw.h"
#include "skarveld_model.h"

constexpr int kFramesPerSecond = 100;  // one 0.01 s step per flip: the car moves in real time
constexpr double kStartViewScale = 15.0;
constexpr double kStepTime = 0.01;

// Everything the loop carries from frame to frame.
struct SkarveldFrame {
  DriftCar car;
  Trail trail;
  int page = 0;                        // page the next frame draws into
  double viewScale = kStartViewScale;  // pixels per metre; q and w change it, unlimited
  double stepTime = kStepTime;         // seconds of simulated time per frame
  bool frontSlip = false;              // front grip halved for this frame's step
  bool rearSlip = false;               // rear grip and drive halved for this frame's step
};

// Opens the 800 x 600 palette window and asks for 100 flips a second.
void OpenSkarveldWindow();

// The car at rest in the middle, an empty trail, the start zoom, page 0.
void StartSkarveld(SkarveldFrame& frame);

// Applies one key code; only the single byte is compared, so a character with
// an arrow's extended code acts as that arrow. Limits are tested before the
// change.
void ApplyKey(SkarveldFrame& frame, unsigned char key);

// One frame: page flip, the picture of the previous step, at most one key,
// the step, the trail. Returns false when the frame read Esc; that frame's
// step is never drawn.
bool RunSkarveldFrame(SkarveldFrame& frame);

// Frames until Esc.
void RunSkarveldLoop(SkarveldFrame& frame);

// The whole program: window, start values, loop, close.
void RunSkarveld();
