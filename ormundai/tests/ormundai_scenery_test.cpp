// Sky, hills and ground rows drawn into a headless true-colour page and read
// back, with the horizon at row 300 of the 800 x 600 window.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"
#include "ormundai_draw.h"
#include "ormundai_model.h"
#include "scene_fixture.h"

namespace {

using headless::Rgb;
using ormundai_test::ColourRun;
using ormundai_test::RowRuns;
using ormundai_test::StraightRide;

// Starts from whatever blank page the shared fixture gives, with no marker fill, so untouched
// pixels read as 0.
class SceneryTest : public ormundai_test::HeadlessPage {};

// ------------------------------------------------------------------ sky --

TEST_F(SceneryTest, SkyRunsFromTheHorizonUpToRowZero) {
  struct SkyCase {
    int horizonRow;
    int row;
    std::uint32_t colour;
  };
  // At the horizon row the sky is always 112, 128, 144. The colour at row 0 depends on how far
  // away the horizon is: horizon 299 and 300 give the same top, while horizon 143 gives a darker
  // one.
  const SkyCase cases[] = {
      {300, 300, Rgb(112, 128, 144)}, {300, 0, Rgb(141, 195, 211)},
      {299, 0, Rgb(141, 195, 211)},  // the standstill rows give the same top
      {143, 0, Rgb(126, 160, 176)},  // full forward speed
      {143, 143, Rgb(112, 128, 144)},
  };
  for (const SkyCase& c : cases) {
    // Clearing between cases keeps one case's sky from showing below the next case's horizon.
    ClearDevice();
    RideState ride = StraightRide(0.0);
    ride.horizonRow = c.horizonRow;
    DrawSky(ride);
    const headless::Picture page = headless::ReadActivePage();
    EXPECT_EQ(RowRuns(page, c.row), (std::vector<ColourRun>{{0, 799, c.colour}}))
        << "horizon " << c.horizonRow << ", row " << c.row;
    EXPECT_EQ(RowRuns(page, c.horizonRow + 1), (std::vector<ColourRun>{{0, 799, 0}}))
        << "below the horizon";
  }
}

// A horizon above the window draws no sky at all, so row 0 stays black.
TEST_F(SceneryTest, NoSkyAboveANegativeHorizon) {
  RideState ride = StraightRide(0.0);
  ride.horizonRow = -1;
  DrawSky(ride);
  EXPECT_EQ(RowRuns(headless::ReadActivePage(), 0), (std::vector<ColourRun>{{0, 799, 0}}));
}

// ---------------------------------------------------------------- hills --

TEST_F(SceneryTest, HillColumnsStandOnTheHorizon) {
  struct HillCase {
    int column;
    std::uint32_t colour;
    int top;
  };
  // The hill top differs per column and so does its colour: column 0 tops at 272, column 1 at 269
  // and column 400 at 248. All of them reach down to row 301, one row past the horizon.
  const HillCase cases[] = {
      {0, Rgb(135, 100, 50), 272},
      {1, Rgb(135, 100, 50), 269},
      {400, Rgb(126, 115, 70), 248},
  };
  DrawHills(StraightRide(0.0));
  const headless::Picture page = headless::ReadActivePage();
  for (const HillCase& c : cases) {
    EXPECT_EQ(page.At(c.column, c.top - 1), 0u) << "column " << c.column;
    EXPECT_EQ(page.At(c.column, c.top), c.colour) << "column " << c.column;
    EXPECT_EQ(page.At(c.column, 301), c.colour) << "column " << c.column;
    EXPECT_EQ(page.At(c.column, 302), 0u) << "column " << c.column;
  }
  // The hills leave the last column untouched, so the sky drawn there before stays visible.
  for (int y = 0; y < 600; ++y) ASSERT_EQ(page.At(799, y), 0u) << "last column, row " << y;
}

// Moving the horizon to 143 lifts column 0's top to 115. Adding one full-speed full-bend frame of
// phase, 3.26 * 399.5 * 0.003, about 3.904, lifts it further to 107 and shifts its colour
// slightly.
TEST_F(SceneryTest, HillsFollowTheirPhase) {
  // Full speed in a full bend moves the phase by 3.26 * 399.5 * 0.003 a frame.
  RideState ride = StraightRide(0.0);
  ride.horizonRow = 143;
  DrawHills(ride);
  EXPECT_EQ(headless::ReadActivePage().At(0, 114), 0u);
  EXPECT_EQ(headless::ReadActivePage().At(0, 115), Rgb(135, 100, 50));
  ClearDevice();
  ride.hillPhase = 3.26 * 399.5 * 0.003;
  DrawHills(ride);
  EXPECT_EQ(headless::ReadActivePage().At(0, 106), 0u);
  EXPECT_EQ(headless::ReadActivePage().At(0, 107), Rgb(135, 101, 51));
}

// ----------------------------------------------------------- ground rows --

struct GroundCase {
  const char* name;
  double bendScale;
  double carX;
  double distance;
  int row;
  double centre;
  std::vector<ColourRun> runs;
};

void PrintTo(const GroundCase& c, std::ostream* out) {
  *out << c.name;
}

// The bendScale that UpdateRoadCourse sets for a full bend with the horizon at 300.
constexpr double kFullBendScale = 4794.0;
// Row 310, 0.72279 bright.
constexpr std::uint32_t kGrass310 = Rgb(69, 162, 69);
constexpr std::uint32_t kWhiteKerb310 = Rgb(184, 184, 184);
constexpr std::uint32_t kAsphalt310 = Rgb(93, 93, 93);
// Row 400, 0.88654 bright, a red-kerb row.
constexpr std::uint32_t kGrass400 = Rgb(85, 199, 85);
constexpr std::uint32_t kRedKerb400 = Rgb(226, 0, 0);
constexpr std::uint32_t kAsphalt400 = Rgb(113, 111, 113);
// Row 598, 0.58658 bright, a white-kerb row.
constexpr std::uint32_t kAsphalt598 = Rgb(75, 75, 75);
constexpr std::uint32_t kCentreLine598 = Rgb(150, 150, 131);
// The last grass segment runs back from the road's far edge to the last
// column, so that column is always grass.
constexpr std::uint32_t kGrass598 = Rgb(56, 131, 56);

class GroundRowTest : public SceneryTest, public ::testing::WithParamInterface<GroundCase> {};

// bendOrigin is set as halfWidth - bendScale / (kMaxY - horizonRow), the same relation
// UpdateRoadCourse keeps, so a bend case matches a real frame. GroundRowAt's centre is checked
// before the row is drawn.
TEST_P(GroundRowTest, LaysOutGrassKerbsAsphaltAndCentreLine) {
  const GroundCase& c = GetParam();
  RideState ride = StraightRide(c.distance);
  ride.bendScale = c.bendScale;
  ride.bendOrigin = 399.5 - c.bendScale / (599 - 300);
  ride.carX = c.carX;
  EXPECT_NEAR(GroundRowAt(ride, c.row).centre, c.centre, 0.005);
  DrawGround(ride);
  EXPECT_EQ(RowRuns(headless::ReadActivePage(), c.row), c.runs);
}

// Without a bend, the centre at rows 310 and 400 equals carX, and the road widens towards the
// bottom until it fills the window at row 598. In the full bend, the centre starts far off to the
// right near the horizon, 5177 at row 301 and 863 at row 310, so those rows are all grass. It
// comes back to about 399.55 at row 598.
INSTANTIATE_TEST_SUITE_P(
    Rows, GroundRowTest,
    ::testing::Values(
        GroundCase{"Row310WhiteKerb",
                   0.0,
                   399.5,
                   0.05,
                   310,
                   399.5,
                   {{0, 379, kGrass310},
                    {380, 381, kWhiteKerb310},
                    {382, 398, kAsphalt310},
                    {399, 399, Rgb(184, 184, 162)},
                    {400, 417, kAsphalt310},
                    {418, 419, kWhiteKerb310},
                    {420, 799, kGrass310}}},
        GroundCase{"Row310RedKerb",
                   0.0,
                   399.5,
                   0.15,
                   310,
                   399.5,
                   {{0, 379, kGrass310},
                    {380, 381, Rgb(184, 0, 0)},
                    {382, 417, Rgb(93, 90, 93)},
                    {418, 419, Rgb(184, 0, 0)},
                    {420, 799, kGrass310}}},
        GroundCase{"Row400",
                   0.0,
                   399.5,
                   0.05,
                   400,
                   399.5,
                   {{0, 199, kGrass400},
                    {200, 219, kRedKerb400},
                    {220, 579, kAsphalt400},
                    {580, 599, kRedKerb400},
                    {600, 799, kGrass400}}},
        GroundCase{"Row598WiderThanTheWindow",
                   0.0,
                   399.5,
                   0.05,
                   598,
                   399.5,
                   {{0, 381, kAsphalt598},
                    {382, 416, kCentreLine598},
                    {417, 798, kAsphalt598},
                    {799, 799, kGrass598}}},
        GroundCase{"Row598CarRightOfTheMiddle",
                   0.0,
                   499.5,
                   0.05,
                   598,
                   240.30,
                   {{0, 221, kAsphalt598},
                    {222, 257, kCentreLine598},
                    {258, 776, kAsphalt598},
                    {777, 798, Rgb(150, 150, 150)},
                    {799, 799, kGrass598}}},
        GroundCase{"FullBendRow301",
                   kFullBendScale,
                   399.5,
                   0.05,
                   301,
                   5177.47,
                   {{0, 799, Rgb(29, 67, 29)}}},
        GroundCase{
            "FullBendRow310", kFullBendScale, 399.5, 0.05, 310, 862.87, {{0, 799, kGrass310}}},
        GroundCase{"FullBendRow400",
                   kFullBendScale,
                   399.5,
                   0.05,
                   400,
                   431.41,
                   {{0, 230, kGrass400},
                    {231, 250, kRedKerb400},
                    {251, 610, kAsphalt400},
                    {611, 630, kRedKerb400},
                    {631, 799, kGrass400}}},
        GroundCase{"FullBendRow598",
                   kFullBendScale,
                   399.5,
                   0.05,
                   598,
                   399.55,
                   {{0, 381, kAsphalt598},
                    {382, 416, kCentreLine598},
                    {417, 798, kAsphalt598},
                    {799, 799, kGrass598}}}),
    [](const ::testing::TestParamInfo<GroundCase>& testParam) { return testParam.param.name; });

// A kerbValue of 255 marks a red-kerb row and anything below marks a white one. Moving on from
// 0.05 to 0.065 pushes the first white row below 400 from 412 to 415.
TEST_F(SceneryTest, StripesStreamTowardsTheViewerAsTheCarMovesOn) {
  // Row 400 is a red-kerb row at both distances; the white stripe below it
  // starts further down once the car has moved on.
  auto firstWhiteKerbRowBelow400 = [](double distance) {
    const RideState ride = StraightRide(distance);
    for (int row = 401; row < 599; ++row) {
      // Only rows 401 to 598 are scanned, and -1 means no white row was found there.
      if (GroundRowAt(ride, row).kerbValue < 255.0) return row;
    }
    return -1;
  };
  EXPECT_EQ(GroundRowAt(StraightRide(0.065), 400).kerbValue, 255.0);
  EXPECT_EQ(firstWhiteKerbRowBelow400(0.05), 412);
  EXPECT_EQ(firstWhiteKerbRowBelow400(0.065), 415);
}

// Sky, hills and ground are drawn in frame order, so later layers cover earlier ones. The bottom
// row 599 stays black, and column 799 at row 260 keeps the sky because the hills skip it.
TEST_F(SceneryTest, BackgroundLeavesTheBottomRowBlackAndTheLastColumnToTheSky) {
  const RideState ride = StraightRide(0.05);
  DrawSky(ride);
  DrawHills(ride);
  DrawGround(ride);
  const headless::Picture page = headless::ReadActivePage();
  EXPECT_EQ(RowRuns(page, 599), (std::vector<ColourRun>{{0, 799, 0}}));
  const std::uint32_t skyAt260 = page.At(0, 260);
  EXPECT_EQ(page.At(799, 260), skyAt260);
  EXPECT_NE(page.At(798, 260), skyAt260);  // a hill, whose top is row 255
  // The ground's first row covers the hills' lowest pixel.
  EXPECT_EQ(page.At(0, 301), Rgb(29, 67, 29));
}

// Components are rounded with ties to even, so 0.5 gives 0, 1.5 gives 2 and 254.5 gives 254. They
// are then held to 0 to 255, which also covers the huge values 1e300 and -1e300.
TEST_F(SceneryTest, ColourComponentsAreRoundedAndHeldToTheByte) {
  struct ColourCase {
    double red, green, blue;
    std::uint32_t colour;
  };
  const ColourCase cases[] = {
      {0.5, 1.5, 254.5, Rgb(0, 2, 254)},
      {-40.0, 300.0, 128.4, Rgb(0, 255, 128)},  // a negative shade gives black parts
      {-1e300, 1e300, 0.0, Rgb(0, 255, 0)},
  };
  for (const ColourCase& c : cases) {
    SetRideColor(c.red, c.green, c.blue);
    // A zero-length line sets just the one pixel at 5, 5, which is then read back.
    Line(5, 5, 5, 5);
    EXPECT_EQ(headless::ReadActivePage().At(5, 5), c.colour) << c.red << " " << c.green;
  }
}

}  // namespace
