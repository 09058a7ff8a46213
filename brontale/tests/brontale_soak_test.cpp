// The truck program's own loop, headless, with random keys, held keys and
// mouse every pass; after every pass the truck state must be sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "brontale_frame.h"
#include "brontale_model.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "soak.h"

namespace {

constexpr long long kFrames = 25000;  // about 15 s under the sanitizers
constexpr std::uint32_t kSeed = 20240611;
constexpr long kMemoryGrowthLimitKiB = 16 * 1024;

constexpr unsigned char kEscape = 27;
constexpr double kSteerLimit = 0.8;
constexpr double kMaxSpeed = 65.0;
// A pass moves the reference point and turns the heading by at most this.
constexpr double kMaxTravel = kMaxSpeed / kSpeedDivisor;
constexpr double kMaxTurn = kMaxTravel * kSteerLimit / kWheelbase;
constexpr double kTolerance = 1e-6;

bool Finite(const TruckState& truck) {
  for (double value : {truck.tractorX, truck.tractorY, truck.heading, truck.steer, truck.speed,
                       truck.trailerX, truck.trailerY}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

bool SamePose(const TruckState& a, const TruckState& b) {
  return a.tractorX == b.tractorX && a.tractorY == b.tractorY && a.heading == b.heading;
}

bool AtStartPose(const TruckState& truck, int scenario) {
  TruckState start;
  ResetPose(start, scenario);
  return SamePose(truck, start);
}

// The truck after a pass, against the truck after the pass before.
testing::AssertionResult SoundPass(const TruckState& truck, const TruckState& before,
                                   int scenario) {
  if (!Finite(truck)) return testing::AssertionFailure() << "a value is not finite";
  if (truck.steer < -kSteerLimit || truck.steer > kSteerLimit) {
    return testing::AssertionFailure() << "steer " << truck.steer;
  }
  if (truck.speed < 0.0 || truck.speed > kMaxSpeed) {
    return testing::AssertionFailure() << "speed " << truck.speed;
  }
  if (truck.direction != 1 && truck.direction != -1) {
    return testing::AssertionFailure() << "direction " << truck.direction;
  }
  if (truck.trailerAttached != 0 && truck.trailerAttached != 1) {
    return testing::AssertionFailure() << "trailerAttached " << truck.trailerAttached;
  }
  // One step moves and turns the tractor a bounded amount; the reset key
  // puts it back at the start pose instead.
  const bool reset = AtStartPose(truck, scenario);
  const double moved =
      std::hypot(truck.tractorX - before.tractorX, truck.tractorY - before.tractorY);
  if (!reset && (moved > kMaxTravel + kTolerance ||
                 std::fabs(truck.heading - before.heading) > kMaxTurn + kTolerance)) {
    return testing::AssertionFailure()
           << "moved " << moved << ", turned " << truck.heading - before.heading;
  }
  const double axisX = truck.tractorX - truck.trailerX;
  const double axisY = truck.tractorY - truck.trailerY;
  const double distance = std::hypot(axisX, axisY);
  if (truck.trailerAttached == 0) {
    // An uncoupled trailer stays where it was, unless a reset put it behind.
    const bool frozen = truck.trailerX == before.trailerX && truck.trailerY == before.trailerY;
    if (!frozen && !(reset && std::fabs(distance - kTrailerDistance) < kTolerance)) {
      return testing::AssertionFailure() << "the uncoupled trailer moved";
    }
    return testing::AssertionSuccess();
  }
  // A coupled trailer is dragged to the trailer distance and folds no more
  // than 120 degrees; otherwise the step was undone and the truck stopped.
  // At distance 0 the trailer point has no direction to move in and stays.
  if (std::fabs(distance - kTrailerDistance) < kTolerance) {
    const double along = axisX * std::cos(truck.heading) + axisY * std::sin(truck.heading);
    if (along < kFoldLimitCosine * distance - kTolerance) {
      return testing::AssertionFailure() << "folded beyond 120 degrees";
    }
    return testing::AssertionSuccess();
  }
  const bool undone = truck.speed == 0.0 && (SamePose(truck, before) || reset);
  if (!undone && distance != 0.0) {
    return testing::AssertionFailure() << "coupled trailer at distance " << distance;
  }
  return testing::AssertionSuccess();
}

TEST(BrontaleSoak, RandomInputKeepsTheTruckSound) {
  soak::InputMix mix;
  mix.keyChance = 0.3;
  mix.repeatChance = 0.01;
  mix.floodChance = 0.002;
  mix.endKeys = {kEscape};
  mix.endChance = 1.0 / 4000;
  // Up more often than Down, so the speed also reaches its cap; Enter
  // couples and uncouples, Space reverses.
  mix.favouredBytes = {72, 72, 72, 80, 75, 77, 13, 32};
  mix.holdChance = 0.05;
  mix.mouseChance = 0.2;
  soak::RandomInput input(kSeed, mix);

  BrontaleFrame frame;
  TruckState before;
  int scenario = 0;
  int runs = 0;
  const auto runOnce = [&] {
    scenario = runs++ % 2;
    OpenBrontaleWindow();
    StartBrontale(frame, scenario);
    before = frame.truck;
    RunBrontaleLoop(frame);
    CloseGraph();
  };
  // At the page flip the pass has stepped the truck and set up the view.
  const auto checkPass = [&](const soak::Flip&) {
    EXPECT_TRUE(SoundPass(frame.truck, before, scenario));
    EXPECT_EQ(frame.scenario, scenario);
    before = frame.truck;
  };
  const soak::Report report = soak::Run(soak::FrameCount(kFrames), input, runOnce, checkPass,
                                        [] { headless::TypeKey(kEscape); });
  EXPECT_GT(report.runs, 1) << "no run ended on its own on Esc";
  soak::ExpectFlatMemory(report, kMemoryGrowthLimitKiB);
}

}  // namespace
