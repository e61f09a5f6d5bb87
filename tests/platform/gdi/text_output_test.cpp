// TextOut / ExtTextOut compositing and DrawText layout flags.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/platform/gdi/text_fixture.h"

namespace {

using namespace plat;
using namespace texttest;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kSentinel = 0x7F123456;

TEST(TextOutput, InkStaysInCellMonochromeAndAlphaZero) {
  Canvas c(80, 40, kSentinel);
  Font f(c.dc, MakeFont("宋体", -16));
  SetTextColor(c.dc, RGB(0, 0, 255));
  SetBkColor(c.dc, RGB(255, 255, 255));
  SetBkMode(c.dc, OPAQUE);
  ASSERT_TRUE(TextOut(c.dc, 10, 5, "中A", -1));
  SIZE sz;
  GetTextExtentPoint32(c.dc, "中A", -1, &sz);
  // The cell is filled: every pixel of it is background or ink, with alpha 0 (D2).
  const RECT touched = c.Box([](uint32_t p) { return p != kSentinel; });
  EXPECT_EQ(touched.left, 10);
  EXPECT_EQ(touched.top, 5);
  EXPECT_EQ(touched.right, 10 + sz.cx);
  EXPECT_EQ(touched.bottom, 5 + sz.cy);
  int ink = 0;
  for (int y = touched.top; y < touched.bottom; ++y)
    for (int x = touched.left; x < touched.right; ++x) {
      const uint32_t p = c.at(x, y);
      EXPECT_TRUE(p == 0x00FFFFFF || p == 0x000000FF) << std::hex << p;  // BGR0: blue ink
      ink += p == 0x000000FF;
    }
  EXPECT_GT(ink, 20);
}

TEST(TextOutput, TransparentLeavesBackgroundAndQualityAntialiasBlends) {
  Canvas c(60, 30, kWhite);
  Font f(c.dc, MakeFont("宋体", -16, 400, ANTIALIASED_QUALITY));
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(0, 0, 0));
  TextOut(c.dc, 2, 2, "永", -1);
  int grey = 0, black = 0;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const uint32_t p = c.at(x, y);
      const uint32_t b = p & 0xFF;
      if (p != kWhite) {
        EXPECT_EQ(p >> 24, 0u);
        EXPECT_TRUE(((p >> 8) & 0xFF) == b && ((p >> 16) & 0xFF) == b);  // grey levels
        if (b == 0) ++black; else ++grey;
      }
    }
  EXPECT_GT(grey, 0);
  EXPECT_GT(black, 0);
}

TEST(TextOutput, ClipRegionViewportAndExtTextOutRects) {
  Canvas c(100, 40, kWhite);
  Font f(c.dc, MakeFont("宋体", -20));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(255, 0, 0));
  HRGN r = CreateRectRgn(0, 0, 30, 40);
  SelectClipRgn(c.dc, r);
  DeleteObject(r);
  SetViewportOrgEx(c.dc, 5, 3, nullptr);
  TextOut(c.dc, 0, 0, "中文中文", -1);
  const RECT box = c.Box([](uint32_t p) { return p != kWhite; });
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 30);  // clip region in device pixels
  SelectClipRgn(c.dc, HRGN());
  SetViewportOrgEx(c.dc, 0, 0, nullptr);

  Canvas d(100, 40, kWhite);
  Font g(d.dc, MakeFont("宋体", -20));
  SetBkMode(d.dc, TRANSPARENT);
  SetBkColor(d.dc, RGB(0, 255, 0));
  RECT rc{40, 2, 90, 30};
  ExtTextOut(d.dc, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
  const RECT filled = d.Box([](uint32_t p) { return p == 0x0000FF00; });
  EXPECT_EQ(filled.left, 40);
  EXPECT_EQ(filled.top, 2);
  EXPECT_EQ(filled.right, 90);
  EXPECT_EQ(filled.bottom, 30);
  RECT clip{0, 0, 12, 40};
  ExtTextOut(d.dc, 2, 2, ETO_CLIPPED, &clip, "中文", 4, nullptr);
  const RECT ink = d.Box([](uint32_t p) { return p == 0; });
  EXPECT_GT(ink.right, 2);
  EXPECT_LE(ink.right, 12);
}

