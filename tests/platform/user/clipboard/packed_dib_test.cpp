/*
 * Tests ParsePackedDIB, which reads a packed device-independent bitmap (header, optional masks,
 * colour table, then pixel rows) from a byte buffer into a PackedDIBLayout, and MaskedColor, which
 * turns a pixel read through three masks into a 0xRRGGBB value. Block builds each input with
 * testsupport::DibBlock, and the bit-field cases then write their masks with Put32. Good blocks
 * must give the expected depth, table size, bits offset, row order and rgbLayout flag, with the
 * bits reaching exactly to the end of the buffer. Damaged or unhandled blocks, and a null pointer,
 * must make the parser return false.
 */
#include "platform/user/clipboard/packed_dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gdi/dib_blocks.h"

namespace {

using plat::BITMAPINFOHEADER;
using plat::clip::PackedDIBLayout;
using plat::clip::ParsePackedDIB;

using testsupport::Put32;

// A block: header of headerSize bytes, `extra` bytes (masks), `entries`
// table entries, then zero rows.
std::vector<uint8_t> Block(uint32_t headerSize, int w, int h, int bpp, uint32_t compression, uint32_t clrUsed,
                           uint32_t entries, size_t extra = 0) {
  // Masks and table are written as zeros in one run straight after the header, so a test that
  // needs masks overwrites the bytes at offsets 40, 44 and 48 after a 40-byte header.
  return testsupport::DibBlock(headerSize, w, h, bpp, compression, clrUsed).Zeros(extra + entries * 4).ZeroRows().bytes;
}

TEST(PackedDIB, GoodBlocksGiveTheirLayout) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    int bpp;
    uint32_t entries;
    size_t bitsOffset;
    bool topDown;
    bool rgbLayout = true;
  };
  // Twelve extra bytes hold three 32-bit masks after the 40-byte header, so the bits start at 40 +
  // 12 = 52, as the case list expects.
  auto bitfields32 = Block(40, 3, 2, 32, plat::BI_BITFIELDS, 0, 0, 12);
  Put32(bitfields32, 40, 0xFF0000);
  Put32(bitfields32, 44, 0x00FF00);
  Put32(bitfields32, 48, 0x0000FF);
  auto bitfields16 = Block(40, 3, 2, 16, plat::BI_BITFIELDS, 0, 0, 12);
  Put32(bitfields16, 40, 0x7C00);
  Put32(bitfields16, 44, 0x03E0);
  Put32(bitfields16, 48, 0x001F);
  // D19 takes any header of 40 bytes or more and any bit fields that are
  // runs of bits: 5-6-5 after a 40-byte header, swapped 32-bit masks, masks
  // inside a 56-byte header.
  auto bitfields565 = Block(40, 3, 2, 16, plat::BI_BITFIELDS, 0, 0, 12);
  // 5-6-5 masks are valid runs of bits but not the 5-5-5 order, so this case expects rgbLayout
  // false.
  Put32(bitfields565, 40, 0xF800);
  Put32(bitfields565, 44, 0x07E0);
  Put32(bitfields565, 48, 0x001F);
  auto swapped = Block(40, 3, 2, 32, plat::BI_BITFIELDS, 0, 0, 12);
  Put32(swapped, 40, 0x0000FF);
  Put32(swapped, 44, 0x00FF00);
  Put32(swapped, 48, 0xFF0000);
  // A 56-byte header already spans offsets 40..51, so the masks sit inside it with no extra bytes
  // and the bits start at 56.
  auto v3 = Block(56, 3, 2, 16, plat::BI_BITFIELDS, 0, 0);
  Put32(v3, 40, 0xF800);
  Put32(v3, 44, 0x07E0);
  Put32(v3, 48, 0x001F);
  // The 124-byte header carries the masks inside it plus an alpha mask at offset 52; no table
  // follows, so the bits start at 124.
  auto v5 = Block(124, 3, 2, 32, plat::BI_BITFIELDS, 0, 0);
  Put32(v5, 40, 0xFF0000);
  Put32(v5, 44, 0x00FF00);
  Put32(v5, 48, 0x0000FF);
  Put32(v5, 52, 0xFF000000);  // alpha mask
  // bitsOffset is header + masks + 4 bytes per table entry: 40 + 256 * 4 = 1064 for a full 8-bit
  // table, 40 + 16 * 4 = 104 when 16 colours are used, 40 + 2 * 4 = 48 at 1 bit. Only the last
  // three cases, whose masks differ from 8-8-8 or 5-5-5 in red-green-blue order, expect rgbLayout
  // false.
  std::vector<Case> cases = {
      {"8-bit, full table", Block(40, 5, 3, 8, plat::BI_RGB, 0, 256), 8, 256, 40 + 1024, false},
      {"8-bit, 16 colours used", Block(40, 5, 3, 8, plat::BI_RGB, 16, 16), 8, 16, 40 + 64, false},
      {"1-bit", Block(40, 9, 2, 1, plat::BI_RGB, 0, 2), 1, 2, 48, false},
      {"24-bit", Block(40, 3, 2, 24, plat::BI_RGB, 0, 0), 24, 0, 40, false},
      {"24-bit top-down", Block(40, 3, -2, 24, plat::BI_RGB, 0, 0), 24, 0, 40, true},
      {"32-bit bit fields", bitfields32, 32, 0, 52, false},
      {"16-bit 5-5-5 bit fields", bitfields16, 16, 0, 52, false},
      {"V5 header", v5, 32, 0, 124, false},
      {"V4 header", Block(108, 3, 2, 24, plat::BI_RGB, 0, 0), 24, 0, 108, false},
      {"64-byte header", Block(64, 3, 2, 24, plat::BI_RGB, 0, 0), 24, 0, 64, false},
      {"5-6-5 bit fields", bitfields565, 16, 0, 52, false, false},
      {"swapped 32-bit masks", swapped, 32, 0, 52, false, false},
      {"56-byte header with 5-6-5 masks", v3, 16, 0, 56, false, false},
  };
  for (const Case& c : cases) {
    PackedDIBLayout l;
    ASSERT_TRUE(ParsePackedDIB(c.block.data(), c.block.size(), l)) << c.name;
    EXPECT_EQ(l.bpp, c.bpp) << c.name;
    EXPECT_EQ(l.tableEntries, c.entries) << c.name;
    EXPECT_EQ(l.bitsOffset, c.bitsOffset) << c.name;
    EXPECT_EQ(l.topDown, c.topDown) << c.name;
    // Each built block ends right after its zero rows, so the layout's bits region must end
    // exactly at the buffer's size.
    EXPECT_EQ(l.bitsOffset + l.bitsSize, c.block.size()) << c.name;
    EXPECT_EQ(l.rgbLayout, c.rgbLayout) << c.name;
  }
}

