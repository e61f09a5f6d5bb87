// Object model: handles (D18), limits (D27), the stock monochrome bitmap
// (D7), DIB sections, colour tables, pixels (D2, D5, D8) and palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/base/handles.h"
#include "platform/base/trace.h"
#include "tests/platform/gdi/core_fixture.h"

using namespace plat;
using coretest::Dib;
using coretest::Q;

// A DC refuses deletion of any bitmap or brush it holds. SelectObject returns the previous object
// each time, which is how the test restores state before freeing.
TEST(GdiHandles, SelectedObjectsCannotBeDeletedAndStockObjectsStay) {
  HDC dc = CreateCompatibleDC(HDC());
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  HBITMAP bmp = CreateCompatibleBitmap(HDC(), 4, 4);
  // A fresh memory DC starts with the stock 1x1 monochrome bitmap, which comes back here as
  // oldBmp.
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  EXPECT_TRUE(oldBmp);
  EXPECT_EQ(DeleteObject(bmp), FALSE);  // selected: refused, still alive
  EXPECT_EQ(GetObjectType(bmp), OBJ_BITMAP);
  // A bitmap held by one DC cannot go into another.
  HDC dc2 = CreateCompatibleDC(HDC());
  EXPECT_FALSE(SelectObject(dc2, bmp));

  HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ oldBrush = SelectObject(dc, br);
  // A fresh DC's brush is the stock white brush.
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(DeleteObject(br), FALSE);
  // Reselecting the old brush returns br. Only once br is out of the DC does deletion succeed, and
  // its handle then reports type 0.
  EXPECT_EQ(SelectObject(dc, oldBrush), HGDIOBJ(br));
  EXPECT_EQ(DeleteObject(br), TRUE);
  EXPECT_EQ(GetObjectType(br), 0u);

  // Stock objects are permanent.
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports TRUE, yet the object stays valid.
  EXPECT_EQ(DeleteObject(white), TRUE);
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_GUI_FONT)), OBJ_FONT);
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
  // An unknown stock index gives a null handle.
  EXPECT_FALSE(GetStockObject(99));

  // Order matters: bmp must be deselected before DeleteObject can succeed, and the DCs go last.
  SelectObject(dc, oldBmp);
  EXPECT_EQ(DeleteObject(bmp), TRUE);
  EXPECT_EQ(DeleteDC(dc), TRUE);
  EXPECT_EQ(DeleteDC(dc2), TRUE);
}

