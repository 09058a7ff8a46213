/*
 * Runs the drift program: RunSkarveld opens the window, sets the start values, loops frames until
 * Esc and closes the window. Each frame flips the two pages, draws the car as the previous step
 * left it, and clears the slip flags and the brake. It then reads at most one key, applies it,
 * steps the car and records the trail. The slip flags and the brake live for one frame only, so
 * their key must be read again in a later frame to act again.
 */
#include "skarveld_frame.h"

#include <numbers>

#include "graphics.h"

namespace {

constexpr char kCaption[] = "SKARVELD";

// ReadKey gives 0 before an extended key, and the arrow codes below are that second byte.
constexpr unsigned char kExtendedKeyPrefix = 0;
constexpr unsigned char kKeyEnter = 13;
constexpr unsigned char kKeyEscape = 27;
constexpr unsigned char kKeySpace = 32;
constexpr unsigned char kKeyUp = 72;
constexpr unsigned char kKeyLeft = 75;
constexpr unsigned char kKeyRight = 77;
constexpr unsigned char kKeyDown = 80;
constexpr unsigned char kKeyFrontSlip = 'f';
constexpr unsigned char kKeyZoomIn = 'q';
constexpr unsigned char kKeyRearSlip = 'r';
constexpr unsigned char kKeyZoomOut = 'w';

constexpr double kThrottleStep = 10.0;
constexpr double kMaxThrottle = 100.0;
constexpr double kBrakeForce = 100.0;
constexpr double kSteerStep = std::numbers::pi / 32.0;
// Steering moves on while it is within this; the last step takes it to
// 9 pi/32 either way.
constexpr double kSteerLimit = std::numbers::pi / 4.0;
constexpr double kZoomStep = 1.0;

// At most one key per frame; an extended key yields its second byte.
unsigned char ReadOneKey() {
  if (!KeyPressed()) return 0;
  unsigned char key = ReadKey();
  if (key == kExtendedKeyPrefix) key = ReadKey();
  return key;
}

void FlipPages(int& page) {
  SetActivePage(page);
  // The page drawn now stays hidden while the page drawn last frame is shown, alternating 0, 1, 0.
  page = 1 - page;
  SetVisualPage(page);
  ClearDevice();
}

}  // namespace

void OpenSkarveldWindow() {
  InitGraph(kPaletteDriver, kMode800x600, kCaption);
  SetFrameRate(kFramesPerSecond);
}

void StartSkarveld(SkarveldFrame& frame) {
  frame.viewScale = kStartViewScale;
  frame.stepTime = kStepTime;
  frame.trail.trailLast = -1;
  InitCar(frame.car);
  frame.page = 0;
  frame.frontSlip = false;
  frame.rearSlip = false;
}

void ApplyKey(SkarveldFrame& frame, unsigned char key) {
  DriftCar& car = frame.car;
  switch (key) {
    case kKeyUp:
      // From 90 this reaches 100, and at 100 it stays, so steps from 0 stop at 100.
      if (car.throttle < kMaxThrottle) car.throttle += kThrottleStep;
      break;
    case kKeyDown:
      // The >= lets 10 reach 0; anything below 10 is left as it is.
      if (car.throttle >= kThrottleStep) car.throttle -= kThrottleStep;
      break;
    case kKeyEnter:
      car.brake = kBrakeForce;
      car.throttle = 0.0;
      break;
    case kKeyLeft:
      if (car.steerAngle >= -kSteerLimit) car.steerAngle -= kSteerStep;
      break;
    case kKeyRight:
      if (car.steerAngle <= kSteerLimit) car.steerAngle += kSteerStep;
      break;
    case kKeyZoomIn:
      frame.viewScale += kZoomStep;
      break;
    case kKeyZoomOut:
      frame.viewScale -= kZoomStep;
      break;
    case kKeyRearSlip:
      frame.rearSlip = true;
      break;
    case kKeyFrontSlip:
      frame.frontSlip = true;
      break;
    case kKeySpace:
      frame.frontSlip = true;
      frame.rearSlip = true;
      break;
    default:  // Esc ends the loop after the frame; anything else is ignored
      break;
  }
}

bool RunSkarveldFrame(SkarveldFrame& frame) {
  FlipPages(frame.page);
  DrawScene(frame.car, frame.viewScale, frame.trail);
  // These are cleared before the key is read, so a slip or brake key acts only on this frame's
  // step.
  frame.frontSlip = false;
  frame.rearSlip = false;
  frame.car.brake = 0.0;
  const unsigned char lastKey = ReadOneKey();
  ApplyKey(frame, lastKey);
  StepCar(frame.car, frame.stepTime, frame.frontSlip, frame.rearSlip);
  RecordTrail(frame.trail, frame.car);
  return lastKey != kKeyEscape;
}

void RunSkarveldLoop(SkarveldFrame& frame) {
  while (RunSkarveldFrame(frame)) {
  }
}

void RunSkarveld() {
  OpenSkarveldWindow();
  SkarveldFrame frame;
  StartSkarveld(frame);
  RunSkarveldLoop(frame);
  CloseGraph();
}
