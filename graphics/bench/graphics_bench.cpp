// Drawing-layer speed: clearing a page (against a plain memset of the same
// bytes), the 64,000 3 x 3 bars of a full ground fill, 1,000 lines of 100
// pixels, circles and text near and far outside the area, a page turned
// into screen pixels and scaled into window-sized memory, and, with an X
// server, flips presented in a real window: through the window surface and
// through the renderer at 1:1 (CPU of the whole process, all threads, per
// flip, and their ratio), scaled to large windows, and paced at each
// program's rate (interval median and spread).
//
//   build/bin/graphics_bench                 headless cases
//   DISPLAY=:0 build/bin/graphics_bench      also presents in a real window
//
// The scaled presents resize the window beyond 1280 x 1024: run them on a
// screen of at least 3840 x 2160 (Xvfb -screen 0 3840x2160x24) so that the X
// server really shows the whole window.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "device.h"
#include "graphics.h"
#include "graphics_headless.h"
#include "scaled_page.h"
#include "x11_session.h"

namespace {

constexpr const char* kCaption = "GRAPHICS BENCH";

enum PresentWay { kSurface = 0, kRenderer = 1 };

// The real window of the window cases, kept open from one case to the next
// while the way of presenting stays the same, so the X server sees few
// windows come and go.
struct BenchWindow {
  bool open = false;
  PresentWay way = kSurface;
  int width = 0;
  int height = 0;
};

BenchWindow benchWindow;

void OpenHeadless(int driver, int mode) {
  benchWindow = BenchWindow{};  // InitGraph closes it
  headless::Enable();
  InitGraph(driver, mode, "bench");
}

void CloseHeadless() {
  CloseGraph();
  headless::Disable();
}

void BM_ClearDevice(benchmark::State& state) {
  OpenHeadless(kPaletteDriver, kMode800x600);
  for (auto _ : state) {
    ClearDevice();
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_ClearDevice);

void BM_MemsetOfAPage(benchmark::State& state) {
  OpenHeadless(kPaletteDriver, kMode800x600);
  auto& page = gfx::device.pages[0];
  for (auto _ : state) {
    std::memset(page.data(), 0, page.size() * sizeof(page[0]));
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_MemsetOfAPage);

// The glider's ground: one solid 3 x 3 bar per cell of a 320 x 200 grid.
void BM_GroundFill64000Bars(benchmark::State& state) {
  OpenHeadless(kPaletteDriver, kMode640x480);
  for (auto _ : state) {
    for (int x = 0; x < 320; ++x) {
      for (int y = 0; y < 200; ++y) {
        SetFillStyle(kSolidFill, 2);
        Bar(2 * x, 2 * y, 2 * x + 2, 2 * y + 2);
      }
    }
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_GroundFill64000Bars)->Unit(benchmark::kMicrosecond);

void BM_Lines1000Of100Pixels(benchmark::State& state) {
  OpenHeadless(kPaletteDriver, kMode800x600);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const int x = (i * 37) % 700, y = (i * 53) % 500;
      SetColor(Color(i & 15));
      Line(x, y, x + 99, y + (i % 100));  // 100 pixels along x
    }
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_Lines1000Of100Pixels)->Unit(benchmark::kMicrosecond);

// A circle in the middle, one whose far side crosses the area as a straight
// column, and two of radius INT_MAX that miss it.
struct CircleCase {
  int x, y, radius;
};
constexpr CircleCase kCircles[] = {
    {400, 300, 250}, {INT_MAX, 300, INT_MAX}, {320, 240, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}};

void BM_Circle(benchmark::State& state) {
  const CircleCase circle = kCircles[state.range(0)];
  OpenHeadless(kPaletteDriver, kMode800x600);
  for (auto _ : state) {
    Circle(circle.x, circle.y, circle.radius);
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_Circle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A line of text on the page, and the same at the ends of the int range.
void BM_Text(benchmark::State& state) {
  const int position = static_cast<int>(state.range(0));
  OpenHeadless(kPaletteDriver, kMode800x600);
  SetTextStyle(kSansFont, kHorizDir, 2);
  SetTextJustify(kCenterText, kBottomText);
  for (auto _ : state) {
    OutTextXY(position, position, "INALTIME: 190 m - PREA JOS !");
    benchmark::ClobberMemory();
  }
  CloseHeadless();
}
BENCHMARK(BM_Text)->Arg(300)->Arg(INT_MAX)->Arg(INT_MIN)->Unit(benchmark::kMicrosecond);

void BM_PageToScreenPixels(benchmark::State& state) {
  OpenHeadless(int(state.range(0)), kMode800x600);
  std::vector<std::uint32_t> screen(800 * 600);
  for (auto _ : state) {
    gfx::PageToArgb(0, screen.data());
    benchmark::DoNotOptimize(screen.data());
  }
  CloseHeadless();
}
BENCHMARK(BM_PageToScreenPixels)->Arg(kPaletteDriver)->Arg(kTrueColorDriver)->Unit(benchmark::kMicrosecond);

// A palette page with something on every row, so no row is trivially black.
void DrawTestPattern() {
  for (int x = 0; x <= GetMaxX(); x += 8) {
    SetColor(Color(x / 8 % 16));
    Line(x, 0, GetMaxX() - x, GetMaxY());
  }
}

// The layer's own work of a present, into window-sized memory of the usual
// 32-bit format: an 800 x 600 page of the driver given at the window size
// given (800 x 600 is the 1:1 present).
void BM_ScalePageIntoMemory(benchmark::State& state) {
  OpenHeadless(int(state.range(0)), kMode800x600);
  DrawTestPattern();
  const int width = int(state.range(1));
  const int height = int(state.range(2));
  std::vector<std::uint32_t> window(std::size_t(width) * std::size_t(height));
  gfx::PageScaler scaler;
  gfx::PrepareScaler(scaler, gfx::PixelFormat{});
  const gfx::PageView page = gfx::ViewOfPage(gfx::device.activePage);
  for (auto _ : state) {
    gfx::DrawScaledPage(scaler, page, gfx::PixelBuffer{window.data(), width * 4, width, height});
    benchmark::DoNotOptimize(window.data());
  }
  CloseHeadless();
}
BENCHMARK(BM_ScalePageIntoMemory)
    ->ArgNames({"driver", "width", "height"})
    ->Args({kPaletteDriver, 800, 600})
    ->Args({kTrueColorDriver, 800, 600})
    ->Args({kPaletteDriver, 1920, 1080})
    ->Args({kTrueColorDriver, 1920, 1080})
    ->Args({kPaletteDriver, 3840, 2160})
    ->Unit(benchmark::kMicrosecond);

// ------------------------------------------------------------ real window --

bool HaveDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && display[0] != '\0') return true;
  state.SkipWithError("no DISPLAY: run with an X server to measure presenting");
  return false;
}

void Flip(int& page) {
  SetActivePage(page);
  page = 1 - page;
  SetVisualPage(page);
}

// Resizes the window through the X server, as a window manager would, and
// flips until the layer has seen the new size.
bool ResizeBenchWindow(int width, int height) {
  x11::Session session;
  const unsigned long window = session.FindWindow(kCaption, 5.0);
  Display* display = XOpenDisplay(nullptr);
  if (window == 0 || display == nullptr) return false;
  XMoveResizeWindow(display, window, 0, 0, unsigned(width), unsigned(height));
  XSync(display, False);
  XCloseDisplay(display);
  int page = 0;
  constexpr int kSettleFlips = 20;
  for (int i = 0; i < kSettleFlips; ++i) {
    Flip(page);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// An 800 x 600 palette window presenting through `way`, at width x height,
// flipping at `rate` per second (0: unpaced).
bool UseBenchWindow(PresentWay way, int width, int height, int rate) {
  if (!benchWindow.open || benchWindow.way != way) {
    setenv("GRAPHICS_PRESENT", way == kRenderer ? "renderer" : "surface", 1);
    InitGraph(kPaletteDriver, kMode800x600, kCaption);
    for (const int page : {0, 1}) {
      SetActivePage(page);
      DrawTestPattern();
    }
    benchWindow = BenchWindow{true, way, GetMaxX() + 1, GetMaxY() + 1};
  }
  SetFrameRate(rate);
  if (benchWindow.width == width && benchWindow.height == height) return true;
  SetFrameRate(0);
  if (!ResizeBenchWindow(width, height)) return false;
  SetFrameRate(rate);
  benchWindow.width = width;
  benchWindow.height = height;
  return true;
}

// One flip presented at 1:1: CPU of the whole process per flip.
void BM_PresentInWindow(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  if (!UseBenchWindow(PresentWay(state.range(0)), 800, 600, 0)) {
    state.SkipWithError("cannot find or resize the bench window");
    return;
  }
  int page = 0;
  for (auto _ : state) Flip(page);
}
BENCHMARK(BM_PresentInWindow)
    ->ArgName("renderer")
    ->Arg(kSurface)
    ->Arg(kRenderer)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One flip through the surface of a window resized to width x height.
void BM_PresentScaledInWindow(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  if (!UseBenchWindow(kSurface, int(state.range(0)), int(state.range(1)), 0)) {
    state.SkipWithError("cannot find or resize the bench window");
    return;
  }
  int page = 0;
  for (auto _ : state) Flip(page);
}
BENCHMARK(BM_PresentScaledInWindow)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

constexpr int kPacedSeconds = 5;

// Paced flips at `rate` per second for five seconds, each after clearing and
// drawing the page: the median interval between flips returning, and the
// share of intervals within 1 ms of it.
void BM_PacedFlips(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const int rate = int(state.range(0));
  if (!UseBenchWindow(kSurface, 800, 600, rate)) {
    state.SkipWithError("cannot find or resize the bench window");
    return;
  }
  std::vector<double> returns(std::size_t(rate * kPacedSeconds));
  int page = 0;
  for (auto _ : state) {
    for (double& at : returns) {
      Flip(page);
      at = std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count();
      ClearDevice();
      DrawTestPattern();
    }
  }
  std::vector<double> intervals;
  for (std::size_t i = 1; i < returns.size(); ++i) intervals.push_back(returns[i] - returns[i - 1]);
  if (intervals.empty()) return;
  std::vector<double> sorted = intervals;
  std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const auto near = std::count_if(intervals.begin(), intervals.end(),
                                  [median](double ms) { return ms >= median - 1 && ms <= median + 1; });
  state.counters["median_ms"] = median;
  state.counters["period_ms"] = 1000.0 / rate;
  state.counters["within_1ms_pct"] = 100.0 * double(near) / double(intervals.size());
}
BENCHMARK(BM_PacedFlips)
    ->Arg(30)
    ->Arg(60)
    ->Arg(100)
    ->Arg(125)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The console report, followed by the CPU per flip of the surface present
// over that of the renderer present when both ran.
class PresentRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      if (name.rfind("BM_PresentInWindow/renderer:0", 0) == 0) surfaceCpu_ = run.GetAdjustedCPUTime();
      if (name.rfind("BM_PresentInWindow/renderer:1", 0) == 0) rendererCpu_ = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (surfaceCpu_ > 0 && rendererCpu_ > 0) {
      std::printf("CPU per flip at 1:1, renderer / surface: %.1f x\n", rendererCpu_ / surfaceCpu_);
    }
  }

 private:
  double surfaceCpu_ = 0;
  double rendererCpu_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Each case sets its own pace.
  unsetenv("GRAPHICS_FPS");
  PresentRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (benchWindow.open) CloseGraph();
  benchmark::Shutdown();
  return 0;
}
