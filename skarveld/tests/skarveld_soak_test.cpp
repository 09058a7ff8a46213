// The drift program's own loop, headless, with random keys (throttle held
// down as by auto-repeat, steering, brake, grip and zoom keys, floods that
// overflow the queue), held keys and mouse every frame; after every frame
// the car and its trail must be sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics.h"
#include "graphics_headless.h"
#include "skarveld_draw.h"
#include "skarveld_frame.h"
#include "skarveld_model.h"
#include "soak.h"

namespace {

constexpr long long kFrames = 20000;  // about 15 s under the sanitizers
constexpr std::uint32_t kSeed = 20240614;
constexpr long kMemoryGrowthLimitKiB = 16 * 1024;

constexpr unsigned char kEscape = 27;
constexpr double kSteerStep = std::numbers::pi / 32.0;
constexpr int kMostSteerSteps = 9;
constexpr double kThrottleStep = 10.0;
constexpr double kMaxThrottle = 100.0;
constexpr double kBrake = 100.0;
// The drive (or brake, 10000 N) and both axles at their grip limit (2 x
// 14700 N) cannot push the car past the speed where the resistance,
// 5 v^2 + 30 v along each body axis, outweighs them: about 102 m/s.
constexpr double kTopSpeed = 110.0;
constexpr double kSlack = 1e-9;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool SameStartValues(const DriftCar& car) {
  DriftCar start;
  InitCar(start);
  return car.cgToFront == start.cgToFront && car.cgToRear == start.cgToRear &&
         car.mass == start.mass && car.inertia == start.inertia &&
         car.bodyLength == start.bodyLength && car.bodyWidth == start.bodyWidth &&
         car.wheelLength == start.wheelLength && car.wheelWidth == start.wheelWidth;
}

// The frame's state after `stepped` steps of this run.
testing::AssertionResult SoundFrame(const SkarveldFrame& frame, int stepped) {
  const DriftCar& car = frame.car;
  if (!Finite(car.position) || !Finite(car.velocity) || !Finite(car.acceleration) ||
      !std::isfinite(car.heading) || !std::isfinite(car.angularVelocity)) {
    return testing::AssertionFailure() << "the car is not finite";
  }
  const double speed = std::hypot(car.velocity.x, car.velocity.y);
  if (speed > kTopSpeed) return testing::AssertionFailure() << "speed " << speed;
  if (!SameStartValues(car)) return testing::AssertionFailure() << "a constant of the car changed";
  const double throttleSteps = car.throttle / kThrottleStep;
  if (car.throttle < 0.0 || car.throttle > kMaxThrottle ||
      throttleSteps != std::round(throttleSteps)) {
    return testing::AssertionFailure() << "throttle " << car.throttle;
  }
  const double steerSteps = car.steerAngle / kSteerStep;
  if (std::fabs(steerSteps) > kMostSteerSteps + kSlack ||
      std::fabs(steerSteps - std::round(steerSteps)) > kSlack) {
    return testing::AssertionFailure() << "steering angle " << car.steerAngle;
  }
  if (car.brake != 0.0 && car.brake != kBrake) {
    return testing::AssertionFailure() << "brake " << car.brake;
  }
  if (frame.viewScale != std::round(frame.viewScale) || frame.stepTime != kStepTime) {
    return testing::AssertionFailure()
           << "view scale " << frame.viewScale << ", step time " << frame.stepTime;
  }
  // The trail holds the last positions, the newest being the car's own; a
  // step moves the car by at most its top speed times the step time.
  const Trail& trail = frame.trail;
  const int expectedLast = stepped < kTrailLength ? stepped - 1 : kTrailLength - 1;
  if (trail.trailLast != expectedLast) {
    return testing::AssertionFailure()
           << "trailLast " << trail.trailLast << " after " << stepped << " steps";
  }
  const Vec2 newest = trail.points[static_cast<std::size_t>(trail.trailLast)];
  if (newest.x != car.position.x || newest.y != car.position.y) {
    return testing::AssertionFailure() << "the newest trail point is not the car's position";
  }
  for (int k = 1; k <= trail.trailLast; ++k) {
    const Vec2 a = trail.points[static_cast<std::size_t>(k - 1)];
    const Vec2 b = trail.points[static_cast<std::size_t>(k)];
    if (!Finite(a) || std::hypot(b.x - a.x, b.y - a.y) > kTopSpeed * kStepTime) {
      return testing::AssertionFailure() << "trail points " << k - 1 << " and " << k;
    }
  }
  return testing::AssertionSuccess();
}

TEST(SkarveldSoak, RandomKeysKeepTheCarAndTrailSound) {
  soak::InputMix mix;
  mix.keyChance = 0.3;
  mix.repeatChance = 0.01;
  mix.floodChance = 0.002;
  mix.endKeys = {kEscape};
  mix.endChance = 1.0 / 5000;
  // Up more often than Down, so the throttle also reaches its top.
  mix.favouredBytes = {72, 72, 72, 80, 75, 77, 13, 'q', 'w', 'r', 'f', 32};
  mix.holdChance = 0.05;
  mix.mouseChance = 0.2;
  soak::RandomInput input(kSeed, mix);

  SkarveldFrame frame;
  const auto runOnce = [&] {
    OpenSkarveldWindow();
    StartSkarveld(frame);
    RunSkarveldLoop(frame);
    CloseGraph();
  };
  // The flip opens a frame: the frames of the run before it have stepped.
  const auto checkFrame = [&](const soak::Flip& flip) {
    if (flip.ofRun > 1) {
      EXPECT_TRUE(SoundFrame(frame, flip.ofRun - 1));
    }
  };
  const soak::Report report = soak::Run(soak::FrameCount(kFrames), input, runOnce, checkFrame,
                                        [] { headless::TypeKey(kEscape); });
  EXPECT_GT(report.runs, 1) << "no run ended on its own on Esc";
  soak::ExpectFlatMemory(report, kMemoryGrowthLimitKiB);
}

}  // namespace
