// Fonts: face resolution, metrics by rule, extents and GBK lengths.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gdi/text_fixture.h"

namespace {

using namespace plat;
using namespace texttest;

// Face names match regardless of case, and every name in the table resolves to a known face with
// the given family; an unknown name or the empty string is reported as not known, and an unknown
// name still carries the CJK fallback family.
TEST(TextFaces, ResolutionTable) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"宋体", "WenQuanYi Micro Hei"},   {"simsun", "WenQuanYi Micro Hei"},  {"楷体_GB2312", "WenQuanYi Micro Hei"},
      {"Microsoft YaHei", "WenQuanYi Micro Hei"}, {"TAHOMA", "DejaVu Sans"}, {"MS Shell Dlg 2", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"}, {"courier new", "DejaVu Sans Mono"}, {"Fixedsys", "DejaVu Sans Mono"},
      {"Marlett", "DejaVu Sans"},         {"dejavu serif", "DejaVu Serif"},
  };
  for (const Case& c : cases) {
    gdi::FaceResolution r = gdi::ResolveFace(c.name);
    EXPECT_TRUE(r.known) << c.name;
    EXPECT_EQ(r.family, c.family) << c.name;
  }
  // Marlett and Wingdings get distinct symbol maps, 1 and 2; the symbol-glyph test below checks
  // what that mapping draws.
  EXPECT_EQ(gdi::ResolveFace("Marlett").symbolMap, 1);
  EXPECT_EQ(gdi::ResolveFace("Wingdings").symbolMap, 2);
  gdi::FaceResolution unknown = gdi::ResolveFace("No Such Face 123");
  EXPECT_FALSE(unknown.known);
  EXPECT_EQ(unknown.family, "WenQuanYi Micro Hei");
  EXPECT_FALSE(gdi::ResolveFace("").known);
}

// GetTextFace reports the resolved family, not the requested name, and its count includes the NUL.
// With a null buffer and size 0 it returns the size needed. With 5 bytes it keeps 4 characters and
// the NUL, and returns 5, the bytes written.
TEST(TextFaces, UnknownFaceFallsBackAndGetTextFaceReportsIt) {
  Canvas c(8, 8);
  Font f(c.dc, MakeFont("No Such Face 123", -16));
  ASSERT_TRUE(f.f);
  char buf[80];
  int n = GetTextFace(c.dc, sizeof buf, buf);
  EXPECT_STREQ(buf, "WenQuanYi Micro Hei");
  EXPECT_EQ(n, 20);  // 19 bytes and the NUL
  EXPECT_EQ(GetTextFace(c.dc, 0, nullptr), 20);
  char small[5];
  EXPECT_EQ(GetTextFace(c.dc, 5, small), 5);
  EXPECT_STREQ(small, "WenQ");
}

// Only widths are compared. Marlett "4" must be as wide as "▶" and Wingdings "h" as wide as "▲" in
// DejaVu Sans, which holds if the symbol faces draw those characters. A length of -1 means the
// string runs to its NUL.
TEST(TextFaces, SymbolFacesMapTheirGlyphs) {
  Canvas c(4, 4);
  SIZE marlett, arrow, wing, up;
  {
    Font f(c.dc, MakeFont("Marlett", -16));
    GetTextExtentPoint32(c.dc, "4", 1, &marlett);
  }
  {
    Font f(c.dc, MakeFont("Wingdings", -16));
    GetTextExtentPoint32(c.dc, "h", 1, &wing);
  }
  {
    Font f(c.dc, MakeFont("DejaVu Sans", -16));
    GetTextExtentPoint32(c.dc, "▶", -1, &arrow);
    GetTextExtentPoint32(c.dc, "▲", -1, &up);
  }
  EXPECT_EQ(marlett.cx, arrow.cx);
  EXPECT_EQ(wing.cx, up.cx);
}

TEST(TextFaces, EnumerationSortedWithoutDuplicates) {
  std::vector<std::string> f = gdi::EnumerateFaces();
  ASSERT_FALSE(f.empty());
  // Because the list is sorted, adjacent_find finding no equal neighbours proves there are no
  // duplicates at all.
  EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
  EXPECT_EQ(std::adjacent_find(f.begin(), f.end()), f.end());
  EXPECT_NE(std::find(f.begin(), f.end(), "宋体"), f.end());
  EXPECT_NE(std::find(f.begin(), f.end(), "DejaVu Sans"), f.end());
  // Latin names come before CJK names.
  EXPECT_LT(std::find(f.begin(), f.end(), "Tahoma"), std::find(f.begin(), f.end(), "宋体"));
}

