/*
 * Tests the frame layer in two ways: ApplyKey alone against a frame set up by StartSkarveld, and
 * the real loop run headless with keys typed from a script. In the scripted runs the headless flip
 * callback both snapshots the frame's state and types the keys planned for the coming frame, so
 * each AfterStep entry lines up with one frame number. The checks cover the key table's limits,
 * queued keys, one-step brake and slip flags, the Esc frame, the close button and the loop's pace
 * against stepTime.
 */
#include "skarveld_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <vector>

#include "case_name.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "skarveld_draw.h"
#include "skarveld_model.h"

namespace {

constexpr double kPi = std::numbers::pi;
// One steering press; the limit is 9 * kSteer, so from centre eight presses reach exactly pi/4 and
// a ninth is still allowed.
constexpr double kSteer = kPi / 32;

// The palette entries the screen shows for the body and trail colours, as in the drawing tests.
constexpr std::uint32_t kBodyColour = headless::Rgb(252, 124, 124);
constexpr std::uint32_t kTrailColour = headless::Rgb(168, 168, 168);

// Arrow codes as sent after an extended-key prefix; capital 'H', 'P', 'K' and 'M' have the same
// values (72, 80, 75, 77), which is why those letters act as the arrows in the cases below.
constexpr unsigned char kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
constexpr unsigned char kEnter = 13, kEscape = 27, kSpace = 32;

// ------------------------------------------------------------ key table --

struct Controls {
  double throttle = 0.0;
  double steerAngle = 0.0;
  double viewScale = kStartViewScale;
  double brake = 0.0;
  bool frontSlip = false;
  bool rearSlip = false;
};

// Controls with brake 0 and both slip flags clear, which is what every key except Enter, 'f', 'r'
// and space leaves.
Controls Set(double throttle, double steerAngle, double viewScale = kStartViewScale) {
  return {throttle, steerAngle, viewScale, 0.0, false, false};
}

// Takes the controls by value and returns a changed copy, so a Set(...) result can be extended
// inline.
Controls WithFlags(Controls controls, double brake, bool frontSlip, bool rearSlip) {
  controls.brake = brake;
  controls.frontSlip = frontSlip;
  controls.rearSlip = rearSlip;
  return controls;
}

struct KeyCase {
  const char* name;
  Controls before;
  unsigned char key;
  Controls after;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class ApplyKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The car is given a position, velocity and heading first, so a key that moved or stepped the car
// would show up in the last three checks.
TEST_P(ApplyKeyTest, ChangesOnlyWhatTheKeyTableSays) {
  const KeyCase& c = GetParam();
  SkarveldFrame frame;
  StartSkarveld(frame);
  frame.car.position = {3.0, -4.0};
  frame.car.velocity = {1.0, 2.0};
  frame.car.heading = 0.5;
  frame.car.throttle = c.before.throttle;
  frame.car.steerAngle = c.before.steerAngle;
  frame.viewScale = c.before.viewScale;
  ApplyKey(frame, c.key);
  EXPECT_EQ(frame.car.throttle, c.after.throttle);
  // Compared with a tolerance because the expected angle is a multiple of kSteer while ApplyKey
  // reaches it by repeated addition or subtraction.
  EXPECT_NEAR(frame.car.steerAngle, c.after.steerAngle, 1e-15);
  EXPECT_EQ(frame.viewScale, c.after.viewScale);
  EXPECT_EQ(frame.car.brake, c.after.brake);
  EXPECT_EQ(frame.frontSlip, c.after.frontSlip);
  EXPECT_EQ(frame.rearSlip, c.after.rearSlip);
  // Keys never move the car themselves.
  EXPECT_EQ(frame.car.position.x, 3.0);
  EXPECT_EQ(frame.car.velocity.y, 2.0);
  EXPECT_EQ(frame.car.heading, 0.5);
}

// Throttle moves in tens and stays within 0..100; Enter sets brake 100 and throttle 0 but keeps
// the steering; 'q' and 'w' change the zoom by 1 with no lower bound; only lowercase 'q', 'w', 'r'
// and 'f' act.
INSTANTIATE_TEST_SUITE_P(
    Keys, ApplyKeyTest,
    ::testing::Values(
        KeyCase{"UpFromZero", Set(0, 0), kUp, Set(10, 0)},
        KeyCase{"UpFrom90", Set(90, 0), kUp, Set(100, 0)},
        KeyCase{"UpAt100", Set(100, 0), kUp, Set(100, 0)},
        KeyCase{"CapitalHIsUp", Set(40, 0), 'H', Set(50, 0)},
        KeyCase{"DownFrom50", Set(50, 0), kDown, Set(40, 0)},
        KeyCase{"DownFrom10", Set(10, 0), kDown, Set(0, 0)},
        KeyCase{"DownAtZero", Set(0, 0), kDown, Set(0, 0)},
        KeyCase{"CapitalPIsDown", Set(40, 0), 'P', Set(30, 0)},
        KeyCase{"EnterBrakesAndCutsTheThrottle", Set(70, kSteer), kEnter,
                WithFlags(Set(0, kSteer), 100, false, false)},
        KeyCase{"LeftFromCentre", Set(0, 0), kLeft, Set(0, -kSteer)},
        KeyCase{"LeftAtMinusQuarterPiStillSteers", Set(0, -8 * kSteer), kLeft, Set(0, -9 * kSteer)},
        KeyCase{"LeftAtTheLimit", Set(0, -9 * kSteer), kLeft, Set(0, -9 * kSteer)},
        KeyCase{"CapitalKIsLeft", Set(0, 2 * kSteer), 'K', Set(0, kSteer)},
        KeyCase{"RightFromCentre", Set(0, 0), kRight, Set(0, kSteer)},
        KeyCase{"RightAtQuarterPiStillSteers", Set(0, 8 * kSteer), kRight, Set(0, 9 * kSteer)},
        KeyCase{"RightAtTheLimit", Set(0, 9 * kSteer), kRight, Set(0, 9 * kSteer)},
        KeyCase{"RightFromTheLeftLimit", Set(0, -9 * kSteer), kRight, Set(0, -8 * kSteer)},
        KeyCase{"CapitalMIsRight", Set(0, -kSteer), 'M', Set(0, 0)},
        KeyCase{"QZoomsIn", Set(20, 0, 15), 'q', Set(20, 0, 16)},
        KeyCase{"WZoomsOut", Set(20, 0, 15), 'w', Set(20, 0, 14)},
        KeyCase{"WGoesBelowZero", Set(20, 0, 0), 'w', Set(20, 0, -1)},
        KeyCase{"RLoosensTheRear", Set(20, 0), 'r', WithFlags(Set(20, 0), 0, false, true)},
        KeyCase{"FLoosensTheFront", Set(20, 0), 'f', WithFlags(Set(20, 0), 0, true, false)},
        KeyCase{"SpaceLoosensBoth", Set(20, 0), kSpace, WithFlags(Set(20, 0), 0, true, true)},
        KeyCase{"CapitalQIgnored", Set(20, kSteer), 'Q', Set(20, kSteer)},
        KeyCase{"CapitalWIgnored", Set(20, kSteer), 'W', Set(20, kSteer)},
        KeyCase{"CapitalRIgnored", Set(20, kSteer), 'R', Set(20, kSteer)},
        KeyCase{"CapitalFIgnored", Set(20, kSteer), 'F', Set(20, kSteer)},
        KeyCase{"EscapeChangesNothing", Set(20, kSteer), kEscape, Set(20, kSteer)},
        KeyCase{"CloseButtonCodeIgnored", Set(20, kSteer), 107, Set(20, kSteer)},
        KeyCase{"NoKey", Set(20, kSteer), 0, Set(20, kSteer)}),
    CaseName());

// ------------------------------------------------------ scripted loop --

enum class InputKind { kCharacter, kExtended, kCloseButton };

// One scripted input: a plain character, an extended (arrow) key or a press of the window's close
// button.
struct ScriptedInput {
  int frame;  // the frame that should read it (typed at that frame's flip)
  InputKind kind;
  unsigned char code;
};

ScriptedInput Char(int frame, unsigned char code) {
  return {frame, InputKind::kCharacter, code};
}
ScriptedInput Arrow(int frame, unsigned char code) {
  return {frame, InputKind::kExtended, code};
}
ScriptedInput CloseButton(int frame) {
  return {frame, InputKind::kCloseButton, 0};
}

// What a frame's step worked with and left behind.
struct AfterStep {
  DriftCar car;
  Trail trail;
  double viewScale;
  bool frontSlip;
  bool rearSlip;
};

// Runs the real loop headless, typing the script and recording the state
// after every frame's step (seen at the next frame's flip, before the
// flags are cleared).
class ScriptedLoop : public ::testing::Test {
 protected:
  // With no Esc the loop would never return, so the limit keeps a broken script from hanging the
  // test.
  static constexpr int kFrameLimit = 2000;  // types Esc if a script forgets it

