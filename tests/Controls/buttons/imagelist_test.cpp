// The image list: lookups, adding with keying and sizing, removal, moves, the
// BMP image it hands out, and the stored round trip byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Controls/buttons/QImageList.h"
#include "image/mdlRes.h"
#include "platform/backend/backend.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

std::string Fix(const char* n) { return std::string(SKIN_FIXTURES) + "/" + n; }

class ImageListTest : public formtest::FormTest {
 protected:
  ImageListTest() : FormTest(false) {}
};

std::vector<uint8_t> Pixels(const cDIB* d) {
  return std::vector<uint8_t>(d->lpBits(), d->lpBits() + d->widthBytes() * d->Height());
}

}  // namespace

TEST_F(ImageListTest, AddLookupRemoveAndMove) {
  DesignHost host;
  QImageList il;
  host.Place(il, "ilTab", RECT{0, 0, 36, 36});
  std::vector<bool> adds;
  il.Events.AddFinish = [&](bool& ok) { adds.push_back(ok); };
  EXPECT_FALSE(il.AddImage(Fix("missing.bmp"), "x"));
  EXPECT_EQ(il.ImageCount(), 0);
  ASSERT_TRUE(il.AddImage(Fix("b24.bmp"), "a"));
  ASSERT_TRUE(il.AddImage(Fix("b32.bmp"), "b"));
  ASSERT_TRUE(il.AddImage(Fix("b8_w9.bmp"), "A"));
  ASSERT_TRUE(il.AddImage(Fix("b1_w9.bmp"), "b"));  // a second "b"
  EXPECT_EQ(adds, (std::vector<bool>{false, true, true, true, true}));
  EXPECT_EQ(il.ImageCount(), 4);
  EXPECT_EQ(il.ImageIndex(Variant("b")), 1);  // the first of two
  EXPECT_EQ(il.ImageIndex(Variant("A")), 2);  // case counts
  EXPECT_EQ(il.ImageIndex(Variant("c")), -1);
  EXPECT_EQ(il.ImageIndex(Variant("2")), 2);  // a number is a position
  EXPECT_EQ(il.ImageIndex(Variant(int32_t{7})), 7);  // not checked against the list
  EXPECT_FALSE(il.ImageExist(Variant(int32_t{7})));  // but nothing beyond the list exists
  EXPECT_TRUE(il.ImageExist(Variant(int32_t{3})));
  EXPECT_EQ(il.ImagePtr(Variant(int32_t{7})), nullptr);
  EXPECT_TRUE(il.ImageByte(Variant(int32_t{7})).empty());
  // Every entry is 32-bit; a 24-bit source became opaque.
  const cDIB* a = il.ImagePtr(Variant("a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ColorBit(), 32);
  EXPECT_EQ(a->lpBits()[3], 255);
  // Removing the middle keeps the others with their own pictures.
  const std::vector<uint8_t> third = Pixels(il.ImagePtr(Variant("A")));
  EXPECT_TRUE(il.RemoveImage(Variant("b")));
  EXPECT_EQ(il.ImageKey(1), "A");
  EXPECT_EQ(Pixels(il.ImagePtr(Variant(int32_t{1}))), third);
  // Positions outside the list remove nothing.
  EXPECT_FALSE(il.RemoveImage(Variant(int32_t{-2})));
  EXPECT_FALSE(il.RemoveImage(Variant(int32_t{3})));
  EXPECT_EQ(il.ImageCount(), 3);
  il.MoveImg(0, true);  // at the ends nothing moves
  il.MoveImg(2, false);
  EXPECT_EQ(il.ImageKey(0), "a");
  il.MoveImg(0, false);
  EXPECT_EQ(il.ImageKey(0), "A");
  EXPECT_EQ(il.ImageKey(1), "a");
  EXPECT_EQ(il.ImageKey(9), "");
  host.Unload();
}

TEST_F(ImageListTest, KeyingSizingAndTheBmpImage) {
  DesignHost host;
  QImageList il;
  host.PlaceFrom(il, "il", RECT{0, 0, 36, 36}, "ImageSizeMode = 1  ImageAlphaMode = 2  ImageAlphaColor = 0");
  ASSERT_TRUE(il.AddImage(Fix("b24.bmp"), "k"));
  const cDIB* d = il.ImagePtr(Variant("k"));
  EXPECT_EQ(d->Width(), 16);
  EXPECT_EQ(d->Height(), 16);
  const std::vector<uint8_t> b = il.ImageByte(Variant("k"));
  ASSERT_EQ(b.size(), 1078u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[2] | b[3] << 8, 1078);
  EXPECT_EQ(b[10], 54);
  EXPECT_EQ(b[14], 40);
  EXPECT_EQ(b[28], 32);
  EXPECT_EQ(b[34] | b[35] << 8, 1024);
  EXPECT_EQ(std::memcmp(b.data() + 54, d->lpBits(), 1024), 0);
  il.SetImageSize(-1, 24);
  EXPECT_EQ(il.ImageSizeX(), 16);
  EXPECT_EQ(il.ImagePtr(Variant("k"))->Height(), 24);
  // Keying by a colour: only the key colour's pixels go clear.
  QImageList k;
  host.PlaceFrom(k, "k", RECT{40, 0, 76, 36}, "ImageAlphaMode = 1");
  ASSERT_TRUE(k.AddImage(Fix("b24.bmp"), "x"));
  const cDIB* x = k.ImagePtr(Variant("x"));
  const uint8_t* top = x->lpBits() + (x->Height() - 1) * x->widthBytes();
  EXPECT_EQ(top[3], 0);  // the top-left pixel is its own key
  EXPECT_EQ(x->lpBits()[3], 255);
  host.Unload();
}

TEST_F(ImageListTest, StoredRoundTripByteForByte) {
  DesignHost host;
  QImageList il;
  host.Place(il, "il", RECT{0, 0, 36, 36});
  ASSERT_TRUE(il.AddImage(Fix("b32.bmp"), "一"));
  ASSERT_TRUE(il.AddImage(Fix("b4_w7.bmp"), "two"));
  const std::string saved = host.Save(il);
  // The stored pixels are scrambled, never plain.
  std::vector<uint8_t> plain = Pixels(il.ImagePtr(Variant(int32_t{0})));
  std::vector<uint8_t> scrambled = plain;
  mdlRes::ScrambleBytes(scrambled);
  const auto bag = PropertyBag::FromText(saved);
  ASSERT_TRUE(bag);
  EXPECT_EQ(bag->ReadProperty("ImageData0").ToBytes(), scrambled);
  QImageList back;
  host.PlaceFrom(back, "back", RECT{40, 0, 76, 36}, saved);
  ASSERT_EQ(back.ImageCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back.ImageKey(static_cast<int16_t>(i)), il.ImageKey(static_cast<int16_t>(i)));
    EXPECT_EQ(Pixels(back.ImagePtr(Variant(int32_t{i}))), Pixels(il.ImagePtr(Variant(int32_t{i}))));
  }
  // Short or missing data: only the bytes present are copied.
  QImageList shortData;
  host.PlaceFrom(shortData, "s", RECT{0, 40, 36, 76},
                 "ImageCount = 2  ImageWidth0 = 2  ImageHeight0 = 2  ImageBit0 = 32  ImageData0 = Bytes(01 02)"
                 "  ImageWidth1 = 3  ImageHeight1 = 1  ImageBit1 = 32");
  ASSERT_EQ(shortData.ImageCount(), 2);
  const cDIB* s0 = shortData.ImagePtr(Variant(int32_t{0}));
  std::vector<uint8_t> u = {0x01, 0x02};
  mdlRes::UnscrambleBytes(u);
  EXPECT_EQ(s0->lpBits()[0], u[0]);
  EXPECT_EQ(s0->lpBits()[1], u[1]);
  EXPECT_EQ(s0->lpBits()[2], 0);
  EXPECT_EQ(s0->lpBits()[15], 0);
  host.Unload();
}

// An image file held in memory adds as the same file read from disk does;
// bytes that are no picture add nothing.
TEST_F(ImageListTest, AddFromBytesAsFromTheFile) {
  DesignHost host;
  QImageList il;
  host.Place(il, "ilTab", RECT{0, 0, 36, 36});
  std::vector<bool> adds;
  il.Events.AddFinish = [&](bool& ok) { adds.push_back(ok); };
  FILE* fp = std::fopen(Fix("b24.bmp").c_str(), "rb");
  ASSERT_TRUE(fp);
  std::vector<uint8_t> file(4096);
  file.resize(std::fread(file.data(), 1, file.size(), fp));
  std::fclose(fp);
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  EXPECT_FALSE(il.AddImageBytes(junk, "x"));
  EXPECT_FALSE(il.AddImageBytes({}, "x"));
  ASSERT_TRUE(il.AddImageBytes(file, "mem"));
  ASSERT_TRUE(il.AddImage(Fix("b24.bmp"), "disk"));
  EXPECT_EQ(adds, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(il.ImageCount(), 2);
  EXPECT_EQ(il.ImageIndex(Variant("mem")), 0);
  EXPECT_EQ(Pixels(il.ImagePtr(Variant("mem"))), Pixels(il.ImagePtr(Variant("disk"))));
  host.Unload();
}
