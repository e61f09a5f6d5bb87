#include "platform/user/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/hostile_files.h"

#include "platform/base/handles.h"
#include "platform/base/text.h"
#include "platform/backend/system_clipboard.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/packed_dib.h"
#include "tests/support/base/outside_tools.h"
#include "tests/support/base/proc_status.h"
#include "tests/support/gdi/dib_blocks.h"

namespace {

using namespace plat;

using testsupport::DibSectionOf;
using testsupport::StatusKiB;

uint32_t Pattern(int x, int y) { return static_cast<uint32_t>(x * 40 + 1) | (static_cast<uint32_t>(y * 70 + 2) << 8) | (0x33u << 16); }

// Pixel (x, y from the top) of a packed 24/32-bit DIB as B G R (A).
uint32_t DIBPixel(HGLOBAL g, int x, int y) {
  auto bytes = GlobalBytes(g);
  clip::PackedDIBLayout l;
  EXPECT_TRUE(clip::ParsePackedDIB(bytes.data(), bytes.size(), l));
  int mem = l.topDown ? y : l.height - 1 - y;
  const uint8_t* p = bytes.data() + l.bitsOffset + mem * l.stride + x * (l.bpp / 8);
  uint32_t v = 0;
  std::memcpy(&v, p, l.bpp / 8);
  return v;
}

// Starts each test from an empty clipboard of our own.
class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend::UseSystemClipboard());
    while (CloseClipboard()) {
    }
    ASSERT_TRUE(OpenClipboard(HWND()));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
  }
  void TearDown() override { clip::SetWindowHooks({}); }

  static std::vector<UINT> Formats() {
    std::vector<UINT> out;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
    return out;
  }
};

TEST_F(Clipboard, CallsNeedTheClipboardOpen) {
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(GetClipboardData(CF_DIB));
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(CloseClipboard());
  HGLOBAL g = GlobalAlloc(GHND, 8);
  EXPECT_FALSE(SetClipboardData(CF_TEXT, g));
  GlobalFree(g);
  // No window exists without the window manager: a window handle is refused.
  EXPECT_FALSE(OpenClipboard(HWND(uint32_t{0x1234})));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_TRUE(OpenClipboard(HWND()));  // the same opener again
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(CountClipboardFormats(), 0);
  UINT list[] = {CF_BITMAP, CF_DIB};
  EXPECT_EQ(GetPriorityClipboardFormat(list, 2), 0);
}

TEST_F(Clipboard, BitmapIsOwnedSynthesisedAndPublished) {
  HBITMAP bmp = DibSectionOf(5, 3, 32, Pattern);
  ASSERT_TRUE(bmp);
  DWORD seq = GetClipboardSequenceNumber();
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(HBITMAP(SetClipboardData(CF_BITMAP, bmp)), bmp);
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_BITMAP, CF_DIB}));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  // Fourth bytes all 0 (GDI-drawn): an opaque 24-bit block of 40 + 16 x 3 bytes.
  EXPECT_EQ(GlobalSize(dib), 40u + 16u * 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(DIBPixel(dib, x, y), Pattern(x, y) & 0xFFFFFF) << x << "," << y;
  ASSERT_TRUE(CloseClipboard());
  EXPECT_GT(GetClipboardSequenceNumber(), seq);

  // The system clipboard has the picture, also as PNG and BMP files.
  const QMimeData* md = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(md);
  EXPECT_TRUE(md->hasFormat("image/png"));
  EXPECT_TRUE(md->hasFormat("image/bmp"));
  QImage png = QImage::fromData(md->data("image/png"), "PNG");
  ASSERT_EQ(png.size(), QSize(5, 3));
  EXPECT_EQ(png.pixel(4, 2) & 0xFFFFFF, qRgb(0x33, 2 * 70 + 2, 4 * 40 + 1) & 0xFFFFFF);
  EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(0, 0) & 0xFFFFFF, qRgb(0x33, 2, 1) & 0xFFFFFF);

  // Emptying deletes the bitmap the clipboard owned.
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(registry::KindOf(bmp.v), ObjKind::None);
  ASSERT_TRUE(CloseClipboard());
  const QMimeData* after = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(!after || after->formats().isEmpty());
}

