#include "tossamek_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "graphics.h"
#include "graphics_headless.h"
#include "tossamek_frame.h"
#include "tossamek_model.h"

namespace {

constexpr std::uint32_t kBlack = headless::Rgb(0, 0, 0);

// --------------------------------------------------------------- rounding --

struct NearestCase {
  double value;
  int pixel;
};

void PrintTo(const NearestCase& c, std::ostream* out) {
  *out << c.value;
}

class NearestTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestTest, TiesToEvenAndFarValuesHeldUnwrapped) {
  EXPECT_EQ(Nearest(GetParam().value), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NearestTest,
    ::testing::Values(NearestCase{410.5, 410}, NearestCase{305.5, 306}, NearestCase{-2.5, -2},
                      NearestCase{-3.5, -4}, NearestCase{0.4999, 0}, NearestCase{289.51, 290},
                      NearestCase{65936.0, 65936},  // not wrapped to 16 bits
                      NearestCase{-40000.4, -40000}, NearestCase{1e15, 1000000000},
                      NearestCase{-1e15, -1000000000},
                      NearestCase{std::numeric_limits<double>::infinity(), 1000000000},
                      NearestCase{std::nan(""), -1000000000}));

// ------------------------------------------------------------- readouts --

struct ReadoutCase {
  const char* label;
  double number;
  const char* text;
};

void PrintTo(const ReadoutCase& c, std::ostream* out) {
  *out << c.text;
}

class FormatReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(FormatReadoutTest, TwoDecimalsWithoutPadding) {
  char text[kReadoutCapacity];
  FormatReadout(GetParam().label, GetParam().number, text);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatReadoutTest,
    ::testing::Values(ReadoutCase{"Masa: ", 5.0, "Masa: 5.00"},
                      ReadoutCase{"Masa: ", 10.0, "Masa: 10.00"},
                      ReadoutCase{"Masa: ", 7.000000000000001, "Masa: 7.00"},
                      ReadoutCase{"Raza roti: ", 0.5, "Raza roti: 0.50"},
                      ReadoutCase{"Raza roti: ", 0.1, "Raza roti: 0.10"},
                      ReadoutCase{"Coeficient frecare: ", 0.01, "Coeficient frecare: 0.01"},
                      ReadoutCase{"Coeficient frecare: ", 1.96, "Coeficient frecare: 1.96"}));

TEST(FormatReadoutTest, LongLabelIsCutToOneText) {
  const std::string label(400, 'a');
  char text[kReadoutCapacity];
  FormatReadout(label.c_str(), 1.0, text);
  EXPECT_EQ(std::string(text), label.substr(0, kReadoutCapacity - 1));
}

// -------------------------------------------------------------- the scene --

// Draws the car into a cleared headless page and reads it back.
class CarSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    OpenTossamekWindow();
    InitCar(model, GetMaxX(), GetMaxY());
    InitTrails(scene);
    yellow = Shown(scene.yellow);
    green = Shown(scene.green);
    red = Shown(scene.red);
  }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }

  // The RGB that a colour value shows as, drawn on the page not used.
  static std::uint32_t Shown(Color colour) {
    SetActivePage(1);
    ClearDevice();
    SetColor(colour);
    Line(0, 0, 0, 0);
    const std::uint32_t rgb = headless::ReadPage(1).At(0, 0);
    SetActivePage(0);
    return rgb;
  }

  headless::Picture DrawWheelsAndVelocity() {
    SetActivePage(0);
    ClearDevice();
    DrawWheels(scene, model.car);
    DrawVelocity(model.car);
    return headless::ReadActivePage();
  }

  // First and last row of the run of `colour` in column x through row y.
  static std::pair<int, int> RunInColumn(const headless::Picture& picture, int x, int y,
                                         std::uint32_t colour) {
    int top = y;
    int bottom = y;
    while (top > 0 && picture.At(x, top - 1) == colour) --top;
    while (bottom < picture.height - 1 && picture.At(x, bottom + 1) == colour) ++bottom;
    return {top, bottom};
  }

  static bool IsGrey(std::uint32_t rgb) {
    const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return rgb != kBlack && r == g && g == b;
  }

  static int CountGrey(const headless::Picture& picture) {
    int count = 0;
    for (const std::uint32_t rgb : picture.rgb) count += IsGrey(rgb);
    return count;
  }

  CarModel model;
  CarScene scene;
  std::uint32_t yellow = 0, green = 0, red = 0;
};

