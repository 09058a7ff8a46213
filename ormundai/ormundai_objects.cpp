// What stands in front of the landscape: the roadside billboard, the ball of
// rings and the car. All but the ball are stacks of horizontal lines.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "graphics.h"
#include "ormundai_draw.h"

namespace {

// Screen coordinates are 16-bit; a foot row beyond them is far below any window.
constexpr double kLargestScreenRow = std::numeric_limits<std::int16_t>::max();

// Billboard, in billboard units: posts 40 to 70 either side of the middle and
// 120 high; the board 200 wide from 120 to 250 high.
// The foot stands (2 halfHeight - 20) / depth rows below the horizon.
constexpr double kBillboardFootLift = 20.0;
constexpr double kBillboardScalePerHalfHeight = 0.004;
constexpr double kBillboardDimming = 0.4;
constexpr double kPostInner = 40.0;
constexpr double kPostOuter = 70.0;
constexpr double kPostHeight = 120.0;
constexpr double kBoardHalfWidth = 100.0;
constexpr double kBoardTop = 250.0;

// Ball: twelve rings 2 apart; the centre crosses in four hops.
constexpr int kBallRings = 12;
constexpr int kBallRingSpacing = 2;
constexpr double kBallGroundRow = 0.7;   // of maxY
constexpr double kBallHopHeight = 0.15;  // of maxY

// Car, in fractions of maxX (columns) and maxY (rows).
constexpr double kCarBobSwing = 0.0006;
constexpr double kCarBobPerDistance = 60.0;
constexpr double kFrontWheelTop = 0.77, kFrontWheelBottom = 0.8;
constexpr double kFrontWheelInner = 0.05, kFrontWheelOuter = 0.075;
constexpr double kBodyTop = 0.78, kBodyBottom = 0.88;
constexpr double kBodyHalfWidth = 0.07;
constexpr double kBodyTaperHeight = 0.75, kBodyTaperBase = 0.45, kBodyTaperScale = 2.5;
constexpr double kBodyLeanHeight = 0.1;
constexpr double kBodyLean = 0.25;  // of carX - halfWidth, at the top
constexpr double kPanelTop = 0.88, kPanelBottom = 0.91;
constexpr double kDomeTop = 0.8, kDomeBase = 0.83, kDomeRadius = 0.03;
constexpr double kDomeShift = -0.13;  // of carX - halfWidth
constexpr double kDomeWidthPerHalfHeight = 0.4;
constexpr double kRearWheelTop = 0.87, kRearWheelBottom = 0.93;
constexpr double kRearWheelInner = 0.07, kRearWheelOuter = 0.11;

constexpr RealColor kPostColor{160.0, 160.0, 192.0};
constexpr RealColor kBoardColor{232.0, 232.0, 156.0};
constexpr RealColor kBallColor{225.0, 200.0, 150.0};
constexpr RealColor kBlack{0.0, 0.0, 0.0};
constexpr RealColor kBodyColor{192.0, 160.0, 128.0};
constexpr RealColor kPanelColor{128.0, 112.0, 96.0};
constexpr RealColor kDomeColor{128.0, 0.0, 0.0};

void SetPlainColor(const RealColor& color) {
  SetShadedColor(color, 1.0);
}

// The rows from `first` to `last` that lie in the window; none when last < first.
struct RowSpan {
  int first;
  int last;
};
RowSpan VisibleRows(int first, int last) {
  return {std::max(first, 0), std::min(last, GetMaxY())};
}

void HorizontalLine(double left, int row, double right) {
  Line(ToPixel(left), row, ToPixel(right), row);
}

}  // namespace

BillboardPlacement PlaceBillboard(const RideState& ride) {
  BillboardPlacement board;
  const double m = ride.billboardDepth;
  const double footRow = (2.0 * ride.halfHeight - kBillboardFootLift) / m + ride.horizonRow;
  // Also false for depth 0 and NaN.
  if (!(m > 0.0 && footRow <= kLargestScreenRow)) return board;
  board.drawn = true;
  board.footRow = ToPixel(footRow);
  // Depth and width of that row as for a ground row.
  const int rb = board.footRow - ride.horizonRow;
  const double wb = rb * kRoadWidthPerRow;
  // The road centre with the bend taken at depth m, set off 0.68 road widths
  // to the side: beyond the kerb, which ends at 0.5.
  const double offset = ride.billboardSide -
                        (ride.carX - ride.halfWidth) * kCarShiftPerWidth * ride.inverseHalfHeight;
  const double bend = (m * ride.bendScale / 2.0) / ride.halfHeight + ride.bendOrigin;
  board.column = ToPixel(offset * wb + bend);
  board.scale = ride.halfHeight * kBillboardScalePerHalfHeight / m;
  board.shade = RowShade(ride, rb, kBillboardDimming);
  board.top = board.footRow - kPostHeight * board.scale;
  return board;
}

