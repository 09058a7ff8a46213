#include "tossamek_frame.h"

namespace {

constexpr char kCaption[] = "TOSSAMEK";
constexpr int kFlipsPerSecond = 60;

// Each slider sets one parameter: value / trackLength * scale, held to
// [lower, upper], then written after its label. Tracks start 100 pixels
// left of the window's right edge.
struct SliderSetup {
  double fromRight;
  double y;
  double trackLength;
  int initialValue;
  double scale;
  double lower;
  double upper;
  const char* label;
  int readoutY;
  void (*apply)(CarModel& model, double parameter);
};

constexpr SliderSetup kSliders[kSliderCount] = {
    {100.0, 15.0, 50.0, 25, 10.0, 1.0, 10.0, "Masa: ", 10,
     [](CarModel& model, double mass) { SetMass(model.car, mass); }},
    {100.0, 45.0, 50.0, 25, 1.0, 0.1, 10.0, "Raza roti: ", 40,
     [](CarModel& model, double radius) { SetWheelRadius(model.car, radius); }},
    {100.0, 75.0, 50.0, 50, 2.0, 0.01, 2.0, "Coeficient frecare: ", 70,
     [](CarModel& model, double friction) { SetFriction(model, friction); }},
};

constexpr int kKnobRadius = 10;
constexpr int kGrabbedRingRadius = 5;
constexpr double kGrabDistanceSquared = 100.0;  // strictly within 10 pixels
// Only the left button with no other button, Shift or Ctrl holds a knob.
constexpr int kGrabButtons = kMouseLeft;

bool KeyDown(int virtualKey) {
  return GetAsyncKeyState(virtualKey) < 0;
}

void FlipPages(int& page) {
  SetActivePage(page);
  page = 1 - page;
  SetVisualPage(page);
  ClearDevice();
}

}  // namespace

void OpenTossamekWindow() {
  InitGraph(kPaletteDriver, kMode800x600, kCaption);
  SetFrameRate(kFlipsPerSecond);
}

void StartTossamek(TossamekFrame& frame) {
  frame.page = 0;
  InitCar(frame.model, GetMaxX(), GetMaxY());
  frame.driveMode = kAllWheelDrive;
  InitTrails(frame.scene);
  for (int i = 0; i < kSliderCount; ++i) {
    frame.sliders[i].value = kSliders[i].initialValue;
    frame.sliders[i].grabbed = 0;
  }
}

void PollControls(TossamekFrame& frame) {
  if (KeyDown(VK_RETURN)) {
    frame.driveMode = (frame.driveMode + 1) % kDriveModeCount;
    // The picture stands still until Enter is up; each query handles the
    // window's events, so the release is seen.
    while (KeyDown(VK_RETURN)) {
    }
  }
  if (KeyDown(VK_LEFT)) frame.steer = 1.0;
  if (KeyDown(VK_RIGHT)) frame.steer = -1.0;
  if (KeyDown(VK_UP)) frame.throttle = 1.0;
  if (KeyDown(VK_DOWN)) frame.throttle = -1.0;
  if (KeyDown(VK_SPACE)) frame.brake = 1;
}

void UpdateSlider(Slider& slider, Color white, double x0, double y, double length) {
  SetColor(white);
  Line(Nearest(x0), Nearest(y), Nearest(x0 + length), Nearest(y));
  Circle(Nearest(slider.value + x0), Nearest(y), kKnobRadius);

  const int mouseX = GetMouseX();
  const int mouseY = GetMouseY();
  const int buttons = GetMouseButtonState();
  if (buttons != kGrabButtons) {
    slider.grabbed = 0;
    return;
  }
  if (slider.grabbed == 1) {
    // The inner ring shows where the knob was before this frame's move.
    SetColor(white);
    Circle(Nearest(slider.value + x0), Nearest(y), kGrabbedRingRadius);
    if (x0 <= mouseX && mouseX <= x0 + length) {
      slider.value = Nearest((mouseX - x0) * length / ((x0 + length) - x0));
    } else if (mouseX > x0 + length) {
      slider.value = Nearest(length);
    } else {
      slider.value = 0;
    }
    return;
  }
  const double dx = slider.value + x0 - mouseX;
  const double dy = mouseY - y;
  if (dx * dx + dy * dy < kGrabDistanceSquared) slider.grabbed = 1;
}

bool RunTossamekFrame(TossamekFrame& frame) {
  FlipPages(frame.page);

  frame.brake = 0;
  frame.steer = 0.0;
  frame.throttle = 0.0;
  PollControls(frame);

  StepCar(frame.model, frame.steer, frame.driveMode, frame.throttle, frame.brake);

  DrawWheels(frame.scene, frame.model.car);
  DrawVelocity(frame.model.car);  // yellow, left by the last wheel line
  DrawDriveLabel(frame.driveMode);

  // The sliders set the parameters for the next frame's step; each readout
  // is white, left by its slider.
  const double maxX = GetMaxX();
  for (int i = 0; i < kSliderCount; ++i) {
    const SliderSetup& setup = kSliders[i];
    Slider& slider = frame.sliders[i];
    UpdateSlider(slider, frame.scene.white, maxX - setup.fromRight, setup.y, setup.trackLength);
    const double parameter =
        Clamp(slider.value / setup.trackLength * setup.scale, setup.lower, setup.upper);
    setup.apply(frame.model, parameter);
    DrawParameterReadout(setup.label, parameter, setup.readoutY);
  }

  return !KeyDown(VK_ESCAPE);
}

void RunTossamekLoop(TossamekFrame& frame) {
  while (RunTossamekFrame(frame)) {
  }
}

void RunTossamek() {
  OpenTossamekWindow();
  TossamekFrame frame;
  StartTossamek(frame);
  RunTossamekLoop(frame);
  CloseGraph();
}
