// Property bags: defaults not stored, every kind through the text form,
// nested bags, Contents, and text that does not parse; the fuzz entry over
// its seeds.
#include "platform/runtime/core/propertybag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/bag_fuzz.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"
#include "tests/support/base/error_of.h"

using namespace plat;
using namespace plat::rt;
using testsupport::ErrorOf;

namespace {

// Writes the bag as text and parses it back. A parse failure fails the test with the message and
// the text, and an empty bag is returned so the caller can continue.
PropertyBag RoundTrip(const PropertyBag& b) {
  std::string err;
  auto back = PropertyBag::FromText(b.Text(), &err);
  EXPECT_TRUE(back) << err << "\n" << b.Text();
  return back ? *back : PropertyBag();
}

// A write equal to its default stores nothing, and it also drops an earlier stored value for that
// name.
TEST(PropertyBag, ValueEqualToItsDefaultIsNotStoredAndRemovesAnEarlierWrite) {
  PropertyBag b;
  b.WriteProperty("Max", Variant(int32_t(100)), Variant(int32_t(100)));
  EXPECT_EQ(b.Count(), 0u);
  b.WriteProperty("Max", Variant(int32_t(7)), Variant(int32_t(100)));
  EXPECT_EQ(b.Text(), "Max = 7");
  // Numbers and Booleans compare by value across kinds (True is -1).
  b.WriteProperty("max", Variant(int16_t(100)), Variant(100.0));
  EXPECT_EQ(b.Count(), 0u);
  b.WriteProperty("Flag", Variant(int32_t(-1)), Variant(true));
  EXPECT_EQ(b.Count(), 0u);
  // Without a default the value is always stored; reads give the default when absent.
  b.WriteProperty("Caption", Variant(""));
  EXPECT_EQ(b.ReadProperty("CAPTION").ToString(), "");
  EXPECT_TRUE(b.Has("caption"));
  // A missing name reads as the given default, or as Empty when no default is given.
  EXPECT_EQ(b.ReadProperty("Missing", Variant(int32_t(5))).ToLong(), 5);
  EXPECT_TRUE(b.ReadProperty("Missing").IsEmpty());
}

TEST(PropertyBag, EveryKindSurvivesTheTextForm) {
  PropertyBag b;
  // One value of each Variant kind, including range extremes, escapes in text, and names
  // containing a colon or a space.
  b.WriteProperty("E", Variant());
  b.WriteProperty("B", Variant(true));
  b.WriteProperty("Y", Variant(uint8_t(200)));
  b.WriteProperty("I", Variant(int16_t(-3)));
  b.WriteProperty("L", Variant(int32_t(-2147483643)));
  b.WriteProperty("S", Variant(0.1f));
  b.WriteProperty("D", Variant(1e300));
  b.WriteProperty("D2", Variant(3.0));
  b.WriteProperty("C", Variant(Currency::FromDouble(8.25)));
  b.WriteProperty("T", Variant(std::string("a \"q\" \\ 中\r\n\t\x01")));
  b.WriteProperty("Bytes:1", Variant(Variant::Bytes{0, 0x1F, 0xFF}));
  b.WriteProperty("Big", Variant(Variant::Bytes(100, 7)));
  b.WriteProperty("with space", Variant(int32_t(1)));
  PropertyBag r = RoundTrip(b);
  ASSERT_EQ(r.Count(), b.Count());
  // Items keep write order, so entries are compared by position: name, kind and value.
  for (size_t i = 0; i < b.Count(); ++i) {
    EXPECT_EQ(r.Items()[i].first, b.Items()[i].first);
    EXPECT_EQ(r.Items()[i].second.Type(), b.Items()[i].second.Type()) << b.Items()[i].first;
    EXPECT_TRUE(SameValue(r.Items()[i].second, b.Items()[i].second)) << b.Items()[i].first;
  }
  // Written in write order, in the documented notation.
  EXPECT_NE(b.Text().find("L = -2147483643\nS = Single(0.1)\nD = 1e+300\nD2 = 3.0\nC = Currency(8.25)"), std::string::npos)
      << b.Text();
  EXPECT_NE(b.Text().find("Bytes:1 = Bytes(00 1F FF)"), std::string::npos);
}

TEST(PropertyBag, ParsesTheDesignNotation) {
  auto b = PropertyBag::FromText(
      "BackColor = &H80000005  ScaleMode = 3 ; Caption = \"直方图\\u{21}\"  ' a comment\n"
      "Size = Currency(8.25)  Small = Integer(2)  B = Byte(255)  \"Quoted Key\" = False\n"
      "F = Font(Name = \"Tahoma\", Size = Currency(9), Weight = 700)");
  ASSERT_TRUE(b);
  // &H80000005 is 2147483653, which is above the Long range, so it wraps to 2147483653 -
  // 4294967296 = -2147483643.
  EXPECT_EQ(b->ReadProperty("BackColor").ToLong(), -2147483643);
  // A plain integer becomes a Long, while Currency(...) and Integer(...) set the kind explicitly.
  EXPECT_EQ(b->ReadProperty("ScaleMode").Type(), VarType::Long);
  EXPECT_EQ(b->ReadProperty("Caption").ToString(), "直方图!");
  EXPECT_EQ(b->ReadProperty("Size").Type(), VarType::Currency);
  EXPECT_EQ(b->ReadProperty("Small").Type(), VarType::Integer);
  EXPECT_EQ(b->ReadProperty("B").ToByte(), 255);
  EXPECT_FALSE(b->ReadProperty("quoted key").ToBool());
  auto f = b->ReadProperty("F").ToFont();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Name(), "Tahoma");
  // Weight 700 reads as Bold.
  EXPECT_TRUE(f->Bold());
  EXPECT_FALSE(f->Italic());
  EXPECT_EQ(f->Charset(), 134);  // absent fields take the defaults
  // Reading a font gives a new object each time.
  EXPECT_NE(b->ReadProperty("F").ToFont().get(), f.get());
  // Every key in the text has been read, so none is left unread.
  EXPECT_TRUE(b->UnreadKeys().empty());
}