  void TearDown() override { headless::Disable(); }

  // Flip k comes after frame k-1's step and before frame k reads its key, so flips from 2 on
  // snapshot the previous frame. The Esc frame has no flip after it and is recorded once the loop
  // returns, which makes afterStep[k-1] frame k's state.
  void Run(const std::vector<ScriptedInput>& script) {
    headless::Enable([&](int flip) {
      if (flip > 1) afterStep.push_back(Snapshot());
      TypeFor(script, flip);
      if (flip == kFrameLimit) headless::TypeKey(kEscape);
    });
    OpenSkarveldWindow();
    StartSkarveld(frame);
    RunSkarveldLoop(frame);
    afterStep.push_back(Snapshot());
    CloseGraph();
    // Read after the loop ends, so it holds the last page the loop drew.
    lastPage = headless::ReadActivePage();
  }

  AfterStep Snapshot() const {
    return {frame.car, frame.trail, frame.viewScale, frame.frontSlip, frame.rearSlip};
  }

  static void TypeFor(const std::vector<ScriptedInput>& script, int frameNumber) {
    for (const ScriptedInput& input : script) {
      if (input.frame != frameNumber) continue;
      switch (input.kind) {
        case InputKind::kCharacter:
          headless::TypeKey(input.code);
          break;
        case InputKind::kExtended:
          headless::TypeExtendedKey(input.code);
          break;
        case InputKind::kCloseButton:
          headless::PressCloseButton();
          break;
      }
    }
  }

