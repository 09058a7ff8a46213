#include "tossamek_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"
#include "tossamek_draw.h"
#include "tossamek_model.h"

namespace {

constexpr std::uint32_t kBlack = headless::Rgb(0, 0, 0);

// What one frame left behind.
struct AfterFrame {
  int driveMode;
  double steer;
  double throttle;
  int brake;
  Vec2 position;
  Vec2 velocity;
  double mass;
  double radius;
  double friction;
  std::array<Slider, kSliderCount> sliders;
  headless::Picture picture;
};

struct Mouse {
  int x;
  int y;
  int buttons;
};

// Held keys and mouse events for one frame; a frame without a mouse entry
// sees the last event, as when the pointer has left the window.
struct FrameInput {
  std::vector<int> keys;
  std::optional<Mouse> mouse;
};

// Runs the real loop headless, holding the keys of each frame's input from
// its page flip on, and records every frame. Escape is held in the last
// frame of the script.
class ScriptedLoop : public ::testing::Test {
 protected:
  void TearDown() override { headless::Disable(); }

  void Run(const std::vector<FrameInput>& script) {
    const int frames = static_cast<int>(script.size());
    headless::Enable([&](int flip) {
      if (flip > 1) Record(headless::ReadVisualPage());
      for (const int key : held) headless::HoldKey(key, false);
      held.clear();
      if (flip > frames) {  // a wait or a missed Escape would run on
        held.push_back(VK_ESCAPE);
      } else {
        const FrameInput& input = script[static_cast<std::size_t>(flip - 1)];
        held = input.keys;
        if (flip == frames) held.push_back(VK_ESCAPE);
        if (input.mouse) headless::MoveMouse(input.mouse->x, input.mouse->y, input.mouse->buttons);
      }
      for (const int key : held) headless::HoldKey(key, true);
    });
    if (keyQueryHook) headless::OnKeyQuery(keyQueryHook);
    OpenTossamekWindow();
    StartTossamek(frame);
    RunTossamekLoop(frame);
    Record(headless::ReadActivePage());
    CloseGraph();
  }

  void Record(headless::Picture picture) {
    const Car& car = frame.model.car;
    after.push_back(AfterFrame{frame.driveMode, frame.steer, frame.throttle, frame.brake,
                               car.position, car.velocity, car.mass, car.wheels[0].radius,
                               frame.model.friction, frame.sliders, std::move(picture)});
  }

  int Frames() const { return static_cast<int>(after.size()); }
  const AfterFrame& After(int frameNumber) const {
    return after[static_cast<std::size_t>(frameNumber - 1)];
  }

  // The texts as the layer writes them by themselves, on a fresh page.
  static headless::Picture Reference(std::initializer_list<const char*> texts, int x, int y) {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode800x600, "reference");
    SetTextStyle(kSansFont, kHorizDir, 2);
    for (const char* text : texts) {
      OutTextXY(x, y, text);
      y += 30;
    }
    headless::Picture picture = headless::ReadActivePage();
    CloseGraph();
    return picture;
  }

  // The pixels of (x0..x1, y0..y1) of `picture` that are not black.
  static std::vector<bool> Lit(const headless::Picture& picture, int x0, int y0, int x1, int y1) {
    std::vector<bool> lit;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) lit.push_back(picture.At(x, y) != kBlack);
    }
    return lit;
  }

  static int Count(const std::vector<bool>& lit) {
    int count = 0;
    for (const bool on : lit) count += on;
    return count;
  }

  TossamekFrame frame;
  std::vector<AfterFrame> after;
  std::vector<int> held;
  headless::KeyQueryHook keyQueryHook;
};

std::vector<FrameInput> Repeat(const FrameInput& input, int count) {
  return std::vector<FrameInput>(static_cast<std::size_t>(count), input);
}

// ------------------------------------------------------------------ keys --

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  double steer;
  double throttle;
  int brake;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyTableTest : public ScriptedLoop, public ::testing::WithParamInterface<KeyCase> {};

// Keys count only in the frame they are held; a later key of the table
// overwrites an earlier one.
TEST_P(KeyTableTest, HeldKeysSetTheControlsOfTheirFrame) {
  const KeyCase& c = GetParam();
  Run({FrameInput{c.keys, {}}, FrameInput{}});
  ASSERT_EQ(Frames(), 2);
  EXPECT_EQ(After(1).steer, c.steer);
  EXPECT_EQ(After(1).throttle, c.throttle);
  EXPECT_EQ(After(1).brake, c.brake);
  EXPECT_EQ(After(2).steer, 0.0);
  EXPECT_EQ(After(2).throttle, 0.0);
  EXPECT_EQ(After(2).brake, 0);
}

