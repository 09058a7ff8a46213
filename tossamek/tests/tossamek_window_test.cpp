// The real program in a real window on the X server named by DISPLAY: keys
// held through the server drive the car only while its window has the
// keyboard focus, the pointer drags a slider, and Escape ends the program.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "x11_session.h"

namespace {

constexpr const char* kCaption = "TOSSAMEK";
constexpr double kWindowWaitSeconds = 10.0;
constexpr double kPictureWaitSeconds = 10.0;
constexpr double kExitWaitSeconds = 10.0;
// How long a key is held to see that the picture does not change.
constexpr auto kStillHold = std::chrono::milliseconds(500);
constexpr int kLeftButton = 1;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kYellow = 0xFCFC00;  // palette entry nearest (255, 255, 0)
constexpr std::uint32_t kWhite = 0xFCFCFC;

// The front-left wheel line runs down column 410 to row 343 at the start.
bool AtStart(const x11::Image& image) {
  return image.width == 800 && image.height == 600 && image.At(410, 330) == kYellow &&
         image.At(410, 343) == kYellow && image.At(410, 344) != kYellow;
}

bool MovedDown(const x11::Image& image) {
  return image.width == 800 && image.height == 600 && image.At(410, 345) == kYellow &&
         image.At(388, 345) == kYellow;
}

// Lit pixels of the drive label at the top left.
std::vector<bool> DriveLabel(const x11::Image& image) {
  std::vector<bool> lit;
  for (int y = 8; y <= 28; ++y) {
    for (int x = 45; x <= 300; ++x) lit.push_back(image.At(x, y) != kBlack);
  }
  return lit;
}

// Lit pixels of the mass readout, left of the sliders.
std::vector<bool> MassReadout(const x11::Image& image) {
  std::vector<bool> lit;
  for (int y = 8; y <= 28; ++y) {
    for (int x = 540; x <= 685; ++x) lit.push_back(image.At(x, y) != kBlack);
  }
  return lit;
}

class TossamekWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "DISPLAY is not set: start an X server (Xvfb) and export DISPLAY, or run ./test.sh";
    ASSERT_TRUE(session.Ok()) << "cannot connect to the X server on DISPLAY";
    process = x11::Start(TOSSAMEK_BINARY);
    ASSERT_GT(process.pid, 0) << "could not start " << TOSSAMEK_BINARY;
    window = session.FindWindow(kCaption, kWindowWaitSeconds);
    ASSERT_NE(window, 0ul) << "no window captioned " << kCaption
                           << "; output: " << x11::ReadStderr(process);
    ASSERT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, AtStart))
        << "the wheels never appeared at their start";
  }

  x11::Session session;
  x11::Process process;  // ends a program left running
  unsigned long window = 0;
};

TEST_F(TossamekWindow, HeldUpDrivesDownASliderDragsAndEscapeEnds) {
  // Up held while no window has the keyboard focus does nothing.
  session.FocusNone();
  session.PressKey(XK_Up);
  std::this_thread::sleep_for(kStillHold);
  session.ReleaseKey(XK_Up);
  EXPECT_TRUE(AtStart(session.Capture(window))) << "the car moved without the keyboard focus";

  session.Focus(window);
  session.PressKey(XK_Up);
  EXPECT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, MovedDown))
      << "the wheel lines did not move down while Up was held";
  session.ReleaseKey(XK_Up);

  // Press on the mass knob (724, 15): the inner ring shows it is held; then
  // the knob follows the pointer to 744 and the readout changes.
  const std::vector<bool> massBefore = MassReadout(session.Capture(window));
  session.MovePointer(window, 724, 15);
  session.PressButton(kLeftButton);
  EXPECT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, [](const x11::Image& image) {
    return image.At(724, 10) == kWhite;
  })) << "the mass knob was not grabbed";
  session.MovePointer(window, 744, 15);
  EXPECT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, [&](const x11::Image& image) {
    return image.At(744, 5) == kWhite && image.At(724, 5) == kBlack &&
           MassReadout(image) != massBefore;
  })) << "the mass knob did not follow the pointer";
  session.ReleaseButton(kLeftButton);

  // Escape counts when it is down at the end of a frame, so it is held
  // (as a person's key press lasts several frames).
  session.PressKey(XK_Escape);
  EXPECT_EQ(x11::WaitExit(process, kExitWaitSeconds), 0)
      << "the program did not end on Escape; output: " << x11::ReadStderr(process);
  session.ReleaseKey(XK_Escape);
}

// While Enter is held the frame waits for its release, so the label keeps
// the old drive type; once Enter is up the next frames show the new one.
TEST_F(TossamekWindow, EnterWaitsForItsReleaseThenShowsTheNextDriveType) {
  session.Focus(window);
  const std::vector<bool> allWheels = DriveLabel(session.Capture(window));
  session.PressKey(XK_Return);
  std::this_thread::sleep_for(kStillHold);
  EXPECT_EQ(DriveLabel(session.Capture(window)), allWheels)
      << "the picture went on while Enter was held";
  session.ReleaseKey(XK_Return);
  EXPECT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, [&](const x11::Image& image) {
    return DriveLabel(image) != allWheels;
  })) << "the label did not change after Enter was let go";
  session.PressKey(XK_Escape);
  EXPECT_EQ(x11::WaitExit(process, kExitWaitSeconds), 0) << x11::ReadStderr(process);
  session.ReleaseKey(XK_Escape);
}

// The close button only queues a key code, which the program never reads.
TEST_F(TossamekWindow, CloseButtonDoesNotEndTheProgram) {
  session.RequestClose(window);
  session.Focus(window);
  session.PressKey(XK_Up);
  EXPECT_TRUE(session.WaitForPicture(window, kPictureWaitSeconds, MovedDown))
      << "the program stopped running after the close request";
  session.ReleaseKey(XK_Up);
  session.PressKey(XK_Escape);
  EXPECT_EQ(x11::WaitExit(process, kExitWaitSeconds), 0) << x11::ReadStderr(process);
  session.ReleaseKey(XK_Escape);
}

}  // namespace
