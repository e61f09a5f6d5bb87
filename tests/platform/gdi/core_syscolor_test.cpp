// The fixed system colour table (D22) and OleTranslateColor (D1).
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"

using namespace plat;

TEST(GdiSysColor, TableBrushesAndTranslation) {
  struct Sys {
    int index;
    COLORREF c;
  } sys[] = {{0, RGB(212, 208, 200)}, {1, RGB(0, 78, 152)}, {13, RGB(49, 106, 197)}, {15, RGB(236, 233, 216)},
             {16, RGB(172, 168, 153)}, {20, RGB(255, 255, 255)}, {21, RGB(113, 111, 100)},
             {22, RGB(241, 239, 226)}, {24, RGB(255, 255, 225)}, {25, RGB(181, 181, 181)},
             {30, RGB(236, 233, 216)}, {31, 0}, {-1, 0}};
  // Each listed index has its fixed colour, while 31 and -1 are out of range and give 0.
  for (const Sys& s : sys) EXPECT_EQ(GetSysColor(s.index), s.c) << s.index;
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  LOGBRUSH lb{};
  GetObject(face, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(236, 233, 216));
  EXPECT_EQ(DeleteObject(face), TRUE);  // permanent
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  // Index 31 gets no brush.
  EXPECT_FALSE(GetSysColorBrush(31));

  struct Ole {
    OLE_COLOR in;
    HRESULT hr;
    COLORREF out;
  } ole[] = {
      {0x8000000F, S_OK, RGB(236, 233, 216)},
      {0x80000005, S_OK, RGB(255, 255, 255)},
      {0x8000001F, E_INVALIDARG, 0x12345678},  // index 31: refused, output untouched
      {0x00123456, S_OK, 0x00123456},
      {0x02123456, S_OK, 0x02123456},
      {0x0100000D, S_OK, RGB(255, 0, 0)},  // default palette entry 13
      {0x01000014, E_INVALIDARG, 0x12345678},
      {0x40000000, E_INVALIDARG, 0x12345678},
  };
  // out starts at a marker so refused cases show it untouched. A high byte of 0x80 picks a system
  // colour index, so 0x8000000F gives GetSysColor(15). 0x01 picks a default-palette index, and
  // 0x00 or 0x02 pass the value through.
  for (const Ole& o : ole) {
    COLORREF out = 0x12345678;
    EXPECT_EQ(OleTranslateColor(o.in, HPALETTE(), &out), o.hr) << std::hex << o.in;
    EXPECT_EQ(out, o.out) << std::hex << o.in;
  }
  COLORREF out = 0;
  // Even a plain RGB input fails when the palette handle is not a live palette.
  EXPECT_EQ(OleTranslateColor(0x00000001, HPALETTE(0x7FFFFFF0u), &out), E_INVALIDARG);  // stale palette

  // Tests may change the table; the brush follows.
  gdi::SetSysColorForTest(COLOR_BTNFACE, RGB(1, 2, 3));
  GetObject(face, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  gdi::SetSysColorForTest(COLOR_BTNFACE, RGB(236, 233, 216));
}
