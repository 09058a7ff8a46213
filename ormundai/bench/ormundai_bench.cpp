// Cost of one whole frame, headless: full forward speed in a full bend (the
// tallest sky and ground, a bend to lay out, a billboard in view), and at a
// standstill with the ball crossing.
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

void BM_OrmundaiFrameFullBend(benchmark::State& state) {
  headless::Enable();
  OrmundaiFrame frame;
  StartOrmundai(frame);
  headless::MoveMouse(kMouseColumn, kFullSpeedRow);
  for (auto _ : state) {
    frame.ride.distance = kFullBendDistance;
    benchmark::DoNotOptimize(RunOrmundaiFrame(frame));
  }
  if (frame.ride.curveFactor != 1.0) state.SkipWithError("the frames left the full bend");
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_OrmundaiFrameFullBend)->Unit(benchmark::kMicrosecond);

void BM_OrmundaiFrameWithBall(benchmark::State& state) {
  headless::Enable();
  OrmundaiFrame frame;
  StartOrmundai(frame);
  headless::MoveMouse(kMouseColumn, kStandstillRow);
  for (auto _ : state) {
    frame.ride.idleTime = kCrossingIdleTime;
    benchmark::DoNotOptimize(RunOrmundaiFrame(frame));
  }
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_OrmundaiFrameWithBall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
