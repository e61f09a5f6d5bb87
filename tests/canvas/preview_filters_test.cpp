// The preview filter table: every identifier against one list of values
// (p_k = k + 1), the rows with tables and tests, the conversion rules, and a
// few rows run end to end on real pixels through a preview canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "canvas/mOperations.h"
#include "canvas/preview_filters.h"
#include "canvas/qCanvasSimple.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using plat::rt::Variant;

// Builds the counting list, where entry k holds the 32-bit integer k + 1. The default is 40
// entries. For example, Counting(3) gives 1, 2, 3.
std::vector<Variant> Counting(int n = 40) {
  std::vector<Variant> p;
  for (int i = 0; i < n; ++i) p.emplace_back(int32_t{i + 1});
  return p;
}

// Flattens a prepared call to one comparable string. Failure becomes "failure", Nothing becomes
// the empty string, and every other kind yields the call's own text. So an empty expectation
// always means the row runs nothing.
std::string Text(int32_t id, const std::vector<Variant>& p) {
  const PreviewCall c = PreparePreviewFilter(id, p);
  if (c.kind == PreviewCall::Failure) return "failure";
  if (c.kind == PreviewCall::Nothing) return "";
  return c.text;
}

// All rows are judged against the same counting list, so each expected text shows which positions
// a row reads. For instance, row 16 prints 2 to 13 (p1 to p12), and row 4 prints True where p6 =
// 7.
TEST(PreviewFilterTable, EveryIdentifierWithTheCountingList) {
  // seq20 holds the first twenty values of the counting list; row 5 expects exactly these.
  const std::string n1 = "1", seq20 = "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20";
  // Key -1 is included, so an id below the table is also required to run nothing. Ids absent from
  // this literal are filled by the group loops below.
  std::map<int, std::string> want = {
      {0, "黑白()"}, {1, "去色()"}, {2, "Lab灰度()"}, {3, "去色()"},
      {4, "黑白Mk3(1, 2, 3, 4, 5, 6, True, 8, 9)"}, {5, "调整色阶_多通道(" + seq20 + ")"},
      {6, "自动色阶(0.5)"}, {7, "自动对比度()"}, {8, "自动色调(0)"}, {9, "failure"},
      {10, "色彩平衡(True, 2, 3, 4, 5, 6, 7, 8, 9, 10)"}, {11, "调整颜色(1, 2, 3, 0)"},
      {12, "亮度_对比度(1, 1, 1, 2, 2, 2)"}, {13, ""}, {14, "替换颜色(1, 2, 3)"},
      {15, "可选颜色_多通道(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, "
           "24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37)"},
      {16, "通道混合器(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)"}, {17, "failure"}, {18, "色彩均衡()"},
      {19, "色彩均衡_亮度对比度()"}, {20, "色彩均衡_色彩饱和度(255)"}, {21, "HistogramLog()"},
      {22, "HistogramNormalize()"}, {23, "HistogramRoot()"}, {24, "HistogramStretch(1, 2)"},
      {25, "自动白平衡()"}, {26, "GammaRGB(1, 2, 3)"}, {27, "RepairChannel(1)"}, {28, "FlipXY(1)"},
      {29, "FlipX()"}, {30, "FlipY()"}, {31, "MirrorX()"}, {32, "MirrorXRev()"}, {33, "MirrorY()"},
      {34, "MirrorYRev()"}, {35, "DIBRotate(True, 2, 3)"}, {36, "DIBRotate(True, 45, 2)"},
      {37, "DIBRotate(True, 90, 2)"}, {38, "DIBRotate(True, 135, 2)"}, {39, "DIBRotate(True, -45, 2)"},
      {40, "DIBRotate(True, -90, 2)"}, {41, "DIBRotate(True, -135, 2)"}, {42, "DIBRotate180Self()"},
      {61, "HardColor(1)"}, {62, "SoftColor(1)"}, {63, "灰阶着色(1)"}, {64, "灰阶转彩色()"}, {65, "色调1(1)"},
      {66, "色调2(1)"}, {67, "色调3(1)"}, {68, "二值化_阈值(1, 0, 16777215)"}, {69, "二值化(0, 16777215)"},
      {70, "二值化_BestThreshold(0, 16777215)"}, {71, "二值化_MaxEntropy(0, 16777215)"},
      {72, "二值化_Otsu(0, 16777215)"}, {73, "二值化_PTile(0.5, 0, 16777215)"}, {74, "补色()"},
      {75, "色调分离(1)"}, {76, "色调均化(1, 2)"}, {82, "BlurZoom(1)"}, {83, "BlurRadian(1)"},
      {87, "UnsharpMask(1, 2, 3)"}, {88, "斑点(1, False)"}, {89, "斑点(1, True)"}, {90, "点化(1)"},
      {91, "MozaicDIB(2, 3)"}, {92, ""}, {93, "素描(1)"}, {94, "轮廓线_水彩(1, 1)"}, {95, "轮廓线_炭笔画(1, 1)"},
      {96, "轮廓线_水彩(1, 0)"}, {97, "轮廓线_炭笔画(1, 0)"}, {98, "水彩2()"}, {99, "脱色()"}, {100, "霓虹()"},
      {101, "ErodePic(1)"}, {102, "BlowPic(1)"}, {103, "Erode(1)"}, {104, "Dilate(1)"}, {105, "FogPic(1)"},
      {106, "RainPic(1)"}, {107, "failure"}, {108, "扩散亮光(1, 2, 3, 4, 5)"}, {109, "极坐标_双线性插值(1)"},
      {110, ""}, {111, "Fragment(1, 2, 3)"}, {112, "TileReflection(1, 2, 3)"}, {113, "Wave(1, 2, 0)"},
      {114, "Ripple(1, 2, True)"}, {115, "WhirlPinch(1, 2)"}, {116, "浮雕_角度(30, 1, 2)"},
      {117, "边缘增强(1, 2, 3)"}, {118, "Outline(1, 2)"}, {119, "Video(1)"}, {120, "反转片()"},
      {121, "LOMO图效(1)"}, {122, "旧照片(1)"}, {123, "摇滚黑红效果(1, 2, 3, True, True)"},
      {124, "欧式风格效果()"}, {125, "柔软的淡色调(1)"}, {126, "暖色婚照()"}, {127, "非主流色调()"},
      {128, "非主流美化()"}, {129, "非主流Lab蓝色()"}, {130, "Afrika()"}, {131, "Brown(128)"}, {132, "Brown(256)"},
      {133, "Heat()"}, {134, "Ice()"}, {135, "Aquarel()"}, {136, "Comic()"}, {137, "Contour()"},
      {138, "DarkMoon()"}, {139, "Despeckle()"}, {140, "Exposal()"}, {141, "Flame()"}, {142, "Liquid()"},
      {143, "PurpleRain()"}, {144, "Retro()"}, {145, "Spooky()"}, {146, "Spotted()"}, {147, "TotalEclipse()"},
      {148, "UnReal()"}, {149, "WetPaper()"}, {150, "Yellow()"}, {151, "failure"}, {152, "failure"},
      {153, "failure"}, {154, "failure"}, {155, "OffsetXY(1, 2, 3, 4)"}, {156, ""}, {157, ""},
      {158, "failure"}, {159, ""}, {160, ""}, {161, ""}, {162, ""}, {163, "手动白平衡(1)"},
      {-1, ""}};
  // The groups whose rows are identical.
  for (int id = 43; id <= 48; ++id) want[id] = "单色(1)";
  for (int id = 49; id <= 53; ++id) want[id] = "颜色互换(1)";
  for (int id = 54; id <= 60; ++id) want[id] = "反色(1)";
  // With p0 = 1 from the counting list these three rows give the ONE2 blur; TestsAndConversions
  // shows p0 = 3 switching row 78 to another call.
  for (int id = 77; id <= 79; ++id) want[id] = "模糊ONE2(1)";
  for (int id = 80; id <= 81; ++id) want[id] = "运动模糊(1, 1)";
  for (int id = 84; id <= 86; ++id) want[id] = "锐化(1)";
  // Every id up to the table's highest is listed, and the one after it runs
  // nothing (an added row takes that number).
  int32_t last = 0;
  // The highest id comes from the operations table itself, as the largest `last` of any operation.
  // The coverage check below therefore follows that table rather than a fixed bound.
  for (const mOperations::Operation& op : mOperations::All()) last = std::max(last, op.last);
  want[last + 1] = "";
  // ASSERT stops at the first gap, so an id added to the operations table without a row here fails
  // before any text is compared.
  for (int id = -1; id <= last + 1; ++id) ASSERT_TRUE(want.count(id)) << "id " << id << " is not listed";
  const std::vector<Variant> p = Counting();
  // The map is walked in ascending id order, and EXPECT keeps going, so every mismatching id is
  // reported with its number.
  for (const auto& [id, text] : want) EXPECT_EQ(Text(id, p), text) << "id " << id;
}

