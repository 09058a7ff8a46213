// The real program in a real window on the X server named by DISPLAY: the
// pointer set through the server, the picture read back from the window,
// and the pace seen in the time the ball takes to come.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "x11_session.h"

namespace {

constexpr const char* kCaption = "ORMUNDAI";
constexpr double kWindowWaitSeconds = 10.0;
constexpr double kPictureWaitSeconds = 10.0;
constexpr double kBallWaitSeconds = 15.0;
constexpr double kExitWaitSeconds = 10.0;
constexpr int kStandstillRow = 488;
constexpr std::uint32_t kSkyTop = 0x8DC3D3;  // (141, 195, 211): horizon at mid-height
constexpr std::uint32_t kBall = 0xE1C896;    // (225, 200, 150)

using Clock = std::chrono::steady_clock;

bool SkyTopRowAtStandstill(const x11::Image& image) {
  return image.width == 800 && image.height == 600 && image.At(0, 0) == kSkyTop &&
         image.At(400, 0) == kSkyTop && image.At(799, 0) == kSkyTop;
}

bool BallShows(const x11::Image& image) {
  if (image.width != 800 || image.height != 600) return false;
  for (int y = 300; y <= 450; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (image.At(x, y) == kBall) return true;
    }
  }
  return false;
}

struct PaceCase {
  const char* name;
  std::vector<std::string> env;
  // Seconds from the first standstill picture to the ball.
  double fewestSeconds;
  double mostSeconds;
  // The bound holds only while a frame takes less than a 125th of a second.
  bool needsFastFrames;
};

// The sanitizers make a frame of this program take several times longer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

void PrintTo(const PaceCase& pace, std::ostream* out) {
  *out << pace.name;
}

class OrmundaiWindow : public ::testing::TestWithParam<PaceCase> {};

TEST_P(OrmundaiWindow, StandstillSkyThenTheBallAtThePaceAndAKeyEnds) {
  if (kSanitized && GetParam().needsFastFrames) {
    GTEST_SKIP() << "under the sanitizers a frame takes longer than a 125th of a second, so "
                    "lifting the pace cannot bring the ball sooner";
  }
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != '\0')
      << "DISPLAY is not set: start an X server (Xvfb) and export DISPLAY, or run ./test.sh";
  x11::Session session;
  ASSERT_TRUE(session.Ok()) << "cannot connect to the X server at DISPLAY=" << display;
  x11::Process program = x11::Start(ORMUNDAI_BINARY, GetParam().env);
  ASSERT_GT(program.pid, 0) << "could not start " << ORMUNDAI_BINARY;
  const unsigned long window = session.FindWindow(kCaption, kWindowWaitSeconds);
  ASSERT_NE(window, 0UL) << "no window captioned " << kCaption << "; program output:\n"
                         << x11::ReadStderr(program);

  session.MovePointer(window, 400, kStandstillRow);
  session.Sync();
  ASSERT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, SkyTopRowAtStandstill))
      << "the sky's top row never showed (141, 195, 211) with the pointer on the standstill row";
  const Clock::time_point standing = Clock::now();

  // Shift alone is no key: the program must still be there for the ball.
  session.Focus(window);
  session.TapKey(XK_Shift_L);
  session.Sync();

  ASSERT_TRUE(session.WaitForPicture(window, kBallWaitSeconds, BallShows))
      << "no ball after standing still; program output:\n"
      << x11::ReadStderr(program);
  const double seconds = std::chrono::duration<double>(Clock::now() - standing).count();
  EXPECT_GE(seconds, GetParam().fewestSeconds) << "the ball came after " << seconds << " s";
  EXPECT_LE(seconds, GetParam().mostSeconds) << "the ball came after " << seconds << " s";

  session.TapKey(XK_a);
  session.Sync();
  EXPECT_EQ(x11::WaitExit(program, kExitWaitSeconds), 0) << x11::ReadStderr(program);
}

// At its own pace of 125 frames a second the 500 frames of standstill take
// 4 s (the layer's default of 60 would take 8.3 s); GRAPHICS_FPS=0 lifts the
// pace and they pass sooner.
INSTANTIATE_TEST_SUITE_P(Paces, OrmundaiWindow,
                         ::testing::Values(PaceCase{"OwnPace", {"GRAPHICS_FPS"}, 3.5, 7.0, false},
                                           PaceCase{"Unpaced", {"GRAPHICS_FPS=0"}, 0.0, 3.5, true}),
                         [](const ::testing::TestParamInfo<PaceCase>& testParam) {
                           return testParam.param.name;
                         });

}  // namespace