struct DrawCase {
  UINT flags;
  RECT rect;
};

// Coordinates and viewport origins at the ends of the int range draw
// nothing and stay defined (the sanitizer build stops on signed overflow).
TEST(TextOutput, ExtremeCoordinatesDrawNothing) {
  Canvas c(40, 20, kWhite);
  Font f(c.dc, MakeFont("宋体", -12));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  EXPECT_TRUE(TextOut(c.dc, 0, INT_MAX, "中文ab", -1));
  EXPECT_TRUE(TextOut(c.dc, INT_MAX, 0, "中文ab", -1));
  EXPECT_TRUE(TextOut(c.dc, INT_MIN, INT_MIN, "中文ab", -1));
  RECT far{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
  EXPECT_TRUE(ExtTextOut(c.dc, INT_MAX - 5, INT_MAX - 5, ETO_OPAQUE | ETO_CLIPPED, &far, "ab", 2, nullptr));
  RECT below{0, INT_MAX - 4, 0, 0};
  EXPECT_GT(DrawText(c.dc, "一\n二", -1, &below, DT_CALCRECT), 0);
  EXPECT_EQ(below.bottom, INT_MAX);  // as far as the range goes
  SetViewportOrgEx(c.dc, INT_MAX, INT_MAX, nullptr);
  EXPECT_TRUE(TextOut(c.dc, 0, 0, "中文ab", -1));
  RECT r{0, 0, 10, 10};
  EXPECT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "ab", 2, nullptr));
  RECT d{0, 0, 30, 30};
  DrawText(c.dc, "中文\nab", -1, &d, DT_CENTER);
  SetViewportOrgEx(c.dc, INT_MIN, INT_MIN, nullptr);
  EXPECT_TRUE(TextOut(c.dc, INT_MIN, INT_MIN, "中文ab", -1));
  for (int i = 0; i < c.w * c.h; ++i) ASSERT_EQ(c.px[i], kWhite) << i;
}