  // Adds `count` copies of `input`, one per frame from `input.frame` on.
  static void Repeat(std::vector<ScriptedInput>& script, ScriptedInput input, int count) {
    for (int i = 0; i < count; ++i) {
      script.push_back(input);
      ++input.frame;
    }
  }

  int Frames() const { return static_cast<int>(afterStep.size()); }
  // Frames are numbered from 1; frameNumber 0 or past Frames() is out of range.
  const AfterStep& After(int frameNumber) const {
    return afterStep[static_cast<std::size_t>(frameNumber - 1)];
  }

  SkarveldFrame frame;
  std::vector<AfterStep> afterStep;
  headless::Picture lastPage;
};

// Ten ups reach 100 at frame 10 and two more change nothing; from 100, the ninth down (frame 21)
// gives 10 and the tenth (22) gives 0. Left presses 8 and 9 (frames 32, 33) give -pi/4 and -9 *
// kSteer, the tenth is held, and one right at 35 steps back to -8 * kSteer.
TEST_F(ScriptedLoop, ThrottleAndSteeringStopAtTheirLimits) {
  std::vector<ScriptedInput> script;
  Repeat(script, Arrow(1, kUp), 12);     // frames 1-12
  Repeat(script, Arrow(13, kDown), 12);  // frames 13-24
  Repeat(script, Arrow(25, kLeft), 10);  // frames 25-34
  script.push_back(Arrow(35, kRight));
  script.push_back(Char(36, kEscape));
  Run(script);
  ASSERT_EQ(Frames(), 36);
  EXPECT_EQ(After(9).car.throttle, 90.0);
  EXPECT_EQ(After(10).car.throttle, 100.0);
  EXPECT_EQ(After(12).car.throttle, 100.0);
  EXPECT_EQ(After(21).car.throttle, 10.0);
  EXPECT_EQ(After(22).car.throttle, 0.0);
  EXPECT_EQ(After(24).car.throttle, 0.0);
  EXPECT_NEAR(After(32).car.steerAngle, -kPi / 4, 1e-15);
  EXPECT_NEAR(After(33).car.steerAngle, -9 * kSteer, 1e-15);
  EXPECT_EQ(After(34).car.steerAngle, After(33).car.steerAngle);
  EXPECT_NEAR(After(35).car.steerAngle, -8 * kSteer, 1e-15);
}

// Keys typed faster than the loop wait in the queue and are taken one per
// frame, in order; capital H, M, K, P act as the arrows, capital Q, W, R, F
// do nothing.
TEST_F(ScriptedLoop, QueuedKeysApplyOnePerFrameInOrder) {
  // All thirteen keys are typed at flip 1 and queue. Traced: up 10, 'H' 20, right steer 1, 'M' 2,
  // 'K' 1, 'P' throttle 10, 'Q' nothing, 'q' zoom 16 from frame 8, 'W' nothing, Enter brake and
  // throttle 0 at frame 10, 'R' and 'F' nothing, Esc at 13.
  Run({Arrow(1, kUp), Char(1, 'H'), Arrow(1, kRight), Char(1, 'M'), Char(1, 'K'), Char(1, 'P'),
       Char(1, 'Q'), Char(1, 'q'), Char(1, 'W'), Char(1, kEnter), Char(1, 'R'), Char(1, 'F'),
       Char(1, kEscape)});
  ASSERT_EQ(Frames(), 13);
  const double throttles[] = {10, 20, 20, 20, 20, 10, 10, 10, 10, 0, 0, 0, 0};
  const int steers[] = {0, 0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int k = 1; k <= 13; ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k);
    EXPECT_EQ(After(k).car.throttle, throttles[k - 1]);
    EXPECT_NEAR(After(k).car.steerAngle, steers[k - 1] * kSteer, 1e-15);
    EXPECT_EQ(After(k).viewScale, k < 8 ? 15.0 : 16.0);
    EXPECT_EQ(After(k).car.brake, k == 10 ? 100.0 : 0.0);
    EXPECT_FALSE(After(k).frontSlip);
    EXPECT_FALSE(After(k).rearSlip);
  }
}

// Brake and the slip flags act in the step of the frame that read the key
// and are cleared before the next key read.
TEST_F(ScriptedLoop, BrakeAndSlipsLastOneStep) {
  std::vector<ScriptedInput> script;
  Repeat(script, Arrow(1, kUp), 3);
  script.push_back(Char(5, 'f'));
  script.push_back(Char(7, 'r'));
  script.push_back(Char(9, kSpace));
  script.push_back(Char(11, kEnter));
  script.push_back(Char(13, kEscape));
  Run(script);
  ASSERT_EQ(Frames(), 13);
  // Starts at frame 4 because the three ups have the throttle at 30 from frame 3 on.
  for (int k = 4; k <= 13; ++k) {
    SCOPED_TRACE(::testing::Message() << "frame " << k);
    EXPECT_EQ(After(k).frontSlip, k == 5 || k == 9);
    EXPECT_EQ(After(k).rearSlip, k == 7 || k == 9);
    EXPECT_EQ(After(k).car.brake, k == 11 ? 100.0 : 0.0);
    EXPECT_EQ(After(k).car.throttle, k < 11 ? 30.0 : 0.0);
  }
  // Moving forwards, the brake's step slows the car by far more than the
  // resistance alone does in the next one.
  const double brakeLoss = After(10).car.velocity.y - After(11).car.velocity.y;
  const double coastLoss = After(11).car.velocity.y - After(12).car.velocity.y;
  // The expected loss is a 10000 N brake force (brake 100 times kTractionGain) over 1500 kg for
  // one 0.01 s step, about 0.067.
  EXPECT_NEAR(brakeLoss, 10000.0 / 1500.0 * 0.01, 0.01);
  EXPECT_LT(coastLoss, 0.01);
}

// The frame that reads Esc is stepped and recorded in full, but its step is
// never drawn: the last page shows the car as the frame before left it.
TEST_F(ScriptedLoop, EscapeFrameIsSteppedAndRecordedButNotDrawn) {
  std::vector<ScriptedInput> script;
  Repeat(script, Arrow(1, kUp), 10);
  Repeat(script, Arrow(11, kRight), 4);
  script.push_back(Char(60, kEscape));
  Run(script);
  ASSERT_EQ(Frames(), 60);
  const AfterStep& beforeEscape = After(59);
  // 60 frames left 60 trail points, indices 0..59, so the Esc frame still recorded its position,
  // and that point is the final one.
  EXPECT_EQ(frame.trail.trailLast, 59);
  EXPECT_EQ(frame.trail.points[59].x, frame.car.position.x);
  EXPECT_EQ(frame.trail.points[59].y, frame.car.position.y);
  // The Esc frame's step still moved the car forwards.
  EXPECT_GT(frame.car.position.y, beforeEscape.car.position.y);

  // A second headless window draws both saved states the same way the loop does, to see which one
  // the last page matches.
  headless::Enable();
  OpenSkarveldWindow();
  ClearDevice();
  DrawScene(beforeEscape.car, beforeEscape.viewScale, beforeEscape.trail);
  const headless::Picture drawnBefore = headless::ReadActivePage();
  ClearDevice();
  DrawScene(frame.car, frame.viewScale, frame.trail);
  const headless::Picture drawnAfter = headless::ReadActivePage();
  CloseGraph();
  EXPECT_TRUE(drawnBefore.rgb == lastPage.rgb);
  EXPECT_FALSE(drawnAfter.rgb == lastPage.rgb);
}

TEST_F(ScriptedLoop, CloseButtonLeavesTheProgramRunning) {
  // Close-button presses at frames 2 and 3, two at once in frame 3, change nothing and the loop
  // runs on to the Esc at frame 8.
  Run({Arrow(1, kUp), CloseButton(2), CloseButton(3), CloseButton(3), Char(8, kEscape)});
  ASSERT_EQ(Frames(), 8);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(After(k).car.throttle, 10.0) << "frame " << k;
    EXPECT_EQ(After(k).car.steerAngle, 0.0) << "frame " << k;
    EXPECT_EQ(After(k).viewScale, 15.0) << "frame " << k;
  }
  // Eight frames left eight trail points, indices 0..7.
  EXPECT_EQ(frame.trail.trailLast, 7);
}

