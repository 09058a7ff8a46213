// Cost of one whole frame of the drift program, headless: page flip, scene
// with a full trail, key poll, step and trail update.
#include <benchmark/benchmark.h>

#include "graphics.h"
#include "graphics_headless.h"
#include "skarveld_draw.h"
#include "skarveld_frame.h"
#include "skarveld_model.h"

namespace {

constexpr double kThrottle = 100.0;
constexpr double kSteerAngle = 0.3;

// The car circles at full throttle; range(0) metres puts it that far from
// the origin, to show the fold does not cost more far away.
void BM_SkarveldFrame(benchmark::State& state) {
  headless::Enable();
  OpenSkarveldWindow();
  SkarveldFrame frame;
  StartSkarveld(frame);
  frame.car.position.x = static_cast<double>(state.range(0));
  frame.car.throttle = kThrottle;
  frame.car.steerAngle = kSteerAngle;
  for (int k = 0; k < kTrailLength; ++k) RunSkarveldFrame(frame);
  if (frame.trail.trailLast != kTrailLength - 1) state.SkipWithError("the trail is not full");
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunSkarveldFrame(frame));
  }
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_SkarveldFrame)->Arg(0)->Arg(1000000000)->Unit(benchmark::kMicrosecond);

// The scene alone with a full trail, without the page flip and its clear.
void BM_DrawScene(benchmark::State& state) {
  headless::Enable();
  OpenSkarveldWindow();
  SkarveldFrame frame;
  StartSkarveld(frame);
  frame.car.throttle = kThrottle;
  frame.car.steerAngle = kSteerAngle;
  for (int k = 0; k < kTrailLength; ++k) RunSkarveldFrame(frame);
  for (auto _ : state) {
    DrawScene(frame.car, frame.viewScale, frame.trail);
  }
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_DrawScene)->Unit(benchmark::kMicrosecond);

// The page flip alone (both pages in turn, each cleared), which every frame
// begins with.
void BM_PageFlip(benchmark::State& state) {
  headless::Enable();
  OpenSkarveldWindow();
  int page = 0;
  for (auto _ : state) {
    SetActivePage(page);
    page = 1 - page;
    SetVisualPage(page);
    ClearDevice();
  }
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_PageFlip)->Unit(benchmark::kMicrosecond);

// The step alone, for comparison.
void BM_StepCar(benchmark::State& state) {
  DriftCar car;
  InitCar(car);
  car.throttle = kThrottle;
  car.steerAngle = kSteerAngle;
  for (auto _ : state) {
    StepCar(car, kStepTime, false, false);
    benchmark::DoNotOptimize(car);
  }
}
BENCHMARK(BM_StepCar);

}  // namespace

BENCHMARK_MAIN();
