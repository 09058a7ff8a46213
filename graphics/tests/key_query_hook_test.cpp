// The headless key-query hook: called from every GetAsyncKeyState with the
// key asked about, before the state is read, and dropped by Enable and
// Disable.

#include <gtest/gtest.h>

#include <vector>

#include "graphics.h"
#include "graphics_headless.h"

namespace {

class KeyQueryHook : public testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode640x480, "keys");
  }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
};

TEST_F(KeyQueryHook, SeesEveryQueryInOrder) {
  std::vector<int> asked;
  headless::OnKeyQuery([&](int key) { asked.push_back(key); });
  GetAsyncKeyState(VK_RETURN);
  GetAsyncKeyState(VK_LEFT);
  GetAsyncKeyState(VK_RETURN);
  GetAsyncKeyState(500);
  EXPECT_EQ(asked, (std::vector<int>{VK_RETURN, VK_LEFT, VK_RETURN, 500}));
}

// A wait for a held key to come up ends once the hook releases it, and the
// query that runs the hook already reports the release.
TEST_F(KeyQueryHook, ReleasingAKeyInsideTheQueryEndsAWait) {
  headless::HoldKey(VK_RETURN, true);
  int queries = 0;
  headless::OnKeyQuery([&](int key) {
    if (key == VK_RETURN && ++queries == 5) headless::HoldKey(VK_RETURN, false);
  });
  while (GetAsyncKeyState(VK_RETURN) < 0) {
  }
  EXPECT_EQ(queries, 5);
}

TEST_F(KeyQueryHook, HoldingAKeyInsideTheQueryShowsAtOnce) {
  headless::OnKeyQuery([](int key) { headless::HoldKey(key, true); });
  EXPECT_LT(GetAsyncKeyState(VK_SPACE), 0);
}

TEST_F(KeyQueryHook, EnableAndDisableDropTheHook) {
  for (const bool viaDisable : {false, true}) {
    SCOPED_TRACE(viaDisable ? "Disable" : "Enable");
    int calls = 0;
    headless::OnKeyQuery([&](int) { ++calls; });
    if (viaDisable) headless::Disable();
    headless::Enable();
    GetAsyncKeyState(VK_UP);
    EXPECT_EQ(calls, 0);
  }
}

}  // namespace
