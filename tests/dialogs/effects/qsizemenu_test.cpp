// The preset size menu: every entry's sides (the separator and indexes
// outside the groups raise nothing), and a pick through the real popup,
// opened by keyboard mnemonics, with a picture of the open menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/effects/qSizeMenu.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"
#include "tests/support/user/timed_steps.h"

using namespace plat;
using namespace plat::rt;

namespace {

// A bare form hosting one size menu, so that clicks on its items can be checked through the
// PhotoSize event alone.
class MenuHost : public Form {
 public:
  qSizeMenu qSizeMenu1;
  // Every pair raised by PhotoSize, in order; the tests compare the whole vector, so any extra or
  // repeated event fails them.
  std::vector<std::pair<int32_t, int32_t>> sizes;
  MenuHost() : Form("frmMenuHost", R"(ScaleMode = 3  BorderStyle = 1  Caption = "尺寸")") {
    Layout(px(300, 200), {Row("qSizeMenu1", qSizeMenu1, px(10, 10, 32, 32), "")});
    qSizeMenu1.Events.PhotoSize = [this](int32_t w, int32_t h) { sizes.emplace_back(w, h); };
  }
};

class SizeMenuTest : public formtest::FormTest {
 protected:
  SizeMenuTest() : FormTest(false) {}
};

// Steps run one per timer tick while a modal loop (a menu, a dialog) pumps.
void Script(std::vector<std::function<void()>> steps) { testsupport::RunTimedSteps(std::move(steps), 30); }

TEST_F(SizeMenuTest, EveryEntryGivesItsSidesLongFirst) {
  using G = qSizeMenu::Group;
  const struct {
    G group;
    int32_t index, l, s;
  } cases[] = {
      {G::Photo, 0, 413, 295},     {G::Photo, 1, 626, 413},     {G::Photo, 2, 1500, 1050},
      {G::Photo, 3, 1800, 1200},   {G::Photo, 4, 2100, 1500},   {G::Photo, 5, 2400, 1800},
      {G::Photo, 6, 3000, 2400},   {G::Photo, 8, 390, 260},     {G::Photo, 9, 567, 390},
      {G::Wallpaper, 0, 1280, 1024}, {G::Wallpaper, 1, 1280, 960}, {G::Wallpaper, 2, 1280, 768},
      {G::Wallpaper, 3, 1152, 864}, {G::Wallpaper, 4, 1024, 768}, {G::Wallpaper, 5, 800, 600},
      {G::Wallpaper, 6, 640, 480},  {G::Icon, 0, 256, 256},       {G::Icon, 1, 128, 128},
      {G::Icon, 2, 64, 64},         {G::Icon, 3, 32, 32},         {G::Icon, 4, 24, 24},
      {G::Icon, 5, 16, 16},
  };
  // Every listed entry must be found and give the long side in l and the short side in s.
  for (const auto& c : cases) {
    int32_t l = 0, s = 0;
    EXPECT_TRUE(qSizeMenu::SizeOfItem(c.group, c.index, l, s)) << c.index;
    EXPECT_EQ(l, c.l) << c.index;
    EXPECT_EQ(s, c.s) << c.index;
  }
  // Starting at -1 lets the check below show that the failed lookups left l untouched.
  int32_t l = -1, s = -1;
  // Photo index 7 is the separator; the other indexes lie past the end of their group or below
  // zero.
  for (auto [g, i] : {std::pair{G::Photo, 7}, {G::Photo, 10}, {G::Wallpaper, 7}, {G::Icon, 6}, {G::Icon, -1}})
    EXPECT_FALSE(qSizeMenu::SizeOfItem(g, i, l, s)) << i;
  EXPECT_EQ(l, -1);

  // The separator element's click raises nothing; an entry's raises its sides.
  MenuHost f;
  f.Show();
  test::Pump();
  // The separator's click must add nothing, so only the icon entry 2 (64 x 64) is recorded.
  f.qSizeMenu1.mnuPhotoSize(7).RaiseClick();
  f.qSizeMenu1.mnuIconSize(2).RaiseClick();
  EXPECT_EQ(f.sizes, (std::vector<std::pair<int32_t, int32_t>>{{64, 64}}));
  EXPECT_EQ(f.qSizeMenu1.mnuPhotoSize(7).Caption(), "-");
}

TEST_F(SizeMenuTest, PickThroughThePopup) {
  MenuHost f;
  f.Show();
  test::Pump();
  RECT r;
  GetWindowRect(f.hWnd(), &r);
  bool open = false;
  // The second step runs on a later tick, once the popup is up: it looks for a window of the
  // system menu class, saves a screenshot and picks with '5', which must land on wallpaper entry
  // 4.
  Script({[&] { test::KeyPress('W'); },
          [&] {
            open = FindWindowEx(HWND(), HWND(), "#32768", nullptr) != HWND();
            backend::Screenshot shot;
            if (backend::GrabScreen(&shot)) {
              std::string path = std::string(EFFECTS_OUT) + "/size_menu.png";
              if (backend::SaveScreenshot(shot, path)) std::printf("screenshot: %s\n", path.c_str());
            }
            test::KeyPress('5');
          }});
  // PopMenu pumps its own modal loop until the pick, so the scripted steps must be queued before
  // this call.
  f.qSizeMenu1.PopMenu(r.left + 40, r.top + 40);
  test::Pump();
  EXPECT_TRUE(open);
  // The keyboard pick reaches the same event as a click, with the sides from the table: 1024 x
  // 768.
  EXPECT_EQ(f.sizes, (std::vector<std::pair<int32_t, int32_t>>{{1024, 768}}));
}

}  // namespace
