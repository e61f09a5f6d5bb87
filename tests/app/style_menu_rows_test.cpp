// Every menu item that opens the one-value dialog, clicked on the main
// window: the dialog's title, labels, range texts, text box and slider
// limits, start value and preview filter, and OK on a small document giving
// the pixels of the item's member called directly with the start value.
// Then every item that runs a member at once, against the member called
// directly. The rows are written out by hand, not taken from the program's
// own table (a copied row would check nothing).
#include <cstring>

#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/app/menu_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

using Member = bool (*)(cDIBFilter&, cDIB&);

struct Row {
  const char* menu;
  int16_t index;  // -1: a single item
  const char* caption;  // the menu item
  const char* title;
  const char* name;  // lblName
  const char* unit;  // lblPercent
  const char* info;  // lblInfo
  const char* best;  // lblBest
  int32_t min, max, value;
  int32_t filter;
  Member member;  // OK's member at the start value
};

// The dialog's own texts, which an item that sets no name or unit keeps.
const char* const kName = "设置参数";
const char* const kUnit = "%";

const Row kRows[] = {
    {"mnuImageAdjust", 22, "RepairChannel...", "Repair Channel", "数量", "%", "范围:-100～100", "最佳:-50～50",
     -100, 100, -30, 27, [](cDIBFilter& e, cDIB& d) { return e.RepairChannel(d, -30); }},
    {"mnuColorSeparate", -1, "色调分离...", "色调分离", "色阶", "", "范围:1～255", "最佳:10～50", 1, 255, 10, 75,
     [](cDIBFilter& e, cDIB& d) { return e.色调分离(d, 10); }},
    {"mnuFilterBlur", 2, "自定义模糊...", "自定义模糊", "半径", "像素", "范围:1～999", "最佳:1～5", 1, 999, 3, 79,
     [](cDIBFilter& e, cDIB& d) { return e.模糊(d, 3); }},
    {"mnuFilterBlur", 7, "径向模糊...", "缩放模糊", "半径", "像素", "", "", 1, 50, 3, 82,
     [](cDIBFilter& e, cDIB& d) { return e.BlurZoom(d, 3); }},
    {"mnuFilterBlur", 8, "旋转模糊...", "旋转模糊", "半径", "像素", "", "", 1, 50, 3, 83,
     [](cDIBFilter& e, cDIB& d) { return e.BlurRadian(d, 3); }},
    {"mnuFilterShape", 2, "自定义锐化...", "自定义锐化", kName, kUnit, "范围:1～250", "最佳:64～150", 1, 250, 64, 86,
     [](cDIBFilter& e, cDIB& d) { return e.锐化(d, 64.0f); }},
    {"mnuFilterPixelPoint", 0, "明暗斑点...", "明暗斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10, 88,
     [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 10, false); }},
    {"mnuFilterPixelPoint", 1, "彩色斑点...", "彩色斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10, 89,
     [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 10, true); }},
    {"mnuFilterPixelPoint", 3, "点化...", "点化", "距离", "像素", "范围:1～100", "最佳:2～30", 1, 100, 2, 90,
     [](cDIBFilter& e, cDIB& d) { return e.点化(d, 2); }},
    {"mnuFilterPaint", 0, "素描...", "素描", "参数", "", "范围:1～10", "最佳:3", 1, 10, 3, 93,
     [](cDIBFilter& e, cDIB& d) { return e.素描(d, 3); }},
    {"mnuFilterPaint", 1, "水彩画...", "水彩画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 94,
     [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 3, 1); }},
    {"mnuFilterPaint", 2, "炭笔画...", "炭笔画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 95,
     [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 3, 1); }},
    {"mnuFilterPaint", 4, "彩色轮廓线...", "彩色轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 96,
     [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 3, 0); }},
    {"mnuFilterPaint", 5, "黑白轮廓线...", "黑白轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 97,
     [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 3, 0); }},
    {"mnuFilterPaint", 11, "腐蚀...", "腐蚀", "腐蚀程度", "", "范围:1～128", "最佳:1～64", 1, 128, 32, 101,
     [](cDIBFilter& e, cDIB& d) { return e.ErodePic(d, 32); }},
    {"mnuFilterPaint", 12, "风化...", "风化", "风化程度", "", "范围:-5～10", "最佳:5", -5, 10, 5, 102,
     [](cDIBFilter& e, cDIB& d) { return e.BlowPic(d, 5); }},
    // The captions and the members cross: "膨胀..." runs Erode, "收缩..." Dilate.
    {"mnuFilterPaint", 14, "膨胀...", "膨胀", "膨胀程度", "", "范围:1～10", "最佳:3", 1, 10, 3, 103,
     [](cDIBFilter& e, cDIB& d) { return e.Erode(d, 3); }},
    {"mnuFilterPaint", 15, "收缩...", "收缩", "收缩程度", "", "范围:1～10", "最佳:3", 1, 10, 3, 104,
     [](cDIBFilter& e, cDIB& d) { return e.Dilate(d, 3); }},
    {"mnuFilterPaint", 17, "雾...", "雾", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75, 105,
     [](cDIBFilter& e, cDIB& d) { return e.FogPic(d, 75); }},
    {"mnuFilterPaint", 18, "雨...", "雨", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75, 106,
     [](cDIBFilter& e, cDIB& d) { return e.RainPic(d, 75); }},
    {"mnuFilterPro", 1, "LOMO图效...", "LOMO图效", "杂点数量", "%", "范围:0～255", "最佳:1～50", 0, 255, 10, 121,
     [](cDIBFilter& e, cDIB& d) { return e.LOMO图效(d, 10); }},
    {"mnuFilterPro", 2, "旧照片...", "旧照片", "陈旧度", "", "范围:0～100", "最佳:50～90", 0, 100, 70, 122,
     [](cDIBFilter& e, cDIB& d) { return e.旧照片(d, 70); }},
    {"mnuFilterPro", 6, "柔软的淡色调...", "柔软的淡色调", "柔软度", "", "范围:0～100", "最佳:30～70", 0, 100, 50, 125,
     [](cDIBFilter& e, cDIB& d) { return e.柔软的淡色调(d, 50); }},
};

