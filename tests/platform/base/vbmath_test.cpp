/*
 * Pins down the numeric helpers: conversions that round halves to even and raise error 6 when the
 * rounded value leaves the type's range, integer division and Mod, Int and Fix, 16-bit word
 * helpers and MulDiv, Val, number-to-text rules and Format patterns. It also tests the RECT and
 * GUID helpers. ErrorOf runs a lambda and returns the error number it raised, or 0 when none, so
 * each range edge is checked from both sides.
 */
#include "platform/base/vbmath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/guid.h"
#include "platform/base/rect.h"
#include "tests/support/base/error_of.h"

using namespace plat;

using testsupport::ErrorOf;

TEST(VbMath, ConversionsRoundHalfToEven) {
  // Each case pairs a double with the Long it must convert to; the last two sit right at the Long
  // limits.
  struct Case { double x; int32_t lng; };
  const Case cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
      {0.49, 0},  {0.51, 1},  {-0.51, -1}, {254.5, 254}, {255.5, 256}, {1e9 + 0.5, 1000000000},
      {2147483646.5, 2147483646}, {-2147483648.5, -2147483648LL},
  };
  for (const Case& c : cases) EXPECT_EQ(CLng(c.x), c.lng) << c.x;
  // The float overloads round the same way; 2.5f, 3.5f and -2.5f are exact in float, so they land
  // on the even neighbour.
  EXPECT_EQ(CLng(2.5f), 2);
  EXPECT_EQ(CLng(3.5f), 4);
  EXPECT_EQ(CLng(-2.5f), -2);
  EXPECT_EQ(CInt(32766.5), 32766);
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(CInt(6.5f), 6);
  // CByte accepts -0.5 because it rounds to 0, and 253.5f rounds up to the even 254.
  EXPECT_EQ(CByte(-0.5), 0);
  EXPECT_EQ(CByte(254.5), 254);
  EXPECT_EQ(CByte(253.5f), 254);
  EXPECT_EQ(CByte(0.5f), 0);
  EXPECT_EQ(CLng(int64_t{-7}), -7);
  EXPECT_EQ(CByte(200), 200);
}

// Range is judged after rounding: 255.5 becomes 256 for CByte and 32767.5 becomes 32768 for CInt,
// so both overflow, while 255.49 and 2147483647.49 stay in range. NaN and a double too large for a
// float also raise 6.
TEST(VbMath, RangeLimitsOverflowWithError6) {
  EXPECT_EQ(ErrorOf([] { CByte(255.5); }), 6);
  EXPECT_EQ(ErrorOf([] { CByte(-0.51); }), 6);
  EXPECT_EQ(ErrorOf([] { CByte(256); }), 6);
  EXPECT_EQ(ErrorOf([] { CByte(-1); }), 6);
  EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
  EXPECT_EQ(ErrorOf([] { CInt(-32768.51); }), 6);
  EXPECT_EQ(ErrorOf([] { CInt(40000); }), 6);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), 6);
  EXPECT_EQ(ErrorOf([] { CLng(-2147483649.0); }), 6);
  EXPECT_EQ(ErrorOf([] { CLng(std::nan("")); }), 6);
  EXPECT_EQ(ErrorOf([] { CSng(1e300); }), 6);
  EXPECT_EQ(ErrorOf([] { CByte(255.49); }), 0);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.49); }), 0);
  // Besides the number, the raised RuntimeError carries a description and a source string.
  try {
    CInt(1e6);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Description, "溢出");
    EXPECT_EQ(e.Source, "lumora");
  }
}

TEST(VbMath, SingleAndRound) {
  EXPECT_EQ(CSng(0.1), 0.1f);
  EXPECT_EQ(CDbl(2.5f), 2.5);
  EXPECT_DOUBLE_EQ(Round(2.5), 2.0);
  EXPECT_DOUBLE_EQ(Round(3.5), 4.0);
  EXPECT_DOUBLE_EQ(Round(-2.5), -2.0);
  EXPECT_DOUBLE_EQ(Round(1.25, 1), 1.2);  // 12.5 -> 12
  EXPECT_DOUBLE_EQ(Round(1.35, 1), 1.4);
  EXPECT_DOUBLE_EQ(Round(1234.5678, 2), 1234.57);
  // A negative number of decimals raises error 5.
  EXPECT_EQ(ErrorOf([] { Round(1.0, -1); }), 5);
}

