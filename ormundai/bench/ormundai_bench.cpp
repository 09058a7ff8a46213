// Cost of one whole frame, headless: full forward speed in a full bend (the
// highest horizon, so the most ground rows, a bend to lay out and a billboard
// in view), and at a standstill with the ball crossing.
#include <benchmark/benchmark.h>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_frame.h"

namespace {

constexpr int kMouseColumn = 400;
constexpr int kFullSpeedRow = 0;
constexpr int kStandstillRow = 488;
// Inside the first full bend; put back before every frame so the bend stays.
constexpr double kFullBendDistance = 7.0;
constexpr double kCrossingIdleTime = 6.0;

// Whole frames with the pointer at (400, mouseRow); `hold` puts back, before
// every frame, what must not drift away from the case being measured.
template <typename Hold>
void RunFrames(benchmark::State& state, int mouseRow, Hold hold) {
  headless::Enable();
  OrmundaiFrame frame;
  StartOrmundai(frame);
  headless::MoveMouse(kMouseColumn, mouseRow);
  for (auto _ : state) {
    hold(frame.ride);
    benchmark::DoNotOptimize(RunOrmundaiFrame(frame));
  }
  CloseGraph();
  headless::Disable();
}

void BM_OrmundaiFrameFullBend(benchmark::State& state) {
  bool leftTheBend = false;
  RunFrames(state, kFullSpeedRow, [&](RideState& ride) {
    leftTheBend = leftTheBend || (ride.rideTime > 0.0 && ride.curveFactor != 1.0);
    ride.distance = kFullBendDistance;
  });
  if (leftTheBend) state.SkipWithError("a frame left the full bend");
}
BENCHMARK(BM_OrmundaiFrameFullBend)->Unit(benchmark::kMicrosecond);

void BM_OrmundaiFrameWithBall(benchmark::State& state) {
  RunFrames(state, kStandstillRow, [](RideState& ride) { ride.idleTime = kCrossingIdleTime; });
}
BENCHMARK(BM_OrmundaiFrameWithBall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