// Wheel centres (410.5, 330.5), (388.5, 330.5), (410.5, 268.5), (388.5,
// 268.5) go to 410 and 388 and to rows 330 and 268.
TEST_F(CarSceneTest, FirstFrameShowsFourUprightWheelLinesAndTheCentre) {
  StepCar(model, 0.0, kAllWheelDrive, 0.0, 0);
  const headless::Picture picture = DrawWheelsAndVelocity();
  ASSERT_NE(yellow, kBlack);
  for (const int x : {410, 388}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(RunInColumn(picture, x, 330, yellow), std::make_pair(318, 343));
    EXPECT_EQ(RunInColumn(picture, x, 268, yellow), std::make_pair(256, 281));
    EXPECT_EQ(picture.At(x, 317), kBlack);
    EXPECT_EQ(picture.At(x, 344), kBlack);
    EXPECT_EQ(picture.At(x - 1, 330), kBlack);
    EXPECT_EQ(picture.At(x + 1, 268), kBlack);
  }
  EXPECT_EQ(picture.At(400, 300), yellow);
  int lit = 0;
  for (const std::uint32_t rgb : picture.rgb) lit += rgb != kBlack;
  EXPECT_EQ(lit, 4 * 26 + 1);
  EXPECT_EQ(scene.trailsFilled, 4);
}

struct SpinCase {
  const char* name;
  int wheel;
  double spin;
  int centreX, centreY;
  int tipX;  // the indicator runs along the row from the centre to here
  bool forward;
};

void PrintTo(const SpinCase& c, std::ostream* out) {
  *out << c.name;
}

class SpinIndicatorTest : public CarSceneTest, public ::testing::WithParamInterface<SpinCase> {};

