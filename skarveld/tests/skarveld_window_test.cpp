// The real program in a real window on the X server named by DISPLAY: Up
// pressed through the server drives the car up the window, as far as the
// model says it gets in the time that passed at the pace, and Esc ends the
// program.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "skarveld_draw.h"
#include "skarveld_frame.h"
#include "skarveld_model.h"
#include "x11_session.h"

namespace {

constexpr const char* kCaption = "SKARVELD";
constexpr double kWaitSeconds = 10.0;
constexpr std::chrono::milliseconds kPollInterval{10};
constexpr std::uint32_t kBodyColour = 0xFC7C7C;  // light red's palette entry
constexpr int kCentreColumn = 400;
constexpr int kStartTopRow = 277;
constexpr unsigned char kUpCode = 72;
constexpr int kThrottlePresses = 10;
// Frames the key reading and the picture shown may lag behind the count.
constexpr int kFrameSlack = 3;
// The fastest stretch of at least this long must come close to the pace: a
// program left at a slower pace (60) shows at most 60 steps a second plus
// the two frames the picture may lag, under 67 over 0.3 s. A busy machine
// only slows the program down, so the watch goes on (up to its longest)
// until it has seen such a stretch.
constexpr double kMinimumShareOfPace = 0.75;
constexpr double kMinimumStretchSeconds = 0.3;
constexpr double kShortestWatchSeconds = 1.0;
constexpr double kLongestWatchSeconds = 10.0;

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The first row from the top where column 400 shows the body colour; -1 if
// none. From this row down it is the body's front edge, which nothing else
// covers while the car drives straight up; above it the first body pixel
// may be the rear edge (the front being past the top), which the trail can
// hide, so such pictures are not used.
constexpr int kLowestClearRow = 50;

int FirstBodyRow(const x11::Image& image) {
  if (image.width <= kCentreColumn) return -1;
  for (int y = 0; y < image.height; ++y) {
    if (image.At(kCentreColumn, y) == kBodyColour) return y;
  }
  return -1;
}

// The front edge's row for the car after each of the first `steps` steps,
// Up read in each of the first ten frames, straight up the window as the
// program folds it (negative while the front is past the top).
std::vector<int> FrontRowsAfterSteps(int steps) {
  headless::Enable();
  InitGraph(kPaletteDriver, kMode800x600, kCaption);
  SkarveldFrame frame;
  StartSkarveld(frame);
  std::vector<int> rows;
  for (int step = 0; step <= steps; ++step) {
    if (step > 0) {
      if (step <= kThrottlePresses) ApplyKey(frame, kUpCode);
      StepCar(frame.car, frame.stepTime, false, false);
    }
    const double centreRow = ViewCentre(frame.car, frame.viewScale).y;
    rows.push_back(ToPixel(centreRow - frame.viewScale * frame.car.bodyLength / 2.0));
  }
  CloseGraph();
  headless::Disable();
  return rows;
}

// The steps that show `row`, from `after` on: the first step that reaches
// or passes it climbing, and the last of the steps that show it.
struct StepRange {
  int fewest = -1;
  int most = -1;
};

StepRange StepsShowing(const std::vector<int>& rows, int row, int after) {
  StepRange range;
  for (int n = std::max(after, 1); n < static_cast<int>(rows.size()); ++n) {
    const int before = rows[static_cast<std::size_t>(n - 1)];
    const int now = rows[static_cast<std::size_t>(n)];
    if (before == row && n - 1 >= after) {
      range.fewest = n - 1;
      break;
    }
    // Climbing past it; the jump at the fold, from past the top to near the
    // bottom, is no climb.
    if (before > row && now <= row) {
      range.fewest = n;
      break;
    }
  }
  if (range.fewest < 0) return range;
  range.most = range.fewest;
  while (range.most + 1 < static_cast<int>(rows.size()) &&
         rows[static_cast<std::size_t>(range.most + 1)] == row) {
    ++range.most;
  }
  return range;
}

struct Sample {
  double from;  // seconds since the first key press, before the capture
  double to;    // and after it
  int row;
  StepRange steps;
};

// Steps per second from an earlier sample to the newest one, the fastest
// over stretches of at least the minimum.
double FastestRateToNewest(const std::vector<Sample>& samples) {
  const Sample& newest = samples.back();
  double best = 0.0;
  for (const Sample& earlier : samples) {
    if (newest.from - earlier.to < kMinimumStretchSeconds) break;
    const double seconds = newest.to - earlier.from;
    best = std::max(best, (newest.steps.fewest - earlier.steps.most) / seconds);
  }
  return best;
}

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

