// Icons (mask AND, colour XOR, alpha colour bitmaps, scaling) and OLE
// picture objects over bitmaps and icons.
#include <gtest/gtest.h>

#include "tests/platform/gdi/core_fixture.h"

using namespace plat;
using coretest::Dib;
using coretest::Q;

namespace {

// A DIB section that lives on its own (not selected anywhere).
HBITMAP Section(int w, int h, int bpp, const std::vector<uint32_t>& px32 = {},
                const std::vector<RGBQUAD>& table = {}) {
  BITMAPINFO256 bi{};
  bi.bmiHeader.biWidth = w;
  // Negative biHeight makes the section top-down, so px32[i] fills column i % w of row i / w
  // counted from the top-left. biClrUsed tells CreateDIBSection how many bmiColors entries are
  // filled.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  bi.bmiHeader.biClrUsed = static_cast<DWORD>(table.size());
  for (size_t i = 0; i < table.size(); ++i) bi.bmiColors[i] = table[i];
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, HANDLE(), 0);
  // Only 32-bit sections get initial pixels, and px32 must hold no more than w * h values. For
  // other depths px32 is ignored and the memory stays as CreateDIBSection returned it.
  if (bpp == 32)
    for (size_t i = 0; i < px32.size(); ++i) static_cast<uint32_t*>(bits)[i] = px32[i];
  return b;
}

// CreateBitmap reads each monochrome row padded to 16 bits, so a zero byte follows every row byte,
// which limits masks to 8 columns. Bits are read most significant first, so 0x40 is column 1 and
// 0x80 is column 0.
HBITMAP Mask(int w, int h, const std::vector<uint8_t>& rowBytes) {
  // Word-padded rows, one byte of bits per row here.
  std::vector<uint8_t> words;
  for (uint8_t b : rowBytes) {
    words.push_back(b);
    words.push_back(0);
  }
  return CreateBitmap(w, h, 1, 1, words.data());
}

}  // namespace

