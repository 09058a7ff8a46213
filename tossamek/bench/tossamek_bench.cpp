// Cost of one whole frame, headless: page flip, keys, model step, four
// tracks of 256 segments, the texts and the sliders, with the car circling
// in the window or far outside it.
#include <benchmark/benchmark.h>

#include "graphics.h"
#include "graphics_headless.h"
#include "tossamek_frame.h"
#include "tossamek_model.h"

namespace {

constexpr int kWarmUpFrames = 300;  // long enough for every track to be full
constexpr double kFarAway = 1e6;

void BM_TossamekFrame(benchmark::State& state) {
  const bool farAway = state.range(0) != 0;
  headless::Enable();
  OpenTossamekWindow();
  TossamekFrame frame;
  StartTossamek(frame);
  if (farAway) frame.model.car.position = VecSet(kFarAway, kFarAway);
  // Up and Left held: the car drives in a circle, every wheel laying a track.
  headless::HoldKey(VK_UP, true);
  headless::HoldKey(VK_LEFT, true);
  for (int i = 0; i < kWarmUpFrames; ++i) RunTossamekFrame(frame);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunTossamekFrame(frame));
  }
  const Vec2 position = frame.model.car.position;
  const bool onScreen = position.x > 0 && position.x < 800 && position.y > 0 && position.y < 600;
  if (onScreen == farAway) state.SkipWithError("the car is not where this case wants it");
  CloseGraph();
  headless::Disable();
}
BENCHMARK(BM_TossamekFrame)->ArgName("farAway")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The model step alone, for comparison.
void BM_StepCar(benchmark::State& state) {
  CarModel model;
  InitCar(model, 799, 599);
  SetMass(model.car, 5.0);
  for (auto _ : state) {
    StepCar(model, 1.0, kAllWheelDrive, 1.0, 0);
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_StepCar);

}  // namespace

BENCHMARK_MAIN();
