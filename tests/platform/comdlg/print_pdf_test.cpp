// The picture on one PDF page: fitted to the page and centred, checked on
// the page as ghostscript (ImageMagick's PDF delegate) rasterises it and
// ImageMagick trims it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/comdlg/print.h"
#include "platform/kernel/global.h"

using namespace plat;
using namespace plat::comdlg;

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// w x h: the left half blue, the right half red, opaque.
PrintImage Halves(int w, int h) {
  PrintImage img;
  img.width = w;
  img.height = h;
  img.bgra.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.bgra[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = x < w / 2 ? 255 : 0;
      p[2] = x < w / 2 ? 0 : 255;
      p[3] = 255;
    }
  return img;
}

struct PdfPage {
  std::string dir, pdf, png;
  PdfPage() {
    char tpl[] = "/tmp/comdlg_pdfXXXXXX";
    dir = mkdtemp(tpl);
    pdf = dir + "/page.pdf";
    png = dir + "/page.png";
  }
  ~PdfPage() { std::filesystem::remove_all(dir); }
  // The page at 36 dpi (A4: 298 x 421 pixels) and the box of what is not white.
  std::string Rasterise() {
    Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r36 -o " + png + " " + pdf);
    return Shell("convert " + png + " -fuzz 10% -trim -format '%w %h %X %Y' info:");
  }
  std::string Pages() { return Shell("gs -q -dNODISPLAY -dNOSAFER -c '(" + pdf + ") (r) file runpdfbegin pdfpagecount = quit'"); }
};

bool ToolsPresent() { return !Shell("command -v gs").empty() && !Shell("command -v convert").empty(); }

}  // namespace