// Drawing ANDs the mask into the destination and then XORs the colour. At column 0 (mask 0) the
// pixel becomes red. At column 1 (mask 1, colour black) the blue background survives.
TEST(GdiIcons, MaskAndColourXor) {
  HBITMAP colour = Section(2, 1, 32, {0x00FF0000, 0x00000000});  // red, black
  HBITMAP mask = Mask(2, 1, {0x40});                              // column 1 transparent
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_TRUE(icon);
  DeleteObject(colour);  // the icon holds copies
  DeleteObject(mask);
  Dib d(4, 1, 32);
  d.Fill32(0x000000FF);
  // Zero width and height draw the icon at its own 2x1 size.
  EXPECT_EQ(DrawIconEx(d.dc, 0, 0, icon, 0, 0, 0, HBRUSH(), DI_NORMAL), TRUE);
  EXPECT_EQ(d.P32(0, 0), 0x00FF0000u);
  EXPECT_EQ(d.P32(1, 0), 0x000000FFu);
  // Scaled by mapping M: 2 -> 4 columns.
  d.Fill32(0x000000FF);
  // A 4x1 target stretches each source column over two destination columns, giving red, red, blue,
  // blue.
  DrawIconEx(d.dc, 0, 0, icon, 4, 1, 0, HBRUSH(), DI_NORMAL);
  const uint32_t scaled[4] = {0x00FF0000, 0x00FF0000, 0x000000FF, 0x000000FF};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.P32(x, 0), scaled[x]) << x;

  ICONINFO out{};
  // The caller owns the bitmaps GetIconInfo returns and deletes them below. The icon is
  // unaffected, since DestroyIcon still succeeds afterwards.
  ASSERT_EQ(GetIconInfo(icon, &out), TRUE);
  EXPECT_EQ(out.xHotspot, 1u);  // icons: the centre
  // A height of 1 halves to 0 for the y hot spot.
  EXPECT_EQ(out.yHotspot, 0u);
  BITMAP bm{};
  EXPECT_EQ(GetObject(out.hbmColor, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(DeleteObject(out.hbmColor), TRUE);
  EXPECT_EQ(DeleteObject(out.hbmMask), TRUE);
  EXPECT_EQ(DestroyIcon(icon), TRUE);
  // After the first DestroyIcon the handle is stale, so a second destroy, a draw and GetIconInfo
  // all return FALSE.
  EXPECT_EQ(DestroyIcon(icon), FALSE);
  EXPECT_EQ(DrawIconEx(d.dc, 0, 0, icon, 0, 0, 0, HBRUSH(), DI_NORMAL), FALSE);
  EXPECT_EQ(GetIconInfo(icon, &out), FALSE);
  // An icon with neither a mask nor a colour bitmap is refused.
  ICONINFO bad{TRUE, 0, 0, HBITMAP(), HBITMAP()};
  EXPECT_FALSE(CreateIconIndirect(&bad));
}

TEST(GdiIcons, AlphaColourAndMonochromeIcons) {
  HBITMAP colour = Section(2, 1, 32, {0x80FF0000, 0x0000FF00});
  // The mask is all zero. Under AND/XOR, column 1 would turn green. Because it stays untouched,
  // alpha rather than the mask decides the result for a colour bitmap with alpha.
  HBITMAP mask = Mask(2, 1, {0x00});
  ICONINFO ii{FALSE, 1, 0, mask, colour};  // a cursor keeps its hot spot
  HICON cur = CreateIconIndirect(&ii);
  Dib d(2, 1, 24);
  SetPixel(d.dc, 0, 0, RGB(255, 255, 255));
  SetPixel(d.dc, 1, 0, RGB(1, 2, 3));
  EXPECT_EQ(DrawIconEx(d.dc, 0, 0, cur, 0, 0, 0, HBRUSH(), DI_NORMAL), TRUE);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(255, 127, 127));  // (255*127 + 127) / 255 = 127
  EXPECT_EQ(GetPixel(d.dc, 1, 0), RGB(1, 2, 3));        // alpha 0: untouched
  ICONINFO out{};
  GetIconInfo(cur, &out);
  // Unlike the icon above, which used its centre, the cursor reports the hot spot it was given,
  // (1, 0).
  EXPECT_EQ(out.xHotspot, 1u);
  EXPECT_EQ(out.fIcon, FALSE);
  DeleteObject(out.hbmColor);
  DeleteObject(out.hbmMask);
  EXPECT_EQ(DestroyCursor(cur), TRUE);
  DeleteObject(colour);
  DeleteObject(mask);

  // Monochrome: AND half over XOR half; both bits 1 invert.
  HBITMAP mono = Mask(1, 2, {0x80, 0x80});
  // With no colour bitmap, the 1x2 mask splits into an AND row (row 0) and an XOR row (row 1), so
  // the icon is 1x1.
  ICONINFO mi{TRUE, 0, 0, mono, HBITMAP()};
  HICON inv = CreateIconIndirect(&mi);
  DeleteObject(mono);
  Dib e(1, 1, 32);
  e.P32(0, 0) = 0x00123456;
  DrawIconEx(e.dc, 0, 0, inv, 0, 0, 0, HBRUSH(), DI_NORMAL);
  // AND with 1 keeps 0x123456, and XOR with all colour bits set flips them: 0x123456 ^ 0xFFFFFF =
  // 0xEDCBA9.
  EXPECT_EQ(e.P32(0, 0), 0x00EDCBA9u);
  DestroyIcon(inv);
}

