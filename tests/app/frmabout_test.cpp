// The about window on the offscreen platform with the fake clock: its window,
// text, fades, star and scroll rules, closing, and the composition it does
// itself on a display without translucency.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmAbout.h"
#include "platform/kernel/rnd.h"
#include "platform/user/sysparams.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/runtime/form_driver.h"

namespace rttest {
namespace {

std::vector<std::string> Lines(const std::string& t) {
  std::vector<std::string> out;
  size_t a = 0;
  for (;;) {
    const size_t b = t.find("\r\n", a);
    out.push_back(t.substr(a, b == std::string::npos ? std::string::npos : b - a));
    if (b == std::string::npos) return out;
    a = b + 2;
  }
}

std::vector<uint8_t> Steps(int from, int to, int step) {
  std::vector<uint8_t> v;
  for (int a = from; step > 0 ? a <= to : a >= to; a += step) v.push_back(static_cast<uint8_t>(a));
  return v;
}

class AboutTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
    // The layered path unless a test asks for the display's answer.
    frmAbout::DisplayTranslucent = [] { return true; };
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    frmAbout::DisplayTranslucent = nullptr;
  }
};

TEST_F(AboutTest, LoadMakesABorderlessLayeredWindowOfThePicturesSizeInTheMiddle) {
  frmAbout f;
  f.Show();
  test::Pump();
  const HWND h = f.hWnd();
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & static_cast<LONG_PTR>(WS_EX_LAYERED));
  EXPECT_TRUE(GetWindowLong(h, GWL_EXSTYLE) & static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
  EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & static_cast<LONG_PTR>(WS_CAPTION), 0);
  EXPECT_EQ(f.PictureWidth(), 440);
  EXPECT_EQ(f.PictureHeight(), 320);
  RECT r{};
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 440);
  EXPECT_EQ(r.bottom - r.top, 320);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 440) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 320) / 2);
  const std::vector<std::string> l = Lines(f.Text());
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], "名称： Lumora 1.0.0 Beta");
  EXPECT_EQ(l[1].rfind("作者： ", 0), 0u);
  EXPECT_EQ(l[2].rfind("联系方式： ", 0), 0u);
  EXPECT_EQ(l[3].rfind("\u3000\u3000\u3000\u3000\u3000 ", 0), 0u);
  EXPECT_EQ(l[4].rfind("\u3000\u3000\u3000\u3000\u3000 ", 0), 0u);
  EXPECT_EQ(l[5].rfind("下载： ", 0), 0u);
  EXPECT_EQ(l[6], "简介： ");
  EXPECT_EQ(l[7], "　　本软件系作者业余时间制作而成，欢迎各位使用,欢迎提出建议和意见。");
  EXPECT_EQ(l[8].rfind("\u3000\u3000", 0), 0u);
  EXPECT_EQ(l[9].rfind("\u3000\u3000", 0), 0u);
  EXPECT_FALSE(f.ComposesItself());
  // The background lost 50 of its alpha: the middle of the frame is 205.
  const uint8_t* mid = f.Frame().Rows().PicRow(160) + 4 * 220;
  EXPECT_EQ(mid[3], 205);
  const uint8_t* corner = f.Frame().Rows().PicRow(0);
  EXPECT_EQ(corner[3], 0);
}

TEST_F(AboutTest, FadesInThenAnimatesEveryThirtyMillisecondsThenFadesOut) {
  frmAbout f;
  f.Show();
  test::Pump();
  EXPECT_EQ(f.Presented(), Steps(0, 240, 20));  // 13 steps
  EXPECT_TRUE(f.tmrText.Enabled());
  test::AdvanceClock(29);
  EXPECT_EQ(f.Presented().size(), 13u);
  test::AdvanceClock(1);
  test::AdvanceClock(30);
  EXPECT_EQ(f.Presented().size(), 15u);
  EXPECT_EQ(f.Presented().back(), 240);  // ticks keep the last alpha
  EXPECT_EQ(f.ScrollOffset(), 6);
  const size_t before = f.Presented().size();
  // A second Esc waiting while the fade-out runs changes nothing.
  PostMessage(f.hWnd(), WM_CHAR, 27, 0);
  test::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(f.IsLoaded());
  std::vector<uint8_t> out(f.Presented().begin() + static_cast<long>(before), f.Presented().end());
  EXPECT_EQ(out, Steps(240, 0, -10));  // 25 steps
}

TEST_F(AboutTest, OtherKeysDoNothingAndADoubleClickCloses) {
  frmAbout f;
  f.Show();
  test::Pump();
  test::KeyPress('A');
  test::KeyPress(VK_RETURN);
  EXPECT_TRUE(f.IsLoaded());
  RECT r{};
  GetWindowRect(f.hWnd(), &r);
  // A click only advances the star type, which every tick sets back to 1.
  test::Click(f.hWnd(), 200, 150);
  EXPECT_EQ(f.StarType(), 1);
  test::AdvanceClock(30);
  EXPECT_EQ(f.StarType(), 1);
  SendMessage(f.hWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 150));
  SendMessage(f.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
  test::Pump();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.Presented().back(), 0);
}