// What the dialog showed when it came up.
struct Seen {
  std::string title, name, unit, info, best, text;
  double textMin = 0, textMax = 0;
  int32_t min = 0, max = 0, value = 0, filter = 0;
};

class StyleMenuRowsTest : public MenuTest {
 protected:
  // A w x h 24-bit document of blocks of 3 x 3 pixels in colours of a fixed
  // pseudo-random sequence (every filter has edges and tones to work on).
  void OpenBlocks(int w, int h) {
    cDIB d;
    ASSERT_TRUE(d.Create(w, h, 24));
    uint32_t s = 12345;
    std::vector<uint32_t> block(static_cast<size_t>((w / 3 + 1) * (h / 3 + 1)));
    for (uint32_t& c : block) {
      s = s * 1103515245u + 12345u;
      c = (s >> 8) & 0xFFFFFF;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(d, x, y, block[static_cast<size_t>(y / 3 * (w / 3 + 1) + x / 3)]);
    const std::string path = TempFile("blocks.bmp");
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
  plat::rt::Menu& Item(const char* name, int16_t index) {
    return static_cast<plat::rt::Menu&>(formtest::FormDriver::Find(*f, name, index));
  }
  // The 160 x 120 blocks with the selection below, the document's engine
  // and e seeded alike: fog and rain seed their noise from the image's
  // device context.
  static constexpr int kL = 12, kT = 10, kR = 141, kB = 103;
  void OpenSelectedBlocks(cDIBFilter& e) {
    OpenBlocks(160, 120);
    f->qCanvas1.uc_DIBFilter->NoiseSeed = 7;
    e.NoiseSeed = 7;
    e.SetProcessArea(kL, kR, kT, kB);
  }
  // The document's bytes (what the item made) against the member called
  // directly on the original bytes; the document is left as original.
  void ExpectMember(Member member, cDIBFilter& e, const std::vector<uint8_t>& original, const char* other) {
    const std::vector<uint8_t> got = Bytes();
    std::memcpy(Document().lpBits(), original.data(), original.size());
    EXPECT_TRUE(member(e, Document())) << "the member failed";
    const std::vector<uint8_t> want = Bytes();
    EXPECT_NE(want, original) << "the member leaves the document as it was";
    EXPECT_EQ(got, want) << other;
    std::memcpy(Document().lpBits(), original.data(), original.size());
  }
};

// Each row on the same document with a selection; the direct call runs on
// the document itself, put back to its bytes.
TEST_F(StyleMenuRowsTest, EachItemOpensTheDialogWithItsSettingsAndOkRunsItsMember) {
  cDIBFilter e;
  OpenSelectedBlocks(e);
  const std::vector<uint8_t> original = Bytes();
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.index < 0 ? std::string(r.menu) : std::string(r.menu) + "(" + std::to_string(r.index) + ")");
    Menu& item = Item(r.menu, r.index);
    EXPECT_EQ(item.Caption(), r.caption);
    Select(kL, kT, kR, kB);
    Seen s;
    bool opened = false;
    drive.When<frmStyle>([&](frmStyle& g) {
      opened = true;
      s.title = g.QHead1.Caption();
      s.name = g.lblName.Caption();
      s.unit = g.lblPercent.Caption();
      s.info = g.lblInfo.Caption();
      s.best = g.lblBest.Caption();
      s.text = g.txtStyle(0).Text();
      s.textMin = g.txtStyle(0).Min();
      s.textMax = g.txtStyle(0).Max();
      s.min = g.qmsStyle(0).Min();
      s.max = g.qmsStyle(0).Max();
      s.value = g.qmsStyle(0).Value();
      s.filter = g.qCanvasSimple1.Filter();
      drive.Click(g.cmdOK);
    });
    Click(item);
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.title, r.title);
    EXPECT_EQ(s.name, r.name);
    EXPECT_EQ(s.unit, r.unit);
    EXPECT_EQ(s.info, r.info);
    EXPECT_EQ(s.best, r.best);
    EXPECT_EQ(s.textMin, r.min);
    EXPECT_EQ(s.textMax, r.max);
    EXPECT_EQ(s.text, std::to_string(r.value));
    EXPECT_EQ(s.min, r.min);
    EXPECT_EQ(s.max, r.max);
    EXPECT_EQ(s.value, r.value);
    EXPECT_EQ(s.filter, r.filter);

