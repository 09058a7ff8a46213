#include "ormundai_frame.h"

#include "graphics.h"
#include "ormundai_draw.h"

namespace {

constexpr char kCaption[] = "ORMUNDAI";

void FlipPages(int& page) {
  SetActivePage(page);
  page = 1 - page;
  SetVisualPage(page);
  ClearDevice();
}

}  // namespace

void StartOrmundai(OrmundaiFrame& frame) {
  InitGraph(kTrueColorDriver, kMode800x600, kCaption);
  SetFrameRate(kOrmundaiFrameRate);
  frame.page = 0;
  frame.ride = RideState{};
}

bool RunOrmundaiFrame(OrmundaiFrame& frame) {
  RideState& ride = frame.ride;
  FlipPages(frame.page);
  frame.mouseX = GetMouseX();
  frame.mouseY = GetMouseY();
  AdvanceRide(ride, GetMaxX(), GetMaxY(), frame.mouseY);

  // The hills still use last frame's phase; the road course advances it.
  DrawSky(ride);
  DrawHills(ride);
  UpdateRoadCourse(ride, GetMaxX(), GetMaxY());
  // Road and billboard use last frame's car column, the car the new one.
  DrawGround(ride);
  UpdateBillboard(ride, GetMaxY());
  DrawBillboard(ride);

  const bool ballShows = StartStandstillTimer(ride);
  if (ballShows) DrawBall(ride);
  FinishStandstillTimer(ride, ballShows);

  UpdateCarColumn(ride, frame.mouseX);
  DrawCar(ride);

  // A key that arrived during the frame lets it finish; it stays unread.
  return !KeyPressed();
}

void RunOrmundai() {
  OrmundaiFrame frame;
  StartOrmundai(frame);
  while (RunOrmundaiFrame(frame)) {
  }
  CloseGraph();
}