TEST(PropertyBag, NestedBagsAreByteArraysWrittenAsBag) {
  PropertyBag inner;
  inner.WriteProperty("c", Variant(int32_t(1)));
  inner.WriteProperty("m", Variant(std::string("x")));
  PropertyBag outer;
  // Contents gives the inner bag as bytes; written into another bag, they appear in Bag(...)
  // notation rather than as Bytes.
  outer.WriteProperty("Icon", Variant(inner.Contents()));
  outer.WriteProperty("After", Variant(int32_t(2)));
  EXPECT_EQ(outer.Text(), "Icon = Bag(c = 1\nm = \"x\")\nAfter = 2");
  PropertyBag r = RoundTrip(outer);
  Variant::Bytes bytes = r.ReadProperty("Icon").ToBytes();
  ASSERT_GE(bytes.size(), 4u);
  // The bytes read back begin with BAG:, and Contents(bytes) loads them into another bag.
  EXPECT_EQ(std::memcmp(bytes.data(), "BAG:", 4), 0);
  PropertyBag back;
  back.Contents(bytes);
  EXPECT_EQ(back.ReadProperty("m").ToString(), "x");
  // Contents that do not parse raise 380 and leave the bag as it was.
  EXPECT_EQ(ErrorOf([&] { back.Contents(Variant::Bytes{'B', 'A', 'G', ':', '='}); }), 380);
  EXPECT_EQ(ErrorOf([&] { back.Contents(Variant::Bytes{1, 2, 3}); }), 380);
  EXPECT_EQ(back.Count(), 2u);
  // Bytes that merely begin like a bag are written as bytes.
  PropertyBag odd;
  odd.WriteProperty("b", Variant(Variant::Bytes{'B', 'A', 'G', ':', '='}));
  EXPECT_EQ(odd.Text(), "b = Bytes(42 41 47 3A 3D)");
}

TEST(PropertyBag, TextThatDoesNotParseIsRefused) {
  const char* bad[] = {"A", "A =", "A = \"open", "A = Integer(70000)", "A = Bytes(0G)", "A = Font(Bogus = 1)",
                       "A = \"\\u{D800}\"", "A = Picture(png, \"AAAA\")", "= 1", "A = Frob(1)",
                       "A = 1e999", "A = Single(1e39)"};
  // Each text is refused: no value, an unclosed string, 70000 above the Integer range, a bad hex
  // digit, an unknown Font field, a surrogate code point, picture data that does not load, no
  // name, an unknown constructor, and numbers beyond the Double or Single range.
  for (const char* t : bad) EXPECT_FALSE(PropertyBag::FromText(t)) << t;
}

TEST(PropertyBag, FontsCompareByValueAndPicturesOnlyWhenBothAreNone) {
  auto a = StdFont::New(), b = StdFont::New();
  b->Name("宋体");
  PropertyBag bag;
  // The first write stores nothing, so a and b compare equal at that point; once b's Size changes,
  // the font is stored.
  bag.WriteProperty("Font", Variant(a), Variant(b));
  EXPECT_EQ(bag.Count(), 0u);
  b->Size(10.5);
  bag.WriteProperty("Font", Variant(a), Variant(b));
  EXPECT_EQ(bag.Count(), 1u);
  // Two empty pictures compare equal and store nothing, so Count stays 1.
  bag.WriteProperty("Pic", Variant(std::make_shared<StdPicture>()), Variant(std::make_shared<StdPicture>()));
  EXPECT_EQ(bag.Count(), 1u);
}