TEST(GdiHandles, StaleAndWrongKindHandlesFail) {
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bmp = CreateCompatibleBitmap(HDC(), 2, 2);
  HBRUSH br = CreateSolidBrush(0);
  ASSERT_EQ(DeleteObject(bmp), TRUE);
  ASSERT_EQ(DeleteObject(br), TRUE);
  HDC other = CreateCompatibleDC(HDC());
  // other is deleted at once, so every call on it below sees a stale DC handle.
  ASSERT_EQ(DeleteDC(other), TRUE);

  struct Case {
    const char* what;
    bool failed;
  } cases[] = {
      {"select stale bitmap", !SelectObject(dc, bmp)},
      {"select stale brush", !SelectObject(dc, br)},
      {"select a DC as object", !SelectObject(dc, HGDIOBJ(dc.v))},
      {"select into stale DC", !SelectObject(other, GetStockObject(BLACK_BRUSH))},
      {"delete twice", DeleteObject(bmp) == FALSE},
      {"delete DC twice", DeleteDC(other) == FALSE},
      {"DeleteObject on a DC", DeleteObject(HGDIOBJ(dc.v)) == FALSE},
      {"object type of stale", GetObjectType(br) == 0},
      {"GetObject of stale", GetObject(bmp, 0, nullptr) == 0},
      {"GetPixel on stale DC", GetPixel(other, 0, 0) == CLR_INVALID},
      {"SetPixel on stale DC", SetPixel(other, 0, 0, 0) == CLR_INVALID},
      {"BitBlt from stale DC", BitBlt(dc, 0, 0, 1, 1, other, 0, 0, SRCCOPY) == FALSE},
      {"BitBlt into stale DC", BitBlt(other, 0, 0, 1, 1, dc, 0, 0, SRCCOPY) == FALSE},
      {"PatBlt on stale DC", PatBlt(other, 0, 0, 1, 1, PATCOPY) == FALSE},
      {"pattern brush of stale bitmap", !CreatePatternBrush(bmp)},
      {"compatible DC of stale DC", !CreateCompatibleDC(other)},
      {"SetBkColor on stale DC", SetBkColor(other, 0) == CLR_INVALID},
      {"GetDeviceCaps on stale DC", GetDeviceCaps(other, BITSPIXEL) == 0},
      {"SelectPalette with a brush handle", !SelectPalette(dc, HPALETTE(br.v), FALSE)},
      {"palette entries of stale", GetPaletteEntries(HPALETTE(br.v), 0, 1, nullptr) == 0},
      {"nearest index of stale", GetNearestPaletteIndex(HPALETTE(bmp.v), 0) == CLR_INVALID},
      {"colour table of DC without DIB", GetDIBColorTable(dc, 0, 1, nullptr) == 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.failed) << c.what;
  EXPECT_EQ(DeleteDC(dc), TRUE);
}

TEST(GdiLimits, CreationFailsOnAbsurdSizes) {
  struct Case {
    int w, h, bpp;
  } cases[] = {
      {0, 10, 32}, {10, 0, 32}, {-5, 10, 24}, {40000, 40000, 32},  // 6.4e9 bytes
      {16384, 32768, 32},                                          // exactly 2^31 bytes
      {0x7FFFFFFF, 1, 32},                                         // stride past 32 bits
      {0x7FFFFFFF, 9, 1},                                          // 2.4e9 bytes
      {0x7FFFFFFF, 0x7FFFFFFF, 32},  // stride x height past 64 bits
  };
  // Zero, negative and oversize extents must all make both a DIB section and a DDB fail, with the
  // last error set to ERROR_NOT_ENOUGH_MEMORY.
  for (const Case& c : cases) {
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = c.w;
    bi.bmiHeader.biHeight = c.h;
    bi.bmiHeader.biBitCount = static_cast<WORD>(c.bpp);
    // bits starts non-null so the check below shows that failure writes nullptr back.
    void* bits = reinterpret_cast<void*>(1);
    // The error is cleared first, so the check proves this call set it.
    SetLastError(0);
    EXPECT_FALSE(CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, HANDLE(), 0))
        << c.w << "x" << c.h;
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(0);
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(), c.w, c.h));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  }
  // A zero-width CreateBitmap fails; its error code is not checked.
  EXPECT_FALSE(CreateBitmap(0, 4, 1, 1, nullptr));
  SetLastError(0);
  EXPECT_FALSE(CreateBitmap(0x7FFFFFFF, 0x7FFFFFFF, 1, 32, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // A DDB of 2^28 columns (1 GiB, never touched): its row length in 64 bits.
  HBITMAP wide = CreateCompatibleBitmap(HDC(), 1 << 28, 1);
  ASSERT_TRUE(wide);
  BITMAP bm;
  EXPECT_EQ(GetObject(wide, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 1 << 30);
  DeleteObject(wide);
  // Bad headers fail too.
  BITMAPINFO256 bi{};
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 4;
  // 12 bits per pixel is not a valid depth, so creation fails.
  bi.bmiHeader.biBitCount = 12;
  EXPECT_FALSE(CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, nullptr, HANDLE(), 0));
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_BITFIELDS;
  DWORD masks[3] = {0xFF, 0xFF00, 0xFF0000};  // B and R swapped: refused
  std::memcpy(bi.bmiColors, masks, sizeof masks);
  EXPECT_FALSE(CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, nullptr, HANDLE(), 0));
  // Red at 0xFF0000, green at 0xFF00 and blue at 0xFF match the usual 32-bit layout and are
  // accepted.
  masks[0] = 0xFF0000;
  masks[2] = 0xFF;
  std::memcpy(bi.bmiColors, masks, sizeof masks);
  HBITMAP ok = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, nullptr, HANDLE(), 0);
  EXPECT_TRUE(ok);
  DeleteObject(ok);
}