// The offset row's fill: the fourth value (the background colour), white
// when the list stops after the mode.
TEST(PreviewFilterTable, OffsetFillColour) {
  const Variant x(int32_t{5}), y(int32_t{-3}), mode(int32_t{0});
  // The default 16777215 is 0xFFFFFF. The second call shows the colour is printed as a plain
  // decimal integer: 0x0000FF prints as 255.
  EXPECT_EQ(Text(155, {x, y, mode}), "OffsetXY(5, -3, 0, 16777215)");
  EXPECT_EQ(Text(155, {x, y, mode, Variant(int32_t{0x0000FF})}), "OffsetXY(5, -3, 0, 255)");
}

TEST(PreviewFilterTable, RowsWithTablesTakeOwnedCopies) {
  // Two byte tables: 256 bytes of 7 and 1024 bytes of 1. The text names a table only by its
  // length, as table[n].
  const Variant t256(Variant::Bytes(256, 7)), t1024(Variant::Bytes(1024, 1));
  EXPECT_EQ(Text(9, {t256, t256, t256, t256}), "曲线_多通道(table[256], table[256], table[256], table[256])");
  // Row 9 takes four 256-byte tables. One 255-byte table makes the whole row a failure, even
  // though the other three are valid.
  EXPECT_EQ(Text(9, {t256, t256, t256, Variant(Variant::Bytes(255))}), "failure");  // too short
  EXPECT_EQ(Text(17, {t1024}), "渐变映射(table[1024])");
  EXPECT_EQ(Text(107, {Variant(Variant::Bytes(8)), Variant(int32_t{2}), Variant(int32_t{1})}), "切变(table[8], 1)");
  // This case differs from the one above in both the table (empty) and p1 (0). It prints only the
  // last value.
  EXPECT_EQ(Text(107, {Variant(Variant::Bytes()), Variant(int32_t{0}), Variant(int32_t{1})}), "切变(1)");
  EXPECT_EQ(Text(151, {Variant(int32_t{5}), Variant(Variant::Bytes(18)), Variant(int32_t{7})}),
            "腐蚀运算(5, table[18], 7)");
  // Row 158 leads with a 50-byte table and copies the two integers after it as given.
  EXPECT_EQ(Text(158, {Variant(Variant::Bytes(50)), Variant(int32_t{2}), Variant(int32_t{3})}), "自定(table[50], 2, 3)");
}