TEST_F(Clipboard, AlphaImageGives32BitDIB) {
  HBITMAP bmp = DibSectionOf(2, 2, 32, [](int x, int y) { return 0x00102030u | (static_cast<uint32_t>(x * 100 + y * 50 + 5) << 24); });
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_BITMAP, bmp);
  HGLOBAL dib(GetClipboardData(CF_DIB));
  EXPECT_EQ(GlobalSize(dib), 40u + 16u);
  EXPECT_EQ(DIBPixel(dib, 1, 1), 0x9B102030u);
  ASSERT_TRUE(CloseClipboard());
  QImage im = QGuiApplication::clipboard()->image();
  EXPECT_TRUE(im.hasAlphaChannel());
  EXPECT_EQ(qAlpha(im.pixel(1, 0)), 105);
}

TEST_F(Clipboard, DIBYieldsBitmapAndValidatesBlocks) {
  // 8-bit, 4 colours used (black, blue, green, red), 3 x 2.
  const std::vector<uint8_t> block = testsupport::DibBlock(40, 3, 2, 8, BI_RGB, 4)
                                         .U32(0x000000).U32(0x0000FF).U32(0x00FF00).U32(0xFF0000)
                                         .Raw({1, 2, 3, 0, 3, 2, 1, 0})  // bottom row first
                                         .bytes;
  HGLOBAL g = GlobalFromBytes(block);

  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL bad = GlobalFromBytes(std::vector<uint8_t>(block.begin(), block.end() - 1));
  EXPECT_FALSE(SetClipboardData(CF_DIB, bad));
  GlobalFree(bad);
  ASSERT_TRUE(SetClipboardData(CF_DIB, g));
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP}));
  HBITMAP bmp(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bmp);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));  // top row: 3, 2, 1
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_TRUE(CloseClipboard());
  QImage im = QGuiApplication::clipboard()->image();
  EXPECT_EQ(im.pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
}

// D19: blocks with longer headers and other bit fields are taken (5-6-5 in a
// 56-byte header here); the bitmap made from them and what other programs get
// show the decoded colours: 0xF800 is red 248, 0x07E0 green 252, 0x001F blue 248.
TEST_F(Clipboard, BitFieldDIBsAreTakenAndDecoded) {
  std::vector<uint8_t> block(56 + 8, 0);  // 3 x 1 at 16 bits, the row padded to 8 bytes
  BITMAPINFOHEADER h;
  h.biSize = 56;
  h.biWidth = 3;
  h.biHeight = 1;
  h.biBitCount = 16;
  h.biCompression = BI_BITFIELDS;
  std::memcpy(block.data(), &h, 40);
  const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(block.data() + 40, masks, 12);
  const uint16_t px[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(block.data() + 56, px, 6);
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_DIB, GlobalFromBytes(block)));
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP}));
  HBITMAP bmp(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bmp);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(248, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 252, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 248));
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_TRUE(CloseClipboard());
  QImage im = QGuiApplication::clipboard()->image();
  ASSERT_EQ(im.width(), 3);
  EXPECT_EQ(im.pixel(0, 0) & 0xFFFFFF, 0xF80000u);
  EXPECT_EQ(im.pixel(1, 0) & 0xFFFFFF, 0x00FC00u);
  EXPECT_EQ(im.pixel(2, 0) & 0xFFFFFF, 0x0000F8u);
}