    ExpectMember(r.member, e, original, "OK ran another member or value");
  }
}

// The items that run a member at once, with the member and the values
// each must run.
struct AtOnce {
  const char* menu;
  int16_t index;
  Member member;
};

const AtOnce kAtOnce[] = {
    {"mnuImageAdjust", 1, [](cDIBFilter& e, cDIB& d) { return e.自动色阶(d, 0.5f); }},
    {"mnuImageAdjust", 2, [](cDIBFilter& e, cDIB& d) { return e.自动对比度(d); }},
    {"mnuImageAdjust", 3, [](cDIBFilter& e, cDIB& d) { return e.自动色调(d, 0); }},
    {"mnuImageAdjust", 11, [](cDIBFilter& e, cDIB& d) { return e.去色(d); }},
    {"mnuImageAdjustBalance", 0, [](cDIBFilter& e, cDIB& d) { return e.色彩均衡(d); }},
    {"mnuImageAdjustBalance", 1, [](cDIBFilter& e, cDIB& d) { return e.色彩均衡_亮度对比度(d); }},
    {"mnuImageAdjustBalance", 2, [](cDIBFilter& e, cDIB& d) {
       uint8_t s = 255;
       return e.色彩均衡_色彩饱和度(d, s);
     }},
    {"mnuImageAdjustHist", 0, [](cDIBFilter& e, cDIB& d) { return e.HistogramLog(d); }},
    {"mnuImageAdjustHist", 1, [](cDIBFilter& e, cDIB& d) { return e.HistogramNormalize(d); }},
    {"mnuImageAdjustHist", 2, [](cDIBFilter& e, cDIB& d) { return e.HistogramRoot(d); }},
    {"mnuImageMirror", 2, [](cDIBFilter& e, cDIB& d) { return e.FlipX(d), true; }},
    {"mnuImageMirror", 3, [](cDIBFilter& e, cDIB& d) { return e.FlipY(d), true; }},
    {"mnuImageMirror", 5, [](cDIBFilter& e, cDIB& d) { return e.MirrorX(d), true; }},
    {"mnuImageMirror", 6, [](cDIBFilter& e, cDIB& d) { return e.MirrorXRev(d), true; }},
    {"mnuImageMirror", 8, [](cDIBFilter& e, cDIB& d) { return e.MirrorY(d), true; }},
    {"mnuImageMirror", 9, [](cDIBFilter& e, cDIB& d) { return e.MirrorYRev(d), true; }},
    {"mnuFilterBlur", 0, [](cDIBFilter& e, cDIB& d) { return e.模糊ONE2(d, 1); }},
    {"mnuFilterShape", 0, [](cDIBFilter& e, cDIB& d) { return e.锐化(d, 64); }},
    {"mnuFilterShape", 1, [](cDIBFilter& e, cDIB& d) { return e.锐化(d, 150); }},
    {"mnuFilterPaint", 7, [](cDIBFilter& e, cDIB& d) { return e.水彩2(d); }},
    {"mnuFilterPaint", 8, [](cDIBFilter& e, cDIB& d) { return e.脱色(d); }},
    {"mnuFilterPaint", 9, [](cDIBFilter& e, cDIB& d) { return e.霓虹(d); }},
    {"mnuFilterStyle", 2, [](cDIBFilter& e, cDIB& d) { return e.Outline(d, -50, 5); }},
    {"mnuFilterPro", 0, [](cDIBFilter& e, cDIB& d) { return e.反转片(d); }},
    {"mnuFilterPro", 5, [](cDIBFilter& e, cDIB& d) { return e.欧式风格效果(d); }},
    {"mnuFilterPro", 7, [](cDIBFilter& e, cDIB& d) { return e.暖色婚照(d); }},
    {"mnuFilterPro", 9, [](cDIBFilter& e, cDIB& d) { return e.非主流色调(d); }},
    {"mnuFilterPro", 10, [](cDIBFilter& e, cDIB& d) { return e.非主流美化(d); }},
    {"mnuFilterPro", 11, [](cDIBFilter& e, cDIB& d) { return e.非主流Lab蓝色(d); }},
    {"mnuFilterSpecial", 0, [](cDIBFilter& e, cDIB& d) { return e.Afrika(d); }},
    {"mnuFilterSpecial", 1, [](cDIBFilter& e, cDIB& d) {
       int32_t s = 128;
       return e.Brown(d, s);
     }},
    {"mnuFilterSpecial", 2, [](cDIBFilter& e, cDIB& d) {
       int32_t s = 256;
       return e.Brown(d, s);
     }},
    {"mnuFilterSpecial", 4, [](cDIBFilter& e, cDIB& d) { return e.Heat(d); }},
    {"mnuFilterSpecial", 5, [](cDIBFilter& e, cDIB& d) { return e.Ice(d); }},
    {"mnuFilterSpecial", 7, [](cDIBFilter& e, cDIB& d) { return e.Aquarel(d); }},
    {"mnuFilterSpecial", 8, [](cDIBFilter& e, cDIB& d) { return e.Comic(d); }},
    {"mnuFilterSpecial", 9, [](cDIBFilter& e, cDIB& d) { return e.Contour(d); }},
    {"mnuFilterSpecial", 10, [](cDIBFilter& e, cDIB& d) { return e.DarkMoon(d); }},
    {"mnuFilterSpecial", 11, [](cDIBFilter& e, cDIB& d) { return e.Despeckle(d); }},
    {"mnuFilterSpecial", 12, [](cDIBFilter& e, cDIB& d) { return e.Exposal(d); }},
    {"mnuFilterSpecial", 13, [](cDIBFilter& e, cDIB& d) { return e.Flame(d); }},
    {"mnuFilterSpecial", 14, [](cDIBFilter& e, cDIB& d) { return e.Liquid(d); }},
    {"mnuFilterSpecial", 15, [](cDIBFilter& e, cDIB& d) { return e.PurpleRain(d); }},
    {"mnuFilterSpecial", 16, [](cDIBFilter& e, cDIB& d) { return e.Retro(d); }},
    {"mnuFilterSpecial", 17, [](cDIBFilter& e, cDIB& d) { return e.Spooky(d); }},
    {"mnuFilterSpecial", 18, [](cDIBFilter& e, cDIB& d) { return e.Spotted(d); }},
    {"mnuFilterSpecial", 19, [](cDIBFilter& e, cDIB& d) { return e.TotalEclipse(d); }},
    {"mnuFilterSpecial", 20, [](cDIBFilter& e, cDIB& d) { return e.UnReal(d); }},
    {"mnuFilterSpecial", 21, [](cDIBFilter& e, cDIB& d) { return e.WetPaper(d); }},
    {"mnuFilterSpecial", 22, [](cDIBFilter& e, cDIB& d) { return e.Yellow(d); }},
};

// Each item on the same document and selection.
TEST_F(StyleMenuRowsTest, EachItemThatRunsAtOnceRunsItsMember) {
  cDIBFilter e;
  OpenSelectedBlocks(e);
  // Tones held to 40..200, so the stretching members have room to work.
  uint8_t* bits = Document().lpBits();
  const size_t n = Bytes().size();
  for (size_t i = 0; i < n; ++i) bits[i] = static_cast<uint8_t>(40 + bits[i] * 160 / 255);
  const std::vector<uint8_t> original = Bytes();
  for (const AtOnce& r : kAtOnce) {
    SCOPED_TRACE(std::string(r.menu) + "(" + std::to_string(r.index) + ")");
    Select(kL, kT, kR, kB);
    Click(Item(r.menu, r.index));
    ExpectMember(r.member, e, original, "the item ran another member or value");
  }
}

}  // namespace
}  // namespace mwtest