TEST_F(AboutTest, EscapeDuringTheFadeInEndsItWithoutStartingTheAnimation) {
  frmAbout f;
  f.Events.Load = [&f, load = f.Events.Load] {
    load();
    PostMessage(f.hWnd(), WM_CHAR, 27, 0);
  };
  f.Show();
  test::Pump();
  EXPECT_FALSE(f.IsLoaded());
  // The fade-in got as far as its first step, then the fade-out ran once.
  std::vector<uint8_t> want{0};
  for (uint8_t a : Steps(240, 0, -10)) want.push_back(a);
  EXPECT_EQ(f.Presented(), want);
  test::AdvanceClock(300);
  EXPECT_EQ(f.Presented(), want);
}

TEST_F(AboutTest, StarsShrinkFadeTurnAndReappearElsewhere) {
  frmAbout f;
  f.Show();
  test::Pump();
  Randomize(7);
  // 0: goes on; 1: alpha reaches 0; 2: size reaches 0; 3: both stay above 0 just.
  f.stars[0] = {100, 80, 6.0f, 100, 0x0000FF, 12.4f};
  f.stars[1] = {30, 40, 6.0f, 5, 0x00FF00, 350.0f};
  f.stars[2] = {50, 60, 0.5f, 90, 0xFF0000, 355.6f};
  f.stars[3] = {70, 20, 0.75f, 6, 0xFFFFFF, 0.0f};
  test::AdvanceClock(30);
  const frmAbout::Star& a = f.stars[0];
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.size, 5.5f);
  EXPECT_EQ(a.alpha, 95);
  EXPECT_EQ(a.angle, 22.0f);  // 22.4 to the nearest integer
  const frmAbout::Star& b = f.stars[1];
  EXPECT_EQ(b.angle, 0.0f);  // 360 mod 360: still turning from its last angle
  const frmAbout::Star& c = f.stars[2];
  EXPECT_EQ(c.angle, 6.0f);  // 365.6 -> 366 mod 360
  for (const frmAbout::Star* s : {&b, &c}) {
    // New place, size, alpha and colour drawn from the generator.
    EXPECT_TRUE(s->x != 30 || s->y != 40);
    EXPECT_GE(s->size, 0.0f);
    EXPECT_LT(s->size, 10.0f);
    EXPECT_GE(s->alpha, 0);
    EXPECT_LE(s->alpha, 128);
  }
  EXPECT_NE(b.colour, 0x00FF00);
  EXPECT_NE(c.colour, 0xFF0000);
  const frmAbout::Star& d = f.stars[3];
  EXPECT_EQ(d.x, 70);
  EXPECT_EQ(d.size, 0.25f);
  EXPECT_EQ(d.alpha, 1);
}

TEST_F(AboutTest, StarsStayInsideAndTheTextStopsNearTheTop) {
  frmAbout f;
  f.Show();
  test::Pump();
  const int W = f.PictureWidth(), H = f.PictureHeight();
  std::vector<int32_t> offsets;
  for (int t = 0; t < 120; ++t) {
    test::AdvanceClock(30);
    offsets.push_back(f.ScrollOffset());
    for (const frmAbout::Star& s : f.stars) {
      ASSERT_GE(s.x, 0);
      ASSERT_LE(s.x, W - 10);  // r x (W - 10) to the nearest integer
      ASSERT_GE(s.y, 0);
      ASSERT_LE(s.y, H - 15);
      ASSERT_LE(s.alpha, 128);
    }
  }
  // Steps of 3, never stopping before the first line is 5 pixels below the
  // top (H - 55 = 265: 267 after 89 ticks), then still.
  EXPECT_EQ(offsets[0], 3);
  EXPECT_EQ(offsets[87], 264);
  EXPECT_EQ(offsets[88], 267);
  for (size_t i = 89; i < offsets.size(); ++i)
    EXPECT_TRUE(offsets[i] == offsets[i - 1] || offsets[i] == offsets[i - 1] + 3) << i;
  EXPECT_EQ(offsets[offsets.size() - 2], offsets.back());
}