TEST_F(Clipboard, OtherProgramsImagesComeAsDIBThenBitmap) {
  DWORD seq = GetClipboardSequenceNumber();
  QImage im(4, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) im.setPixel(x, y, qRgba(10 * x, 20 * y, 30, 60 + x));
  // As another program offers it: PNG bytes.
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(im.save(&buf, "PNG"));
  auto* md = new QMimeData;
  md->setData("image/png", png);
  QGuiApplication::clipboard()->setMimeData(md);
  EXPECT_EQ(GetClipboardSequenceNumber(), seq + 1);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  UINT list[] = {CF_TEXT, CF_BITMAP, CF_DIB};
  EXPECT_EQ(GetPriorityClipboardFormat(list, 3), static_cast<int>(CF_BITMAP));
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP}));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  EXPECT_EQ(GlobalSize(dib), 40u + 48u);
  EXPECT_EQ(DIBPixel(dib, 3, 2), (63u << 24) | (30u << 16) | (40u << 8) | 30u);  // A R G B
  EXPECT_TRUE(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, OtherProgramsBMPKeepsItsDepth) {
  // A 1-bit BMP file, 2 x 1: white then black.
  std::vector<uint8_t> file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  const auto block = testsupport::DibBlock(40, 2, 1, 1).U32(0x000000).U32(0xFFFFFF).Raw({0x80, 0, 0, 0}).bytes;
  file.insert(file.end(), block.begin(), block.end());
  auto* md = new QMimeData;
  md->setData("image/bmp", QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size())));
  QGuiApplication::clipboard()->setMimeData(md);
  ASSERT_TRUE(OpenClipboard(HWND()));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  auto bytes = GlobalBytes(dib);
  ASSERT_EQ(bytes.size(), 40u + 8u + 4u);
  EXPECT_EQ(bytes[14], 1);  // biBitCount
  EXPECT_EQ(bytes[48], 0x80);
  ASSERT_TRUE(CloseClipboard());

  // A damaged BMP and nothing else: listed by its type, it has no data.
  auto* bad = new QMimeData;
  bad->setData("image/bmp", QByteArray("BM\0\0\0\0garbage", 13));
  QGuiApplication::clipboard()->setMimeData(bad);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_FALSE(GetClipboardData(CF_DIB));
  EXPECT_FALSE(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, TextBothWays) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8("图像 abc"));
  UINT list[] = {CF_BITMAP, CF_DIB};
  EXPECT_EQ(GetPriorityClipboardFormat(list, 2), -1);
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT}));
  auto gbk = GlobalBytes(HGLOBAL(GetClipboardData(CF_TEXT)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gbk.data())), ToGBK("图像 abc"));
  ASSERT_TRUE(EmptyClipboard());
  std::string mine = ToGBK("中文");
  HGLOBAL g = GlobalFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(mine.c_str()), mine.size() + 1));
  ASSERT_TRUE(SetClipboardData(CF_TEXT, g));
  auto u16 = GlobalBytes(HGLOBAL(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(FromUTF16LE(std::string_view(reinterpret_cast<const char*>(u16.data()), 4)), "中文");
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "中文");
}

TEST_F(Clipboard, RoundTripThroughTheSystemClipboard) {
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_BITMAP, DibSectionOf(5, 3, 32, Pattern)));
  ASSERT_TRUE(CloseClipboard());
  // Another program copies back what it pasted, as PNG bytes.
  QByteArray png = QGuiApplication::clipboard()->mimeData()->data("image/png");
  auto* md = new QMimeData;
  md->setData("image/png", png);
  QGuiApplication::clipboard()->setMimeData(md);
  ASSERT_TRUE(OpenClipboard(HWND()));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  EXPECT_EQ(GlobalSize(dib), 40u + 16u * 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(DIBPixel(dib, x, y), Pattern(x, y) & 0xFFFFFF) << x << "," << y;
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, ContentsStayWhileOpenThenFollowTheSystem) {
  HBITMAP bmp = DibSectionOf(2, 2, 32, Pattern);
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_BITMAP, bmp));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), HWND());

  ASSERT_TRUE(OpenClipboard(HWND()));
  HGLOBAL dib(GetClipboardData(CF_DIB));
  const DWORD seq = GetClipboardSequenceNumber();
  QGuiApplication::clipboard()->setText("other");  // another program, meanwhile
  EXPECT_EQ(GetClipboardSequenceNumber(), seq + 1);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GlobalSize(dib), 40u + 8u * 2u);  // still ours and valid
  ASSERT_TRUE(CloseClipboard());

  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(registry::KindOf(bmp.v), ObjKind::None);  // our data went with the change
  EXPECT_EQ(GlobalSize(dib), 0u);
}