TEST(VbMath, IntDivModIntFix) {
  struct Case { double a, b; int32_t div, mod; };
  const Case cases[] = {
      {7, 2, 3, 1},     {-7, 2, -3, -1},  {7, -2, -3, 1},  {-7, -2, 3, -1},
      {7.5, 2, 4, 0},   {6.5, 2, 3, 0},   {2.5, 1.5, 1, 0}, {10, 3.5, 2, 2},
      {0, 5, 0, 0},     {255, 16, 15, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntDiv(c.a, c.b), c.div) << c.a << " \\ " << c.b;
    EXPECT_EQ(Mod(c.a, c.b), c.mod) << c.a << " Mod " << c.b;
  }
  EXPECT_EQ(IntDiv(-9, 4), -2);
  EXPECT_EQ(Mod(-9, 4), -1);
  EXPECT_EQ(Mod(INT32_MIN, -1), 0);
  // Dividing by zero, including a divisor that only becomes zero after rounding, raises error 11.
  EXPECT_EQ(ErrorOf([] { IntDiv(1, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { IntDiv(1, 0.4); }), 11);  // 0.4 rounds to 0
  EXPECT_EQ(ErrorOf([] { Mod(5, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { IntDiv(INT32_MIN, -1); }), 6);
  // Int rounds toward minus infinity and Fix toward zero, so -2.5 gives -3 and -2 respectively.
  EXPECT_EQ(Int(-2.5), -3.0);
  EXPECT_EQ(Int(2.5), 2.0);
  EXPECT_EQ(Fix(-2.5), -2.0);
  EXPECT_EQ(Fix(2.7f), 2.0f);
  EXPECT_EQ(Int(-0.1f), -1.0f);
}

// Wrap16 keeps the low 16 bits as a signed value: 0x8000 is -32768, 65535 is -1 and -32769 wraps
// to 32767; Wrap16U reads the same bits as unsigned, and HiWord and LoWord return a signed half of
// a 32-bit value.
TEST(VbMath, WordsAndMulDiv) {
  EXPECT_EQ(Wrap16(0x8000), -32768);
  EXPECT_EQ(Wrap16(65535), -1);
  EXPECT_EQ(Wrap16(-32769), 32767);
  EXPECT_EQ(Wrap16U(-1), 65535);
  EXPECT_EQ(HiWord(0x80000000LL), -32768);
  EXPECT_EQ(HiWord(-1), -1);
  EXPECT_EQ(LoWord(0x1234FFFF), -1);
  EXPECT_EQ(Wrap32(0x80000000LL), INT32_MIN);
  // Unlike Wrap16, CheckInt raises 6 when a value needs more than 16 signed bits.
  EXPECT_EQ(ErrorOf([] { CheckInt(32768); }), 6);

  // MulDiv rounds the quotient half away from zero whatever the signs; a zero divisor or a result
  // beyond 32 bits gives -1, and 65536 * 65536 / 65536 shows the product is held wider than 32
  // bits.
  EXPECT_EQ(MulDiv(10, 3, 4), 8);     // 7.5 -> 8
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);   // -7.5 -> -8
  EXPECT_EQ(MulDiv(10, 3, -4), -8);
  EXPECT_EQ(MulDiv(7, 1, 3), 2);
  EXPECT_EQ(MulDiv(12, 96, 72), 16);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, 4, 2), -1);
  EXPECT_EQ(MulDiv(65536, 65536, 65536), 65536);
}

TEST(VbMath, Val) {
  struct Case { const char* text; double v; };
  // Val skips blanks and tabs anywhere, even between digits, reads the longest number at the front
  // and ignores the rest, so 3..4 and 1,000 stop early. D works as an exponent marker like E. &H
  // and &O read hex and octal, and values that fit 16 bits are taken as signed: &HFFFF and
  // &O177777 are -1, while &H10000 is 65536.
  const Case cases[] = {
      {"", 0},          {"-", 0},          {".", 0},        {"123", 123},   {" 1 2 3abc", 123},
      {"12.5kg", 12.5}, {"-3.25", -3.25},  {"+7", 7},       {".5", 0.5},    {"1e3", 1000},
      {"1.5D2", 150},   {"2e", 2},         {"&H10", 16},    {"&HFFFF", -1}, {"&H10000", 65536},
      {"&hff", 255},    {"&O17", 15},      {"&O177777", -1}, {"&Hxyz", 0},   {"abc", 0},
      {"\t\n42", 42},   {"3..4", 3},       {"1,000", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.v) << '"' << c.text << '"';
}

TEST(VbMath, NumberText) {
  // CStr prints plain digits from 1e-5 up to below 1e15 and uses E notation outside that range; a
  // float prints at float precision, so 0.1f shows as 0.1 and 1e7f already switches to E.
  EXPECT_EQ(CStr(12.5), "12.5");
  EXPECT_EQ(CStr(3.0), "3");
  EXPECT_EQ(CStr(-0.5), "-0.5");
  EXPECT_EQ(CStr(0.0), "0");
  EXPECT_EQ(CStr(1e15), "1E+15");
  EXPECT_EQ(CStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(CStr(0.00001), "0.00001");
  EXPECT_EQ(CStr(0.000001), "1E-06");
  EXPECT_EQ(CStr(1.5e-7), "1.5E-07");
  EXPECT_EQ(CStr(0.1f), "0.1");
  EXPECT_EQ(CStr(1234567.0f), "1234567");
  EXPECT_EQ(CStr(1e7f), "1E+07");
  EXPECT_EQ(CStr(int32_t{-5}), "-5");
  // Str gives a non-negative number a leading space in place of the sign, and drops the 0 before
  // the decimal point.
  EXPECT_EQ(Str(0.5), " .5");
  EXPECT_EQ(Str(-0.5), "-.5");
  EXPECT_EQ(Str(42), " 42");
  EXPECT_EQ(Str(-42), "-42");
}

TEST(VbMath, Format) {
  struct Case { double x; const char* pattern; const char* text; };
  // Unlike the conversions, 2.5 under "00" gives 03. A % multiplies by 100, a comma groups
  // thousands, a section after ; formats negatives without their minus sign, # drops leading zeros
  // and quoted text is copied as written.
  const Case cases[] = {
      {5, "00", "05"},
      {123, "00", "123"},
      {3.14159, "#0.00", "3.14"},
      {0.125, "#0.00", "0.13"},   // half away from zero on the decimal value
      {-0.125, "#0.00", "-0.13"},
      {0.005, "#0.00", "0.01"},
      {2.5, "00", "03"},
      {0.1234, "#0.00%", "12.34%"},
      {1, "#0.00%", "100.00%"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {123.4, "#,##0.00", "123.40"},
      {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
      {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"},
      {999.999, "#,##0.00", "1,000.00"},
      {0.5, "#.##", ".5"},
      {7, "0 \"KB\"", "7 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.x, c.pattern), c.text) << c.x << " " << c.pattern;
}

// Right and bottom are exclusive: rectangles meeting at x = 10 do not intersect, a failed
// intersection zeroes the output, and the point (10, 5) lies outside a 0..10 rect; an empty
// rectangle adds nothing to a union.
TEST(Rect, Helpers) {
  RECT a, b, r;
  SetRect(&a, 0, 0, 10, 10);
  SetRect(&b, 5, 5, 20, 20);
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_EQ(r, (RECT{5, 5, 10, 10}));
  SetRect(&b, 10, 0, 20, 10);  // touching edge: no overlap
  EXPECT_FALSE(IntersectRect(&r, &a, &b));
  EXPECT_EQ(r, RECT{});
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_EQ(r, (RECT{0, 0, 20, 10}));
  RECT e{5, 5, 5, 9};
  EXPECT_TRUE(IsRectEmpty(&e));
  EXPECT_TRUE(UnionRect(&r, &a, &e));
  EXPECT_EQ(r, a);
  EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
  // Offsetting 0,0,10,10 by (2, -1) gives 2,-1,12,9, and inflating that by (1, 2) gives
  // 1,-3,13,11.
  OffsetRect(&a, 2, -1);
  InflateRect(&a, 1, 2);
  EXPECT_EQ(a, (RECT{1, -3, 13, 11}));
  // With a null output, IntersectRect returns false even though a and b overlap.
  EXPECT_FALSE(IntersectRect(nullptr, &a, &b));
}

// The braced 8-4-4-4-12 hex form parses in either case and StringFromGUID writes it back in upper
// case; a missing brace, a non-hex digit, a moved dash or trailing text gives CO_E_CLASSSTRING and
// zeroes the output, and a null string gives E_INVALIDARG.
TEST(Guid, ParseRegistryForm) {
  CLSID g;
  ASSERT_EQ(CLSIDFromString("{557CF400-1A04-11D3-9A73-0000F81EF32E}", &g), S_OK);
  EXPECT_EQ(g.Data1, 0x557CF400u);
  EXPECT_EQ(g.Data2, 0x1A04);
  EXPECT_EQ(g.Data3, 0x11D3);
  EXPECT_EQ(g.Data4[0], 0x9A);
  EXPECT_EQ(g.Data4[7], 0x2E);
  EXPECT_EQ(StringFromGUID(g), "{557CF400-1A04-11D3-9A73-0000F81EF32E}");
  CLSID h;
  ASSERT_EQ(CLSIDFromString("{557cf400-1a04-11d3-9a73-0000f81ef32e}", &h), S_OK);
  EXPECT_TRUE(IsEqualGUID(g, h));
  for (const char* bad : {"", "557CF400-1A04-11D3-9A73-0000F81EF32E", "{557CF400-1A04-11D3-9A73-0000F81EF32G}",
                          "{557CF400-1A04-11D3-9A730-000F81EF32E}", "{557CF400-1A04-11D3-9A73-0000F81EF32E}x"}) {
    CLSID z = g;
    EXPECT_EQ(CLSIDFromString(bad, &z), CO_E_CLASSSTRING) << bad;
    EXPECT_EQ(z, GUID{});
  }
  EXPECT_EQ(CLSIDFromString(nullptr, &h), E_INVALIDARG);
}
