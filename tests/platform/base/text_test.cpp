/*
 * Pins down the text helpers, which take and return UTF-8 std::string: conversion to and from GBK
 * and UTF-16, character-counted Len, Left, Right, Mid and InStr, trimming, case, character codes,
 * StrConv and line splitting. Positions and lengths count characters, while LenB counts GBK bytes.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"

using namespace plat;

TEST(Text, GbkBothWays) {
  EXPECT_EQ(ToGBK("中文abc"), "\xD6\xD0\xCE\xC4" "abc");
  EXPECT_EQ(FromGBK("\xD6\xD0\xCE\xC4" "abc"), "中文abc");
  // Each Chinese character takes two GBK bytes: 2 * 2 + 3 letters = 7.
  EXPECT_EQ(LenB("中文abc"), 7);
  EXPECT_EQ(LenB(""), 0);
  EXPECT_EQ(LenB("abc"), 3);
  // Unrepresentable characters and damaged input become "?".
  EXPECT_EQ(ToGBK("a😀b"), "a?b");
  EXPECT_EQ(ToGBK("a\xFF" "b"), "a?b");
  EXPECT_EQ(FromGBK("a\xFF"), "a?");
  EXPECT_EQ(FromGBK("\xD6"), "?");  // truncated double byte
  // The emoji has no GBK form and is counted as the one-byte ?, so 1 + 1 = 2.
  EXPECT_EQ(LenB("a😀"), 2);
}

TEST(Text, Utf16) {
  EXPECT_EQ(ToUTF16LE("A中"), std::string("\x41\x00\x2D\x4E", 4));
  EXPECT_EQ(FromUTF16LE(std::string("\x41\x00\x2D\x4E", 4)), "A中");
  std::u16string u = ToUTF16("😀");
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0], 0xD83D);
  EXPECT_EQ(u[1], 0xDE00);
  EXPECT_EQ(FromUTF16(u), "😀");
  // A high surrogate with no low surrogate after it becomes ?, and the characters after it are
  // kept.
  EXPECT_EQ(FromUTF16(u"\xD800x"), "?x");  // lone surrogate
}

TEST(Text, CharacterCounts) {
  EXPECT_EQ(Len("中文abc"), 5);
  EXPECT_EQ(Left("中文abc", 3), "中文a");
  EXPECT_EQ(Left("中文", 10), "中文");
  EXPECT_EQ(Right("中文abc", 4), "文abc");
  EXPECT_EQ(Mid("中文abc", 2, 2), "文a");
  EXPECT_EQ(Mid("中文abc", 3), "abc");
  EXPECT_EQ(Mid("中文abc", 9), "");
  EXPECT_EQ(InStr("中文abc", "a"), 3);
  // Start positions are 1-based: from 4 the second a is at 4; from 5 no a is left, so the result
  // is 0.
  EXPECT_EQ(InStr(4, "abcabc", "a"), 4);
  EXPECT_EQ(InStr(5, "abcabc", "a"), 0);
  // An empty pattern matches at 1 when there is text; an empty text, or a start past the end,
  // gives 0.
  EXPECT_EQ(InStr("abc", ""), 1);
  EXPECT_EQ(InStr("", ""), 0);
  EXPECT_EQ(InStr(9, "abc", ""), 0);
  // Mid at position 0 and Left with a negative length throw RuntimeError instead of clamping.
  EXPECT_THROW(Mid("abc", 0), RuntimeError);
  EXPECT_THROW(Left("abc", -1), RuntimeError);
}

TEST(Text, TrimCaseAndCodes) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // Only ASCII spaces are trimmed: the ideographic space and the tab stay.
  EXPECT_EQ(Trim("\u3000a\u3000"), "\u3000a\u3000");  // ideographic space stays
  EXPECT_EQ(Trim("\ta "), "\ta");
  EXPECT_EQ(LTrim("  x "), "x ");
  EXPECT_EQ(RTrim("  x "), "  x");
  // Only a to z change case; Ä, ä and 中 pass through unchanged.
  EXPECT_EQ(UCase("abcÄä中z"), "ABCÄä中Z");
  EXPECT_EQ(LCase("ABC中Z"), "abc中z");
  EXPECT_EQ(Asc("A"), 65);
  // Asc reads the first character's GBK code as a signed 16-bit value: 0xD6D0 - 0x10000 = -10544;
  // Chr takes either the signed or the unsigned form.
  EXPECT_EQ(Asc("中文"), -10544);  // 0xD6D0
  EXPECT_EQ(AscW("中"), 20013);
  // AscW also wraps to signed 16 bits, so U+FFFF gives -1, and ChrW(-1) maps back to it.
  EXPECT_EQ(AscW("\uFFFF"), -1);
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(-10544), "中");
  EXPECT_EQ(Chr(0xD6D0), "中");
  EXPECT_EQ(ChrW(20013), "中");
  EXPECT_EQ(ChrW(-1), "\uFFFF");
  // A surrogate code on its own cannot be a character, so ChrW gives ?.
  EXPECT_EQ(ChrW(0xD800), "?");
  EXPECT_THROW(Asc(""), RuntimeError);
  // An empty string and a code beyond 16 bits both throw.
  EXPECT_THROW(Chr(70000), RuntimeError);
}

TEST(Text, StrConv) {
  EXPECT_EQ(StrConv("中a", vbFromUnicode), "\xD6\xD0" "a");
  EXPECT_EQ(StrConv("\xD6\xD0" "a", vbUnicode), "中a");
  EXPECT_EQ(StrConv("aB", vbUpperCase), "AB");
  EXPECT_THROW(StrConv("a", 3), RuntimeError);
}

TEST(Text, SplitLines) {
  // Both \r\n and \n end a line, and a final line end leaves an empty last element, giving four
  // items.
  auto l = SplitLines("a\r\nb\nc\r\n");
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "a");
  EXPECT_EQ(l[1], "b");
  EXPECT_EQ(l[2], "c");
  EXPECT_EQ(l[3], "");
}