TEST_F(Clipboard, ViewerChainThroughTheWindowManagersHooks) {
  struct Msg {
    HWND to;
    UINT msg;
    WPARAM w;
    LPARAM l;
    bool posted;
  };
  std::vector<Msg> log;
  clip::WindowHooks hooks;
  hooks.isWindow = [](HWND h) { return h.v == 0x100 || h.v == 0x200; };
  hooks.send = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    log.push_back({h, m, w, l, false});
    return 0;
  };
  hooks.post = [&](HWND h, UINT m, WPARAM w, LPARAM l) {
    log.push_back({h, m, w, l, true});
    return true;
  };
  clip::SetWindowHooks(hooks);
  HWND a(uint32_t{0x100}), b(uint32_t{0x200});
  EXPECT_EQ(SetClipboardViewer(a), HWND());
  EXPECT_EQ(SetClipboardViewer(b), a);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].to, b);
  EXPECT_EQ(log[1].msg, 0x0308u);
  EXPECT_FALSE(log[1].posted);

  // A change of the system clipboard is posted to the head.
  log.clear();
  QGuiApplication::clipboard()->setText("x");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].to, b);
  EXPECT_TRUE(log[0].posted);

  // The head leaves: the next window becomes the head and hears of it.
  log.clear();
  EXPECT_TRUE(ChangeClipboardChain(b, a));
  EXPECT_EQ(GetClipboardViewer(), a);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].to, a);
  EXPECT_EQ(log[0].msg, 0x030Du);
  EXPECT_EQ(log[0].w, b.v);
  EXPECT_EQ(log[0].l, static_cast<LPARAM>(a.v));
  EXPECT_TRUE(ChangeClipboardChain(a, HWND()));
  EXPECT_EQ(GetClipboardViewer(), HWND());
}

}  // namespace

namespace {

// Puts bytes on the system clipboard as another program would, each under its
// MIME type, in this order.
void Offer(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& items) {
  auto* md = new QMimeData;
  for (const auto& [type, bytes] : items)
    md->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(md);
}

// What a command prints.
std::vector<uint8_t> Output(const std::string& cmd) {
  std::vector<uint8_t> out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  uint8_t buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.insert(out.end(), buf, buf + n);
  ::pclose(p);
  return out;
}

// The clipboard's CF_DIB as top-down R, G, B, A bytes (A 255 below 32 bits),
// and its depth.
std::vector<uint8_t> DIBAsRGBA(HGLOBAL g, int& w, int& h, int* bits = nullptr) {
  auto bytes = GlobalBytes(g);
  clip::PackedDIBLayout l;
  std::vector<uint8_t> out;
  if (!clip::ParsePackedDIB(bytes.data(), bytes.size(), l)) return out;
  if (bits) *bits = l.bpp;
  w = l.width, h = l.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = 0;
      if (l.bpp >= 24) {
        v = DIBPixel(g, x, y);
      } else {
        const uint8_t* row = bytes.data() + l.bitsOffset + (l.topDown ? y : h - 1 - y) * l.stride;
        const int i = (row[x * l.bpp / 8] >> (8 - l.bpp - x * l.bpp % 8)) & ((1 << l.bpp) - 1);
        if (i < static_cast<int>(l.tableEntries)) std::memcpy(&v, bytes.data() + l.tableOffset + i * 4, 3);
      }
      out.insert(out.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(l.bpp == 32 ? v >> 24 : 255)});
    }
  return out;
}

// Another program's offer that counts how often its pictures' bytes are
// fetched.
class CountingOffer : public QMimeData {
 public:
  explicit CountingOffer(int* fetched) : fetched_(fetched) {}

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    if (mime.startsWith("image/")) ++*fetched_;
    return QMimeData::retrieveData(mime, type);
  }

 private:
  int* fetched_;
};

}  // namespace

