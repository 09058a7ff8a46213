// The glider program's own loop, headless, with the mouse jumping inside, on
// and far outside the window with any buttons, held keys, and now and then a
// key that ends the run; after every frame the flight state must be sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "graphics.h"
#include "graphics_headless.h"
#include "soak.h"
#include "velmiro_frame.h"
#include "velmiro_model.h"

namespace {

constexpr long long kFrames = 16000;  // about 15 s under the sanitizers
constexpr std::uint32_t kSeed = 20240612;
constexpr long kMemoryGrowthLimitKiB = 16 * 1024;

constexpr int kMaxMouseX = 639;
constexpr int kMaxMouseHalfY = 479 / 2;
// Per frame the altitude changes by -1 to +2 before the cap.
constexpr int kMostSink = -1;
constexpr int kMostClimb = 2;
// turnSum changes by (282 - mouseX) div 50: from +5 at x 0 to -7 at x 639.
constexpr int kMostTurnLeft = 5;
constexpr int kMostTurnRight = -7;
constexpr int kStripePhases = 8;
// Where a star can be after a frame: seeded in columns 0..319 and rows up
// to 174, then moved outward by 1/25 of its distance from the centre and up
// to 16 cells against the mouse. The bounds leave a little room.
constexpr int kStarLeftmost = -30, kStarRightmost = 350;
constexpr int kStarTopmost = -40, kStarBottommost = 190;
// The angles the mouse inside the window can give.
constexpr double kAngleXLow = 4.5, kAngleXHigh = 4.5 + 239.0 / 650;
constexpr double kAngleYLow = 2.67 + 100.0 / 800, kAngleYHigh = 2.67 + 739.0 / 800;
constexpr double kAngleZLow = 320.8 - 639.0 / 800, kAngleZHigh = 320.8;
constexpr double kAngleSlack = 1e-9;

bool Within(double value, double low, double high) {
  return value >= low - kAngleSlack && value <= high + kAngleSlack;
}

// The flight after a frame, against the flight after the frame before.
testing::AssertionResult SoundFrame(const FlightState& flight, const FlightState& before) {
  if (flight.grounded || flight.altitude < 1 || flight.altitude > kMaxAltitude) {
    return testing::AssertionFailure() << "altitude " << flight.altitude << ", grounded "
                                       << flight.grounded << ", yet the run goes on";
  }
  const int climb = flight.altitude - before.altitude;
  if ((climb < kMostSink || climb > kMostClimb) && flight.altitude != kMaxAltitude) {
    return testing::AssertionFailure()
           << "altitude " << before.altitude << " -> " << flight.altitude;
  }
  if (flight.mouseX < 0 || flight.mouseX > kMaxMouseX || flight.mouseHalfY < 0 ||
      flight.mouseHalfY > kMaxMouseHalfY) {
    return testing::AssertionFailure() << "mouse " << flight.mouseX << ", " << flight.mouseHalfY;
  }
  // A 32-bit sum: its change is taken modulo 2^32.
  const auto turn = static_cast<std::int32_t>(static_cast<std::uint32_t>(flight.turnSum) -
                                              static_cast<std::uint32_t>(before.turnSum));
  if (turn > kMostTurnLeft || turn < kMostTurnRight) {
    return testing::AssertionFailure() << "turnSum changed by " << turn;
  }
  if (flight.stripePhase != (before.stripePhase + 1) % kStripePhases) {
    return testing::AssertionFailure()
           << "stripe phase " << before.stripePhase << " -> " << flight.stripePhase;
  }
  if (!Within(flight.angleX, kAngleXLow, kAngleXHigh) ||
      !Within(flight.angleY, kAngleYLow, kAngleYHigh) ||
      !Within(flight.angleZ, kAngleZLow, kAngleZHigh)) {
    return testing::AssertionFailure()
           << "angles " << flight.angleX << ", " << flight.angleY << ", " << flight.angleZ;
  }
  for (const Star& star : flight.stars) {
    if (star.x < kStarLeftmost || star.x > kStarRightmost || star.y < kStarTopmost ||
        star.y > kStarBottommost) {
      return testing::AssertionFailure() << "star at " << star.x << ", " << star.y;
    }
  }
  int shown = 0;
  if (std::sscanf(flight.altitudeText, "%d m", &shown) != 1 || shown != flight.altitude) {
    return testing::AssertionFailure()
           << "text \"" << flight.altitudeText << "\" for altitude " << flight.altitude;
  }
  if (flight.viewDistance != kViewDistance) {
    return testing::AssertionFailure() << "view distance " << flight.viewDistance;
  }
  return testing::AssertionSuccess();
}

TEST(VelmiroSoak, RandomMouseKeepsTheFlightSound) {
  soak::InputMix mix;
  mix.keyChance = 1.0 / 800;  // any key ends a run
  mix.holdChance = 0.05;
  mix.mouseChance = 0.05;  // the pointer rests some twenty frames at a time
  soak::RandomInput input(kSeed, mix);

  VelmiroSession session;
  FlightState before;
  const auto runOnce = [&] {
    StartVelmiro(session);
    while (RunVelmiroFrame(session)) {
    }
    // The run ended on the ground or on a key, which stays unread.
    EXPECT_TRUE(session.flight.grounded == (session.flight.altitude < 1));
    EXPECT_TRUE(session.flight.grounded || KeyPressed());
    CloseGraph();
  };
  // The flip opens a frame: the state is the one the frame before left.
  const auto checkFrame = [&](const soak::Flip& flip) {
    if (flip.ofRun > 1) {
      EXPECT_TRUE(SoundFrame(session.flight, before));
    }
    before = session.flight;
  };
  const soak::Report report = soak::Run(soak::FrameCount(kFrames), input, runOnce, checkFrame,
                                        [] { headless::TypeKey('q'); });
  EXPECT_GT(report.runs, 1) << "no run ended on its own, on the ground or on a key";
  soak::ExpectFlatMemory(report, kMemoryGrowthLimitKiB);
}

}  // namespace
