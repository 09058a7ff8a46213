// Sky, hills and the ground rows with the road in perspective.

#include <cmath>

#include "graphics.h"
#include "ormundai_draw.h"

namespace {

// Sky: the level climbs by 128 over half the window's width of rows.
constexpr double kSkyLevelSpan = 128.0;
constexpr double kSkyRed = 112.0, kSkyRedPerLevel = 0.3;
constexpr double kSkyGreen = 128.0, kSkyGreenPerLevel = 0.7;
constexpr double kSkyBlue = 144.0, kSkyBluePerLevel = 0.7;

// Hills: the pattern advances by 1024 across the window whatever its width.
constexpr double kHillPhaseSpan = 1024.0;
constexpr double kHillRedFrequency = 0.01;
constexpr double kHillGreenBlueFrequency = 0.015;
constexpr double kHillRed = 120.0, kHillRedSwing = 15.0;
constexpr double kHillGreen = 100.0, kHillGreenSwing = 15.0;
constexpr double kHillBlue = 50.0, kHillBlueSwing = 20.0;
constexpr double kHillWaveFrequency = 0.05;
constexpr double kHillWobbleFrequency = 0.04;
// Crest heights as fractions of maxX: a swing of 0.03 around 0.035.
constexpr double kHillSwing = 0.03;
constexpr double kHillLift = 0.035;

// Ground rows.
constexpr double kGroundDimming = 0.5;
constexpr double kStripesPerDistance = 0.02;
constexpr double kStripePeriod = 0.004;
constexpr double kWhiteKerbPhase = 0.002;  // phases below this are white-kerb rows
constexpr double kRedKerbValue = 255.0;

constexpr RealColor kGrass{96.0, 224.0, 96.0};
constexpr RealColor kCentreLine{255.0, 255.0, 224.0};
// Kerbs: full red, with green and blue lowered by the kerb value.
constexpr double kKerbLevel = 255.0;
// Asphalt: grey, with green lowered by 0.01 of the kerb value.
constexpr double kAsphaltLevel = 128.0;
constexpr double kAsphaltGreenDip = 0.01;
constexpr double kKerbOuter = 0.5;  // of the road width, either side of the centre
constexpr double kKerbInner = 0.45;
constexpr double kCentreLineHalf = 0.015;

}  // namespace

Color RideColor(double red, double green, double blue) {
  return RGBColor(ToPixel(red), ToPixel(green), ToPixel(blue));
}

Color ShadedColor(const RealColor& color, double shade) {
  return RideColor(color.red * shade, color.green * shade, color.blue * shade);
}

void SetRideColor(double red, double green, double blue) {
  SetColor(RideColor(red, green, blue));
}

void SetShadedColor(const RealColor& color, double shade) {
  SetColor(ShadedColor(color, shade));
}

double RowShade(const RideState& ride, int r, double dimming) {
  constexpr double kPeak = 0.8;
  constexpr double kFalloff = -0.02;
  constexpr double kBase = 0.3;
  return kPeak * std::exp(kFalloff * ride.halfHeight / r) - r * dimming * ride.inverseHalfHeight +
         kBase;
}

GroundRow GroundRowAt(const RideState& ride, int row) {
  const int r = row - ride.horizonRow;
  const double e = 1.0 / r;
  GroundRow ground;
  ground.width = r * kRoadWidthPerRow;
  // The bend term fades as 1 / r; the road moves against the car's column.
  const double carShift =
      ground.width * kCarShiftPerWidth * (ride.carX - ride.halfWidth) * ride.inverseHalfHeight;
  ground.centre = (ride.bendScale * e + ride.bendOrigin) - carShift;
  ground.shade = RowShade(ride, r, kGroundDimming);
  const double q = ride.distance * kStripesPerDistance + e;
  const double phase = q - RoundHalfEven(q / kStripePeriod - 0.5) * kStripePeriod;
  ground.kerbValue = phase < kWhiteKerbPhase ? kRedKerbValue * phase : kRedKerbValue;
  return ground;
}

void DrawSky(const RideState& ride) {
  const int maxX = GetMaxX();
  const double levelStep = kSkyLevelSpan / ride.halfWidth;
  double level = 0.0;
  for (int y = ride.horizonRow; y >= 0; --y) {
    SetRideColor(level * kSkyRedPerLevel + kSkyRed, level * kSkyGreenPerLevel + kSkyGreen,
                 level * kSkyBluePerLevel + kSkyBlue);
    Line(0, y, maxX, y);
    level += levelStep;
  }
}

void DrawHills(const RideState& ride) {
  const int maxX = GetMaxX();
  const double columnStep = kHillPhaseSpan / maxX;
  double p = ride.hillPhase;
  for (int x = 0; x < maxX; ++x) {
    const double greenBlueWave = std::sin(p * kHillGreenBlueFrequency);
    SetRideColor(std::cos(p * kHillRedFrequency) * kHillRedSwing + kHillRed,
                 greenBlueWave * kHillGreenSwing + kHillGreen,
                 greenBlueWave * kHillBlueSwing + kHillBlue);
    const double crest = std::sin(p * kHillWaveFrequency + std::sin(p * kHillWobbleFrequency));
    const int top = ToPixel((ride.horizonRow - maxX * crest * kHillSwing) - maxX * kHillLift);
    Line(x, ride.horizonRow + 1, x, top);
    p += columnStep;
  }
}

void DrawGround(const RideState& ride) {
  const int maxX = GetMaxX();
  for (int y = GetMaxY() - 1; y > ride.horizonRow; --y) {
    const GroundRow row = GroundRowAt(ride, y);
    const double c = row.centre;
    const double w = row.width;
    const double sh = row.shade;
    const double s = row.kerbValue;
    const double kerbGreenBlue = (kKerbLevel - s) * sh;
    const double asphaltGrey = kAsphaltLevel * sh;
    const Color grass = ShadedColor(kGrass, sh);
    const Color kerb = RideColor(kKerbLevel * sh, kerbGreenBlue, kerbGreenBlue);
    const Color asphalt = RideColor(asphaltGrey, asphaltGrey - s * kAsphaltGreenDip, asphaltGrey);
    // One chain from the left edge to the right; each segment starts on the
    // pixel where the one before it ended and paints over it.
    MoveTo(0, y);
    SetColor(grass);
    LineTo(ToPixel(c - kKerbOuter * w), y);
    SetColor(kerb);
    LineTo(ToPixel(c - w * kKerbInner), y);
    if (s != kRedKerbValue) {
      SetColor(asphalt);
      LineTo(ToPixel(c - w * kCentreLineHalf), y);
      SetColor(ShadedColor(kCentreLine, sh));
      LineTo(ToPixel(c + w * kCentreLineHalf), y);
    }
    SetColor(asphalt);
    LineTo(ToPixel(c + w * kKerbInner), y);
    SetColor(kerb);
    LineTo(ToPixel(c + kKerbOuter * w), y);
    SetColor(grass);
    LineTo(maxX, y);
  }
}