// Other programs' pictures go through the readers of picture files and their
// bounds: the hostile shapes the file readers refuse (headers of a huge
// picture over a few bytes of data) are not offered as an image, and cost no
// more than as files; the next type offered is tried, lossless ones first; a
// picture read arrives with the pixels ImageMagick reads in it.
TEST_F(Clipboard, OtherProgramsPicturesGoThroughTheFileReaders) {
  using hostile::Bytes;
  const struct {
    const char* type;
    Bytes file;
  } refused[] = {
      {"image/jpeg", hostile::JpegSized(hostile::JpegFlat(16, 16), 8000, 4000)},
      {"image/gif", hostile::Gif(8000, 8000)},
      {"image/png", hostile::Png(1, 50000000, 0)},
      {"image/tiff", hostile::Tiff(4000, 4000, 3, 2)},
      {"image/bmp", hostile::Bmp(1, 40000000, 24, 0, Bytes(16, 0x55))},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.type);
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = StatusKiB("VmRSS");
    Offer({{c.type, c.file}});
    // Listed by its type; asked for, it has no data.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_FALSE(GetClipboardData(CF_DIB));
    EXPECT_FALSE(GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_LT(StatusKiB("VmHWM") - before, 64 << 10) << "the peak grew by " << (StatusKiB("VmHWM") - before) / 1024 << " MiB";
  }

  if (!testsupport::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // The pictures beside the test program.
  const std::filesystem::path at = std::filesystem::canonical("/proc/self/exe").parent_path() / "clipboard_pictures";
  std::filesystem::create_directories(at);
  const std::string dir = at.string() + "/";
  const struct {
    const char* type;
    const char* name;
    const char* make;    // ImageMagick's arguments before the file
    const char* format;  // its format prefix
    int bits;            // the depth of the block: the picture's own
  } read[] = {
      {"image/png", "rgb.png", "-size 7x5 -seed 3 plasma:red-blue", "PNG24:", 24},
      {"image/png", "indexed.png", "-size 8x3 -seed 3 plasma:red-blue -colors 5", "PNG8:", 8},
      {"image/png", "alpha.png", "-size 6x4 gradient:red-blue -alpha set -channel A -fx 'i/6+j/8' +channel", "", 32},
      {"image/bmp", "bgr.bmp", "-size 5x3 -seed 5 plasma:green-yellow", "BMP3:", 24},
      {"image/gif", "indexed.gif", "-size 9x4 -seed 9 plasma:red-green -colors 16", "", 8},
      {"image/tiff", "rgb.tif", "-size 4x6 -seed 4 plasma:blue-yellow", "", 24},
      {"image/tiff", "grey.tif", "-size 11x3 -seed 2 plasma: -colorspace gray", "", 8},
      {"image/jpeg", "photo.jpg", "-size 16x8 -seed 8 plasma:red-blue -quality 90", "", 24},
      {"image/jpeg", "grey.jpg", "-size 10x6 -seed 6 plasma: -colorspace gray -quality 90", "", 8},
  };
  for (const auto& c : read) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + c.name;
    ASSERT_EQ(std::system((std::string("convert ") + c.make + " -depth 8 " + c.format + path).c_str()), 0);
    const std::vector<uint8_t> file = Output("cat " + path);
    const std::vector<uint8_t> want = Output("convert " + path + " -depth 8 rgba:-");
    Offer({{c.type, file}});
    ASSERT_TRUE(OpenClipboard(HWND()));
    HGLOBAL dib(GetClipboardData(CF_DIB));
    int w = 0, h = 0, bits = 0;
    const std::vector<uint8_t> got = dib ? DIBAsRGBA(dib, w, h, &bits) : std::vector<uint8_t>();
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(got, want);
    EXPECT_EQ(bits, c.bits);
  }

  // A hostile PNG before a BMP: the BMP is read. A JPEG before a PNG: the PNG.
  const std::vector<uint8_t> bmp = Output("cat " + dir + "bgr.bmp"), png = Output("cat " + dir + "rgb.png");
  const std::vector<uint8_t> jpeg = Output("cat " + dir + "photo.jpg");
  const struct {
    std::vector<std::pair<const char*, std::vector<uint8_t>>> offered;
    int w, h;
  } orders[] = {
      {{{"image/png", hostile::Png(1, 50000000, 0)}, {"image/bmp", bmp}}, 5, 3},
      {{{"image/jpeg", jpeg}, {"image/png", png}}, 7, 5},
  };
  for (const auto& o : orders) {
    Offer(o.offered);
    ASSERT_TRUE(OpenClipboard(HWND()));
    HGLOBAL dib(GetClipboardData(CF_DIB));
    int w = 0, h = 0;
    if (dib) DIBAsRGBA(dib, w, h);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(w, o.w);
    EXPECT_EQ(h, o.h);
  }
}