// The text is taller than the window: it scrolls on until its last paragraph
// is wholly in view, and stops there. The text is the frame's opaque black;
// stars (alpha at most 128) and the light background never come near black.
TEST_F(AboutTest, TheLastParagraphScrollsWhollyIntoView) {
  frmAbout f;
  f.Show();
  test::Pump();
  for (int t = 0; t < 160; ++t) test::AdvanceClock(30);
  const int32_t stopped = f.ScrollOffset();
  test::AdvanceClock(30);
  EXPECT_EQ(f.ScrollOffset(), stopped);
  const int W = f.PictureWidth(), H = f.PictureHeight();
  // The text window: (W - 50) x (H - 50) at (20, 20); rows of black ink.
  const PixelRows fr = f.Frame().Rows();
  std::vector<bool> ink(static_cast<size_t>(H - 50), false);
  for (int y = 20; y < H - 30; ++y)
    for (int x = 20; x < W - 30; ++x) {
      const uint8_t* p = fr.PicRow(y) + 4 * x;
      if (p[0] + p[1] + p[2] < 90) ink[static_cast<size_t>(y - 20)] = true;
    }
  // Bands of inked rows: the text's lines.
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < H - 50; ++y)
    if (ink[static_cast<size_t>(y)]) {
      if (bands.empty() || bands.back().second != y) bands.push_back({y, y + 1});
      else bands.back().second = y + 1;
    }
  ASSERT_GE(bands.size(), 5u);
  // The last line ends above the bottom edge, whole: as tall as the line
  // before it (both lines of Chinese text), not cut.
  const auto last = bands.back(), before = bands[bands.size() - 2];
  EXPECT_LE(last.second, H - 50 - 3);
  EXPECT_GE(last.second - last.first, before.second - before.first - 1);
}

// A window behind the about window: stripes of two colours.
class Backdrop : public Form {
 public:
  Backdrop() : Form("frmBackdrop", "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  BackColor = &H4080C0") {
    Layout(px(1024, 768), {});
    Events.Load = [this] {
      Move(0, 0);
      HBRUSH b = CreateSolidBrush(0x30A030);
      for (LONG x = 0; x < 1024; x += 40) {
        const RECT rc{x, 0, x + 20, 768};
        FillRect(hDC(), &rc, b);
      }
      DeleteObject(b);
    };
  }
};

struct Grab {
  backend::Screenshot shot;
  RECT r{};
  // 0x00RRGGBB of the screen at (x, y) of the about window.
  uint32_t At(int x, int y) const {
    return shot.pixels[static_cast<size_t>(r.top + y) * static_cast<size_t>(shot.width) + (r.left + x)] & 0xFFFFFF;
  }
};

Grab GrabAbout(const frmAbout& f, const std::string& png) {
  Grab g;
  EXPECT_TRUE(backend::GrabScreen(&g.shot));
  GetWindowRect(f.hWnd(), &g.r);
  backend::SaveScreenshot(g.shot, png);
  return g;
}

TEST_F(AboutTest, WithoutTranslucencyTheWindowComposesOverWhatLayBehindIt) {
  Backdrop back;
  back.Show();
  test::Pump();
  backend::Screenshot behind;
  ASSERT_TRUE(backend::GrabScreen(&behind));
  // The offscreen display shows no translucency: a layered window there
  // appears as its pixels over black.
  EXPECT_FALSE(backend::TranslucentWindows());
  Grab layered;
  {
    frmAbout f;
    f.Show();
    test::Pump();
    test::AdvanceClock(30);
    layered = GrabAbout(f, formtest::FormDriver::OutDir() + "/lumora_about_layered_over_black.png");
    rt::Unload(f);
  }
  frmAbout::DisplayTranslucent = nullptr;  // the display's own answer
  frmAbout f;
  f.Show();
  test::Pump();
  EXPECT_TRUE(f.ComposesItself());
  for (int t = 0; t < 100; ++t) test::AdvanceClock(30);
  const Grab composed = GrabAbout(f, formtest::FormDriver::OutDir() + "/lumora_about_offscreen.png");
  EXPECT_EQ(layered.At(0, 0), 0u);  // the see-through corner
  const int W = f.PictureWidth(), H = f.PictureHeight();
  // Every pixel: the frame over what lay behind, as a translucent display
  // blends it (per-pixel alpha source over, constant alpha 240).
  const PixelRows fr = f.Frame().Rows();
  int bad = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* s = fr.PicRow(y) + 4 * x;
      const uint32_t d = behind.pixels[static_cast<size_t>(composed.r.top + y) * behind.width + composed.r.left + x];
      const uint32_t sa = (s[3] * 240u + 127) / 255;
      uint32_t want = 0;
      for (int k = 0; k < 3; ++k) {
        const uint32_t sc = (s[k] * 240u + 127) / 255, dc = (d >> (8 * k)) & 0xFF;
        want |= std::min<uint32_t>(255, sc + (dc * (255 - sa) + 127) / 255) << (8 * k);
      }
      if (composed.At(x, y) != want && ++bad < 5)
        ADD_FAILURE() << x << "," << y << " got " << std::hex << composed.At(x, y) << " want " << want;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(composed.At(0, 0), behind.pixels[static_cast<size_t>(composed.r.top) * behind.width + composed.r.left] & 0xFFFFFF);
}

}  // namespace
}  // namespace rttest

namespace {

TEST(AboutXvfb, SeeThroughPartsShowTheWindowBehindOnARealDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string cmd =
      std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
      LUMORA_ABOUT_XVFB + " /tmp/lumora_about_xvfb_" + std::to_string(getpid()) + ".png";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