TEST(GdiOlePicture, BitmapAndIconPictures) {
  HBITMAP b = Section(100, 50, 32);
  // PICTDESC starts with its size, 16. The case with 12 in the bad list below is refused.
  PICTDESC pd{16, PICTYPE_BITMAP, b.v, 0};
  std::shared_ptr<OlePicture> pic;
  // TRUE hands ownership of b to the picture, so resetting pic later deletes the bitmap.
  ASSERT_EQ(OleCreatePictureIndirect(&pd, TRUE, &pic), S_OK);
  EXPECT_EQ(pic->Type(), PICTYPE_BITMAP);
  EXPECT_EQ(pic->Handle(), b.v);
  EXPECT_EQ(pic->Width(), 2646);   // 100 * 2540 / 96 = 2645.8
  EXPECT_EQ(pic->Height(), 1323);  // 1322.9
  // 2646 HIMETRIC at 96 DPI converts back to 100 pixels (2646 * 96 / 2540 = 100.01).
  EXPECT_EQ(HimetricToPixels(pic->Width()), 100);

  // Render the whole picture: (0, Height, Width, -Height) is upright.
  {
    // SetPixel needs a DC, so b is briefly selected into a scratch memory DC to mark two corners,
    // then deselected and the DC freed.
    HDC mem = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(mem, b);
    SetPixel(mem, 0, 0, RGB(9, 8, 7));
    SetPixel(mem, 99, 49, RGB(1, 2, 3));
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  Dib d(100, 50, 32);
  // The source starts at y = Height with height -Height, which flips HIMETRIC's upward y. Pixel
  // (0, 0) therefore lands at the top-left and (99, 49) at the bottom-right.
  EXPECT_EQ(pic->Render(d.dc, 0, 0, 100, 50, 0, pic->Height(), pic->Width(), -pic->Height(), nullptr), S_OK);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(9, 8, 7));
  EXPECT_EQ(GetPixel(d.dc, 99, 49), RGB(1, 2, 3));
  // A null target DC is rejected.
  EXPECT_EQ(pic->Render(HDC(), 0, 0, 1, 1, 0, 0, 1, 1, nullptr), E_INVALIDARG);
  // While the bitmap is selected into some DC it still renders; half size here.
  HDC hold = CreateCompatibleDC(HDC());
  HGDIOBJ held = SelectObject(hold, b);
  Dib half(50, 25, 32);
  // COLORONCOLOR drops source pixels instead of combining them, so the 2:1 shrink keeps the marked
  // pixel's colour exact.
  SetStretchBltMode(half.dc, COLORONCOLOR);
  EXPECT_EQ(pic->Render(half.dc, 0, 0, 50, 25, 0, pic->Height(), pic->Width(), -pic->Height(), nullptr), S_OK);
  EXPECT_EQ(GetPixel(half.dc, 49, 24), RGB(1, 2, 3));  // source column 99, row 49
  SelectObject(hold, held);
  DeleteDC(hold);
  pic.reset();  // owned: the bitmap goes with it
  // GetObjectType gives 0 for a handle that no longer exists.
  EXPECT_EQ(GetObjectType(b), 0u);

  HBITMAP kept = Section(2, 2, 24);
  PICTDESC kd{16, PICTYPE_BITMAP, kept.v, 0};
  // FALSE leaves ownership with the caller, so kept survives the picture.
  ASSERT_EQ(OleCreatePictureIndirect(&kd, FALSE, &pic), S_OK);
  pic.reset();
  EXPECT_EQ(GetObjectType(kept), OBJ_BITMAP);

  struct Bad {
    PICTDESC d;
    HRESULT hr;
  } bad[] = {
      {{12, PICTYPE_BITMAP, kept.v, 0}, E_INVALIDARG},
      {{16, PICTYPE_BITMAP, b.v, 0}, E_INVALIDARG},  // stale
      {{16, PICTYPE_ICON, kept.v, 0}, E_INVALIDARG},  // wrong kind
      {{16, PICTYPE_METAFILE, kept.v, 0}, E_NOTIMPL},
      {{16, PICTYPE_ENHMETAFILE, kept.v, 0}, E_NOTIMPL},
  };
  // Each description must fail with its own code and leave pic empty. b is stale because its
  // owning picture deleted it.
  for (const Bad& x : bad) {
    EXPECT_EQ(OleCreatePictureIndirect(&x.d, TRUE, &pic), x.hr);
    EXPECT_FALSE(pic);
  }
  DeleteObject(kept);

  // Icon pictures draw through DrawIconEx and own their icon.
  HBITMAP colour = Section(1, 1, 32, {0x00ABCDEF});
  HBITMAP mask = Mask(1, 1, {0x00});
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(colour);
  DeleteObject(mask);
  PICTDESC id{16, PICTYPE_ICON, icon.v, 0};
  ASSERT_EQ(OleCreatePictureIndirect(&id, TRUE, &pic), S_OK);
  // One pixel is 2540 / 96 = 26.46 HIMETRIC, rounded to nearest as with the bitmap's 2645.8.
  EXPECT_EQ(pic->Width(), 26);  // 26.46
  Dib e(1, 1, 32);
  EXPECT_EQ(pic->Render(e.dc, 0, 0, 1, 1, 0, pic->Height(), pic->Width(), -pic->Height(), nullptr), S_OK);
  // The mask is 0, so AND clears the pixel and XOR writes the colour unchanged.
  EXPECT_EQ(e.P32(0, 0), 0x00ABCDEFu);
  pic.reset();
  EXPECT_EQ(DestroyIcon(icon), FALSE);  // already gone with the picture
  // An empty picture.
  PICTDESC none{16, static_cast<UINT>(PICTYPE_NONE), 0, 0};
  // PICTYPE_NONE is accepted with a null handle. It gives a zero-size picture that refuses to
  // render.
  ASSERT_EQ(OleCreatePictureIndirect(&none, TRUE, &pic), S_OK);
  EXPECT_EQ(pic->Width(), 0);
  EXPECT_EQ(pic->Render(e.dc, 0, 0, 1, 1, 0, 0, 1, 1, nullptr), E_INVALIDARG);
}
