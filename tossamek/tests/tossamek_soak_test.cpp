// The car physics program's own loop, headless, with keys held and let go
// at random (Enter among them), typed keys it never reads, and the mouse
// dragging the slider knobs or jumping anywhere with any buttons; after
// every frame the car, the sliders and the tracks must be sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "graphics.h"
#include "graphics_headless.h"
#include "soak.h"
#include "tossamek_frame.h"
#include "tossamek_model.h"

namespace {

constexpr long long kFrames = 22000;  // about 15 s under the sanitizers
constexpr std::uint32_t kSeed = 20240613;
constexpr long kMemoryGrowthLimitKiB = 16 * 1024;

constexpr int kTrackLength = 50;  // slider values 0..50
constexpr double kMinMass = 1.0, kMaxMass = 10.0;
constexpr double kMinRadius = 0.1, kMaxRadius = 1.0;
constexpr double kMinFriction = 0.01, kMaxFriction = 2.0;
constexpr double kInertiaPerMass = 12.0 * 12.0 * 32.0 * 32.0 / 12.0;
// The drive pushes a car of mass m on wheels of radius r to about
// 40 / (r m) pixels per time unit (400 at the smallest wheels and mass); a
// radius changed under a fast spin pushes harder for a few frames. Far more
// than that means the model has run away.
constexpr double kRunawaySpeed = 1e4;
constexpr double kRunawaySpin = 1e6;
constexpr double kRelativeSlack = 1e-12;

bool Near(double value, double expected) {
  return std::fabs(value - expected) <= kRelativeSlack * std::fabs(expected);
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool UnitAndAtRightAngles(const Wheel& wheel) {
  return std::fabs(VecLength(wheel.forward) - 1.0) < 1e-12 &&
         std::fabs(VecLength(wheel.side) - 1.0) < 1e-12 &&
         std::fabs(VecDot(wheel.forward, wheel.side)) < 1e-12;
}

// The frame's state between two frames.
testing::AssertionResult SoundFrame(const TossamekFrame& frame) {
  const Car& car = frame.model.car;
  if (!Finite(car.position) || !Finite(car.velocity) || !std::isfinite(car.heading) ||
      !std::isfinite(car.angularVelocity)) {
    return testing::AssertionFailure() << "the body is not finite";
  }
  if (VecLength(car.velocity) > kRunawaySpeed) {
    return testing::AssertionFailure() << "speed " << VecLength(car.velocity);
  }
  // Forces and torques are summed within a step and cleared after it.
  if (car.force.x != 0.0 || car.force.y != 0.0 || car.torque != 0.0) {
    return testing::AssertionFailure() << "force or torque left over from the step";
  }
  if (car.mass < kMinMass || car.mass > kMaxMass ||
      !Near(car.inertia, kInertiaPerMass * car.mass)) {
    return testing::AssertionFailure() << "mass " << car.mass << ", inertia " << car.inertia;
  }
  if (frame.model.friction < kMinFriction || frame.model.friction > kMaxFriction) {
    return testing::AssertionFailure() << "friction " << frame.model.friction;
  }
  for (int i = 0; i < kWheelCount; ++i) {
    const Wheel& wheel = car.wheels[i];
    if (!std::isfinite(wheel.spin) || std::fabs(wheel.spin) > kRunawaySpin || wheel.torque != 0.0) {
      return testing::AssertionFailure()
             << "wheel " << i << " spin " << wheel.spin << ", torque " << wheel.torque;
    }
    if (wheel.radius != car.wheels[0].radius || wheel.radius < kMinRadius ||
        wheel.radius > kMaxRadius || !Near(wheel.inertia, wheel.radius * wheel.radius)) {
      return testing::AssertionFailure()
             << "wheel " << i << " radius " << wheel.radius << ", inertia " << wheel.inertia;
    }
    if (!UnitAndAtRightAngles(wheel)) {
      return testing::AssertionFailure() << "wheel " << i << " axes";
    }
    const bool rear = i >= 2;
    if (rear && (wheel.forward.x != 0.0 || wheel.forward.y != 1.0 || wheel.side.x != -1.0 ||
                 wheel.side.y != 0.0)) {
      return testing::AssertionFailure() << "rear wheel " << i << " is steered";
    }
  }
  for (const Slider& slider : frame.sliders) {
    if (slider.value < 0 || slider.value > kTrackLength ||
        (slider.grabbed != 0 && slider.grabbed != 1)) {
      return testing::AssertionFailure() << "slider " << slider.value << ", " << slider.grabbed;
    }
  }
  if (frame.driveMode < 0 || frame.driveMode >= kDriveModeCount) {
    return testing::AssertionFailure() << "drive mode " << frame.driveMode;
  }
  if (std::fabs(frame.steer) > 1.0 || std::fabs(frame.throttle) > 1.0 ||
      (frame.brake != 0 && frame.brake != 1)) {
    return testing::AssertionFailure()
           << "controls " << frame.steer << ", " << frame.throttle << ", " << frame.brake;
  }
  // After the first frame every track starts with the wheel's present
  // position twice, and holds only positions the car has had.
  if (frame.scene.trailsFilled != kWheelCount) {
    return testing::AssertionFailure() << "tracks filled " << frame.scene.trailsFilled;
  }
  for (const Wheel& wheel : car.wheels) {
    if (wheel.trailX[0] != wheel.trailX[1] || wheel.trailY[0] != wheel.trailY[1]) {
      return testing::AssertionFailure() << "a track does not start at its wheel";
    }
    for (int k = 0; k < kTrailEntries; ++k) {
      if (!std::isfinite(wheel.trailX[k]) || !std::isfinite(wheel.trailY[k])) {
        return testing::AssertionFailure() << "track entry " << k << " is not finite";
      }
    }
  }
  return testing::AssertionSuccess();
}

TEST(TossamekSoak, RandomKeysAndSlidersKeepTheCarSound) {
  soak::InputMix mix;
  mix.keyChance = 0.05;  // typed keys are never read: the queue overflows
  mix.holdChance = 0.3;
  mix.endHeldKeys = {VK_ESCAPE};
  mix.endChance = 1.0 / 2500;
  mix.mouseChance = 0.05;
  // Around the three knobs (x 699..749 on rows 15, 45 and 75), left button.
  mix.favouredPointers = {{680, 0, 770, 90, kMouseLeft}};
  mix.restChance = 0.1;
  mix.longestRest = 200;
  soak::RandomInput input(kSeed, mix);

  TossamekFrame frame;
  int enterQueries = 0;
  const auto runOnce = [&] {
    // Enter held stops the loop until it is up: the user lets go of it
    // after a few looks.
    headless::OnKeyQuery([&](int key) {
      if (key == VK_RETURN && ++enterQueries % 4 == 0) headless::HoldKey(VK_RETURN, false);
    });
    OpenTossamekWindow();
    StartTossamek(frame);
    RunTossamekLoop(frame);
    CloseGraph();
  };
  // The flip opens a frame: the state is the one the frame before left.
  const auto checkFrame = [&](const soak::Flip& flip) {
    if (flip.ofRun > 1) {
      EXPECT_TRUE(SoundFrame(frame));
    }
  };
  const soak::Report report = soak::Run(soak::FrameCount(kFrames), input, runOnce, checkFrame,
                                        [] { headless::HoldKey(VK_ESCAPE, true); });
  EXPECT_GT(report.runs, 1) << "no run ended on its own on Escape";
  soak::ExpectFlatMemory(report, kMemoryGrowthLimitKiB);
}

}  // namespace
