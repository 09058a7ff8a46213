// The ride program's own loop, headless, with the pointer jumping inside, on
// and far outside the window with any buttons, often resting in the
// standstill rows long enough for the ball, held keys, and now and then a
// key that ends the run; after every frame the ride state must be sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_frame.h"
#include "ormundai_model.h"
#include "soak.h"

namespace {

constexpr long long kFrames = 10000;  // about 15 s under the sanitizers
constexpr std::uint32_t kSeed = 20240615;
constexpr long kMemoryGrowthLimitKiB = 16 * 1024;

constexpr int kMaxX = 799;
constexpr int kMaxY = 599;
constexpr double kHalfWidth = kMaxX / 2.0;
constexpr double kHalfHeight = kMaxY / 2.0;
constexpr double kTimeStep = 0.008;
// The pointer rows 0..599 give speeds from 3.26 down to -0.74 and horizon
// rows from 143 to 335.
constexpr double kTopSpeed = 3.26, kBottomSpeed = -0.74;
constexpr int kHighestHorizon = 143, kLowestHorizon = 335;
constexpr double kSlack = 1e-9;

bool Finite(const RideState& ride) {
  for (double value :
       {ride.rideTime, ride.lastRideTime, ride.distance, ride.hillPhase, ride.carX, ride.idleTime,
        ride.speed, ride.frameDelta, ride.curveFactor, ride.curveOffset, ride.bendScale,
        ride.bendOrigin, ride.billboardDepth, ride.billboardSide}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// The ride after `frames` frames of this run, against the ride a frame before.
testing::AssertionResult SoundFrame(const OrmundaiFrame& frame, const RideState& before,
                                    int frames) {
  const RideState& ride = frame.ride;
  if (frame.mouseX < 0 || frame.mouseX > kMaxX || frame.mouseY < 0 || frame.mouseY > kMaxY) {
    return testing::AssertionFailure() << "pointer " << frame.mouseX << ", " << frame.mouseY;
  }
  if (!Finite(ride)) return testing::AssertionFailure() << "a value is not finite";
  if (ride.halfWidth != kHalfWidth || ride.halfHeight != kHalfHeight ||
      ride.timeStep != kTimeStep) {
    return testing::AssertionFailure() << "the window's half sizes or the time step changed";
  }
  // Time moves by one fixed step a frame, whatever the pointer does.
  if (std::fabs(ride.frameDelta - kTimeStep) > kSlack ||
      std::fabs(ride.rideTime - frames * kTimeStep) > kSlack * frames) {
    return testing::AssertionFailure() << "ride time " << ride.rideTime << " after " << frames
                                       << " frames, step " << ride.frameDelta;
  }
  if (ride.speed < kBottomSpeed - kSlack || ride.speed > kTopSpeed + kSlack ||
      ride.horizonRow < kHighestHorizon || ride.horizonRow > kLowestHorizon) {
    return testing::AssertionFailure() << "speed " << ride.speed << ", horizon " << ride.horizonRow;
  }
  if (std::fabs(ride.distance - before.distance) > std::fabs(ride.speed) * kTimeStep + kSlack) {
    return testing::AssertionFailure() << "distance " << before.distance << " -> " << ride.distance
                                       << " at speed " << ride.speed;
  }
  if (std::fabs(ride.curveFactor) > 1.0 || ride.curveOffset != kHalfWidth * ride.curveFactor) {
    return testing::AssertionFailure()
           << "curve " << ride.curveFactor << ", offset " << ride.curveOffset;
  }
  const double mostHillShift = std::fabs(ride.speed * kHalfWidth * 0.003) + kSlack;
  if (std::fabs(ride.hillPhase - before.hillPhase) > mostHillShift) {
    return testing::AssertionFailure()
           << "hill phase " << before.hillPhase << " -> " << ride.hillPhase;
  }
  if (ride.billboardDepth < 0.0 || ride.billboardDepth > 100.0 ||
      std::fabs(ride.billboardSide) != kBillboardRight) {
    return testing::AssertionFailure()
           << "billboard depth " << ride.billboardDepth << ", side " << ride.billboardSide;
  }
  const bool standing = std::fabs(ride.speed) < kStandstillSpeed;
  if (ride.idleTime < 0.0 || ride.idleTime > kBallEndIdleTime + kTimeStep + kSlack ||
      (!standing && ride.idleTime != 0.0)) {
    return testing::AssertionFailure()
           << "idle time " << ride.idleTime << " at speed " << ride.speed;
  }
  // The car is pushed outwards in bends by at most |speed| x halfWidth / 5.
  if (std::fabs(ride.carX - frame.mouseX) > std::fabs(ride.speed) * kHalfWidth / 5.0 + kSlack) {
    return testing::AssertionFailure()
           << "car column " << ride.carX << " for pointer " << frame.mouseX;
  }
  return testing::AssertionSuccess();
}

TEST(OrmundaiSoak, RandomPointerKeepsTheRideSound) {
  soak::InputMix mix;
  mix.keyChance = 1.0 / 4000;  // any key ends a run
  mix.holdChance = 0.05;
  mix.mouseChance = 0.01;
  // The standstill rows 474..503, where a long rest brings the ball (after
  // 500 frames) and then brings it again (after 1000).
  mix.favouredPointers = {{0, 474, kMaxX, 503, -1}};
  mix.restChance = 0.3;
  mix.longestRest = 2500;
  soak::RandomInput input(kSeed, mix);

  OrmundaiFrame frame;
  RideState before;
  const auto runOnce = [&] {
    StartOrmundai(frame);
    while (RunOrmundaiFrame(frame)) {
    }
    EXPECT_TRUE(KeyPressed()) << "the run ended without a key";
    CloseGraph();
  };
  // The flip opens a frame: the state is the one the frame before left.
  const auto checkFrame = [&](const soak::Flip& flip) {
    if (flip.ofRun > 1) {
      EXPECT_TRUE(SoundFrame(frame, before, flip.ofRun - 1));
    }
    before = frame.ride;
  };
  const soak::Report report = soak::Run(soak::FrameCount(kFrames), input, runOnce, checkFrame,
                                        [] { headless::TypeKey('q'); });
  EXPECT_GT(report.runs, 1) << "no run ended on its own on a key";
  soak::ExpectFlatMemory(report, kMemoryGrowthLimitKiB);
}

}  // namespace
