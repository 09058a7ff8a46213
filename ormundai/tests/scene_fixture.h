// Shared by the drawing tests: a headless 800 x 600 true-colour page, the
// straight-road ride state with the horizon at row 300, and a row of a page
// read back as runs of one colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_model.h"

namespace ormundai_test {

class HeadlessPage : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    InitGraph(kTrueColorDriver, kMode800x600, "ORMUNDAI");
    SetActivePage(0);
    ClearDevice();
  }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
};

// 800 x 600 window, horizon at row 300, straight road, car in the middle.
inline RideState StraightRide(double distance) {
  RideState ride;
  ride.halfWidth = 399.5;
  ride.halfHeight = 299.5;
  ride.inverseHalfHeight = 1.0 / 299.5;
  ride.horizonRow = 300;
  ride.bendScale = 0.0;
  ride.bendOrigin = 399.5;
  ride.carX = 399.5;
  ride.distance = distance;
  return ride;
}

// Columns first..last of one row, all of colour `rgb` (0xRRGGBB).
struct ColourRun {
  int first;
  int last;
  std::uint32_t rgb;
  bool operator==(const ColourRun&) const = default;
};

inline void PrintTo(const ColourRun& run, std::ostream* out) {
  *out << run.first << ".." << run.last << " #" << std::hex << run.rgb << std::dec;
}

// Row y of the picture between columns `from` and `to`, as runs of one colour.
inline std::vector<ColourRun> RowRuns(const headless::Picture& picture, int y, int from = 0,
                                      int to = 799) {
  std::vector<ColourRun> runs;
  for (int x = from; x <= to; ++x) {
    const std::uint32_t rgb = picture.At(x, y);
    if (!runs.empty() && runs.back().rgb == rgb) {
      runs.back().last = x;
    } else {
      runs.push_back({x, x, rgb});
    }
  }
  return runs;
}

}  // namespace ormundai_test