TEST(PreviewFilterTable, TestsAndConversions) {
  // L builds the vector explicitly from a brace list of Variants.
  auto L = [](std::initializer_list<Variant> v) { return std::vector<Variant>(v); };
  // Row 3 by p0; halves go to the even neighbour.
  EXPECT_EQ(Text(3, L({Variant(3.0), Variant(1.5)})), "灰度(0, 1.5)");
  // Under the even-neighbour rule, 3.5 becomes 4. Likewise 2.5 becomes 2, which, like 8, runs
  // nothing, so only part of p0's range yields a call. The second value is printed as given, e.g.
  // 1.5.
  EXPECT_EQ(Text(3, L({Variant(7.0), Variant(0.0)})), "灰度(4, 0)");
  EXPECT_EQ(Text(3, L({Variant(3.5), Variant(0.0)})), "灰度(0, 0)");
  EXPECT_EQ(Text(3, L({Variant(2.5)})), "");
  EXPECT_EQ(Text(3, L({Variant(8.0)})), "");
  // Row 13 by length.
  EXPECT_EQ(Text(13, Counting(3)), "调整色相(1, 2, 3)");
  // Only the prefix is compared, because the 21-value form prints all its values.
  EXPECT_EQ(Text(13, Counting(21)).substr(0, std::string("调整色相_多通道(1, 2").size()), "调整色相_多通道(1, 2");
  EXPECT_EQ(Text(13, Counting(4)), "");
  // Row 16 by p0 and length; N reads the number at the start of the text.
  std::vector<Variant> mix = Counting(12);
  // With p0 = 1 and twelve values the row runs nothing. Yet the 40-value list above gives the full
  // mixer with p1 to p12.
  EXPECT_EQ(Text(16, mix), "");
  mix = {Variant(int32_t{2}), Variant("12.5"), Variant("13.5"), Variant(int32_t{7}), Variant("abc"), Variant("3x")};
  // Conversions traced through N: "12.5" becomes 12, "13.5" becomes 14, "abc" becomes 0 and "3x"
  // becomes 3. With six values and p0 = 2 the single-channel form prints p1 to p5.
  EXPECT_EQ(Text(16, mix), "通道混合器_单通道(12, 14, 7, 0, 3)");
  mix.pop_back();
  // The same list cut to five values runs nothing.
  EXPECT_EQ(Text(16, mix), "");
  // Rows 77 to 79: p0 = 3 runs the plain blur.
  EXPECT_EQ(Text(78, L({Variant(int32_t{3})})), "模糊(3)");
  // With p0 = 3 and two 1s row 91 runs nothing, while the counting list gives MozaicDIB(2, 3).
  EXPECT_EQ(Text(91, L({Variant(int32_t{3}), Variant(int32_t{1}), Variant(int32_t{1})})), "");
  // Range and kind failures; too short a list.
  EXPECT_EQ(Text(68, L({Variant(int32_t{256})})), "failure");
  // Doubles feeding integer slots round half to even: 2.5 gives 2 and 1.0 gives 1.
  EXPECT_EQ(Text(24, L({Variant(2.5), Variant(1.0)})), "HistogramStretch(2, 1)");
  EXPECT_EQ(Text(27, L({Variant("x")})), "failure");
  // An empty list fails for a row that reads values. Row 0 reads none, so it still produces its
  // call.
  EXPECT_EQ(Text(5, {}), "failure");
  EXPECT_EQ(Text(0, {}), "黑白()");
}

