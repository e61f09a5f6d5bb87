/*
 * Tests the shared byte views that code points at pixel memory, and the helpers around them.
 * Mapping turns the views on and unmapping sends every view back to its own storage. A view is
 * pointed at an address and stepped along in bytes. PixelRows addresses stored rows bottom-up. The
 * helpers bind and restore array pairs, describe a 2D array through a SafeArray2D, write 32-bit
 * values and map colour depths and pixel format codes to names and bits. The last test checks file
 * lookup.
 */
#include "image/mDataPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "image/mMisc.h"

namespace {

// True only when every view in AllViews reports that it points at its own storage.
bool AllHome() {
  auto* views = mDataPtr::AllViews();
  for (int i = 0; i < mDataPtr::ViewCount; ++i)
    if (!views[i]->AtHome()) return false;
  return true;
}

// Mapping is not counted: two maps are undone by one unmap. A second unmap when nothing is mapped
// changes nothing.
TEST(mDataPtr, MapTwiceUnmapOnceReturnsEveryViewHome) {
  mDataPtr::UnmapDataPointers();
  EXPECT_FALSE(mDataPtr::ViewsMapped());
  mDataPtr::MapDataPointers();
  mDataPtr::MapDataPointers();
  EXPECT_TRUE(mDataPtr::ViewsMapped());
  uint8_t buf[16] = {};
  auto* views = mDataPtr::AllViews();
  for (int i = 0; i < mDataPtr::ViewCount; ++i) views[i]->Point(buf);
  mDataPtr::UnmapDataPointers();
  EXPECT_FALSE(mDataPtr::ViewsMapped());
  EXPECT_TRUE(AllHome());
  // A stray write through an unbound view lands in its own storage.
  mDataPtr::Bgr24A[2] = 7;
  // The write went to the view's own storage, so the buffer it pointed at before unmapping stays
  // zero.
  EXPECT_EQ(buf[2], 0);
  mDataPtr::UnmapDataPointers();
  EXPECT_TRUE(AllHome());
  EXPECT_FALSE(mDataPtr::ViewsMapped());
}

TEST(mDataPtr, StepWalksARowWithoutTouchingPadding) {
  // Width 5 at 24 bits: 15 pixel bytes, stride 16.
  const int w = 5, stride = 16, h = 2;
  std::vector<uint8_t> mem(stride * h, 0xEE);
  PixelRows rows{mem.data(), stride, w, h, 24};
  mDataPtr::MapDataPointers();
  for (int j = 0; j < h; ++j) {
    // Each stored row is addressed afresh, because stepping along a row ends at its last pixel and
    // not at the start of the next row.
    mDataPtr::Bgr24A.Point(rows.Row(j));
    for (int x = 0; x < w; ++x) {
      mDataPtr::Bgr24A[0] = static_cast<uint8_t>(x);
      mDataPtr::Bgr24A[1] = static_cast<uint8_t>(j);
      mDataPtr::Bgr24A.Px<Bgr24>().r = 0x55;
      mDataPtr::Bgr24A.Step(3);
    }
    // Five steps of 3 bytes end 15 bytes into the row. Byte 15, the fill up to the 16-byte stride,
    // keeps 0xEE.
    EXPECT_EQ(mDataPtr::Bgr24A.Address(), rows.Row(j) + w * 3);
    EXPECT_EQ(rows.Row(j)[15], 0xEE) << "fill byte of row " << j;
  }
  // Stored row 0 is the bottom picture row.
  EXPECT_EQ(rows.PicRow(1), mem.data());
  // At takes stored row indices, so (4, 1) reads the pixel written with x 4 and j 1. PicRow takes
  // picture rows and flips them.
  EXPECT_EQ(rows.At<Bgr24>(4, 1)->b, 4);
  EXPECT_EQ(rows.At<Bgr24>(4, 1)->g, 1);
  EXPECT_EQ(rows.PicRow<Bgr24>(0)[2].r, 0x55);
  mDataPtr::UnmapDataPointers();
}

TEST(mMisc, ArrayPairsBindAndRestore) {
  View<int32_t, 1> v;
  uint8_t* saved = nullptr;
  // Unmap with no saved binding leaves the view as it is.
  mMisc::UnmapArrayPair(&v, saved);  // never bound: untouched
  EXPECT_TRUE(v.AtHome());
  mMisc::MapArrayPair(&v, saved);
  int32_t values[2] = {11, 22};
  v.Point(values);
  // Step counts bytes, so 4 bytes moves one int32 and index 0 reads 22.
  v.Step(4);
  EXPECT_EQ(v[0], 22);
  mMisc::UnmapArrayPair(&v, saved);
  EXPECT_TRUE(v.AtHome());
  // A null view is ignored.
  mMisc::MapArrayPair(nullptr, saved);  // ignored

  {
    // The holder returns the view to its own storage when it goes out of scope.
    cDataPtr holder;
    holder.Make(&v);
    v.Point(values);
  }
  EXPECT_TRUE(v.AtHome());
}

TEST(mMisc, MapArray2DDescribesRowsAndColumns) {
  // 3 columns x 2 rows of 32-bit values.
  int32_t data[6] = {0, 1, 2, 10, 11, 12};
  Array2D<int32_t> a;
  SafeArray2D sa;
  int32_t rows = 2, cols = 3, size = 0;
  // The descriptor describes rows and columns over data. The descriptor the view held before is
  // returned so it can be restored, and here there was none.
  SafeArray2D* prev = mMisc::MapArray2D(&a, sa, data, rows, cols, size);
  EXPECT_EQ(prev, nullptr);
  EXPECT_EQ(size, 4);  // 0 means 4 and is written back
  EXPECT_EQ(sa.cDims, 2);
  EXPECT_EQ(sa.cbElements, 4);
  EXPECT_EQ(sa.Rows, 2);
  EXPECT_EQ(sa.Columns, 3);
  // The call order is (column, row) over row-major data: (2, 1) is data[1*3+2], which holds 12.
  EXPECT_EQ(a(2, 1), 12);
  EXPECT_EQ(a(0, 1), 10);
  a(1, 0) = 5;
  EXPECT_EQ(data[1], 5);
  // Writing back the previous descriptor, here null, unbinds the view.
  mMisc::PokeLong(&a, prev);
  EXPECT_FALSE(a);
  EXPECT_EQ(mMisc::MapArray2D(nullptr, sa, data, rows, cols, size), nullptr);

  uint8_t bytes[6] = {};
  // Four bytes are written at an unaligned address, least significant first: bytes 1 to 4 get 1 to
  // 4 and byte 5 stays zero.
  mMisc::PokeLong(bytes + 1, 0x04030201);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[4], 4);
  EXPECT_EQ(bytes[5], 0);
}

