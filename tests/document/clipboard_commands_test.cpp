// Cut, Copy and Paste: what reaches the clipboard for each selection, what
// Cut clears, and where Paste puts a picture and how it is cut.
#include <cstring>

#include "document/mDocClipboard.h"
#include "filters/frame/cDIBFilter.h"
#include "image/cClipBoard.h"
#include "platform/kernel/global.h"
#include "platform/runtime/core/clipboard_object.h"
#include "platform/runtime/form.h"
#include "platform/user/clipboard/clipboard.h"
#include "tests/document/docsave_fixture.h"
#include "tests/support/image/dib_fixtures.h"

namespace docsavetest {
namespace {

using namespace plat;
using imgtest::MakeImage;
using imgtest::ReadPixels;

// A distinct colour for every pixel of a picture up to 512 x 256.
uint32_t At(int x, int y) { return static_cast<uint32_t>((x & 0xFF) << 16 | y << 8 | (x >> 8) * 0x55); }

void Pattern(cDIB& d, int w, int h, int bits = 24) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(bits == 32 ? 0xFF000000u | At(x, y) : At(x, y));
  ASSERT_TRUE(MakeImage(d, w, h, bits, px));
}

void Engine(cDIBFilter& f, int l, int r, int t, int b) { f.SetProcessArea(l, r, t, b); }

// The clipboard's image as a 24-bit picture (through its DIB form).
std::vector<uint32_t> ClipboardPixels(int& w, int& h) {
  cDIB d;
  EXPECT_TRUE(OpenClipboard(HWND()));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  CloseClipboard();
  EXPECT_TRUE(d.CreateFromClipboardDIB(dib));
  w = d.Width(), h = d.Height();
  cDIB rgb;
  if (d.ColorBit() != 24) {
    EXPECT_TRUE(rgb.Create(w, h, 24));
    d.Paint(rgb.hdc());
    return ReadPixels(rgb);
  }
  return ReadPixels(d);
}

class Host : public rt::Form {
 public:
  Host() : Form("frmHost", "BorderStyle = 0") { Layout(rt::px(100, 100), {}); }
};

class ClipboardCmdTest : public SaveDocTest {
 protected:
  void SetUp() override {
    SaveDocTest::SetUp();
    host.Load();
    clip.Initialize(host.hWnd());
    rt::Clipboard().Clear();
  }
  void TearDown() override {
    rt::Clipboard().Clear();
    SaveDocTest::TearDown();
  }
  Host host;
  cClipBoard clip;
};

TEST_F(ClipboardCmdTest, CopyPutsTheClampedSelectionOnTheClipboard) {
  cDIB img;
  Pattern(img, 6, 4);
  // Rows: the process rectangle (left, right, top, bottom); the part copied.
  struct Case {
    int l, r, t, b;
    int x, y, w, h;
  } cases[] = {
      {0, -1, 0, -1, 0, 0, 6, 4},   // as Open and New leave it: the whole image
      {-1, -1, -1, -1, 0, 0, 6, 4},  // as Undo and Redo leave it
      {1, 3, 1, 2, 1, 1, 3, 2},
      {2, 2, 1, 3, 2, 1, 1, 3},      // one pixel wide: copied, not the whole image
      {4, 5, 2, 2, 4, 2, 2, 1},      // one pixel high
      {3, 3, 2, 2, 3, 2, 1, 1},      // a single pixel
      {4, 99, 1, 99, 4, 1, 2, 3},    // beyond the image: cut at its edges
      {3, 1, 3, 1, 1, 1, 3, 3},      // reversed edges
  };
  for (const Case& c : cases) {
    cDIBFilter f;
    Engine(f, c.l, c.r, c.t, c.b);
    mDocClipboard::Copy(img, f);
    int w = 0, h = 0;
    std::vector<uint32_t> got = ClipboardPixels(w, h);
    std::vector<uint32_t> want;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) want.push_back(At(x, y));
    EXPECT_EQ(w, c.w) << c.l << "," << c.r << "," << c.t << "," << c.b;
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(got, want);
    EXPECT_EQ(f.rLeft, c.l);  // the selection is left as it was
  }
  EXPECT_EQ(clip.ClipboardFormat(), 2);  // a bitmap first
}