// Channels of fewer than 8 bits shift up (D8's v << 3 for five bits), longer
// ones keep their top 8 bits.
TEST(PackedDIB, MaskedColoursScaleEachChannel) {
  // Only the masks are set; MaskedColor is called on a layout that never went through
  // ParsePackedDIB.
  PackedDIBLayout l;
  l.masks[0] = 0xF800, l.masks[1] = 0x07E0, l.masks[2] = 0x001F;  // 5-6-5
  // 0xFFFF through 5-6-5: red 31 << 3 = 0xF8, green 63 << 2 = 0xFC, blue 31 << 3 = 0xF8, packed as
  // 0xF8FCF8.
  EXPECT_EQ(plat::clip::MaskedColor(l, 0xFFFF), 0xF8FCF8u);
  EXPECT_EQ(plat::clip::MaskedColor(l, 0xF800), 0xF80000u);
  EXPECT_EQ(plat::clip::MaskedColor(l, 0x0020), 0x000400u);  // green 1 -> 4
  l.masks[0] = 0x0000FF, l.masks[1] = 0x00FF00, l.masks[2] = 0xFF0000;  // swapped 8-8-8
  // With masks swapped the low byte is red: 0x56 red, 0x34 green, 0x12 blue give 0x563412.
  EXPECT_EQ(plat::clip::MaskedColor(l, 0x00123456), 0x563412u);
  l.masks[0] = 0x3FF00000, l.masks[1] = 0x000FFC00, l.masks[2] = 0x000003FF;  // 10-10-10
  EXPECT_EQ(plat::clip::MaskedColor(l, 0x3FFFFFFF), 0xFFFFFFu);
  // A 10-bit channel keeps its top 8 bits, so blue 4 >> 2 = 1 and 1023 becomes 255.
  EXPECT_EQ(plat::clip::MaskedColor(l, 0x00000004), 0x000001u);  // 4 of 1023 -> 1 of 255
}

