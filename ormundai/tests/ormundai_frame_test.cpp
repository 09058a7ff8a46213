// The whole frame loop without a display: the mouse scripted frame by frame,
// the pages read back, and the end on a key.
#include "ormundai_frame.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_draw.h"
#include "ormundai_model.h"

namespace {

using headless::Rgb;

constexpr int kStandstillRow = 488;
constexpr std::uint32_t kPanel = Rgb(128, 112, 96);
constexpr std::uint32_t kBall = Rgb(225, 200, 150);
constexpr int kRunawayFrames = 3000;

int Red(std::uint32_t rgb) {
  return int(rgb >> 16);
}
int Green(std::uint32_t rgb) {
  return int((rgb >> 8) & 0xFFu);
}
int Blue(std::uint32_t rgb) {
  return int(rgb & 0xFFu);
}

// Runs frames of the real loop one by one; `script(frame)` is called at the
// flip that starts frame `frame` (counted from 1) and may set its input.
class OrmundaiLoop : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
  void Start(std::function<void(int)> script = {}) {
    headless::Enable([this, script](int flip) {
      if (script) script(flip);
    });
    StartOrmundai(frame);
  }
  // Runs `count` frames; false if one of them asked to end.
  bool RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      if (!RunOrmundaiFrame(frame)) return false;
    }
    return true;
  }

  OrmundaiFrame frame;
};

TEST_F(OrmundaiLoop, FirstFrameWithoutAMouseMessageRidesAtFullSpeedWithTheCarAtTheLeftEdge) {
  Start();
  ASSERT_TRUE(RunFrames(1));
  EXPECT_NEAR(frame.ride.speed, 3.26, 1e-9);
  EXPECT_EQ(frame.ride.horizonRow, 143);
  EXPECT_EQ(frame.ride.carX, 0.0);
  EXPECT_EQ(frame.page, 1);
  const headless::Picture page = headless::ReadPage(0);
  EXPECT_EQ(page.At(799, 143), Rgb(112, 128, 144));  // horizon, in the sky's last column
  EXPECT_EQ(page.At(799, 0), Rgb(126, 160, 176));
  // The car centred on column 0: its rear panel up to 55, the wheel after it.
  EXPECT_EQ(page.At(0, 540), kPanel);
  EXPECT_EQ(page.At(55, 540), kPanel);
  EXPECT_EQ(page.At(56, 540), Rgb(0, 0, 0));
}

TEST_F(OrmundaiLoop, HillsUseThePhaseTheFrameFoundAndTheRoadCourseAdvancesIt) {
  Start();
  frame.ride.distance = 7.0;  // full bend, full speed: the phase grows 3.907 a frame
  ASSERT_TRUE(RunFrames(1));
  headless::Picture page = headless::ReadPage(0);
  EXPECT_EQ(page.At(0, 115), Rgb(135, 100, 50));  // phase 0: crest of column 0 at 115
  EXPECT_EQ(page.At(0, 114), page.At(799, 114));  // sky above it
  EXPECT_NEAR(frame.ride.hillPhase, 3.26 * 399.5 * 0.003, 1e-9);
  ASSERT_TRUE(RunFrames(1));
  page = headless::ReadPage(1);
  EXPECT_EQ(page.At(0, 107), Rgb(135, 101, 51));
  EXPECT_EQ(page.At(0, 106), page.At(799, 106));
}

TEST_F(OrmundaiLoop, RoadUsesLastFramesCarColumnAndTheCarTheNewOne) {
  Start([](int) { headless::MoveMouse(700, kStandstillRow); });
  ASSERT_TRUE(RunFrames(1));
  // Frame 1: the road still centred for carX 0, far right on the bottom
  // rows, so column 0 is grass; the car already at column 700.
  headless::Picture page = headless::ReadPage(0);
  EXPECT_GT(Green(page.At(0, 598)), Red(page.At(0, 598)));
  EXPECT_EQ(page.At(700, 540), kPanel);
  EXPECT_EQ(frame.ride.carX, 700.0);
  // Frame 2: the road moved left for carX 700; column 0 is asphalt, grey.
  ASSERT_TRUE(RunFrames(1));
  page = headless::ReadPage(1);
  EXPECT_EQ(Red(page.At(0, 598)), Blue(page.At(0, 598)));
  EXPECT_LE(Green(page.At(0, 598)), Red(page.At(0, 598)));
}

// The whole program, headless: `type` puts input into the queue at the
// flip that starts frame `typedAt`. Returns the number of frames run.
int RunProgramTyping(int typedAt, const std::function<void()>& type,
                     const std::function<void(int)>& everyFlip = {}) {
  int frames = 0;
  headless::Enable([&](int flip) {
    frames = flip;
    if (everyFlip) everyFlip(flip);
    if (flip == typedAt) type();
    if (flip == kRunawayFrames) {
      std::fprintf(stderr, "ormundai does not end on a key\n");
      std::abort();
    }
  });
  RunOrmundai();
  return frames;
}