TEST_F(ClipboardCmdTest, CopyOfAnIndexedImageKeepsItsColours) {
  cDIB img;
  const std::vector<uint32_t> pal = {0x102030, 0xC08040, 0x00FF7F, 0xFFFFFF};
  ASSERT_TRUE(MakeImage(img, 4, 2, 8, {0, 1, 2, 3, 3, 2, 1, 0}, pal));
  cDIBFilter f;
  Engine(f, 1, 2, 0, 1);
  mDocClipboard::Copy(img, f);
  int w, h;
  EXPECT_EQ(ClipboardPixels(w, h), (std::vector<uint32_t>{0xC08040, 0x00FF7F, 0x00FF7F, 0xC08040}));
}

TEST_F(ClipboardCmdTest, CutCopiesThenClearsTheSelectionOnce) {
  cDIB img;
  Pattern(img, 5, 3);
  cDIBFilter f;
  int ends = 0;
  f.events.ProgressEnd = [&](int32_t&) { ++ends; };
  Engine(f, 1, 2, 1, 1);
  mDocClipboard::Cut(img, f, 0x00FF00);
  EXPECT_EQ(ends, 1);  // the engine's end event, where the main window records the step
  int w, h;
  EXPECT_EQ(ClipboardPixels(w, h), (std::vector<uint32_t>{At(1, 1), At(2, 1)}));
  std::vector<uint32_t> want;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) want.push_back(y == 1 && (x == 1 || x == 2) ? 0x00FF00 : At(x, y));
  EXPECT_EQ(ReadPixels(img), want);

  // No selection: the whole image goes and is cleared; 32-bit images to transparent zero.
  cDIB argb;
  Pattern(argb, 3, 2, 32);
  cDIBFilter g;
  Engine(g, 0, -1, 0, -1);
  mDocClipboard::Cut(argb, g, 0x00FF00);
  EXPECT_EQ(ReadPixels(argb), std::vector<uint32_t>(6, 0));
  EXPECT_EQ(ClipboardPixels(w, h).size(), 6u);
}

// Pastes a picture of pw x ph into a white iw x ih image with the rectangle;
// returns the image's pixels.
std::vector<uint32_t> PasteInto(cClipBoard& clip, int pw, int ph, int iw, int ih, int l, int r, int t, int b,
                                bool* pasted = nullptr) {
  cDIB pic, img;
  Pattern(pic, pw, ph);
  cDIBFilter all;
  Engine(all, 0, -1, 0, -1);
  mDocClipboard::Copy(pic, all);
  EXPECT_TRUE(img.Create(iw, ih, 24, 0xFFFFFF));
  cDIBFilter f;
  Engine(f, l, r, t, b);
  const bool ok = mDocClipboard::Paste(img, f, clip);
  if (pasted) *pasted = ok;
  return ReadPixels(img);
}

TEST_F(ClipboardCmdTest, PasteGoesToTheSelectionCornerCutAndUnscaled) {
  struct Case {
    int pw, ph, iw, ih, l, r, t, b;
    int x, y, w, h;  // the part of the image that takes the picture's top-left w x h
  } cases[] = {
      {300, 200, 200, 150, 10, 109, 20, 69, 10, 20, 100, 50},  // larger than the selection: cut to it
      {32, 32, 120, 120, 5, 104, 7, 106, 5, 7, 32, 32},        // smaller: only its own size changes
      {50, 40, 30, 20, 0, -1, 0, -1, 0, 0, 30, 20},            // no selection: top-left, cut to the image
      {50, 40, 30, 20, -1, -1, -1, -1, 0, 0, 30, 20},          // after Undo or Redo
  };
  for (const Case& c : cases) {
    bool pasted = false;
    std::vector<uint32_t> got = PasteInto(clip, c.pw, c.ph, c.iw, c.ih, c.l, c.r, c.t, c.b, &pasted);
    EXPECT_TRUE(pasted);
    for (int y = 0; y < c.ih; ++y)
      for (int x = 0; x < c.iw; ++x) {
        const bool in = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        const uint32_t want = in ? At(x - c.x, y - c.y) : 0xFFFFFF;
        if (got[static_cast<size_t>(y) * c.iw + x] != want) {
          ADD_FAILURE() << "picture " << c.pw << "x" << c.ph << " pixel " << x << "," << y;
          return;
        }
      }
  }
}