TEST(PropertyBag, PicturesRoundTripThroughPng) {
  // A 32-bit DIB section keeps its fourth byte; a 2 x 2 picture with hand-set pixels.
  const uint32_t px[4] = {0x800000FF, 0x0000FF00, 0xFFFF0000, 0x12345678};
  auto pic = StdPicture::FromPixels(2, 2, px);
  PropertyBag b;
  b.WriteProperty("P", Variant(pic));
  b.WriteProperty("None", Variant(std::make_shared<StdPicture>()));
  PropertyBag r = RoundTrip(b);
  auto back = r.ReadProperty("P").ToPicture();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Type(), 1);
  DIBSECTION ds;
  ASSERT_EQ(GetObject(HBITMAP(back->Handle()), sizeof ds, &ds), static_cast<int>(sizeof ds));
  const uint32_t* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  // A negative biHeight means rows run top down; otherwise row y is stored at row 1 - y.
  bool topDown = ds.dsBmih.biHeight < 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(bits[(topDown ? y : 1 - y) * 2 + x], px[y * 2 + x]) << x << "," << y;
  // An empty picture reads back as Type 0, and the pixel picture as Type 1.
  EXPECT_EQ(r.ReadProperty("None").ToPicture()->Type(), 0);
  // A monochrome bitmap reads back monochrome.
  const uint8_t mono[4] = {0x80, 0, 0x40, 0};
  // A 1-bit bitmap is also written as png and reads back with 1 bit per pixel.
  auto m = StdPicture::FromBitmap(CreateBitmap(2, 2, 1, 1, mono), true);
  PropertyBag mb;
  mb.WriteProperty("M", Variant(m));
  EXPECT_NE(mb.Text().find("Picture(png"), std::string::npos);
  auto mback = RoundTrip(mb).ReadProperty("M").ToPicture();
  BITMAP bm;
  GetObject(HBITMAP(mback->Handle()), sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
}

}  // namespace

namespace {

TEST(PropertyBag, DamagedTextAndPicturesFailWithoutCrashing) {
  // Deep nesting is refused, not recursed into without end.
  std::string deep;
  // 5000 unclosed Bag( openings, whose depth the parser must refuse.
  for (int i = 0; i < 5000; ++i) deep += "a = Bag(";
  EXPECT_FALSE(PropertyBag::FromText(deep));
  // Mutations of a valid text, and of the pictures it holds.
  const uint32_t px[4] = {1, 2, 3, 4};
  PropertyBag b;
  b.WriteProperty("P", Variant(StdPicture::FromPixels(2, 2, px)));
  PropertyBag inner;
  inner.WriteProperty("x", Variant(Currency::FromDouble(1.5)));
  b.WriteProperty("N", Variant(inner.Contents()));
  b.WriteProperty("F", Variant(StdFont::New()));
  const std::string text = b.Text();
  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes every run apply the same mutations, so a
  // failure can be reproduced.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 400; ++round) {
    std::string t = text;
    // One to four edits per round.
    int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = next() % t.size();
      // Each edit replaces one byte with a random one, erases 1 to 8 bytes (erase stops at the end
      // of the string), or inserts one of the characters the notation gives meaning to.
      switch (next() % 3) {
        case 0: t[at] = static_cast<char>(next()); break;
        case 1: t.erase(at, 1 + next() % 8); break;
        default: t.insert(at, 1, "()\"=&\\,"[next() % 7]); break;
      }
      // Keeps t non-empty so that next() % t.size() never divides by zero.
      if (t.empty()) t = "x";
    }
    auto parsed = PropertyBag::FromText(t);  // parses or not; never crashes
    (void)parsed;
  }
  for (int round = 0; round < 200; ++round) {
    // Random bytes follow a fixed prefix; in three rounds out of four the start is overwritten
    // with one of the prefixes in kinds, 2 bytes for the first and 4 for the others.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    for (int k = 0; k < 60; ++k) bytes.push_back(static_cast<uint8_t>(next()));
    const char* kinds[] = {"BM", "\0\0\1\0", "\0\0\2\0"};
    if (round % 4) std::memcpy(bytes.data(), kinds[round % 3], round % 3 == 0 ? 2 : 4);
    // Loading may succeed or throw; a RuntimeError must carry 481, and any other exception fails
    // the test.
    try {
      LoadPictureFromBytes(bytes);
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.Number, 481);
    }
  }
}

}  // namespace

namespace {

// The fuzz entry of fuzz_bag over its committed seeds (fuzz/corpus/fuzz_bag).
TEST(PropertyBagFuzz, CommittedSeedsPass) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  // FUZZ_CORPUS names the corpus root; only regular files in its fuzz_bag folder are used as
  // seeds.
  for (const auto& e : fs::directory_iterator(fs::path(FUZZ_CORPUS) / "fuzz_bag"))
    if (e.is_regular_file()) files.push_back(e.path());
  // Sorted so the seeds run in the same order every time.
  std::sort(files.begin(), files.end());
  EXPECT_GE(files.size(), 5u);
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // codecfuzz::Bag must return true for each seed.
    EXPECT_TRUE(codecfuzz::Bag(b.data(), b.size())) << f;
  }
}

}  // namespace