TEST(OrmundaiProgram, AnyKeyOrTheCloseButtonEndsAfterTheFrameItArrivesIn) {
  struct EndCase {
    const char* name;
    std::function<void()> type;
  };
  const EndCase cases[] = {
      {"letter", [] { headless::TypeKey('a'); }},
      {"Esc", [] { headless::TypeKey(27); }},
      {"Space", [] { headless::TypeKey(' '); }},
      {"arrow", [] { headless::TypeExtendedKey(72); }},
      {"close button", [] { headless::PressCloseButton(); }},
  };
  for (const EndCase& c : cases) {
    EXPECT_EQ(RunProgramTyping(3, c.type), 3) << c.name;
    // That frame was finished: its car stands at the left edge.
    EXPECT_EQ(headless::ReadActivePage().At(0, 540), kPanel) << c.name;
    EXPECT_TRUE(KeyPressed()) << c.name << ": the key stays unread";
    headless::Disable();
  }
}

TEST(OrmundaiProgram, ShiftCtrlAndAltHeldAloneDoNotEndIt) {
  const int frames = RunProgramTyping(
      6, [] { headless::TypeKey('q'); },
      [](int flip) {
        if (flip == 1) {
          headless::HoldKey(VK_SHIFT, true);
          headless::HoldKey(VK_CONTROL, true);
          headless::HoldKey(VK_MENU, true);
        }
      });
  headless::Disable();
  EXPECT_EQ(frames, 6);
}

TEST_F(OrmundaiLoop, ABillboardAtDepthZeroIsLeftOut) {
  Start();
  // The first frame moves the car by exactly this at full speed: it ends
  // standing at distance 0, where the billboard's depth is 0.
  frame.ride.distance = -SpeedForPointerRow(599, 0) * 0.008;
  ASSERT_TRUE(RunFrames(1));
  EXPECT_EQ(frame.ride.distance, 0.0);
  EXPECT_EQ(frame.ride.billboardDepth, 0.0);
  EXPECT_FALSE(PlaceBillboard(frame.ride).drawn);
  // The frame is the scene without a billboard: on a straight road at full
  // speed, hill phase and car column stay as they were.
  SetActivePage(1);
  ClearDevice();
  DrawSky(frame.ride);
  DrawHills(frame.ride);
  DrawGround(frame.ride);
  DrawCar(frame.ride);
  const headless::Picture frameDrawn = headless::ReadPage(0);
  const headless::Picture withoutBillboard = headless::ReadPage(1);
  int differing = 0;
  for (std::size_t i = 0; i < frameDrawn.rgb.size(); ++i) {
    if (frameDrawn.rgb[i] != withoutBillboard.rgb[i]) ++differing;
  }
  EXPECT_EQ(differing, 0) << "pixels that differ from the scene without a billboard";
}

bool BallShows(const headless::Picture& page) {
  for (int y = 300; y <= 450; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y) == kBall) return true;
    }
  }
  return false;
}

TEST_F(OrmundaiLoop, BallComesAfterFiveHundredFramesOfStandstillAndCrossesInAsMany) {
  // 125 frames make a second: 500 frames are the 4 s of standstill and the
  // 4 s of the crossing.
  const std::set<int> looked = {1, 250, 498, 499, 500, 501, 502, 750, 998, 999, 1000, 1001, 1002};
  std::set<int> withBall;
  int lastBallColumn = -1;
  Start([&](int flip) {
    headless::MoveMouse(400, kStandstillRow);
    const int shown = flip - 1;  // the frame on the visual page
    if (looked.count(shown) != 0) {
      const headless::Picture page = headless::ReadVisualPage();
      if (BallShows(page)) {
        withBall.insert(shown);
        if (page.At(797, 419) == kBall) lastBallColumn = shown;  // ring 2 at the right edge
      }
    }
  });
  ASSERT_TRUE(RunFrames(1003));
  EXPECT_EQ(withBall.count(1) + withBall.count(250) + withBall.count(498), 0u);
  EXPECT_EQ(withBall.count(502) + withBall.count(750) + withBall.count(998), 3u);
  const int first = *withBall.begin();
  const int last = *withBall.rbegin();
  EXPECT_NEAR(first, 500, 1);
  EXPECT_NEAR(last, 1000, 1);
  EXPECT_EQ(lastBallColumn, last) << "the last frame shows it at the right edge";
  EXPECT_EQ(withBall.count(last + 1), 0u) << "then the timer starts over";
}

TEST(OrmundaiPace, TheWindowAsksFor125FlipsASecondSoOneRideUnitPassesEachSecond) {
  SetFrameRate(1);
  headless::Enable();
  OrmundaiFrame frame;
  StartOrmundai(frame);
  EXPECT_EQ(headless::ProgramFrameRate(), 125);
  EXPECT_DOUBLE_EQ(frame.ride.timeStep * headless::ProgramFrameRate(), 1.0);
  CloseGraph();
  headless::Disable();
}

}  // namespace
