// The flight step, the star field, the glider projection and the ground
// geometry, without pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "graphics_headless.h"
#include "velmiro_draw.h"
#include "velmiro_model.h"

namespace {

int VertexIndex(int vertexNumber) { return vertexNumber - 1; }

// FormatAltitudeText prints the number right-aligned in three places with "%3d", so 1 becomes "
// 1". It appends the warning only below the threshold, and the 19 and 20 cases pin that threshold
// at 20.
TEST(AltitudeText, RightAlignsTheNumberAndWarnsBelow20) {
  struct Case {
    int altitude;
    std::string text;
  };
  const std::vector<Case> cases = {
      {12, " 12 m - PREA JOS !"},
      {19, " 19 m - PREA JOS !"},
      {20, " 20 m"},
      {190, "190 m"},
      {1, "  1 m - PREA JOS !"},
      {0, "  0 m - PREA JOS !"},
  };
  for (const Case& c : cases) {
    // The buffer must be exactly kAltitudeTextSize long, because FormatAltitudeText takes an array
    // reference and bounds snprintf by its sizeof.
    char text[kAltitudeTextSize];
    FormatAltitudeText(c.altitude, text);
    EXPECT_EQ(std::string(text), c.text) << "altitude " << c.altitude;
  }
}

// The change is truncate((140 - windowY / 2) / 50). Row 81 gives half 40, and 100 / 50 = 2. Row 82
// gives 41, and 99 / 50 = 1.98, which becomes 1. Row 379 gives 189, and -49 / 50 becomes 0. Row
// 380 gives 190, which is exactly -1.
TEST(ApplyMouse, AltitudeChangeFollowsTheMouseRow) {
  struct Case {
    int windowY;
    int change;
  };
  const std::vector<Case> cases = {
      {0, 2},    {81, 2},   {82, 1},   {181, 1},
      {182, 0},  {379, 0},  {380, -1}, {479, -1},
  };
  for (const Case& c : cases) {
    FlightState flight;
    flight.altitude = 100;
    ApplyMouse(flight, 320, c.windowY);
    EXPECT_EQ(flight.altitude, 100 + c.change) << "row " << c.windowY;
    // The half row is integer division, so odd rows lose their last bit: 81 and 80 both give 40.
    EXPECT_EQ(flight.mouseHalfY, c.windowY / 2);
    EXPECT_FALSE(flight.grounded);
  }
}

// From 189 the climb of 2 reaches 191, and from 190 it reaches 192. Both are cut back to 190 after
// the change is added.
TEST(ApplyMouse, AltitudeIsCappedAt190) {
  for (int start : {189, 190}) {
    FlightState flight;
    flight.altitude = start;
    ApplyMouse(flight, 0, 0);
    EXPECT_EQ(flight.altitude, 190) << "from " << start;
  }
}

// grounded is set only once the altitude falls below 1. The altitude itself is neither clamped nor
// restored, and the warning text is still formatted.
TEST(ApplyMouse, GroundedOnlyBelowOneAndAltitudeKept) {
  FlightState flight;
  flight.altitude = 2;
  ApplyMouse(flight, 320, 479);
  EXPECT_EQ(flight.altitude, 1);
  EXPECT_FALSE(flight.grounded);
  ApplyMouse(flight, 320, 479);
  EXPECT_EQ(flight.altitude, 0);
  EXPECT_TRUE(flight.grounded);
  EXPECT_STREQ(flight.altitudeText, "  0 m - PREA JOS !");
}

// angleX = halfY / 650 + 4.5, angleY = (x + 100) / 800 + 2.67 and angleZ = 320 - x / 800 + 0.8. At
// x 320 these give angleY 0.525 + 2.67 = 3.195 and angleZ 320.4.
TEST(ApplyMouse, AnglesSpanTheirRanges) {
  struct Case {
    int windowX;
    int windowY;
    double angleX;
    double angleY;
    double angleZ;
  };
  const std::vector<Case> cases = {
      {0, 0, 4.5, 2.795, 320.8},
      {320, 240, 4.5 + 120.0 / 650.0, 3.195, 320.4},
      {639, 479, 4.5 + 239.0 / 650.0, 739.0 / 800.0 + 2.67, 320.8 - 639.0 / 800.0},
  };
  for (const Case& c : cases) {
    FlightState flight;
    ApplyMouse(flight, c.windowX, c.windowY);
    // The tolerance only absorbs floating-point rounding in the divisions.
    EXPECT_NEAR(flight.angleX, c.angleX, 1e-12) << c.windowX << "," << c.windowY;
    EXPECT_NEAR(flight.angleY, c.angleY, 1e-12) << c.windowX << "," << c.windowY;
    EXPECT_NEAR(flight.angleZ, c.angleZ, 1e-12) << c.windowX << "," << c.windowY;
  }
}

// The change is (282 - mouseX) / 50 in int division. At x 0 that is 282 / 50 = 5, at x 233 it is
// 49 / 50 = 0, at x 332 it is -50 / 50 = -1, and at x 639 it is -357 / 50 = -7.
TEST(AdvanceTurn, QuotientTruncatesTowardZero) {
  struct Case {
    int mouseX;
    int change;
  };
  const std::vector<Case> cases = {
      {0, 5}, {232, 1}, {233, 0}, {282, 0}, {331, 0}, {332, -1}, {639, -7},
  };
  for (const Case& c : cases) {
    FlightState flight;
    // A non-zero starting sum shows that the change is added to the old sum rather than replacing
    // it.
    flight.turnSum = -3;
    flight.mouseX = c.mouseX;
    AdvanceTurn(flight);
    EXPECT_EQ(flight.turnSum, -3 + c.change) << "x " << c.mouseX;
  }
}

// The sum is a 32-bit two's-complement one that wraps at the ends of the int
// range (after some 430 million frames at an edge) and keeps its low bits.
TEST(AdvanceTurn, SumWrapsAroundTheIntRange) {
  struct Case {
    int turnSum;
    int mouseX;
    int after;
  };
  // INT_MAX - 2 plus 5 passes INT_MAX and lands on INT_MIN + 2. INT_MIN + 3 minus 7 lands on
  // INT_MAX - 3.
  const std::vector<Case> cases = {
      {INT_MAX - 5, 0, INT_MAX},
      {INT_MAX - 2, 0, INT_MIN + 2},
      {INT_MIN + 7, 639, INT_MIN},
      {INT_MIN + 3, 639, INT_MAX - 3},
  };
  for (const Case& c : cases) {
    FlightState flight;
    flight.turnSum = c.turnSum;
    flight.mouseX = c.mouseX;
    AdvanceTurn(flight);
    EXPECT_EQ(flight.turnSum, c.after) << c.turnSum << " with x " << c.mouseX;
    // The rays depend on the sum only through its low four bits, so a wrapped sum draws the same
    // ground as those bits alone.
    EXPECT_EQ(GroundRayEnds(flight.turnSum, 50), GroundRayEnds(c.after & 15, 50));
  }
}

// The phase starts at 0 in a default FlightState, so the first advance gives 1. It is masked after
// each step, so 7 returns to 0.
TEST(AdvanceStripePhase, CyclesThroughEightPhases) {
  FlightState flight;
  std::vector<int> phases;
  for (int i = 0; i < 9; ++i) {
    AdvanceStripePhase(flight);
    phases.push_back(flight.stripePhase);
  }
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

// Here the angles come from ApplyMouse itself rather than being typed in, so the check covers the
// mouse-to-angle formulas and the projection together.
TEST(ProjectGlider, SeenFromBehindWithTheMouseAtTheCentre) {
  FlightState flight;
  ApplyMouse(flight, 320, 240);  // mouseX 320, mouseHalfY 120
  const GliderProjection projection =
      ProjectGlider(flight.angleX, flight.angleY, flight.angleZ, flight.viewDistance);
  struct Case {
    int vertex;
    int column;
    int row;
  };
  // Vertex 9's column offset is about -85.5 and truncates to -85.
  const std::vector<Case> cases = {{1, 162, 98}, {9, 75, 97}, {12, 247, 104}};
  // The cases name vertices by their 1-based numbers from the vertex table: 1 is the nose, and 9
  // and 12 are the wing tips.
  for (const Case& c : cases) {
    EXPECT_EQ(projection.x[VertexIndex(c.vertex)], c.column) << "vertex " << c.vertex;
    EXPECT_EQ(projection.y[VertexIndex(c.vertex)], c.row) << "vertex " << c.vertex;
  }
}

TEST(ProjectGlider, UnrotatedNoseProjectsStraightUp) {
  // No rotation: the nose (0, -50, 0) lies at depth 99, 50 * 128 / 99 = 64.6
  // rows above the centre, truncated inside the row term.
  const GliderProjection projection = ProjectGlider(0.0, 0.0, 0.0, kViewDistance);
  // The nose has x 0, so x3 is 0 and the column is the centre 160 exactly.
  EXPECT_EQ(projection.x[VertexIndex(1)], 160);
  EXPECT_EQ(projection.y[VertexIndex(1)], 164);
  // Right bar front (20, -20, -2): depth 101, column 160 + 25, row 100 + 25.
  EXPECT_EQ(projection.x[VertexIndex(15)], 185);
  EXPECT_EQ(projection.y[VertexIndex(15)], 125);
}

// The -1 and 15 pair shows a bit mask, not a remainder: in C++, -1 % 16 is -1, not 15. -9 & 15 is
// 7 in the same way.
TEST(GroundRays, TurnUsesTheLowFourBitsOfTheSum) {
  EXPECT_EQ(GroundRayEnds(-1, 50), GroundRayEnds(15, 50));
  EXPECT_EQ(GroundRayEnds(-16, 50), GroundRayEnds(0, 50));
  EXPECT_EQ(GroundRayEnds(16, 50), GroundRayEnds(0, 50));
  EXPECT_EQ(GroundRayEnds(-9, 50), GroundRayEnds(7, 50));
  // This check guards against the ends ignoring the turn entirely.
  EXPECT_NE(GroundRayEnds(1, 50), GroundRayEnds(0, 50));
}

// Each case reads one ray's end point from the array that GroundRayEnds returns for the same
// second argument, 50.
TEST(GroundRays, EndPointsTruncateTowardZero) {
  struct Case {
    int turnSum;
    int ray;  // 0-based
    int x;
    int y;
  };
  // sin(4.8) * 850 is about -846.7: -846 + 150.
  const std::vector<Case> cases = {
      {0, 0, -696, 66},   {0, 9, 38, 238},    {0, 19, 982, 88},
      {-1, 0, -676, 94},  {-1, 9, 164, 239},  {-1, 19, 998, 60},
      {7, 0, -689, 79},   {7, 9, 97, 239},    {7, 19, 992, 75},
  };
  for (const Case& c : cases) {
    const auto ends = GroundRayEnds(c.turnSum, 50);
    EXPECT_EQ(ends[c.ray].x, c.x) << "turnSum " << c.turnSum << " ray " << c.ray;
    EXPECT_EQ(ends[c.ray].y, c.y) << "turnSum " << c.turnSum << " ray " << c.ray;
  }
}

// The loop tries every value of the low four bits, so it covers every turn the ground rays can
// show.
TEST(GroundRays, AllPointBelowTheHorizon) {
  for (int turnSum = 0; turnSum < 16; ++turnSum) {
    for (const CellPoint& end : GroundRayEnds(turnSum, 10)) {
      EXPECT_GT(end.y, 10) << "turnSum " << turnSum;
    }
  }
}

// Differences between consecutive stripe rows at horizon row 30. Returning count gaps needs count
// + 1 rows.
std::vector<int> Gaps(int stripePhase, std::size_t count) {
  const auto rows = GroundStripeRows(stripePhase, 30);
  std::vector<int> gaps;
  for (std::size_t i = 1; i <= count; ++i) {
    gaps.push_back(rows[i] - rows[i - 1]);
  }
  return gaps;
}

// Each gap starts at the phase and widens down the list. At phase 0 the first two stripes share a
// row, which makes the first gap 0.
TEST(GroundStripes, GapsGrowWithThePhase) {
  EXPECT_EQ(Gaps(0, 5), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Gaps(4, 10), (std::vector<int>{4, 5, 6, 8, 10, 12, 14, 16, 19, 22}));
  EXPECT_EQ(Gaps(7, 10), (std::vector<int>{7, 9, 11, 14, 17, 21, 26, 31, 37, 44}));
  EXPECT_EQ(GroundStripeRows(3, 30)[0], 30);  // first stripe on the horizon
}

// A star is outside the band when x < 1, x > 319, y < 1 or y > altitude - 15. At 190 the band is
// rows 1..175. At 16 it is row 1 alone, and at 15 no row qualifies.
TEST(Stars, BandAboveTheHorizonKeepsAStar) {
  struct Case {
    Star star;
    int altitude;
    bool outside;
  };
  const std::vector<Case> cases = {
      {{1, 1}, 190, false},   {{319, 175}, 190, false}, {{0, 50}, 190, true},
      {{320, 50}, 190, true}, {{100, 0}, 190, true},    {{100, 176}, 190, true},
      {{100, 1}, 16, false},  {{100, 1}, 15, true},     {{100, 0}, 10, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StarOutsideBand(c.star, c.altitude), c.outside)
        << c.star.x << "," << c.star.y << " at " << c.altitude;
  }
}

TEST(Stars, DriftAwayFromTheCentreAndAgainstTheMouse) {
  struct Case {
    Star start;
    int mouseX;
    int mouseHalfY;
    Star end;
  };
  const std::vector<Case> cases = {
      // 100 - 60/25 + 16 = 113.6; 50 - 50/25 + 8 = 56.
      {{100, 50}, 0, 0, {113, 56}},
      // At the centre with a neutral mouse a star stays.
      {{160, 100}, 320, 80, {160, 100}},
      // 1 - 159/25 - 319/20 = -21.31 and 1 - 99/25 - 15.9 = -18.86 truncate up.
      {{1, 1}, 639, 239, {-21, -18}},
  };
  for (const Case& c : cases) {
    // DriftStar changes the star in place, so it works on a copy and leaves the case's start
    // untouched.
    Star star = c.start;
    DriftStar(star, c.mouseX, c.mouseHalfY);
    EXPECT_EQ(star.x, c.end.x) << c.start.x << "," << c.start.y;
    EXPECT_EQ(star.y, c.end.y) << c.start.x << "," << c.start.y;
  }
}

// The generator belongs to the drawing layer; its headless mode resets it.
class StarGenerator : public ::testing::Test {
 protected:
  // Enabling headless mode resets the generator, so each test draws the same random sequence.
  void SetUp() override { headless::Enable(); }
  void TearDown() override { headless::Disable(); }
};

// ReseedStar takes x from Random(320) and y from Random(altitude - 15). The 190 case shows
// Random(n) giving 0..n-1, since Random(175) yields rows 0..174.
TEST_F(StarGenerator, ReseedRowsLieInTheBandOrAtAndAboveTheTopRow) {
  struct Case {
    int altitude;
    int lowestRow;
    int highestRow;
  };
  // Below altitude 16 the bound is 0 or negative: rows bound + 1..0.
  const std::vector<Case> cases = {{190, 0, 174}, {16, 0, 0}, {15, 0, 0}, {10, -4, 0}, {1, -13, 0}};
  for (const Case& c : cases) {
    // Both sentinels lie outside every expected range, so the first draw replaces them.
    int lowestSeen = 1000;
    int highestSeen = -1000;
    // 2000 draws make every row of even the widest range, 175 rows, very likely to appear.
    for (int i = 0; i < 2000; ++i) {
      Star star;
      ReseedStar(star, c.altitude);
      ASSERT_GE(star.x, 0);
      ASSERT_LE(star.x, 319);
      lowestSeen = std::min(lowestSeen, star.y);
      highestSeen = std::max(highestSeen, star.y);
    }
    EXPECT_EQ(lowestSeen, c.lowestRow) << "altitude " << c.altitude;
    EXPECT_EQ(highestSeen, c.highestRow) << "altitude " << c.altitude;
  }
}

// StartFlight resets the state to its defaults and seeds rows from Random(199). At altitude 10 the
// band bound is 10 - 15 = -5, so no star can be inside it.
TEST_F(StarGenerator, FirstFrameReseedsEveryStar) {
  FlightState flight;
  StartFlight(flight);
  EXPECT_EQ(flight.altitude, 10);
  for (const Star& star : flight.stars) {
    EXPECT_TRUE(StarOutsideBand(star, flight.altitude));
  }
  // With the start mouse (0, 0) a star re-seeded in rows -4..0 moves to
  // 1.04 y + 4, which truncates to rows 0..4.
  MoveStars(flight);
  for (const Star& star : flight.stars) {
    EXPECT_GE(star.y, 0);
    EXPECT_LE(star.y, 4);
  }
}

}  // namespace