// A fresh memory DC reports no current bitmap, though SelectObject hands back its 1x1 monochrome
// stock bitmap. Bitmaps made compatible with a DC take the depth of the bitmap it holds.
TEST(GdiMonochrome, FreshDCHoldsTheStockBitmap) {
  HDC dc = CreateCompatibleDC(HDC());
  EXPECT_FALSE(GetCurrentObject(dc, OBJ_BITMAP));  // only the stock bitmap
  HBITMAP mono = CreateCompatibleBitmap(dc, 9, 3);
  BITMAP bm{};
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);  // DDB rows padded to 16 bits
  // A DDB exposes no pixel pointer.
  EXPECT_EQ(bm.bmBits, nullptr);
  HGDIOBJ stock = SelectObject(dc, mono);
  ASSERT_TRUE(stock);
  ASSERT_EQ(GetObject(stock, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), HGDIOBJ(mono));
  // A DC holding a 1-bit bitmap makes monochrome bitmaps as well.
  HBITMAP mono2 = CreateCompatibleBitmap(dc, 2, 2);
  GetObject(mono2, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(SelectObject(dc, stock), HGDIOBJ(mono));
  // Screen DC and colour memory DCs make 32-bit DDBs.
  HBITMAP colour = CreateCompatibleBitmap(HDC(), 3, 2);
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // 32-bit rows need no padding: 3 * 4 = 12 bytes.
  EXPECT_EQ(bm.bmWidthBytes, 12);
  // Once a colour bitmap is selected, the same DC makes 32-bit bitmaps.
  SelectObject(dc, colour);
  HBITMAP colour2 = CreateCompatibleBitmap(dc, 1, 1);
  GetObject(colour2, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  SelectObject(dc, stock);
  // The DC holds the stock bitmap again, so all four bitmaps are free and each deletion succeeds.
  for (HBITMAP b : {mono, mono2, colour, colour2}) EXPECT_EQ(DeleteObject(b), TRUE);
  DeleteDC(dc);
}

TEST(GdiMonochrome, CreateBitmapReadsWordPaddedRows) {
  // The DotBrush pattern: words 0x5555 / 0xAAAA (bytes 0x55 0x55, 0xAA 0xAA).
  const uint8_t bits[] = {0x55, 0x55, 0xAA, 0xAA};
  // Eight columns fit in one byte, but each row is read as a 16-bit word. Row 1 therefore starts
  // at byte 2, which is why each row is given two bytes.
  HBITMAP b = CreateBitmap(8, 2, 1, 1, bits);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, b);
  // 0x55 = 01010101: column 0 is 0 (black), column 1 is 1 (white).
  EXPECT_EQ(GetPixel(dc, 0, 0), 0x000000u);
  EXPECT_EQ(GetPixel(dc, 1, 0), 0xFFFFFFu);
  // Row 1 is 0xAA = 10101010, the inverse of row 0: column 0 is white and column 1 is black.
  EXPECT_EQ(GetPixel(dc, 0, 1), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(dc, 1, 1), 0x000000u);
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

TEST(GdiDibSection, LayoutHeaderAndColourTable) {
  Dib d(3, 2, 24);
  ASSERT_TRUE(d.bmp);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(d.bmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);  // 9 bytes padded to 12
  EXPECT_EQ(ds.dsBm.bmBits, d.bits);
  // A positive height means bottom-up, as a Dib is built by default.
  EXPECT_EQ(ds.dsBmih.biHeight, 2);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(d.bits[i], 0);  // zero-filled
  {
    // A large one (8 MiB, its memory zeroed page by page) too.
    Dib big(2048, 1024, 32);
    ASSERT_TRUE(big.bmp);
    const auto* bits = static_cast<const uint8_t*>(big.bits);
    EXPECT_TRUE(std::all_of(bits, bits + size_t{2048} * 1024 * 4, [](uint8_t b) { return b == 0; }));
  }

  // Bottom-up: row 0 of the picture is the last row in memory.
  SetPixel(d.dc, 0, 0, RGB(1, 2, 3));
  // With 12-byte rows and 2 rows, picture row 0 sits at offset 12. 24-bit pixels store blue,
  // green, red, hence 3, 2, 1.
  EXPECT_EQ(d.bits[12], 3);
  EXPECT_EQ(d.bits[13], 2);
  EXPECT_EQ(d.bits[14], 1);

  // A two-entry table on an 8-bit section, made top-down by the last argument.
  Dib td(2, 2, 8, {Q(0, 0, 0), Q(10, 20, 30)}, true);
  GetObject(td.bmp, sizeof ds, &ds);
  EXPECT_EQ(ds.dsBmih.biHeight, -2);
  EXPECT_EQ(ds.dsBmih.biClrUsed, 2u);
  SetPixel(td.dc, 1, 0, RGB(10, 20, 30));
  // SetPixel stores the index of the matching entry, 1, at byte 1: row 0 starts at offset 0, and
  // column 1 is the next byte.
  EXPECT_EQ(td.bits[1], 1);  // top-down: row 0 first
  RGBQUAD t[4] = {};
  EXPECT_EQ(GetDIBColorTable(td.dc, 0, 4, t), 2u);  // clipped to the table
  EXPECT_EQ(t[1].rgbRed, 10);
  // A new table recolours the pixels at once.
  RGBQUAD nt[1] = {Q(200, 100, 50)};
  // Start 1 with count 5 is clipped to the one entry left in the 2-entry table. The pixel holding
  // index 1 reads the new colour straight away.
  EXPECT_EQ(SetDIBColorTable(td.dc, 1, 5, nt), 1u);
  EXPECT_EQ(GetPixel(td.dc, 1, 0), RGB(200, 100, 50));
  // Start 2 lies past the 2-entry table, so nothing is set.
  EXPECT_EQ(SetDIBColorTable(td.dc, 2, 1, nt), 0u);
  // Not for DDBs.
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP ddb = CreateCompatibleBitmap(HDC(), 2, 2);
  HGDIOBJ old = SelectObject(dc, ddb);
  // A DDB has no colour table, so both calls return 0.
  EXPECT_EQ(GetDIBColorTable(dc, 0, 1, t), 0u);
  EXPECT_EQ(SetDIBColorTable(dc, 0, 1, nt), 0u);
  SelectObject(dc, old);
  DeleteObject(ddb);
  DeleteDC(dc);
}

// D2, D5, D8: what SetPixel stores and what GetPixel and SetPixel report.
TEST(GdiPixels, SetPixelPerDepth) {
  struct Case {
    int bpp;
    COLORREF set;
    COLORREF reported;       // SetPixel's result and GetPixel afterwards
    std::vector<uint8_t> stored;  // bytes of the top row from column 0
  } cases[] = {
      {32, RGB(1, 2, 3), RGB(1, 2, 3), {3, 2, 1, 0}},              // fourth byte 0 (D2)
      {32, 0x80FF0000u, RGB(0, 0, 255), {255, 0, 0, 0}},          // high byte ignored (D1)
      {24, RGB(9, 8, 7), RGB(9, 8, 7), {7, 8, 9}},
      {16, RGB(255, 255, 255), RGB(248, 248, 248), {0xFF, 0x7F}},  // D8
      {16, RGB(200, 100, 7), RGB(200, 96, 0), {0x80, 0x65}},      // 25<<10 | 12<<5 | 0
  };
  // Each case uses a fresh 2x2 section. 32-bit ones are first filled with all ones, so byte 3
  // shows that SetPixel writes 0 there. In 16-bit cases each channel keeps its top 5 bits and
  // reads back shifted left by 3 with the low bits zero, so 255 reports as 248 and 100 as 96.
  for (const Case& c : cases) {
    Dib d(2, 2, c.bpp);
    if (c.bpp == 32) d.Fill32(0xFFFFFFFF);
    EXPECT_EQ(SetPixel(d.dc, 0, 0, c.set), c.reported) << c.bpp;
    EXPECT_EQ(GetPixel(d.dc, 0, 0), c.reported) << c.bpp;
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(d.Row(0)[i], c.stored[i]) << c.bpp << " byte " << i;
  }
  // 32-bit pixels read back without their alpha.
  Dib a(1, 1, 32);
  a.P32(0, 0) = 0x80112233;
  EXPECT_EQ(GetPixel(a.dc, 0, 0), RGB(0x11, 0x22, 0x33));
  // Outside the bitmap, and without a bitmap.
  EXPECT_EQ(GetPixel(a.dc, 1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(a.dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(a.dc, 0, 1, 0), CLR_INVALID);
  HDC fresh = CreateCompatibleDC(HDC());
  EXPECT_EQ(GetPixel(fresh, 0, 0), CLR_INVALID);  // only the stock bitmap
  EXPECT_EQ(SetPixel(fresh, 0, 0, 0), CLR_INVALID);
  // With the viewport origin at -1, logical x 1 maps to device x 0, the only pixel.
  SetViewportOrgEx(a.dc, -1, 0, nullptr);
  EXPECT_EQ(GetPixel(a.dc, 1, 0), RGB(0x11, 0x22, 0x33));  // viewport origin applies
  DeleteDC(fresh);
}

// D5: nearest colour, lowest index on ties, duplicates.
TEST(GdiPixels, NearestColourOnIndexedSections) {
  // Entries 2 and 4 are both pure red, so index 4 can only tie with 2, and the lower index wins.
  std::vector<RGBQUAD> table = {Q(10, 0, 0), Q(20, 0, 0), Q(255, 0, 0), Q(250, 0, 0), Q(255, 0, 0)};
  struct Case {
    COLORREF c;
    int index;
  } cases[] = {
      {RGB(15, 0, 0), 0},   // tie 25 / 25: lowest index
      {RGB(16, 0, 0), 1},
      {RGB(253, 0, 0), 2},  // 4 against 9; the duplicate at 4 never wins
      {RGB(252, 0, 0), 3},
      {RGB(255, 0, 0), 2},
      {RGB(0, 0, 0), 0},
  };
  // The same table goes on an 8-bit and a 4-bit section. In the 4-bit one, column 1 is the low
  // nibble of byte 0.
  Dib d(1, 1, 8, table);
  Dib q(2, 1, 4, table);
  // Distances are squared. RGB(15, 0, 0) is 25 from both 10 and 20 and takes index 0. 16 is 36
  // from 10 and 16 from 20, so it takes index 1.
  for (const Case& c : cases) {
    SetPixel(d.dc, 0, 0, c.c);
    EXPECT_EQ(d.P8(0, 0), c.index) << std::hex << c.c;
    const RGBQUAD& e = table[static_cast<size_t>(c.index)];
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(e.rgbRed, e.rgbGreen, e.rgbBlue));
    SetPixel(q.dc, 1, 0, c.c);  // low nibble
    EXPECT_EQ(q.Row(0)[0] & 0x0F, c.index);
  }
  // 1-bit: MSB first.
  Dib m(9, 1, 1, {Q(0, 0, 0), Q(255, 255, 255)});
  // 200 per channel is nearer white (55 squared) than black (200 squared). Column 0 therefore sets
  // bit 7 of byte 0, and column 8 sets bit 7 of byte 1.
  SetPixel(m.dc, 0, 0, RGB(200, 200, 200));
  SetPixel(m.dc, 8, 0, RGB(255, 255, 255));
  EXPECT_EQ(m.Row(0)[0], 0x80);
  EXPECT_EQ(m.Row(0)[1], 0x80);
}

TEST(GdiPalettes, NearestIndexHalftoneAndSelection) {
  LOGPALETTE256 lp;
  lp.palNumEntries = 3;
  lp.palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
  lp.palPalEntry[1] = PALETTEENTRY{100, 0, 0, 0};
  lp.palPalEntry[2] = PALETTEENTRY{0, 0, 100, 0};
  HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
  ASSERT_TRUE(pal);
  // RGB(60, 0, 0) is 3600 from black, 1600 from red 100 and 13600 from blue 100, so index 1 is
  // nearest.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(60, 0, 0)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(50, 0, 50)), 0u);  // three-way tie: 0
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 99)), 2u);
  PALETTEENTRY e[3];
  // Asking for 5 entries from index 1 returns the 2 that exist, with entry 1 in e[0].
  EXPECT_EQ(GetPaletteEntries(pal, 1, 5, e), 2u);
  EXPECT_EQ(e[0].peRed, 100);
  WORD count = 0;
  // GetObject on a palette writes its entry count as a WORD and returns the 2 bytes written.
  EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
  EXPECT_EQ(count, 3);

  HPALETTE ht = CreateHalftonePalette(HDC());
  PALETTEENTRY all[256];
  ASSERT_EQ(GetPaletteEntries(ht, 0, 256, all), 256u);
  EXPECT_EQ(all[0].peRed, 0);
  EXPECT_EQ(all[215].peRed, 255);
  EXPECT_EQ(all[215].peBlue, 255);
  // In the halftone palette, every entry from 216 to 255 has equal red, green and blue.
  for (int i = 216; i < 256; ++i) {
    EXPECT_EQ(all[i].peRed, all[i].peGreen);
    EXPECT_EQ(all[i].peRed, all[i].peBlue);
  }

  HDC dc = CreateCompatibleDC(HDC());
  // Selecting returns the stock default palette, and while pal is selected it cannot be deleted.
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(old, HPALETTE(GetStockObject(DEFAULT_PALETTE).v));
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), HGDIOBJ(pal));
  EXPECT_EQ(DeleteObject(pal), FALSE);  // selected
  SelectPalette(dc, old, FALSE);
  EXPECT_EQ(DeleteObject(pal), TRUE);
  EXPECT_EQ(DeleteObject(ht), TRUE);
  // No system palette entries are returned for this DC.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, all), 0u);
  DeleteDC(dc);
}