void DrawBillboard(const RideState& ride) {
  const BillboardPlacement board = PlaceBillboard(ride);
  if (!board.drawn) return;
  const double s = board.scale;
  const double middle = board.column;

  SetShadedColor(kPostColor, board.shade);
  const RowSpan posts = VisibleRows(ToPixel(board.top), board.footRow - 1);
  for (int row = posts.first; row <= posts.last; ++row) {
    HorizontalLine(middle - kPostOuter * s, row, middle - kPostInner * s);
    HorizontalLine(middle + kPostInner * s, row, middle + kPostOuter * s);
  }

  SetShadedColor(kBoardColor, board.shade);
  const RowSpan boardRows =
      VisibleRows(ToPixel(board.footRow - kBoardTop * s), ToPixel(board.top - 1.0));
  for (int row = boardRows.first; row <= boardRows.last; ++row) {
    HorizontalLine(middle - kBoardHalfWidth * s, row, middle + kBoardHalfWidth * s);
  }
}

ScreenPoint BallCentre(double idleTime) {
  const double maxX = GetMaxX();
  const double maxY = GetMaxY();
  const double crossed = idleTime - kBallStartIdleTime;
  const double crossing = kBallEndIdleTime - kBallStartIdleTime;
  return {ToPixel(maxX * crossed / crossing),
          ToPixel(maxY * kBallGroundRow -
                  maxY * std::fabs(std::sin(crossed * std::numbers::pi)) * kBallHopHeight)};
}

void DrawBall(const RideState& ride) {
  SetPlainColor(kBallColor);
  const ScreenPoint centre = BallCentre(ride.idleTime);
  for (int ring = 1; ring <= kBallRings; ++ring) {
    Circle(centre.x, centre.y, kBallRingSpacing * ring);
  }
}

void DrawCar(const RideState& ride) {
  const double X = GetMaxX();
  const double Y = GetMaxY();
  const double carX = ride.carX;
  const double offCentre = carX - ride.halfWidth;

  // Front wheels, moving with the bob, their top leaning towards the middle.
  SetPlainColor(kBlack);
  double bodyShift = -offCentre / 4.0;
  const double carBob = std::sin(kCarBobPerDistance * ride.distance) * kCarBobSwing;
  for (int row = ToPixel(Y * (carBob + kFrontWheelTop));
       row <= ToPixel(Y * (carBob + kFrontWheelBottom)); ++row) {
    HorizontalLine(carX - X * kFrontWheelOuter + bodyShift, row,
                   carX - X * kFrontWheelInner + bodyShift);
    HorizontalLine(carX + X * kFrontWheelInner + bodyShift, row,
                   carX + X * kFrontWheelOuter + bodyShift);
  }

  // Body: a trapezoid narrowing upwards, its bottom row at carX.
  SetPlainColor(kBodyColor);
  for (int row = ToPixel(Y * kBodyTop); row <= ToPixel(Y * kBodyBottom); ++row) {
    const double fromBottom = row - Y * kBodyBottom;
    const double t = (fromBottom / (Y * kBodyTaperHeight) + kBodyTaperBase) * kBodyTaperScale;
    bodyShift = fromBottom * (offCentre * kBodyLean) / (Y * kBodyLeanHeight);
    HorizontalLine(X * (t * -kBodyHalfWidth) + carX + bodyShift, row,
                   X * (t * kBodyHalfWidth) + carX + bodyShift);
  }

  SetPlainColor(kPanelColor);
  for (int row = ToPixel(Y * kPanelTop); row <= ToPixel(Y * kPanelBottom); ++row) {
    HorizontalLine(X * -kBodyHalfWidth + carX, row, X * kBodyHalfWidth + carX);
  }

  // Dome: a half-disc on its base row. Its first row lies just above the
  // disc, where the absolute value keeps the root defined: a short line.
  SetPlainColor(kDomeColor);
  bodyShift = offCentre * kDomeShift;
  const double radius = Y * kDomeRadius;
  for (int row = ToPixel(Y * kDomeTop); row <= ToPixel(Y * kDomeBase); ++row) {
    const double fromBase = row - Y * kDomeBase;
    const double half = std::sqrt(std::fabs(radius * radius - fromBase * fromBase)) *
                        (ride.inverseHalfHeight * kDomeWidthPerHalfHeight);
    HorizontalLine(-X * half + carX + bodyShift, row, X * half + carX + bodyShift);
  }

  // Rear wheels, moving against the bob with twice its amount.
  SetPlainColor(kBlack);
  for (int row = ToPixel(Y * (kRearWheelTop - 2.0 * carBob));
       row <= ToPixel(Y * (kRearWheelBottom - 2.0 * carBob)); ++row) {
    HorizontalLine(carX - X * kRearWheelOuter, row, carX - X * kRearWheelInner);
    HorizontalLine(carX + X * kRearWheelInner, row, carX + X * kRearWheelOuter);
  }
}