INSTANTIATE_TEST_SUITE_P(
    HeldKeys, KeyTableTest,
    ::testing::Values(KeyCase{"None", {}, 0, 0, 0}, KeyCase{"Left", {VK_LEFT}, 1, 0, 0},
                      KeyCase{"Right", {VK_RIGHT}, -1, 0, 0},
                      KeyCase{"LeftAndRightSteerRight", {VK_LEFT, VK_RIGHT}, -1, 0, 0},
                      KeyCase{"Up", {VK_UP}, 0, 1, 0}, KeyCase{"Down", {VK_DOWN}, 0, -1, 0},
                      KeyCase{"UpAndDownDriveBackward", {VK_UP, VK_DOWN}, 0, -1, 0},
                      KeyCase{"Space", {VK_SPACE}, 0, 0, 1},
                      KeyCase{"SpaceWithUp", {VK_SPACE, VK_UP}, 0, 1, 1},
                      KeyCase{"AllSix", {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SPACE}, -1, -1, 1},
                      KeyCase{"OtherKeysIgnored", {'A', VK_TAB, VK_SHIFT}, 0, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& testParam) { return testParam.param.name; });

// Frame 1 steps with mass 1 and only spins the wheels; frame 2 with the
// mass slider's 5.
TEST_F(ScriptedLoop, FirstStepUsesMassOneLaterStepsTheSliders) {
  Run(Repeat(FrameInput{{VK_UP}, {}}, 3));
  ASSERT_EQ(Frames(), 3);
  EXPECT_EQ(After(1).velocity.y, 0.0);
  EXPECT_EQ(After(1).mass, 5.0);
  EXPECT_EQ(After(1).radius, 0.5);
  EXPECT_EQ(After(1).friction, 2.0);
  EXPECT_NEAR(After(2).velocity.y, 0.0796806, 1e-7);
  EXPECT_NEAR(After(2).position.y, 299.508, 1e-12);
  EXPECT_NEAR(After(3).velocity.y, 0.222782, 1e-6);
}

// Down drives the car up the window; the wheel lines move up with it.
TEST_F(ScriptedLoop, DownDrivesTowardsTheTop) {
  Run(Repeat(FrameInput{{VK_DOWN}, {}}, 60));
  EXPECT_LT(After(60).position.y, 299.5 - 20.0);
  EXPECT_EQ(After(60).position.x, 399.5);
}

// ----------------------------------------------------------------- Enter --

// Enter held moves to the next drive type once; the frame waits inside the
// key query, with no page flip, until Enter is up, then reads the other keys.
TEST_F(ScriptedLoop, EnterChangesTheDriveTypeOncePerPress) {
  std::vector<int> enterQueriesByFrame(4, 0);
  keyQueryHook = [&](int key) {
    if (key != VK_RETURN) return;
    const int queries = ++enterQueriesByFrame[static_cast<std::size_t>(Frames() + 1)];
    if (queries == 500) headless::HoldKey(VK_RETURN, false);
  };
  Run({FrameInput{}, FrameInput{{VK_RETURN, VK_UP}, {}}, FrameInput{}});
  ASSERT_EQ(Frames(), 3);
  EXPECT_EQ(After(1).driveMode, kAllWheelDrive);
  EXPECT_EQ(After(2).driveMode, kFrontWheelDrive);
  EXPECT_EQ(After(3).driveMode, kFrontWheelDrive);
  EXPECT_EQ(enterQueriesByFrame, (std::vector<int>{0, 1, 500, 1}));
  EXPECT_EQ(After(2).throttle, 1.0);  // Up, read after the wait
}

// Three presses come back to all-wheel drive; the label says each type.
TEST_F(ScriptedLoop, ThreePressesReturnToAllWheelDrive) {
  // A short tap: released at the first query of the wait.
  int lastEnterFrame = -1;
  keyQueryHook = [&](int key) {
    if (key != VK_RETURN) return;
    if (Frames() == lastEnterFrame) headless::HoldKey(VK_RETURN, false);
    lastEnterFrame = Frames();
  };
  const FrameInput enter{{VK_RETURN}, {}};
  Run({FrameInput{}, enter, FrameInput{}, enter, enter, FrameInput{}});
  ASSERT_EQ(Frames(), 6);
  const int modes[] = {0, 1, 1, 2, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(After(i).driveMode, modes[i - 1]) << "frame " << i;

  const std::vector<bool> label0 = Lit(After(1).picture, 40, 5, 400, 35);
  const std::vector<bool> label1 = Lit(After(2).picture, 40, 5, 400, 35);
  const std::vector<bool> label2 = Lit(After(4).picture, 40, 5, 400, 35);
  EXPECT_EQ(label0, Lit(Reference({"Tractiune: integral 4x4"}, 50, 10), 40, 5, 400, 35));
  EXPECT_EQ(label1, Lit(Reference({"Tractiune: fata"}, 50, 10), 40, 5, 400, 35));
  EXPECT_EQ(label2, Lit(Reference({"Tractiune: spate"}, 50, 10), 40, 5, 400, 35));
  EXPECT_EQ(Lit(After(6).picture, 40, 5, 400, 35), label0);
  EXPECT_GT(Count(label0), 50);
  EXPECT_NE(label0, label1);
}

// ---------------------------------------------------------------- Escape --

// The frame that sees Escape still steps and draws in full.
TEST_F(ScriptedLoop, EscapeEndsAfterAFullFrame) {
  Run(Repeat(FrameInput{{VK_UP}, {}}, 40));
  ASSERT_EQ(Frames(), 40);
  EXPECT_GT(After(40).position.y, After(39).position.y);
  EXPECT_EQ(After(40).picture.rgb.size(), 800u * 600u);
  // Front wheel line's lower end, moved down with the car.
  const int bottom = Nearest(After(40).position.y + 31.0 + 12.5);
  EXPECT_NE(After(40).picture.At(410, bottom), kBlack);
  EXPECT_EQ(After(40).picture.At(410, bottom + 1), kBlack);
}

TEST_F(ScriptedLoop, CloseButtonDoesNotEndTheProgram) {
  std::vector<FrameInput> script = Repeat(FrameInput{}, 10);
  int flips = 0;
  keyQueryHook = [&](int key) {
    if (key == VK_ESCAPE && ++flips == 2) headless::PressCloseButton();
  };
  Run(script);
  EXPECT_EQ(Frames(), 10);
}

// The first frame draws into page 0 while page 1, still black, is shown.
TEST_F(ScriptedLoop, FirstFrameShowsTheCarSlidersAndTexts) {
  bool firstShownBlack = false;
  headless::Enable([&](int flip) {
    if (flip == 1) {
      const headless::Picture shown = headless::ReadVisualPage();
      firstShownBlack = headless::VisualPage() == 1;
      for (const std::uint32_t rgb : shown.rgb) firstShownBlack = firstShownBlack && rgb == kBlack;
    }
    headless::HoldKey(VK_ESCAPE, true);
  });
  OpenTossamekWindow();
  StartTossamek(frame);
  RunTossamekLoop(frame);
  const headless::Picture page = headless::ReadPage(0);
  CloseGraph();
  EXPECT_TRUE(firstShownBlack);

  const std::uint32_t yellow = page.At(410, 318);
  EXPECT_EQ(yellow >> 8, 0xFCFCu);  // yellow: red and green full, no blue
  EXPECT_EQ(page.At(388, 281), yellow);
  EXPECT_EQ(page.At(400, 300), yellow);
  EXPECT_EQ(page.At(400, 301), kBlack);
  // Slider tracks and knobs: white, 699..749 on rows 15, 45, 75.
  const std::uint32_t white = page.At(699, 15);
  EXPECT_NE(white, kBlack);
  for (const int y : {15, 45, 75}) {
    EXPECT_EQ(page.At(705, y), white) << y;
    EXPECT_EQ(page.At(749, y), white) << y;
    EXPECT_EQ(page.At(750, y), kBlack) << y;
  }
  EXPECT_EQ(page.At(724, 5), white);   // mass knob, radius 10
  EXPECT_EQ(page.At(724, 35), white);  // radius knob
  EXPECT_EQ(page.At(749, 65), white);  // friction knob at the right end
  // The readouts are white, the label yellow.
  const headless::Picture texts =
      Reference({"Masa: 5.00", "Raza roti: 0.50", "Coeficient frecare: 2.00"}, 549, 10);
  EXPECT_EQ(Lit(page, 540, 8, 688, 90), Lit(texts, 540, 8, 688, 90));
  int whiteText = 0;
  int yellowText = 0;
  for (int y = 8; y <= 90; ++y) {
    for (int x = 40; x <= 688; ++x) {
      whiteText += x >= 540 && page.At(x, y) == white;
      yellowText += x < 540 && page.At(x, y) == yellow;
    }
  }
  EXPECT_GT(whiteText, 100);
  EXPECT_GT(yellowText, 50);
}

TEST(RunTossamekTest, RunsUntilEscapeIsHeld) {
  int flips = 0;
  headless::Enable([&](int flip) {
    flips = flip;
    headless::HoldKey(VK_UP, true);
    if (flip == 3) headless::HoldKey(VK_ESCAPE, true);
  });
  RunTossamek();
  const headless::Picture last = headless::ReadActivePage();
  headless::Disable();
  EXPECT_EQ(flips, 3);
  EXPECT_NE(last.At(410, 318), kBlack);
}

// --------------------------------------------------------------- sliders --

constexpr int kLeft = kMouseLeft;

FrameInput At(int x, int y, int buttons) {
  return FrameInput{{}, Mouse{x, y, buttons}};
}

struct SliderCase {
  const char* name;
  std::vector<FrameInput> script;
  int slider;
  int value;
  int grabbed;
  double parameter;  // mass, radius or friction after the last frame
};

void PrintTo(const SliderCase& c, std::ostream* out) {
  *out << c.name;
}

class SliderTest : public ScriptedLoop, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, KnobFollowsOnlyAGrabbingLeftButton) {
  const SliderCase& c = GetParam();
  Run(c.script);
  const AfterFrame& last = After(Frames());
  EXPECT_EQ(last.sliders[c.slider].value, c.value);
  EXPECT_EQ(last.sliders[c.slider].grabbed, c.grabbed);
  const double parameters[] = {last.mass, last.radius, last.friction};
  EXPECT_DOUBLE_EQ(parameters[c.slider], c.parameter);
  for (int other = 0; other < kSliderCount; ++other) {
    if (other == c.slider) continue;
    EXPECT_EQ(last.sliders[other].value, other == kFrictionSlider ? 50 : 25) << other;
    EXPECT_EQ(last.sliders[other].grabbed, 0) << other;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SliderTest,
    ::testing::Values(
        SliderCase{"GrabAtTheCentreThenMove",
                   {At(724, 15, kLeft), At(734, 15, kLeft)},
                   kMassSlider,
                   35,
                   1,
                   7.0},
        SliderCase{"GrabDoesNotMoveTheKnob", {At(730, 22, kLeft)}, kMassSlider, 25, 1, 5.0},
        SliderCase{"PressTenPixelsAwayDoesNotGrab",
                   {At(734, 15, kLeft), At(700, 15, kLeft)},
                   kMassSlider,
                   25,
                   0,
                   5.0},
        SliderCase{"PressOnTheTrackFarFromTheKnob",
                   {At(745, 45, kLeft), At(710, 45, kLeft)},
                   kRadiusSlider,
                   25,
                   0,
                   0.5},
        SliderCase{"ButtonHeldOntoTheKnobGrabs",
                   {At(600, 45, kLeft), At(726, 47, kLeft), At(700, 47, kLeft)},
                   kRadiusSlider,
                   1,
                   1,
                   0.1},
        SliderCase{"PastTheRightEndGivesFifty",
                   {At(724, 15, kLeft), At(790, 15, kLeft)},
                   kMassSlider,
                   50,
                   1,
                   10.0},
        SliderCase{"PastTheLeftEndGivesZero",
                   {At(724, 15, kLeft), At(600, 300, kLeft)},
                   kMassSlider,
                   0,
                   1,
                   1.0},
        SliderCase{
            "RadiusAtZero", {At(724, 45, kLeft), At(10, 45, kLeft)}, kRadiusSlider, 0, 1, 0.1},
        SliderCase{"FrictionAtZero",
                   {At(749, 75, kLeft), At(699, 75, kLeft)},
                   kFrictionSlider,
                   0,
                   1,
                   0.01},
        SliderCase{"FrictionDraggedToTheMiddle",
                   {At(745, 80, kLeft), At(724, 75, kLeft)},
                   kFrictionSlider,
                   25,
                   1,
                   1.0},
        SliderCase{
            "MassFiveStillOne", {At(724, 15, kLeft), At(704, 15, kLeft)}, kMassSlider, 5, 1, 1.0},
        SliderCase{"VerticalMovesChangeNothing",
                   {At(724, 15, kLeft), At(724, 200, kLeft), At(724, 599, kLeft)},
                   kMassSlider,
                   25,
                   1,
                   5.0},
        SliderCase{
            "OnlyTheXCounts", {At(724, 15, kLeft), At(731, 400, kLeft)}, kMassSlider, 32, 1, 6.4},
        SliderCase{"ShiftDoesNotGrab",
                   {At(724, 15, kLeft | kMouseShift), At(734, 15, kLeft)},
                   kMassSlider,
                   25,
                   0,
                   5.0},
        SliderCase{"CtrlDoesNotGrab",
                   {At(724, 15, kLeft | kMouseCtrl), At(740, 15, kLeft)},
                   kMassSlider,
                   25,
                   0,
                   5.0},
        SliderCase{"RightButtonDoesNotGrab",
                   {At(724, 15, kMouseRight), At(740, 15, kMouseRight)},
                   kMassSlider,
                   25,
                   0,
                   5.0},
        SliderCase{"LeftWithRightReleases",
                   {At(724, 15, kLeft), At(730, 15, kLeft), At(740, 15, kLeft | kMouseRight),
                    At(745, 15, kLeft)},
                   kMassSlider,
                   31,
                   0,
                   6.2},
        SliderCase{"ShiftReleases",
                   {At(724, 15, kLeft), At(740, 15, kLeft | kMouseShift), At(700, 15, kLeft)},
                   kMassSlider,
                   25,
                   0,
                   5.0},
        SliderCase{"ReleaseEndsTheDrag",
                   {At(724, 15, kLeft), At(740, 15, kLeft), At(740, 15, 0), At(700, 15, 0)},
                   kMassSlider,
                   41,
                   0,
                   8.2},
        // No more mouse events: the pointer left the window with the button
        // held; the knob stays grabbed where it was.
        SliderCase{
            "PointerLeftTheWindow",
            {At(724, 15, kLeft), At(742, 15, kLeft), FrameInput{}, FrameInput{}, FrameInput{}},
            kMassSlider,
            43,
            1,
            8.6}),
    [](const ::testing::TestParamInfo<SliderCase>& testParam) { return testParam.param.name; });

// A knob grabbed in frame 1 moves in frame 2 to 35, and frame 2's readout
// already says 7.00; while grabbed an inner ring marks where the knob was
// before the move.
TEST_F(ScriptedLoop, DraggedMassShowsInTheSameFrame) {
  Run({At(724, 15, kLeft), At(734, 15, kLeft), At(734, 15, kLeft)});
  ASSERT_EQ(Frames(), 3);
  EXPECT_EQ(After(2).sliders[kMassSlider].value, 35);
  EXPECT_EQ(After(2).mass, 7.0);
  const headless::Picture seven = Reference({"Masa: 7.00"}, 549, 10);
  EXPECT_EQ(Lit(After(2).picture, 540, 8, 685, 28), Lit(seven, 540, 8, 685, 28));
  EXPECT_NE(Lit(After(1).picture, 540, 8, 685, 28), Lit(seven, 540, 8, 685, 28));

  // Knob outlines (radius 10) and the inner ring (radius 5), top points.
  EXPECT_EQ(After(1).picture.At(724, 5), After(1).picture.At(699, 15));  // white
  EXPECT_EQ(After(1).picture.At(724, 10), kBlack);                       // no ring yet
  EXPECT_NE(After(2).picture.At(724, 5), kBlack);                        // drawn before the move
  EXPECT_NE(After(2).picture.At(724, 10), kBlack);                       // ring at the old place
  EXPECT_EQ(After(2).picture.At(734, 5), kBlack);
  EXPECT_NE(After(3).picture.At(734, 5), kBlack);
  EXPECT_NE(After(3).picture.At(734, 10), kBlack);
  EXPECT_EQ(After(3).picture.At(724, 10), kBlack);
}

TEST(TossamekPace, TheWindowAsksFor60FlipsASecond) {
  SetFrameRate(1);
  headless::Enable();
  OpenTossamekWindow();
  EXPECT_EQ(headless::ProgramFrameRate(), 60);
  CloseGraph();
  headless::Disable();
}

}  // namespace