namespace {

// Another program's picture is listed by its type, fetched and decoded only
// when its data is asked for, once for its contents, at its own depth and
// into memory whose untouched pages stay unbacked: a GIF of 35 bytes
// declaring a 65535 x 2000 screen costs about what it costs as a file.
TEST_F(Clipboard, OtherProgramsPictureIsDecodedOnceWhenItsDataIsAsked) {
  int fetched = 0;
  auto* md = new CountingOffer(&fetched);
  const hostile::Bytes gif = hostile::GifScreen(65535, 2000);
  ASSERT_EQ(gif.size(), 35u);
  md->setData("image/gif", QByteArray(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size())));
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t before = StatusKiB("VmRSS");
  QGuiApplication::clipboard()->setMimeData(md);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(CountClipboardFormats(), 2);
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP}));
  EXPECT_EQ(fetched, 0);
  const HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  EXPECT_EQ(fetched, 1);
  // 8 bits with the file's two colours, black and white.
  auto bytes = GlobalBytes(dib);
  clip::PackedDIBLayout l;
  ASSERT_TRUE(clip::ParsePackedDIB(bytes.data(), bytes.size(), l));
  EXPECT_EQ(l.width, 65535);
  EXPECT_EQ(l.height, 2000);
  EXPECT_EQ(l.bpp, 8);
  EXPECT_EQ(l.tableEntries, 2u);
  if (l.tableEntries == 2) EXPECT_EQ(std::memcmp(bytes.data() + l.tableOffset, "\0\0\0\0\xFF\xFF\xFF\0", 8), 0);
  const HBITMAP bmp(GetClipboardData(CF_BITMAP));
  ASSERT_TRUE(bmp);
  BITMAP bm{};
  ASSERT_TRUE(GetObject(bmp, sizeof bm, &bm));
  EXPECT_EQ(bm.bmBitsPixel, 8);
  ASSERT_TRUE(CloseClipboard());
  // Two blocks of 131 MB, neither written.
  EXPECT_LT(StatusKiB("VmHWM") - before, 40 << 10) << "the peak grew by " << (StatusKiB("VmHWM") - before) / 1024 << " MiB";
  // Asked again, the same data.
  ASSERT_TRUE(OpenClipboard(HWND()));
  EXPECT_EQ(HGLOBAL(GetClipboardData(CF_DIB)), dib);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(fetched, 1);

  // A picture that does not decode: fetched once however often it is asked for.
  fetched = 0;
  auto* bad = new CountingOffer(&fetched);
  const hostile::Bytes jpeg = hostile::JpegSized(hostile::JpegFlat(16, 16), 8000, 4000);
  bad->setData("image/jpeg", QByteArray(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size())));
  QGuiApplication::clipboard()->setMimeData(bad);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_EQ(Formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP}));
    EXPECT_FALSE(GetClipboardData(CF_DIB));
    EXPECT_FALSE(GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(CloseClipboard());
  }
  EXPECT_EQ(fetched, 1);
}

// A TIFF of 32 KB whose size tags repeat is read at its first size, 16384 x
// 16384, as a file: 1 bit a pixel, all black, the rows the decoder wrote
// (zeros) not copied again.
TEST_F(Clipboard, OtherProgramsTIFFKeepsItsDepthAndCostsWhatItsFileCosts) {
  const hostile::Bytes tiff = hostile::TiffRepeatedSize(16384, 16384, 16, 16);
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t before = StatusKiB("VmRSS");
  Offer({{"image/tiff", tiff}});
  ASSERT_TRUE(OpenClipboard(HWND()));
  const HGLOBAL dib(GetClipboardData(CF_DIB));
  ASSERT_TRUE(dib);
  auto bytes = GlobalBytes(dib);
  clip::PackedDIBLayout l;
  ASSERT_TRUE(clip::ParsePackedDIB(bytes.data(), bytes.size(), l));
  EXPECT_EQ(l.width, 16384);
  EXPECT_EQ(l.height, 16384);
  EXPECT_EQ(l.bpp, 1);
  EXPECT_GE(l.tableEntries, 1u);
  if (l.tableEntries) EXPECT_EQ(bytes[l.tableOffset] | bytes[l.tableOffset + 1] | bytes[l.tableOffset + 2], 0);  // black
  for (size_t at : {size_t{0}, l.bitsSize / 2, l.bitsSize - 1}) EXPECT_EQ(bytes[l.bitsOffset + at], 0) << at;
  ASSERT_TRUE(CloseClipboard());
  // The decoder's 32 MB, written; the block's, not.
  EXPECT_LT(StatusKiB("VmHWM") - before, 80 << 10) << "the peak grew by " << (StatusKiB("VmHWM") - before) / 1024 << " MiB";
}

}  // namespace