TEST_F(ClipboardCmdTest, PasteTakesWhicheverImageFormatComesFirst) {
  cDIB img;
  cDIBFilter f;
  Engine(f, 0, -1, 0, -1);
  ASSERT_TRUE(img.Create(3, 1, 24, 0xFFFFFF));
  // Nothing, or only text: nothing happens.
  EXPECT_FALSE(mDocClipboard::Paste(img, f, clip));
  rt::Clipboard().SetText("文字");
  EXPECT_FALSE(mDocClipboard::Paste(img, f, clip));
  EXPECT_EQ(ReadPixels(img), std::vector<uint32_t>(3, 0xFFFFFF));

  // A device-independent bitmap placed first (32 bits with alpha: drawn with its alpha).
  const uint32_t dibPx[2] = {0xFFFF0000u, 0x000000FFu};
  rt::Clipboard().Clear();
  rt::Clipboard().SetData(rt::StdPicture::FromPixels(2, 1, dibPx), 8);
  EXPECT_EQ(clip.ClipboardFormat(), 8);
  EXPECT_TRUE(mDocClipboard::Paste(img, f, clip));
  EXPECT_EQ(ReadPixels(img), (std::vector<uint32_t>{0xFF0000, 0xFFFFFF, 0xFFFFFF}));

  // A bitmap placed first.
  const uint32_t bmpPx[3] = {0xFF00FF00u, 0xFF00FF00u, 0xFF123456u};
  rt::Clipboard().Clear();
  rt::Clipboard().SetData(rt::StdPicture::FromPixels(3, 1, bmpPx), 2);
  EXPECT_EQ(clip.ClipboardFormat(), 2);
  EXPECT_TRUE(mDocClipboard::Paste(img, f, clip));
  EXPECT_EQ(ReadPixels(img), (std::vector<uint32_t>{0x00FF00, 0x00FF00, 0x123456}));

  // A 24-bit DIB (as other programs offer pictures) into a 32-bit image: the
  // pasted part is opaque there, not left with a zero fourth byte.
  const uint8_t dib24[] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                           0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
                           0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0, 0};       // yellow, blue, padding
  cDIB argb;
  ASSERT_TRUE(MakeImage(argb, 3, 1, 32, {0x80102030u, 0x80102030u, 0x80102030u}));
  rt::Clipboard().Clear();
  ASSERT_TRUE(OpenClipboard(HWND()));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof dib24);
  std::memcpy(GlobalLock(block), dib24, sizeof dib24);
  GlobalUnlock(block);
  EXPECT_TRUE(SetClipboardData(CF_DIB, block));
  CloseClipboard();
  EXPECT_TRUE(mDocClipboard::Paste(argb, f, clip));
  EXPECT_EQ(ReadPixels(argb), (std::vector<uint32_t>{0xFFFFFF00u, 0xFF0000FFu, 0x80102030u}));

  // A DIB that does not hold what its header says: nothing happens.
  rt::Clipboard().Clear();
  ASSERT_TRUE(OpenClipboard(HWND()));
  EmptyClipboard();
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE, 20);
  EXPECT_FALSE(SetClipboardData(CF_DIB, bad));  // refused by the clipboard itself
  if (bad) GlobalFree(bad);
  CloseClipboard();
  EXPECT_FALSE(mDocClipboard::Paste(img, f, clip));
}

}  // namespace
}  // namespace docsavetest