// Half a pixel per unit of spin, green outwards for a forward spin, red
// inwards for a backward one.
TEST_P(SpinIndicatorTest, ColourAndDirectionFollowTheSpin) {
  const SpinCase& c = GetParam();
  model.car.wheels[c.wheel].spin = c.spin;
  const headless::Picture picture = DrawWheelsAndVelocity();
  const std::uint32_t colour = c.forward ? green : red;
  const int step = c.tipX > c.centreX ? 1 : -1;
  for (int x = c.centreX + step; x != c.tipX + step; x += step) {
    ASSERT_EQ(picture.At(x, c.centreY), colour) << "x " << x;
  }
  EXPECT_EQ(picture.At(c.tipX + step, c.centreY), kBlack);
  EXPECT_EQ(picture.At(c.centreX - step, c.centreY), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, SpinIndicatorTest,
    ::testing::Values(SpinCase{"FrontLeftForward", 0, 10.0, 410, 330, 416, true},
                      SpinCase{"FrontLeftBackward", 0, -10.0, 410, 330, 406, false},
                      SpinCase{"FrontRightForward", 1, 10.0, 388, 330, 384, true},
                      SpinCase{"FrontRightBackward", 1, -10.0, 388, 330, 394, false},
                      SpinCase{"RearLeftForward", 2, 4.0, 410, 268, 412, true},
                      SpinCase{"RearRightBackward", 3, -6.0, 388, 268, 392, false}),
    [](const ::testing::TestParamInfo<SpinCase>& testParam) { return testParam.param.name; });

// A turned car turns its indicators with it: at a quarter turn clockwise the
// axles run along y.
TEST_F(CarSceneTest, SpinIndicatorTurnsWithTheCar) {
  model.car.heading = std::acos(-1.0) / 2.0;
  model.car.wheels[0].spin = 20.0;
  const headless::Picture picture = DrawWheelsAndVelocity();
  // Wheel 0's mount (11, 31) turns to (-31, 11): centre (368.5, 310.5); its
  // forward spin points away from the car, to +y.
  EXPECT_EQ(picture.At(368, 320), green);
  EXPECT_EQ(picture.At(368, 300), kBlack);
}

struct RadiusCase {
  double radius;
  int top;
  int bottom;
};

void PrintTo(const RadiusCase& c, std::ostream* out) {
  *out << "radius " << c.radius;
}

class WheelLineTest : public CarSceneTest, public ::testing::WithParamInterface<RadiusCase> {};

// 50 pixels per unit of radius, centred on the wheel.
TEST_P(WheelLineTest, LengthFollowsTheRadius) {
  SetWheelRadius(model.car, GetParam().radius);
  const headless::Picture picture = DrawWheelsAndVelocity();
  for (const int x : {410, 388}) {
    EXPECT_EQ(RunInColumn(picture, x, 330, yellow),
              std::make_pair(GetParam().top, GetParam().bottom))
        << "x " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Radii, WheelLineTest,
                         ::testing::Values(RadiusCase{0.1, 328, 333}, RadiusCase{0.5, 318, 343},
                                           RadiusCase{1.0, 306, 356}));

TEST_F(CarSceneTest, SteeredFrontWheelsAreDrawnTurned) {
  SteerFrontWheels(model.car, 1.0);
  const headless::Picture picture = DrawWheelsAndVelocity();
  // Along (0.682, 0.732) from (410.5, 330.5): the lower end 12.5 further on.
  EXPECT_EQ(
      picture.At(Nearest(410.5 + 12.5 * std::sin(0.75)), Nearest(330.5 + 12.5 * std::cos(0.75))),
      yellow);
  EXPECT_EQ(picture.At(410, 343), kBlack);
  EXPECT_EQ(picture.At(410, 281), yellow);  // rear wheels stay straight
}

TEST_F(CarSceneTest, VelocityLineIsOnePixelPerUnitInTheCurrentColour) {
  model.car.velocity = VecSet(30.2, -10.0);
  const headless::Picture picture = DrawWheelsAndVelocity();
  EXPECT_EQ(picture.At(400, 300), yellow);
  EXPECT_EQ(picture.At(430, 290), yellow);  // (429.7, 289.5)
  EXPECT_EQ(picture.At(431, 290), kBlack);
}

// ----------------------------------------------------------------- tracks --

// A car going down 2 pixels a frame for 100 frames, then standing still.
TEST_F(CarSceneTest, TracksFadeBehindTheWheelsAndShrinkAfterAStop) {
  // The first frame fills every history with its wheel's position, so no
  // track leads anywhere else.
  headless::Picture picture = DrawWheelsAndVelocity();
  EXPECT_EQ(CountGrey(picture), 0);
  for (int frame = 0; frame < 100; ++frame) {
    model.car.position.y += 2.0;
    picture = DrawWheelsAndVelocity();
  }
  // The wheels are at rows 530 (front) and 468 (rear), their lines reach
  // 12 rows either way. The rear track runs up the column from the rear
  // wheel to its start (row 268), over the front track, darker the older it
  // is; the front track's newest part lies between the two wheels. The start
  // point itself takes the last, darkest segments, which stay there.
  for (int y = 483; y <= 517; ++y) ASSERT_TRUE(IsGrey(picture.At(410, y))) << "row " << y;
  const std::uint32_t newest = picture.At(410, 455);
  std::uint32_t previous = newest;
  for (int y = 455; y > 268; --y) {
    const std::uint32_t rgb = picture.At(410, y);
    ASSERT_TRUE(IsGrey(rgb)) << "row " << y;
    ASSERT_LE(rgb & 0xFF, previous & 0xFF) << "row " << y;
    previous = rgb;
  }
  EXPECT_LT(previous & 0xFF, newest & 0xFF);
  EXPECT_EQ(picture.At(409, 400), kBlack);
  for (const int x : {410, 388}) {
    EXPECT_TRUE(IsGrey(picture.At(x, 300))) << x;  // the rear wheels' tracks
    EXPECT_EQ(picture.At(x, 267), kBlack) << x;    // older than the 100 frames driven
  }

  int before = CountGrey(picture);
  for (int frame = 1; frame <= 255; ++frame) {
    picture = DrawWheelsAndVelocity();
    const int now = CountGrey(picture);
    ASSERT_LE(now, before) << "frame " << frame;
    if (frame == 200) {
      EXPECT_GT(now, 0);
    }
    before = now;
  }
  EXPECT_EQ(before, 0);
}

// --------------------------------------------------------- far-off cars --

struct FarCase {
  const char* name;
  double x;
  double y;
};

void PrintTo(const FarCase& c, std::ostream* out) {
  *out << c.name;
}

class FarCarTest : public CarSceneTest, public ::testing::WithParamInterface<FarCase> {};

// Coordinates beyond the 16-bit range go to the layer whole and are clipped
// there: 65536 pixels off is not drawn back in the window.
TEST_P(FarCarTest, DrawsNothingInTheWindow) {
  model.car.position = VecSet(GetParam().x, GetParam().y);
  model.car.velocity = VecSet(5.0, 5.0);
  for (int frame = 0; frame < 3; ++frame) {
    const headless::Picture picture = DrawWheelsAndVelocity();
    for (int i = 0; i < picture.width * picture.height; ++i) {
      ASSERT_EQ(picture.rgb[i], kBlack) << "pixel " << i % 800 << "," << i / 800;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FarCarTest,
    ::testing::Values(FarCase{"RightBy65536", 65536.0 + 399.5, 299.5},
                      FarCase{"UpBy65536", 399.5, 299.5 - 65536.0},
                      FarCase{"BothBy131072", 399.5 + 131072.0, 299.5 + 131072.0},
                      FarCase{"Huge", 1e15, -1e15},
                      FarCase{"NotANumber", std::nan(""), std::nan("")}),
    [](const ::testing::TestParamInfo<FarCase>& testParam) { return testParam.param.name; });

// -------------------------------------------------------------------- text --

// The scene's texts against the same strings written straight through the
// layer, text style set by the label.
class TextTest : public CarSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(TextTest, LabelAndReadoutsInTheirPlaces) {
  const int mode = GetParam();
  const char* names[] = {"Tractiune: integral 4x4", "Tractiune: fata", "Tractiune: spate"};

  SetActivePage(0);
  ClearDevice();
  SetTextStyle(kMonoFont, kHorizDir, 1);
  SetColor(scene.yellow);
  DrawDriveLabel(mode);
  SetColor(scene.white);
  DrawParameterReadout("Masa: ", 5.0, 10);
  DrawParameterReadout("Raza roti: ", 0.5, 40);
  DrawParameterReadout("Coeficient frecare: ", 2.0, 70);
  const headless::Picture drawn = headless::ReadActivePage();

  ClearDevice();
  SetTextStyle(kSansFont, kHorizDir, 2);
  SetColor(scene.yellow);
  OutTextXY(50, 10, names[mode]);
  SetColor(scene.white);
  OutTextXY(549, 10, "Masa: 5.00");
  OutTextXY(549, 40, "Raza roti: 0.50");
  OutTextXY(549, 70, "Coeficient frecare: 2.00");
  const headless::Picture expected = headless::ReadActivePage();

  const std::uint32_t white = Shown(scene.white);
  int yellowPixels = 0;
  int whitePixels = 0;
  for (const std::uint32_t rgb : expected.rgb) {
    yellowPixels += rgb == yellow;
    whitePixels += rgb == white;
  }
  ASSERT_GT(yellowPixels, 50) << "no font: the texts cannot be compared";
  ASSERT_GT(whitePixels, 50);
  EXPECT_TRUE(drawn.rgb == expected.rgb);
}

INSTANTIATE_TEST_SUITE_P(DriveModes, TextTest, ::testing::Values(0, 1, 2));

}  // namespace