TEST(PackedDIB, DamagedOrUnhandledBlocksAreRefused) {
  auto shortRows = Block(40, 5, 3, 24, plat::BI_RGB, 0, 0);
  // Dropping the last byte leaves the final row one byte short.
  shortRows.pop_back();
  auto shortTable = Block(40, 5, 3, 8, plat::BI_RGB, 0, 256);
  // The 1024-byte table is cut to 1000 bytes, so even the table no longer fits.
  shortTable.resize(40 + 1000);
  auto overlapping = Block(40, 3, 2, 16, plat::BI_BITFIELDS, 0, 0, 12);
  // 0xFC00 is six bits whose lowest one, bit 10, is also green's top bit.
  Put32(overlapping, 40, 0xFC00);
  Put32(overlapping, 44, 0x07E0);
  Put32(overlapping, 48, 0x001F);
  auto gaps = Block(40, 3, 2, 32, plat::BI_BITFIELDS, 0, 0, 12);
  // 0xF0F000 has zero bits between its set bits, so it is not one run.
  Put32(gaps, 40, 0xF0F000);
  Put32(gaps, 44, 0x000F00);
  Put32(gaps, 48, 0x0000FF);
  auto wide16 = Block(40, 3, 2, 16, plat::BI_BITFIELDS, 0, 0, 12);
  Put32(wide16, 40, 0x1F0000);  // beyond the pixel's 16 bits
  auto fields24 = Block(40, 3, 2, 24, plat::BI_BITFIELDS, 0, 0, 12);
  Put32(fields24, 40, 0xFF0000);
  auto masksMissing = Block(40, 1, 1, 32, plat::BI_BITFIELDS, 0, 0);  // 44 bytes: masks cut off
  auto planes = Block(40, 3, 2, 24, plat::BI_RGB, 0, 0);
  // Byte 12 is the low byte of biPlanes in a BITMAPINFOHEADER; two planes are refused.
  planes[12] = 2;
  auto huge = Block(40, 1, 1, 32, plat::BI_RGB, 0, 0);
  // Width and height of 0x7FFFFFFF at offsets 4 and 8 ask for rows far beyond the few bytes
  // present; the case expects a refusal rather than a size that wraps to something small.
  Put32(huge, 4, 0x7FFFFFFF);
  Put32(huge, 8, 0x7FFFFFFF);
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  // 257 colours exceed the 256 an 8-bit depth can index; 12- and 39-byte headers are below the 40
  // bytes required; RLE8 and compression value 4 are not decoded.
  std::vector<Case> cases = {
      {"short rows", shortRows},
      {"short colour table", shortTable},
      {"more colours than the depth holds", Block(40, 5, 3, 8, plat::BI_RGB, 257, 257)},
      {"OS/2 12-byte header", Block(12, 3, 2, 24, plat::BI_RGB, 0, 0, 40)},
      {"39-byte header", Block(39, 3, 2, 24, plat::BI_RGB, 0, 0, 1)},
      {"RLE8", Block(40, 5, 3, 8, plat::BI_RLE8, 0, 256)},
      {"JPEG inside", Block(40, 5, 3, 24, 4, 0, 0)},
      {"overlapping masks", overlapping},
      {"a mask with gaps", gaps},
      {"a mask beyond the pixel", wide16},
      {"bit fields at 24 bits", fields24},
      {"masks cut off", masksMissing},
      {"zero width", Block(40, 0, 3, 24, plat::BI_RGB, 0, 0)},
      {"zero height", Block(40, 3, 0, 24, plat::BI_RGB, 0, 0)},
      {"2 bits", Block(40, 3, 2, 2, plat::BI_RGB, 0, 4)},
      {"two planes", planes},
      {"absurd size", huge},
      {"header cut off", std::vector<uint8_t>(30, 0)},
  };
  for (const Case& c : cases) {
    PackedDIBLayout l;
    EXPECT_FALSE(ParsePackedDIB(c.block.data(), c.block.size(), l)) << c.name;
  }
  PackedDIBLayout l;
  // A null pointer is refused even with a non-zero size.
  EXPECT_FALSE(ParsePackedDIB(nullptr, 100, l));
}

}  // namespace