// A 100 x 100 form holding one preview canvas, whose properties come from the design string.
class PreviewForm : public plat::rt::Form {
 public:
  qCanvasSimple qCanvasSimple1;
  explicit PreviewForm(const char* design) : Form("frmPreviewTable", "ScaleMode = 3  BorderStyle = 0") {
    Layout(plat::rt::px(100, 100), {plat::rt::Row("qCanvasSimple1", qCanvasSimple1, plat::rt::px(0, 0, 100, 100), design)});
  }
};

using PreviewEndToEnd = formtest::FormTest;

// Each block builds its own form and unloads it before the next one.
TEST_F(PreviewEndToEnd, RowsRunOnTheWorkingImageAndLeaveTheSourceAlone) {
  cDIB img;
  ASSERT_TRUE(img.Create(50, 50, 24, 0x3060C0));  // R 192, G 96, B 48
  cDIBFilter none;
  {
    // Row 74 (complement: max + min - c, 192 + 48 - c), class 0 at 100 %.
    PreviewForm f("EnableFilter = True  Filter = 74  ZoomScale = Single(1)");
    f.Show();
    f.qCanvasSimple1.SetDIB(img, &none);
    // Complement traced per channel with max + min = 240: R 240 - 192 = 48, G 240 - 96 = 144, B
    // 240 - 48 = 192.
    EXPECT_EQ(plat::GetPixel(f.qCanvasSimple1.picPaint.hDC(), 25, 25), plat::RGB(48, 144, 192));
    // The source image still holds its original colour after the preview ran.
    EXPECT_EQ(plat::GetPixel(img.hdc(), 25, 25), plat::RGB(192, 96, 48));
    f.Unload(5);
  }
  {
    // Row 29 (flip left-right), class kept at 0: a left-half red image shows red on the right.
    cDIB half;
    // A white image whose columns 0 to 24 are painted red. After the flip, x = 45 lies in the red
    // half and x = 5 in the white one.
    ASSERT_TRUE(half.Create(50, 50, 24, 0xFFFFFF));
    const plat::RECT left{0, 0, 25, 50};
    plat::HBRUSH red = plat::CreateSolidBrush(plat::RGB(255, 0, 0));
    plat::FillRect(half.hdc(), &left, red);
    plat::DeleteObject(red);
    PreviewForm f("EnableFilter = True  Filter = 29  ZoomScale = Single(1)");
    f.Show();
    f.qCanvasSimple1.SetDIB(half, &none);
    EXPECT_EQ(plat::GetPixel(f.qCanvasSimple1.picPaint.hDC(), 45, 10), plat::RGB(255, 0, 0));
    EXPECT_EQ(plat::GetPixel(f.qCanvasSimple1.picPaint.hDC(), 5, 10), plat::RGB(255, 255, 255));
    f.Unload(5);
  }
  {
    // Row 5 before the first SetFilter: a failure, the copy shows unchanged.
    PreviewForm f("EnableFilter = True  Filter = 5  ZoomScale = Single(1)");
    f.Show();
    f.qCanvasSimple1.SetDIB(img, &none);
    // The expected pixel is exactly the source colour, so a failed row leaves the preview
    // untouched.
    EXPECT_EQ(plat::GetPixel(f.qCanvasSimple1.picPaint.hDC(), 25, 25), plat::RGB(192, 96, 48));
    f.Unload(5);
  }
}

}  // namespace