// The sign of the height picks the rule. Negative is the em size: -16 gives tmHeight -
// tmInternalLeading = 16. Positive is the whole cell: 20 gives tmHeight = 20. Zero falls back to a
// 12-pixel em.
TEST(TextMetrics, SizesByRule) {
  struct Case {
    const char* face;
    int height;
  } cases[] = {{"宋体", -12}, {"宋体", -16}, {"宋体", 20}, {"Tahoma", -11}, {"Tahoma", 14},
               {"Times New Roman", -24}, {"Courier New", 13}, {"宋体", 0}};
  for (const Case& k : cases) {
    Canvas c(4, 4);
    Font f(c.dc, MakeFont(k.face, k.height));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    SCOPED_TRACE(std::string(k.face) + " " + std::to_string(k.height));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (k.height < 0) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -k.height); // em size
    }
    if (k.height > 0) {
      EXPECT_EQ(tm.tmHeight, k.height); // cell height
    }
    if (k.height == 0) {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    }
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmDigitizedAspectX, 96);
    EXPECT_EQ(tm.tmDigitizedAspectY, 96);
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  }
}

TEST(TextMetrics, CharsetWeightAndStyleBits) {
  Canvas c(4, 4);
  {
    Font f(c.dc, MakeFont("宋体", -12));
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    // The font asks for DEFAULT_CHARSET, so this checks what the metrics report for a CJK face
    // rather than what was requested.
    EXPECT_EQ(tm.tmCharSet, GB2312_CHARSET);  // DEFAULT_CHARSET reported as GB2312 for CJK faces
  }
  {
    Font f(c.dc, CreateFont(-12, 0, 0, 0, 700, 1, 1, 1, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmUnderlined, 1);
    EXPECT_EQ(tm.tmStruckOut, 1);
  }
  // The system font: "宋体" -12, weight 400, charset 134.
  LOGFONT lf = gdi::SystemLogFont();
  EXPECT_STREQ(lf.lfFaceName, "宋体");
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfCharSet, 134);
}

// The face name is kept to whole GBK characters within 31 bytes plus the NUL. Fifteen two-byte
// characters make 30 bytes, and a sixteenth would need bytes 31 and 32.
TEST(TextMetrics, FaceNameKeptToThirtyOneGbkBytes) {
  // 16 CJK characters are 32 GBK bytes: only 15 are kept.
  std::string longName;
  for (int i = 0; i < 16; ++i) longName += "宋";
  LOGFONT lf;
  std::memcpy(lf.lfFaceName, longName.data(), longName.size());
  lf.lfFaceName[longName.size()] = 0;
  HFONT f = CreateFontIndirect(&lf);
  ASSERT_TRUE(f);
  auto* obj = registry::Get<gdi::FontObj>(f.v, ObjKind::Font);
  EXPECT_EQ(gdi::GbkLength(obj->lf.lfFaceName), 30u);
  DeleteObject(f);
}

// Extents add up character by character, so "AB" is exactly A plus B. Lengths count GBK bytes, not
// UTF-8 bytes. A byte count that ends inside a character drops that character, so 3 bytes of
// "中文ab" measure as "中" alone.
TEST(TextExtent, AdditiveHeightAndGbkLengths) {
  Canvas c(4, 4);
  Font f(c.dc, MakeFont("宋体", -12));
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  SIZE a, b, ab, zh, zh1, all;
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, "A", 1, &a));
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, "B", 1, &b));
  ASSERT_TRUE(GetTextExtentPoint32(c.dc, "AB", 2, &ab));
  EXPECT_EQ(ab.cx, a.cx + b.cx);  // no kerning
  EXPECT_EQ(ab.cy, tm.tmHeight);
  // "中文ab" is 6 GBK bytes; 4 bytes are "中文", 3 bytes stop before the second character.
  EXPECT_EQ(gdi::GbkLength("中文ab"), 6u);
  GetTextExtentPoint32(c.dc, "中文", -1, &zh);
  GetTextExtentPoint32(c.dc, "中文ab", 4, &all);
  EXPECT_EQ(all.cx, zh.cx);
  GetTextExtentPoint32(c.dc, "中文ab", 3, &zh1);
  SIZE one;
  GetTextExtentPoint32(c.dc, "中", 2, &one);
  EXPECT_EQ(zh1.cx, one.cx);
  EXPECT_EQ(zh.cx, 2 * one.cx);
  EXPECT_EQ(one.cx, 12);  // a CJK character is one em wide
  SIZE empty;
  EXPECT_TRUE(GetTextExtentPoint32(c.dc, "", 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  // A handle value that names no DC makes the call fail rather than measure.
  EXPECT_FALSE(GetTextExtentPoint32(HDC(0x7FFFFFF0u), "A", 1, &a));
}

}  // namespace