  // Twice the steps the longest watch can see at the pace.
  const std::vector<int> rows =
      FrontRowsAfterSteps(static_cast<int>(2 * kLongestWatchSeconds * pace.framesPerSecond));
  ASSERT_EQ(rows[0], kStartTopRow);

  // The window of a run that has just ended may still be on its way out.
  const Clock::time_point waitFrom = Clock::now();
  while (session.FindWindow(kCaption, 0.0) != 0) {
    ASSERT_LT(SecondsBetween(waitFrom, Clock::now()), kWaitSeconds)
        << "a window captioned " << kCaption << " is still open from before";
    std::this_thread::sleep_for(kPollInterval);
  }

  x11::Process program = x11::Start(SKARVELD_BINARY, {pace.environment});
  ASSERT_GT(program.pid, 0) << "could not start " << SKARVELD_BINARY;
  const unsigned long window = session.FindWindow(kCaption, kWaitSeconds);
  ASSERT_NE(window, 0UL) << "no window captioned " << kCaption << "; program output:\n"
                         << x11::ReadStderr(program);
  ASSERT_TRUE(session.WaitForPicture(window, kWaitSeconds,
                                     [](const x11::Image& image) {
                                       return image.width == 800 && image.height == 600 &&
                                              FirstBodyRow(image) == kStartTopRow;
                                     }))
      << "the car never appeared at rest in the middle; the window is "
      << session.Capture(window).width << " x " << session.Capture(window).height
      << ", its first body row " << FirstBodyRow(session.Capture(window));

  session.Focus(window);
  const Clock::time_point pressed = Clock::now();
  for (int press = 0; press < kThrottlePresses; ++press) session.TapKey(XK_Up);

  // Follow the car up the window and round through the fold, one sample a
  // capture; each sample can only show as many steps as the one before or
  // more.
  std::vector<Sample> samples;
  int stepsSoFar = 0;
  double bestRate = 0.0;
  while (true) {
    const double from = SecondsBetween(pressed, Clock::now());
    const int row = FirstBodyRow(session.Capture(window));
    const double to = SecondsBetween(pressed, Clock::now());
    if (to >= kLongestWatchSeconds) break;
    if (row < kLowestClearRow) continue;
    const StepRange steps = StepsShowing(rows, row, stepsSoFar);
    ASSERT_GE(steps.fewest, 0) << "row " << row << " at " << to
                               << " s is no step the model reaches from step " << stepsSoFar;
    // Never ahead of the pace: no more steps than frames the time allowed.
    ASSERT_LE(steps.fewest, pace.framesPerSecond * to + kFrameSlack) << "at " << to << " s";
    samples.push_back({from, to, row, steps});
    stepsSoFar = steps.fewest;
    bestRate = std::max(bestRate, FastestRateToNewest(samples));
    const bool paceSeen = bestRate >= kMinimumShareOfPace * pace.framesPerSecond;
    if (paceSeen && to >= kShortestWatchSeconds) break;
  }
  ASSERT_FALSE(samples.empty());
  EXPECT_GT(stepsSoFar, 0) << "the car never moved up";
  EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](const Sample& sample) {
    return sample.row < kStartTopRow;
  })) << "the car's front never rose above its start row";
  // And close to the pace over its fastest stretch.
  EXPECT_GE(bestRate, kMinimumShareOfPace * pace.framesPerSecond);

  session.TapKey(XK_Escape);
  EXPECT_EQ(x11::WaitExit(program, kWaitSeconds), 0) << x11::ReadStderr(program);
}

INSTANTIATE_TEST_SUITE_P(Paces, SkarveldWindow,
                         ::testing::Values(PaceCase{"OwnPace", "GRAPHICS_FPS", 100},
                                           PaceCase{"OverriddenPace", "GRAPHICS_FPS=50", 50}),
                         CaseName());

}  // namespace