TEST(GdiDC, DefaultsStateAndDeviceCaps) {
  HDC dc = CreateCompatibleDC(HDC());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(GetTextColor(dc), 0u);
  EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  EXPECT_EQ(SetMapMode(dc, 8), 0);  // other map modes fail
  // SetStretchBltMode returns the mode it replaces.
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(dc), HALFTONE);
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), 0xFFFFFFu);
  EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
  POINT old{};
  SetViewportOrgEx(dc, 5, 6, &old);
  // The offset reports the origin from before the move, (5, 6), and leaves (6, 7).
  OffsetViewportOrgEx(dc, 1, 1, &old);
  EXPECT_EQ(old, (POINT{5, 6}));
  GetViewportOrgEx(dc, &old);
  EXPECT_EQ(old, (POINT{6, 7}));
  struct Cap {
    int index, value;
  } caps[] = {{BITSPIXEL, 32}, {PLANES, 1}, {NUMCOLORS, -1}, {LOGPIXELSX, 96}, {LOGPIXELSY, 96},
              {SIZEPALETTE, 0}, {HORZRES, 1024}, {VERTRES, 768}};
  for (const Cap& c : caps) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  // The raster caps do not include RC_PALETTE.
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);

  LOGBRUSH lb{};
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(5, 6, 7));
  EXPECT_EQ(GetObject(hatch, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
  EXPECT_EQ(lb.lbColor, RGB(5, 6, 7));
  // Hatch style 6 lies past the styles the brush accepts, so it is refused.
  EXPECT_FALSE(CreateHatchBrush(6, 0));
  DeleteObject(hatch);
  LOGPEN lp{};
  EXPECT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
  // The stock null pen reports style 5, PS_NULL.
  EXPECT_EQ(lp.lopnStyle, 5u);
  // The viewport origin moves as far as the coordinate range goes.
  SetViewportOrgEx(dc, INT_MAX - 1, INT_MIN + 1, nullptr);
  // Offsetting (INT_MAX - 1, INT_MIN + 1) by (5, -5) would leave the int range. The origin stops
  // at INT_MAX and INT_MIN, and the call still succeeds.
  EXPECT_TRUE(OffsetViewportOrgEx(dc, 5, -5, nullptr));
  GetViewportOrgEx(dc, &old);
  EXPECT_EQ(old, (POINT{INT_MAX, INT_MIN}));
  DeleteDC(dc);
}