TEST(mMisc, ColorDepthNameAndPixelFormatBits) {
  const std::pair<int, const char*> names[] = {{1, "双色调"}, {4, "16色"}, {8, "256色"},
                                               {16, "65K色"}, {24, "24位真彩色"}, {32, "32位真彩色"},
                                               {2, ""}, {0, ""}, {48, ""}};
  // Only the six listed depths have names. Any other depth gives an empty string.
  for (auto& [bits, name] : names) EXPECT_EQ(mMisc::ColorDepthName(bits), name) << bits;
  const std::pair<int32_t, int> formats[] = {
      {0x30101, 1},   {0x30402, 4},    {0x30803, 8},   {0x101004, 16}, {0x21005, 16},
      {0x21006, 16},  {0x61007, 16},   {0x21808, 24},  {0x22009, 32},  {0x26200A, 32},
      {0xE200B, 32},  {0x10300C, 48},  {0x34400D, 64}, {0x1C400E, 64}, {0, -1}, {0x21807, -1}};
  // Codes not in the table, 0 among them, give -1.
  for (auto& [f, bits] : formats) EXPECT_EQ(mMisc::PixelFormatBits(f), bits) << std::hex << f;
}

TEST(mMisc, FileExists) {
  namespace fs = std::filesystem;
  // The random seed gives each run its own directory, so runs do not see each other's files.
  fs::path dir = fs::temp_directory_path() / ("lumora_fe_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  std::ofstream(dir / "Photo.BMP") << "x";
  const std::string d = dir.string();
  // A directory counts as existing, with or without a trailing separator.
  EXPECT_TRUE(mMisc::FileExists(d));
  EXPECT_TRUE(mMisc::FileExists(d + "/"));
  EXPECT_TRUE(mMisc::FileExists(d + "/Photo.BMP"));
  EXPECT_FALSE(mMisc::FileExists(d + "/photo.bmp"));  // names are case-sensitive
  EXPECT_TRUE(mMisc::FileExists(d + "/*.bmp"));       // patterns are not
  // A backslash separator and the ? wildcard are accepted too.
  EXPECT_TRUE(mMisc::FileExists(d + "\\Ph?to.*"));
  EXPECT_FALSE(mMisc::FileExists(d + "/*.png"));
  EXPECT_FALSE(mMisc::FileExists(""));
  EXPECT_FALSE(mMisc::FileExists(d + "/missing"));
  fs::remove_all(dir);
}

}  // namespace