TEST(PrintPdf, PictureFittedAndCentredOnOnePage) {
  if (!ToolsPresent()) GTEST_SKIP() << "ghostscript or ImageMagick missing";
  struct Case {
    int w, h;
    int16_t orientation;
    const char* box;  // ImageMagick's trim box: width height +x +y at 36 dpi
  };
  // A4 at 36 dpi is 297.6 x 421.0 pixels. 40 x 20 (enlarged) fills the width: 297.6 x 148.8, top
  // (421 - 148.8) / 2 = 136.1. 400 x 1000 (reduced) fills the height: 168.4 x 421, left 64.6.
  // Landscape: 421 x 297.6; 40 x 20 fills the width, 210.5 high, top 43.5.
  const Case cases[] = {
      {40, 20, DMORIENT_PORTRAIT, "298 149 +0 +136"},
      {400, 1000, DMORIENT_PORTRAIT, "168 421 +65 +0"},
      {40, 20, DMORIENT_LANDSCAPE, "421 211 +0 +43"},
  };
  for (const Case& c : cases) {
    PdfPage page;
    DEVMODE dm;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmOrientation = c.orientation;
    dm.dmCopies = 1;
    dm.dmColor = DMCOLOR_COLOR;
    ASSERT_TRUE(PrintToPdf(page.pdf, Halves(c.w, c.h), dm, "测试"));
    std::string box = page.Rasterise();
    // One pixel of rounding either way in the rasteriser's edges.
    int w, h, x, y, ew, eh, ex, ey;
    ASSERT_EQ(sscanf(box.c_str(), "%d %d %d %d", &w, &h, &x, &y), 4) << box;
    ASSERT_EQ(sscanf(c.box, "%d %d +%d +%d", &ew, &eh, &ex, &ey), 4);
    EXPECT_NEAR(w, ew, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(h, eh, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(x, ex, 1) << c.w << "x" << c.h;
    EXPECT_NEAR(y, ey, 1) << c.w << "x" << c.h;
    EXPECT_EQ(page.Pages(), "1");
    // The halves keep their colours: blue on the left, red on the right.
    std::string left = Shell("convert " + page.png + " -format '%[pixel:p{" + std::to_string(ex + ew / 4) + "," +
                           std::to_string(ey + eh / 2) + "}]' info:");
    std::string right = Shell("convert " + page.png + " -format '%[pixel:p{" + std::to_string(ex + 3 * ew / 4) + "," +
                            std::to_string(ey + eh / 2) + "}]' info:");
    // Within 2 levels: the rasteriser's colour conversion gives 254 for 255.
    int r, g, b;
    ASSERT_EQ(sscanf(left.c_str(), "srgb(%d,%d,%d)", &r, &g, &b), 3) << left;
    EXPECT_TRUE(r <= 2 && g <= 2 && b >= 253) << left;
    ASSERT_EQ(sscanf(right.c_str(), "srgb(%d,%d,%d)", &r, &g, &b), 3) << right;
    EXPECT_TRUE(r >= 253 && g <= 2 && b <= 2) << right;
  }
}

TEST(PrintPdf, ThirtyTwoBitPixelsAreCompositedOverWhite) {
  if (!ToolsPresent()) GTEST_SKIP() << "ghostscript or ImageMagick missing";
  // Red at alpha 128 over white: 255, (255 * 127 + 127) / 255 = 127, 127.
  PrintImage img = Halves(4, 4);
  for (size_t i = 0; i < img.bgra.size(); i += 4) {
    img.bgra[i] = 0;
    img.bgra[i + 1] = 0;
    img.bgra[i + 2] = 255;
    img.bgra[i + 3] = 128;
  }
  PdfPage page;
  DEVMODE dm;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  ASSERT_TRUE(PrintToPdf(page.pdf, img, dm, "alpha"));
  page.Rasterise();
  std::string mid = Shell("convert " + page.png + " -format '%[pixel:p{149,210}]' info:");
  int r, g, b;
  ASSERT_EQ(sscanf(mid.c_str(), "srgb(%d,%d,%d)", &r, &g, &b), 3) << mid;
  EXPECT_NEAR(r, 255, 2);
  EXPECT_NEAR(g, 127, 2);
  EXPECT_NEAR(b, 127, 2);
}

TEST(PrintPdf, FailsOnAFolderThatCannotBeWrittenOrAnEmptyPicture) {
  DEVMODE dm;
  dm.dmPaperSize = DMPAPER_A4;
  EXPECT_FALSE(PrintToPdf("/nonexistent-folder/x.pdf", Halves(4, 4), dm, "x"));
  EXPECT_FALSE(PrintToPdf("/tmp/never.pdf", PrintImage{}, dm, "x"));
}

TEST(PrintPdf, DeviceBlocksCarryTheChoices) {
  PrinterInfo p;
  p.name = "一个很长很长很长很长的打印机名字ABCDEFG";  // 16 Chinese characters: 32 GBK bytes
  p.paper = DMPAPER_LETTER;
  p.paperName = "Letter";
  HGLOBAL dmh = MakeDevMode(p, 3, true);
  ASSERT_TRUE(dmh);
  EXPECT_EQ(GlobalSize(dmh), 156u);
  auto* dm = static_cast<DEVMODE*>(GlobalLock(dmh));
  EXPECT_EQ(std::string(dm->dmDeviceName), "一个很长很长很长很长");  // 10 characters: 20 GBK bytes, 30 UTF-8 bytes
  EXPECT_EQ(dm->dmSpecVersion, 0x401);
  EXPECT_EQ(dm->dmSize, 156);
  EXPECT_EQ(dm->dmCopies, 3);
  EXPECT_EQ(dm->dmCollate, 1);
  EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(dm->dmFields, 0x1u | 0x2u | 0x100u | 0x800u | 0x8000u | 0x10000u);
  GlobalUnlock(dmh);
  GlobalFree(dmh);
  p.name = "PDF 文件";
  HGLOBAL dnh = MakeDevNames(p, true, true);
  auto* b = static_cast<const char*>(GlobalLock(dnh));
  auto* dn = reinterpret_cast<const DEVNAMES*>(b);
  EXPECT_EQ(std::string(b + dn->wDriverOffset), "Qt");
  EXPECT_EQ(std::string(b + dn->wDeviceOffset), "PDF 文件");
  EXPECT_EQ(std::string(b + dn->wOutputOffset), "FILE:");
  EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
  GlobalUnlock(dnh);
  GlobalFree(dnh);
  auto list = Printers();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back().name, "PDF 文件");
}
