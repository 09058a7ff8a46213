// The real program in a real window on the X server named by DISPLAY: Up
// pressed through the server drives the car up the window, as far as the
// model says it gets in the time that passed at 100 frames a second, and
// Esc ends the program.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "skarveld_draw.h"
#include "skarveld_frame.h"
#include "skarveld_model.h"
#include "x11_session.h"

namespace {

constexpr const char* kCaption = "SKARVELD";
constexpr double kWaitSeconds = 10.0;
constexpr std::uint32_t kBodyColour = 0xFC7C7C;  // light red's palette entry
constexpr int kCentreColumn = 400;
constexpr int kStartTopRow = 277;
constexpr unsigned char kUpCode = 72;
constexpr int kThrottlePresses = 10;
// Watch the climb while the body's top edge is well inside the window.
constexpr double kWatchSeconds = 2.6;
constexpr int kLowestWatchedRow = 20;
// Frames the key reading and the picture shown may lag behind the count.
constexpr int kFrameSlack = 3;
// The fastest stretch must come close to the pace: a program left at a
// slower pace (60) cannot reach this share of 100.
constexpr double kMinimumShareOfPace = 0.8;
constexpr double kMinimumStretchSeconds = 0.3;

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The first row from the top where column 400 shows the body colour: the
// body's front edge while the car faces up; -1 if none.
int BodyTopRow(const x11::Image& image) {
  for (int y = 0; y < image.height; ++y) {
    if (image.At(kCentreColumn, y) == kBodyColour) return y;
  }
  return -1;
}

// The body's top row after each of the first `steps` steps, with Up read in
// each of the first ten frames, as the program draws it.
std::vector<int> TopRowsAfterSteps(int steps) {
  SkarveldFrame frame;
  StartSkarveld(frame);
  std::vector<int> rows{kStartTopRow};
  for (int step = 1; step <= steps; ++step) {
    if (step <= kThrottlePresses) ApplyKey(frame, kUpCode);
    StepCar(frame.car, frame.stepTime, false, false);
    const double centreRow = 299.5 - frame.viewScale * frame.car.position.y;
    rows.push_back(ToPixel(centreRow - frame.viewScale * frame.car.bodyLength / 2.0));
  }
  return rows;
}

struct Sample {
  double from;  // seconds since the first key press, before the capture
  double to;    // and after it
  int fewestSteps;
  int mostSteps;
};

struct PaceCase {
  const char* name;
  std::string environment;  // "NAME" removes NAME, "NAME=value" sets it
  int framesPerSecond;
};

void PrintTo(const PaceCase& c, std::ostream* out) {
  *out << c.name;
}

class SkarveldWindow : public ::testing::TestWithParam<PaceCase> {};

TEST_P(SkarveldWindow, UpDrivesTheCarUpAtThePaceAndEscapeEnds) {
  const PaceCase& pace = GetParam();
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != '\0')
      << "DISPLAY is not set: this test needs an X server (e.g. Xvfb) to run the program";
  x11::Session session;
  ASSERT_TRUE(session.Ok()) << "cannot connect to the X server at DISPLAY=" << display;

  x11::Process program = x11::Start(SKARVELD_BINARY, {pace.environment});
  ASSERT_GT(program.pid, 0) << "could not start " << SKARVELD_BINARY;
  const unsigned long window = session.FindWindow(kCaption, kWaitSeconds);
  ASSERT_NE(window, 0UL) << "no window captioned " << kCaption << "; program output:\n"
                         << x11::ReadStderr(program);
  ASSERT_TRUE(session.WaitForPicture(window, kWaitSeconds, [](const x11::Image& image) {
    return image.width == 800 && image.height == 600 && BodyTopRow(image) == kStartTopRow;
  })) << "the car never appeared at rest in the middle";

  // Twice the steps the watch can see at the pace.
  const std::vector<int> rows =
      TopRowsAfterSteps(static_cast<int>(2 * kWatchSeconds * pace.framesPerSecond));
  session.Focus(window);
  const Clock::time_point pressed = Clock::now();
  for (int press = 0; press < kThrottlePresses; ++press) session.TapKey(XK_Up);

  std::vector<Sample> samples;
  while (SecondsBetween(pressed, Clock::now()) < kWatchSeconds) {
    const double from = SecondsBetween(pressed, Clock::now());
    const int row = BodyTopRow(session.Capture(window));
    const double to = SecondsBetween(pressed, Clock::now());
    if (row < kLowestWatchedRow) break;
    // Rows only fall as the steps go on; some rows are passed over.
    const auto firstAtOrAbove =
        std::find_if(rows.begin(), rows.end(), [row](int r) { return r <= row; });
    ASSERT_NE(firstAtOrAbove, rows.end()) << "row " << row << " beyond the steps modelled";
    const auto lastAtOrBelow =
        std::find_if(rows.rbegin(), rows.rend(), [row](int r) { return r >= row; });
    const int first = static_cast<int>(firstAtOrAbove - rows.begin());
    const int last = static_cast<int>(rows.rend() - lastAtOrBelow) - 1;
    samples.push_back({from, to, std::min(first, last), std::max(first, last)});
  }
  ASSERT_GE(samples.size(), 3u);
  EXPECT_LT(samples.back().mostSteps, static_cast<int>(rows.size()));
  EXPECT_GT(samples.back().fewestSteps, 0) << "the car never moved up";

  // Never ahead of the pace: no more steps than frames the time allowed.
  for (const Sample& sample : samples) {
    ASSERT_LE(sample.fewestSteps, pace.framesPerSecond * sample.to + kFrameSlack)
        << "at " << sample.to << " s";
  }
  // And close to it over the fastest stretch of at least 0.3 s.
  double bestRate = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      const double seconds = samples[j].to - samples[i].from;
      if (samples[j].from - samples[i].to < kMinimumStretchSeconds) continue;
      bestRate = std::max(bestRate, (samples[j].fewestSteps - samples[i].mostSteps) / seconds);
    }
  }
  EXPECT_GE(bestRate, kMinimumShareOfPace * pace.framesPerSecond);

  session.TapKey(XK_Escape);
  EXPECT_EQ(x11::WaitExit(program, kWaitSeconds), 0) << x11::ReadStderr(program);
}

INSTANTIATE_TEST_SUITE_P(Paces, SkarveldWindow,
                         ::testing::Values(PaceCase{"OwnPace", "GRAPHICS_FPS", 100},
                                           PaceCase{"OverriddenPace", "GRAPHICS_FPS=50", 50}),
                         CaseName());

}  // namespace