TEST(DrawTextFlags, CalcRectWritesBackAndDrawsNothing) {
  Canvas c(200, 100, kWhite);
  Font f(c.dc, MakeFont("宋体", -12));
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  SIZE sz;
  GetTextExtentPoint32(c.dc, "文件(F)", -1, &sz);
  RECT r{10, 20, 10, 20};
  EXPECT_EQ(DrawText(c.dc, "文件(&F)", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 10 + sz.cx);  // "&" is a prefix
  EXPECT_EQ(r.bottom, 20 + tm.tmHeight);
  RECT r2{0, 0, 0, 0};
  SIZE amp;
  GetTextExtentPoint32(c.dc, "a&b", -1, &amp);
  DrawText(c.dc, "a&b", -1, &r2, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r2.right, amp.cx);
  RECT r3{0, 0, 0, 0};
  DrawText(c.dc, "a&&b", -1, &r3, DT_CALCRECT);
  EXPECT_EQ(r3.right, amp.cx);  // "&&" shows one "&": the width of "a&b"
  SIZE ab;
  GetTextExtentPoint32(c.dc, "ab", -1, &ab);
  EXPECT_GT(amp.cx, ab.cx);  // which is wider than "ab"
  RECT r4{0, 0, 0, 0};
  EXPECT_EQ(DrawText(c.dc, "一\r\n二\n三", -1, &r4, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(r4.bottom, 3 * tm.tmHeight);
  EXPECT_EQ(r4.right, 12);
  for (int i = 0; i < c.w * c.h; ++i) ASSERT_EQ(c.px[i], kWhite);
}

TEST(DrawTextFlags, WordBreakAtSpacesAndBetweenCjk) {
  Canvas c(10, 10);
  Font f(c.dc, MakeFont("宋体", -12));
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  SIZE w;
  GetTextExtentPoint32(c.dc, "abc", -1, &w);
  RECT r{0, 0, w.cx + 2, 0};
  EXPECT_EQ(DrawText(c.dc, "abc abc abc", -1, &r, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
  EXPECT_EQ(r.right, w.cx);
  RECT k{0, 0, 25, 0};  // two 12-pixel characters per line
  EXPECT_EQ(DrawText(c.dc, "中文字符串", -1, &k, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
  // A word wider than the line stays whole; DT_EDITCONTROL breaks it.
  RECT n{0, 0, 10, 0};
  EXPECT_EQ(DrawText(c.dc, "abcdef", -1, &n, DT_CALCRECT | DT_WORDBREAK), tm.tmHeight);
  RECT e{0, 0, w.cx, 0};
  EXPECT_EQ(DrawText(c.dc, "abcabc", -1, &e, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL), 2 * tm.tmHeight);
}

TEST(DrawTextFlags, AlignmentAndVerticalCentre) {
  struct Case {
    UINT flags;
    int left, top;  // expected cell origin inside rect {20, 10, 120, 50}
  };
  Canvas probe(4, 4);
  Font pf(probe.dc, MakeFont("宋体", -12));
  TEXTMETRIC tm;
  GetTextMetrics(probe.dc, &tm);
  SIZE sz;
  GetTextExtentPoint32(probe.dc, "中文", -1, &sz);
  const Case cases[] = {
      {DT_SINGLELINE, 20, 10},
      {DT_SINGLELINE | DT_CENTER, 20 + (100 - sz.cx) / 2, 10},
      {DT_SINGLELINE | DT_RIGHT, 120 - sz.cx, 10},
      {DT_SINGLELINE | DT_VCENTER, 20, (10 + 50 - tm.tmHeight) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 120 - sz.cx, 50 - tm.tmHeight},
  };
  for (const Case& k : cases) {
    Canvas c(140, 60, kWhite);
    Font f(c.dc, MakeFont("宋体", -12));
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r{20, 10, 120, 50};
    EXPECT_EQ(DrawText(c.dc, "中文", -1, &r, k.flags), tm.tmHeight);
    const RECT box = c.Box([](uint32_t p) { return p != kWhite; });
    EXPECT_EQ(box.left, k.left) << k.flags;
    EXPECT_EQ(box.top, k.top) << k.flags;
    EXPECT_EQ(box.right - box.left, sz.cx) << k.flags;
    EXPECT_EQ(box.bottom - box.top, tm.tmHeight) << k.flags;
  }
}

// Ellipses in a monospaced face, where what fits is a matter of counting:
// with every character w pixels wide, an end ellipsis in 50 pixels keeps
// 50 / w - 3 letters before "..."; a path ellipsis in 120 pixels keeps the
// last component "/file.txt" and 120 / w - 12 characters of the start. The
// pixels drawn are those of the shortened text.
TEST(DrawTextFlags, EllipsesKeepWhatFits) {
  Canvas c(160, 20, kWhite), expect(160, 20, kWhite);
  Font f(c.dc, MakeFont("Courier New", -12));
  Font g(expect.dc, MakeFont("Courier New", -12));
  SIZE one, all;
  GetTextExtentPoint32(c.dc, "a", 1, &one);
  const int w = one.cx;
  ASSERT_GT(w, 0);
  GetTextExtentPoint32(c.dc, "abcdefghijklmnopqrstuvwxyz./", -1, &all);
  ASSERT_EQ(all.cx, 28 * w);  // monospaced
  const std::string letters = "abcdefghijklmnopqrstuvwxyz", path = "/home/user/pictures/holiday/file.txt";
  struct Case {
    std::string text;
    int width;
    UINT flag;
    std::string shown;
  } cases[] = {
      {letters, 50, DT_END_ELLIPSIS, letters.substr(0, static_cast<size_t>(50 / w - 3)) + "..."},
      {path, 120, DT_PATH_ELLIPSIS, path.substr(0, static_cast<size_t>(120 / w - 12)) + ".../file.txt"},
      {"short", 120, DT_END_ELLIPSIS, "short"},  // fits: unchanged
  };
  for (const Case& k : cases) {
    RECT calc{0, 0, k.width, 0};
    DrawText(c.dc, k.text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE | k.flag);
    EXPECT_EQ(calc.right, static_cast<LONG>(k.shown.size()) * w) << k.shown;
    c.Fill32(kWhite);
    expect.Fill32(kWhite);
    RECT r{0, 0, k.width, 20};
    DrawText(c.dc, k.text.c_str(), -1, &r, DT_SINGLELINE | k.flag);
    TextOut(expect.dc, 0, 0, k.shown.c_str(), -1);
    int differ = 0;
    for (int i = 0; i < c.w * c.h; ++i) differ += c.px[i] != expect.px[i];
    EXPECT_EQ(differ, 0) << k.shown;
  }
}

TEST(DrawTextFlags, ClippingAndMargins) {
  Canvas c(120, 30, kWhite);
  Font f(c.dc, MakeFont("宋体", -12));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT r{0, 0, 30, 20};
  DrawText(c.dc, "中文中文中文", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(c.Box([](uint32_t p) { return p != kWhite; }).right, 30);  // clipped to the rectangle
  RECT nc{0, 0, 30, 20};
  DrawText(c.dc, "中文中文中文", -1, &nc, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(c.Box([](uint32_t p) { return p != kWhite; }).right, 72);


  DRAWTEXTPARAMS dtp;
  dtp.iLeftMargin = 7;
  dtp.iRightMargin = 3;
  RECT m{0, 0, 0, 0};
  SIZE sz;
  GetTextExtentPoint32(c.dc, "中文", -1, &sz);
  DrawTextEx(c.dc, "中文", -1, &m, DT_CALCRECT, &dtp);
  EXPECT_EQ(m.right, 7 + sz.cx + 3);
  EXPECT_EQ(dtp.uiLengthDrawn, 4u);
  // Tabs expand to multiples of eight average character widths.
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  RECT t{0, 0, 0, 0};
  SIZE b;
  GetTextExtentPoint32(c.dc, "b", -1, &b);
  DrawText(c.dc, "a\tb", -1, &t, DT_CALCRECT | DT_EXPANDTABS);
  EXPECT_EQ(t.right, 8 * tm.tmAveCharWidth + b.cx);
  EXPECT_EQ(DrawText(HDC(), "a", -1, &t, 0), 0);
}

}  // namespace

namespace {

// A rectangle whose right edge lies left of its left edge (or bottom above
// top) is empty: text clipped to it draws nothing, in any alignment or
// layout. An owner-drawn list's column starting past the row's right edge
// asks exactly this.
TEST(DrawTextFlags, ReversedRectangleClipsEverything) {
  struct Case {
    RECT r;
    UINT fmt;
  };
  const Case cases[] = {
      {{150, 0, 100, 16}, DT_WORDBREAK},
      {{150, 0, 100, 16}, DT_WORDBREAK | DT_CENTER},
      {{150, 0, 100, 16}, DT_WORDBREAK | DT_RIGHT},
      {{150, 0, 100, 16}, DT_SINGLELINE | DT_VCENTER | DT_CENTER},
      {{120, 0, 100, 40}, DT_CENTER},
      {{10, 30, 150, 10}, DT_WORDBREAK | DT_CENTER},
      {{10, 30, 150, 10}, DT_SINGLELINE | DT_VCENTER},
  };
  for (const Case& k : cases) {
    Canvas c(200, 40, kWhite);
    Font f(c.dc, MakeFont("宋体", -12));
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 255, 0));
    RECT r = k.r;
    DrawText(c.dc, "mnuOpen 打开 文件", -1, &r, k.fmt);
    EXPECT_EQ(c.Box([](uint32_t p) { return p != kWhite; }).right, 0)
        << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom << " fmt " << k.fmt;
    // Without clipping the text shows.
    r = k.r;
    DrawText(c.dc, "mnuOpen 打开 文件", -1, &r, k.fmt | DT_NOCLIP);
    EXPECT_GT(c.Box([](uint32_t p) { return p != kWhite; }).right, 0);
  }
  // ExtTextOut clips to a reversed rectangle the same way.
  Canvas c(200, 40, kWhite);
  Font f(c.dc, MakeFont("宋体", -12));
  RECT r{150, 0, 100, 20};
  ExtTextOut(c.dc, 110, 2, ETO_CLIPPED | ETO_OPAQUE, &r, "打开", 4, nullptr);
  EXPECT_EQ(c.Box([](uint32_t p) { return p != kWhite; }).right, 0);
}

}  // namespace