// The whole program: with no key the car stays in the middle, every frame
// recorded at the same place, and Esc ends it after that frame.
TEST(RunSkarveldTest, StandsStillUntilEscape) {
  // Keeps the number of the latest flip; Esc typed at flip 50 is read by frame 50, after which no
  // flip follows.
  int flips = 0;
  headless::Enable([&](int flip) {
    flips = flip;
    if (flip == 50) headless::TypeKey(kEscape);
  });
  RunSkarveld();
  const headless::Picture page = headless::ReadActivePage();
  headless::Disable();
  EXPECT_EQ(flips, 50);
  for (int x = 388; x <= 411; ++x) {
    ASSERT_EQ(page.At(x, 277), kBodyColour) << x;
    ASSERT_EQ(page.At(x, 322), kBodyColour) << x;
  }
  // 49 positions recorded at the origin: one ring around the centre.
  EXPECT_EQ(page.At(402, 300), kTrailColour);
  // A point on the radius-2 ring straight above the centre pixel (400, 300).
  EXPECT_EQ(page.At(400, 298), kTrailColour);
}

TEST(SkarveldPace, TheWindowAsksFor100FlipsASecondSoEachStepIsRealTime) {
  // A rate of 1 is set before the window opens, so the check below shows the window asks for its
  // own rate of 100.
  SetFrameRate(1);
  headless::Enable();
  OpenSkarveldWindow();
  EXPECT_EQ(headless::ProgramFrameRate(), 100);
  SkarveldFrame frame;
  StartSkarveld(frame);
  // At 100 flips a second, stepTime must be 0.01 s for one step to match one real frame.
  EXPECT_DOUBLE_EQ(frame.stepTime * headless::ProgramFrameRate(), 1.0);
  CloseGraph();
  headless::Disable();
}

}  // namespace
