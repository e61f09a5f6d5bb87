/*
 * Holds the table that ties each preview id range, menu item, dialog and batch step to one engine
 * member, and runs that member with the values a caller supplies. Every row is built by the
 * constexpr builders below. Op sets the id range, member name, value letters or written-out
 * Params, fixed arguments and the Run lambda. Wrappers then add a title, a batch step, a dialog,
 * run-at-once menu items or the member used at the value 1. The lookups scan kOps in order and
 * return the first row that matches. Call lays the given values out first and the row's fixed
 * arguments after them, so every Run lambda reads its arguments from one array.
 */
#include "canvas/mOperations.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace mOperations {

namespace {

using E = cDIBFilter;
using D = cDIB;
using V = Value;

// A row of a member with values of the letters given (none a person sets)
// and the fixed arguments its call reads after them, v[count + k].
constexpr Operation Op(int32_t first, int32_t last, const char* member, const char* letters,
                       std::initializer_list<FixedArg> fixed, Run run) {
  // Built by value and returned, so each wrapper below can take a row, set its own fields and hand
  // it on.
  Operation op;
  op.first = first, op.last = last, op.member = member, op.run = run;
  // One value per letter, stopping at the string's end or at kMaxValues, whichever comes first:
  // "LLB" gives count 3 with letters L, L and B. A string with more letters than kMaxValues is cut
  // there.
  for (; letters[op.count] && op.count < kMaxValues; ++op.count) op.values[op.count].letter = letters[op.count];
  // at() checks the bound, so more fixed arguments than the array holds throws instead of writing
  // past its end. fixedCount ends as the number of entries given.
  for (const FixedArg& f : fixed) op.fixed.at(op.fixedCount++) = f;
  return op;
}
constexpr Operation Op(int32_t id, const char* member, const char* letters, Run run) {
  // A single id: first and last are both id, and there are no fixed arguments.
  return Op(id, id, member, letters, {}, run);
}
// The same with the values written out.
template <size_t N>
constexpr Operation Op(int32_t first, int32_t last, const char* member, const Param (&values)[N],
                       std::initializer_list<FixedArg> fixed, Run run) {
  // More written-out values than the array holds fails to compile instead of overrunning values.
  static_assert(N <= kMaxValues);
  // An empty letter string leaves count 0, so the written-out values below fill the array from
  // slot 0. The fixed arguments still land after them, because Call reads count after it has
  // grown.
  Operation op = Op(first, last, member, "", fixed, run);
  // count rises once per Param: three Params give count 3, and the row's first fixed argument is
  // then read at v[3].
  for (const Param& p : values) op.values[op.count++] = p;
  return op;
}
template <size_t N>
constexpr Operation Op(int32_t id, const char* member, const Param (&values)[N], Run run) {
  return Op(id, id, member, values, {}, run);
}

// Fixed arguments by the letter of their type: L a 32-bit whole (a colour),
// I a 16-bit whole, B 0..255, S a float, T a flag.
constexpr FixedArg FixL(double v) { return {'L', v}; }
// Each helper stores the number as a double tagged with its letter. Fits checks that letter when a
// value is given, and Call copies only the number.
constexpr FixedArg FixI(double v) { return {'I', v}; }
constexpr FixedArg FixB(double v) { return {'B', v}; }
constexpr FixedArg FixS(double v) { return {'S', v}; }
// The flag is stored as 1.0 or 0.0, so the Run lambda sees it as a number like any other argument.
constexpr FixedArg FixT(bool v) { return {'T', v ? 1.0 : 0.0}; }

// At the value 1 another member runs, recorded under its own name.
constexpr Operation AtOne(Operation op, const char* member) {
  // Only records the name. The Run lambda of the row makes the choice itself; see 模糊 below.
  op.memberAtOne = member;
  return op;
}

// With its title and, when b.id >= 0, its batch step.
constexpr Operation Titled(Operation op, const char* title, Batch b = {}) {
  // b defaults to {}. FindBatch only matches rows whose batch id is 0 or more.
  op.title = title;
  op.batch = b;
  return op;
}

// With the one-value dialog a menu item opens (its preview id is the row's
// last).
constexpr Operation WithDialog(Operation op, const char* title, Dialog d, Batch b = {}) {
  // The dialog previews under the row's last id. Row 80..81 gives 81, and 模糊's 77..79 gives 79.
  d.filter = op.last;
  op.dialog = d;
  return Titled(op, title, b);
}

// A row no preview id answers: members the menu alone runs.
constexpr Operation MenuOnly(const char* member, const char* letters, Run run) {
  // first 0 with last -1 is an empty range, and the row has no preview setting. These rows are
  // reached only through their at-once menu items.
  return Op(0, -1, member, letters, {}, run);
}

// Run at once by the menu items given.
constexpr Operation RunsAt(Operation op, std::initializer_list<AtOnce> items) {
  // Fills the slots in the order given. Slots left over keep their default, and FindAtOnce skips
  // any slot whose menu is null. at() throws if more items are given than the array holds.
  size_t k = 0;
  for (const AtOnce& a : items) op.atOnce.at(k++) = a;
  return op;
}

// An item run at once whose value at is the main window's input; whole: it
// works on the whole image (the selection is dropped after it).
constexpr AtOnce Taking(AtOnce a, Input input, int8_t at, bool whole = false) {
  // at is the index of the value the main window's input fills. For the rotations below it is 2,
  // the third letter of "TSL", so the background colour lands in DIBRotate's colour argument.
  a.input = input;
  a.at = at;
  a.wholeImage = whole;
  return a;
}

// A colour balance shift, -100..100 from 0, on slider s.
constexpr Param Shift(int8_t s) { return I(nullptr, nullptr, -100, 100, 0).At(s); }

// The two-tone members' fixed black and white.
constexpr FixedArg kBlack = FixL(0), kWhite = FixL(0xFFFFFF);

// How a row's ids preview (Preview).
constexpr Preview kKeep = Preview::Keep, kScreen = Preview::Screen, kVisible = Preview::Visible,
                  kWhole = Preview::Whole;

// Order matters: Find, FindMenu, FindAtOnce and FindBatch each return the first row that matches.
// Rows whose run is nullptr are only described here for preview. RunDialogRow refuses them, and
// their members are called elsewhere. The numbers in at-once items are the values handed to the
// member in order, such as {1, 45} for the tint flag and angle of DIBRotate.
const Operation kOps[] = {
    RunsAt(Op(0, "黑白", "", [](E& e, D& d, const V*) { return e.黑白(d); }).Previews(kScreen),
           {{"mnuRGBtoGrey", "普通"}}),
    RunsAt(Op(1, "去色", "", [](E& e, D& d, const V*) { return e.去色(d); }).Previews(kScreen),
           {{"mnuImageAdjust", "去色(&D)"}}),
    RunsAt(Op(2, "Lab灰度", "", [](E& e, D& d, const V*) { return e.Lab灰度(d); }).Previews(kScreen),
           {{"mnuRGBtoGrey", "Lab灰度"}}),
    // By its first value: rows 0, 1 and 2, or 灰度 with the mode and gamma (a
    // case of the preview dispatcher).
    Op(3, "灰度", "", nullptr).Previews(kScreen),
    // Six hue weights in hundredths, the tint flag, its hue (degrees, in
    // sextants from -1) and saturation (hundredths) on sliders 6 and 7.
    Titled(Op(4, "黑白Mk3",
              {S("红色", "%", -200, 300, 0).Per(100), S("黄色", "%", -200, 300, 0).Per(100),
               S("绿色", "%", -200, 300, 0).Per(100), S("青色", "%", -200, 300, 0).Per(100),
               S("蓝色", "%", -200, 300, 0).Per(100), S("洋红", "%", -200, 300, 0).Per(100), Param{'T'},
               S("色相", "", 0, 360, 0).Per(60, -1).At(6), S("饱和度", "", 0, 100, 0).Per(100).At(7)},
              [](E& e, D& d, const V* v) { return e.黑白Mk3(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); }),
           "黑白")
        .Previews(kScreen),
    // The rows below whose values are tables or counts are cases of the
    // preview dispatcher: their rows say only how they preview.
    Op(5, "调整色阶_多通道", "", nullptr).Previews(kWhole),
    RunsAt(Op(6, 6, "自动色阶", "", {FixS(0.5)}, [](E& e, D& d, const V* v) { return e.自动色阶(d, v[0]); }),
           {{"mnuImageAdjust", "自动色阶(&A)"}}),
    RunsAt(Op(7, "自动对比度", "", [](E& e, D& d, const V*) { return e.自动对比度(d); }),
           {{"mnuImageAdjust", "自动对比度(&U)"}}),
    RunsAt(Op(8, 8, "自动色调", "", {FixS(0)}, [](E& e, D& d, const V* v) { return e.自动色调(d, v[0]); }),
           {{"mnuImageAdjust", "自动颜色(&O)"}}),
    Op(9, "曲线_多通道", "", nullptr).Previews(kScreen),
    // 保持亮度, then the shadows', midtones' and highlights' cyan–red,
    // magenta–green and yellow–blue shifts: slider s shows shift s of the
    // range chosen (its dialog names each slider's two ends).
    Titled(Op(10, "色彩平衡",
              {Param{'T'}, Shift(0), Shift(1), Shift(2), Shift(0), Shift(1), Shift(2), Shift(0), Shift(1), Shift(2)},
              [](E& e, D& d, const V* v) {
                // All ten arguments are values (count 10, no fixed ones), the flag first and then
                // the nine shifts in the order the row lists them.
                return e.色彩平衡(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
              }),
           "色彩平衡")
        .Previews(kScreen),
    Titled(Op(11, 11, "调整颜色", {L("红色", "", -255, 255, 0), L("绿色", "", -255, 255, 0), L("蓝色", "", -255, 255, 0)},
              {FixB(0)}, [](E& e, D& d, const V* v) { return e.调整颜色(d, v[0], v[1], v[2], v[3]); }),
           "调整颜色")
        .Previews(kScreen),
    // Values only: the preview hands the brightness and the contrast factor
    // to all three channels (a case of the preview dispatcher).
    Titled(Op(12, "亮度_对比度", {S("亮度", "%", -100, 100, 0), S("对比度", "像素", -100, 100, 0).Per(100, 1)}, nullptr),
           "亮度对比度")
        .Previews(kScreen),
    Op(13, "调整色相", "", nullptr).Previews(kScreen),
    Op(14, "替换颜色", "LLB", [](E& e, D& d, const V* v) { return e.替换颜色(d, v[0], v[1], v[2]); }),
    Op(15, "可选颜色_多通道", "", nullptr).Previews(kScreen),
    Op(16, "通道混合器", "", nullptr).Previews(kScreen),
    Op(17, "渐变映射", "", nullptr).Previews(kScreen),
    RunsAt(Op(18, "色彩均衡", "", [](E& e, D& d, const V*) { return e.色彩均衡(d); }),
           {{"mnuImageAdjustBalance", "普通"}}),
    RunsAt(Op(19, "色彩均衡_亮度对比度", "", [](E& e, D& d, const V*) { return e.色彩均衡_亮度对比度(d); }),
           {{"mnuImageAdjustBalance", "亮度对比度"}}),
    RunsAt(Op(20, 20, "色彩均衡_色彩饱和度", "", {FixB(255)},
              [](E& e, D& d, const V* v) {
                // The row has no values, so v[0] is the fixed 255, narrowed here to the byte the
                // member takes.
                uint8_t s = v[0];
                return e.色彩均衡_色彩饱和度(d, s);
              }),
           {{"mnuImageAdjustBalance", "色彩饱和度"}}),
    RunsAt(Op(21, "HistogramLog", "", [](E& e, D& d, const V*) { return e.HistogramLog(d); }).Previews(kWhole),
           {{"mnuImageAdjustHist", "对数"}}),
    RunsAt(Op(22, "HistogramNormalize", "", [](E& e, D& d, const V*) { return e.HistogramNormalize(d); })
               .Previews(kWhole),
           {{"mnuImageAdjustHist", "标准化"}}),
    RunsAt(Op(23, "HistogramRoot", "", [](E& e, D& d, const V*) { return e.HistogramRoot(d); }).Previews(kWhole),
           {{"mnuImageAdjustHist", "基本"}}),
    Op(24, "HistogramStretch", "BS", [](E& e, D& d, const V* v) { return e.HistogramStretch(d, v[0], v[1]); })
        .Previews(kWhole),
    Op(25, "自动白平衡", "", [](E& e, D& d, const V*) { return e.自动白平衡(d); }).Previews(kWhole),
    // Gammas in hundredths.
    Titled(Op(26, "GammaRGB",
              {S("红色通道", "%", 50, 255, 90).Per(100), S("绿色通道", "%", 50, 255, 110).Per(100),
               S("蓝色通道", "%", 50, 255, 120).Per(100)},
              [](E& e, D& d, const V* v) { return e.GammaRGB(d, v[0], v[1], v[2]); }),
           "Gamma", {23})
        .Previews(kScreen),
    WithDialog(Op(27, "RepairChannel", {L("数量", "%", -100, 100, -30)}, [](E& e, D& d, const V* v) { return e.RepairChannel(d, v[0]); }),
               "Repair Channel", {"mnuImageAdjust", "RepairChannel...", "范围:-100～100", "最佳:-50～50"})
        .Previews(kWhole),
    // The flip code: even flips left to right, a multiple of 3 top to bottom.
    Titled(Op(28, "FlipXY", "L", [](E& e, D& d, const V* v) { return e.FlipXY(d, v[0]), true; }), "翻转")
        .Previews(kScreen),
    RunsAt(Op(29, "FlipX", "", [](E& e, D& d, const V*) { return e.FlipX(d), true; }),
           {{"mnuImageMirror", "水平翻转"}}),
    RunsAt(Op(30, "FlipY", "", [](E& e, D& d, const V*) { return e.FlipY(d), true; }),
           {{"mnuImageMirror", "垂直翻转"}}),
    RunsAt(Op(31, "MirrorX", "", [](E& e, D& d, const V*) { return e.MirrorX(d), true; }),
           {{"mnuImageMirror", "水平镜像（左）"}}),
    RunsAt(Op(32, "MirrorXRev", "", [](E& e, D& d, const V*) { return e.MirrorXRev(d), true; }),
           {{"mnuImageMirror", "水平镜像（右）"}}),
    RunsAt(Op(33, "MirrorY", "", [](E& e, D& d, const V*) { return e.MirrorY(d), true; }),
           {{"mnuImageMirror", "垂直镜像（上）"}}),
    RunsAt(Op(34, "MirrorYRev", "", [](E& e, D& d, const V*) { return e.MirrorYRev(d), true; }),
           {{"mnuImageMirror", "垂直镜像（下）"}}),
    // Whole-image rotation, the background colour filling the corners; the
    // preview is a case of its own (36..41 fix the angle). The menu's fixed
    // rotations: the selection is dropped after each.
    RunsAt(Op(35, 41, "DIBRotate", "TSL", {}, [](E& e, D& d, const V* v) { return e.DIBRotate(d, v[0], v[1], v[2]); }),
           {Taking({"mnuImageRotate", "顺时针旋转45度", {1, 45}}, Input::BackColour, 2, true),
            Taking({"mnuImageRotate", "顺时针旋转90度", {1, 90}}, Input::BackColour, 2, true),
            Taking({"mnuImageRotate", "顺时针旋转135度", {1, 135}}, Input::BackColour, 2, true),
            Taking({"mnuImageRotate", "逆时针旋转45度", {1, -45}}, Input::BackColour, 2, true),
            Taking({"mnuImageRotate", "逆时针旋转90度", {1, -90}}, Input::BackColour, 2, true),
            Taking({"mnuImageRotate", "逆时针旋转135度", {1, -135}}, Input::BackColour, 2, true)}),
    RunsAt(Op(42, "DIBRotate180Self", "", [](E& e, D& d, const V*) { return e.DIBRotate180Self(d); }),
           {Taking({"mnuImageRotate", "旋转180度"}, Input::None, 0, true)}),
    // Channel codes: red when even, green when a multiple of 3, blue when a
    // multiple of 5; 单色 keeps and 反色 inverts the channels of the code.
    RunsAt(Op(43, 48, "单色", "B", {}, [](E& e, D& d, const V* v) { return e.单色(d, v[0]); }).Previews(kScreen),
           {{"mnuColorRemove", "去除红色", {15}}, {"mnuColorRemove", "去除绿色", {10}}, {"mnuColorRemove", "去除蓝色", {6}},
            {"mnuColorRemove", "保留红色", {2}}, {"mnuColorRemove", "保留绿色", {3}}, {"mnuColorRemove", "保留蓝色", {5}}}),
    RunsAt(Op(49, 53, "颜色互换", "L", {}, [](E& e, D& d, const V* v) { return e.颜色互换(d, v[0]); }).Previews(kScreen),
           {{"mnuColorRotate", "绿色 ←→ 蓝色", {2}}, {"mnuColorRotate", "红色 ←→ 蓝色", {1}},
            {"mnuColorRotate", "红色 ←→ 绿色", {0}}}),
    RunsAt(MenuOnly("颜色轮换", "L", [](E& e, D& d, const V* v) { return e.颜色轮换(d, v[0]); }),
           {{"mnuColorRotate", "RGB to BRG", {1}}, {"mnuColorRotate", "RGB to GBR", {0}}}),
    // "反转蓝色" inverts blue, "固定蓝色" keeps blue.
    RunsAt(Op(54, 60, "反色", "L", {}, [](E& e, D& d, const V* v) { return e.反色(d, v[0]); }).Previews(kScreen),
           {{"mnuColorInvert", "全部反转", {30}}, {"mnuColorInvert", "反转红色", {2}}, {"mnuColorInvert", "反转蓝色", {5}},
            {"mnuColorInvert", "反转绿色", {3}}, {"mnuColorInvert", "固定红色", {15}}, {"mnuColorInvert", "固定蓝色", {6}},
            {"mnuColorInvert", "固定绿色", {10}}}),
    RunsAt(Op(61, "HardColor", "L", [](E& e, D& d, const V* v) { return e.HardColor(d, v[0]); }).Previews(kScreen),
           {{"mnuColorHard", "增强红色", {1}}, {"mnuColorHard", "增强绿色", {2}}, {"mnuColorHard", "增强蓝色", {3}},
            {"mnuColorHard", "增强黄色", {4}}}),
    RunsAt(Op(62, "SoftColor", "L", [](E& e, D& d, const V* v) { return e.SoftColor(d, v[0]); }).Previews(kScreen),
           {{"mnuColorSoft", "柔和红色", {1}}, {"mnuColorSoft", "柔和绿色", {2}}, {"mnuColorSoft", "柔和橙色", {3}},
            {"mnuColorSoft", "柔和黄色", {4}}, {"mnuColorSoft", "柔和紫色", {5}}}),
    // The tints: the colour picked.
    RunsAt(Op(63, "灰阶着色", "L", [](E& e, D& d, const V* v) { return e.灰阶着色(d, static_cast<uint32_t>(v[0])); })
               .Previews(kScreen),
           {Taking({"mnuColorGrey2RGB", "灰阶着色..."}, Input::PickedColour, 0)}),
    RunsAt(Op(64, "灰阶转彩色", "", [](E& e, D& d, const V*) { return e.灰阶转彩色(d); }).Previews(kScreen),
           {{"mnuColorGrey2RGB", "灰度转彩色"}}),
    RunsAt(Op(65, "色调1", "L", [](E& e, D& d, const V* v) { return e.色调1(d, static_cast<uint32_t>(v[0])); })
               .Previews(kScreen),
           {Taking({"mnuColorChange", "改变色调(模式1)..."}, Input::PickedColour, 0)}),
    RunsAt(Op(66, "色调2", "L",
              [](E& e, D& d, const V* v) {
                // pal lives only for this call; nothing here reads it after 色调2 returns.
                cDIBPal pal;
                return e.色调2(d, static_cast<uint32_t>(v[0]), pal);
              })
               .Previews(kScreen),
           {Taking({"mnuColorChange", "改变色调(模式2)..."}, Input::PickedColour, 0)}),
    RunsAt(Op(67, "色调3", "L", [](E& e, D& d, const V* v) { return e.色调3(d, static_cast<int32_t>(v[0])); })
               .Previews(kScreen),
           {Taking({"mnuColorChange", "改变色调(模式3)..."}, Input::PickedColour, 0)}),
    Op(68, 68, "二值化_阈值", "B", {kBlack, kWhite},
       [](E& e, D& d, const V* v) { return e.二值化_阈值(d, v[0], v[1], v[2]); })
        .Previews(kWhole),
    Op(69, 69, "二值化", "", {kBlack, kWhite}, [](E& e, D& d, const V* v) { return e.二值化(d, v[0], v[1]); })
        .Previews(kWhole),
    Op(70, 70, "二值化_BestThreshold", "", {kBlack, kWhite},
       [](E& e, D& d, const V* v) { return e.二值化_BestThreshold(d, v[0], v[1]); })
        .Previews(kWhole),
    Op(71, 71, "二值化_MaxEntropy", "", {kBlack, kWhite},
       [](E& e, D& d, const V* v) { return e.二值化_MaxEntropy(d, v[0], v[1]); })
        .Previews(kWhole),
    Op(72, 72, "二值化_Otsu", "", {kBlack, kWhite}, [](E& e, D& d, const V* v) { return e.二值化_Otsu(d, v[0], v[1]); })
        .Previews(kWhole),
    Op(73, 73, "二值化_PTile", "", {FixS(0.5), kBlack, kWhite},
       [](E& e, D& d, const V* v) {
         // With no values, v[0] is the fixed 0.5, narrowed to float, and v[1] and v[2] are the
         // fixed black and white.
         float t = v[0];
         return e.二值化_PTile(d, t, v[1], v[2]);
       })
        .Previews(kWhole),
    RunsAt(Op(74, "补色", "", [](E& e, D& d, const V*) { return e.补色(d); }).Previews(kScreen),
           {{"mnuColorComplementary", "补色"}}),
    WithDialog(Op(75, "色调分离", {I("色阶", "", 1, 255, 10)}, [](E& e, D& d, const V* v) { return e.色调分离(d, v[0]); }),
               "色调分离", {"mnuColorSeparate", "色调分离...", "范围:1～255", "最佳:10～50"})
        .Previews(kScreen),
    RunsAt(Op(76, "色调均化", "LL", [](E& e, D& d, const V* v) { return e.色调均化(d, v[0], v[1]); }).Previews(kWhole),
           {{"mnuColorAverage", "色调均化", {1, 1}}}),
    // At 1 the lighter three-pixel blur runs in place of the plain one.
    RunsAt(WithDialog(AtOne(Op(77, 79, "模糊", {L("半径", "像素", 1, 999, 3)}, {},
                               [](E& e, D& d, const V* v) {
                                 // v[0] is truncated to a whole number, so only a radius of
                                 // exactly 1 takes the 模糊ONE2 path. A radius of 3 calls 模糊(d, 3).
                                 return static_cast<int32_t>(v[0]) == 1 ? e.模糊ONE2(d, 1) : e.模糊(d, v[0]);
                               }),
                            "模糊ONE2"),
                      "自定义模糊", {"mnuFilterBlur", "自定义模糊...", "范围:1～999", "最佳:1～5"},
                      {39, "模糊", "模糊半径"})
               .Previews({kWhole, kKeep, kWhole}),
           {{"mnuFilterBlur", "模糊", {1}}}),
    // The one-value dialog runs it under 81, though no menu item opens it so.
    WithDialog(Op(80, 81, "运动模糊", "I", {FixI(1)}, [](E& e, D& d, const V* v) { return e.运动模糊(d, v[0], v[1]); }),
               nullptr, {})
        .Previews({kWhole, kKeep}),
    WithDialog(Op(82, "BlurZoom", {L("半径", "像素", 1, 50, 3)}, [](E& e, D& d, const V* v) { return e.BlurZoom(d, v[0]); }),
               "缩放模糊", {"mnuFilterBlur", "径向模糊...", "", ""})
        .Previews(kWhole),
    WithDialog(Op(83, "BlurRadian", {L("半径", "像素", 1, 50, 3)}, [](E& e, D& d, const V* v) { return e.BlurRadian(d, v[0]); }),
               "旋转模糊", {"mnuFilterBlur", "旋转模糊...", "", ""})
        .Previews(kWhole),
    RunsAt(WithDialog(Op(84, 86, "锐化", {S(nullptr, nullptr, 1, 250, 64)}, {}, [](E& e, D& d, const V* v) { return e.锐化(d, v[0]); }),
                      "自定义锐化", {"mnuFilterShape", "自定义锐化...", "范围:1～250", "最佳:64～150"},
                      {40, "锐化", "锐化程度", "%"})
               .Previews({kKeep, kKeep, kWhole}),
           {{"mnuFilterShape", "锐化", {64}}, {"mnuFilterShape", "进一步锐化", {150}}}),
    // The radius first; the dialog shows the amount first.
    Titled(Op(87, "UnsharpMask",
              {L("半径", "像素", 1, 50, 5).At(1), L("数量", "%", 1, 500, 50).At(0), L("阈值", "色阶", 0, 255, 10).At(2)},
              [](E& e, D& d, const V* v) { return e.UnsharpMask(d, v[0], v[1], v[2]); }),
           "USM锐化", {41})
        .Previews(kWhole),
    WithDialog(Op(88, 88, "斑点", {L("数量", "%", 1, 400, 10)}, {FixT(false)},
                  [](E& e, D& d, const V* v) { return e.斑点(d, v[0], v[1]); }),
               "明暗斑点", {"mnuFilterPixelPoint", "明暗斑点...", "范围:1～400", "最佳:1～100"}, {42})
        .Previews(kVisible),
    WithDialog(Op(89, 89, "斑点", {L("数量", "%", 1, 400, 10)}, {FixT(true)},
                  [](E& e, D& d, const V* v) { return e.斑点(d, v[0], v[1]); }),
               "彩色斑点", {"mnuFilterPixelPoint", "彩色斑点...", "范围:1～400", "最佳:1～100"}, {43})
        .Previews(kVisible),
    WithDialog(Op(90, "点化", {L("距离", "像素", 1, 100, 2)}, [](E& e, D& d, const V* v) { return e.点化(d, v[0]); }),
               "点化", {"mnuFilterPixelPoint", "点化...", "范围:1～100", "最佳:2～30"}, {44})
        .Previews(kWhole),
    // The method first (0 Mozaic, 1 MozaicDIB, 2 MozaicDIBAdv: the preview's
    // own case chooses the member).
    Titled(Op(91, "Mozaic",
              {Param{'L'}, L("马赛克大小", "像素", 1, 100, 8).At(0), I("马赛克间隙", "%", 0, 10, 0).At(1)}, nullptr),
           "马赛克")
        .Previews(kWhole),
    WithDialog(Op(93, "素描", {L("参数", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.素描(d, v[0]); }),
               "素描", {"mnuFilterPaint", "素描...", "范围:1～10", "最佳:3"}, {46})
        .Previews(kWhole),
    WithDialog(Op(94, 94, "轮廓线_水彩", {L("参数", "", 1, 10, 3)}, {FixB(1)},
                  [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], v[1]); }),
               "水彩画", {"mnuFilterPaint", "水彩画...", "范围:1～10", "最佳:1～5"}, {47})
        .Previews(kWhole),
    WithDialog(Op(95, 95, "轮廓线_炭笔画", {L("参数", "", 1, 10, 3)}, {FixB(1)},
                  [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], v[1]); }),
               "炭笔画", {"mnuFilterPaint", "炭笔画...", "范围:1～10", "最佳:1～5"}, {48})
        .Previews(kWhole),
    WithDialog(Op(96, 96, "轮廓线_水彩", {L("参数", "", 1, 10, 3)}, {FixB(0)},
                  [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], v[1]); }),
               "彩色轮廓线", {"mnuFilterPaint", "彩色轮廓线...", "范围:1～10", "最佳:1～5"}, {49})
        .Previews(kWhole),
    WithDialog(Op(97, 97, "轮廓线_炭笔画", {L("参数", "", 1, 10, 3)}, {FixB(0)},
                  [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], v[1]); }),
               "黑白轮廓线", {"mnuFilterPaint", "黑白轮廓线...", "范围:1～10", "最佳:1～5"}, {50})
        .Previews(kWhole),
    RunsAt(Op(98, "水彩2", "", [](E& e, D& d, const V*) { return e.水彩2(d); }),
           {{"mnuFilterPaint", "水彩2"}}),
    RunsAt(Op(99, "脱色", "", [](E& e, D& d, const V*) { return e.脱色(d); }).Previews(kVisible),
           {{"mnuFilterPaint", "脱色"}}),
    RunsAt(Op(100, "霓虹", "", [](E& e, D& d, const V*) { return e.霓虹(d); }).Previews(kWhole),
           {{"mnuFilterPaint", "霓虹"}}),
    WithDialog(Op(101, "ErodePic", {L("腐蚀程度", "", 1, 128, 32)}, [](E& e, D& d, const V* v) { return e.ErodePic(d, v[0]); }),
               "腐蚀", {"mnuFilterPaint", "腐蚀...", "范围:1～128", "最佳:1～64"}, {54})
        .Previews(kScreen),
    WithDialog(Op(102, "BlowPic", {L("风化程度", "", -5, 10, 5)}, [](E& e, D& d, const V* v) { return e.BlowPic(d, v[0]); }),
               "风化", {"mnuFilterPaint", "风化...", "范围:-5～10", "最佳:5"}, {55}),
    // "膨胀..." runs Erode and "收缩..." Dilate: right for dark objects on a
    // light ground.
    WithDialog(Op(103, "Erode", {L("膨胀程度", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.Erode(d, v[0]); }),
               "膨胀", {"mnuFilterPaint", "膨胀...", "范围:1～10", "最佳:3"}, {56})
        .Previews(kWhole),
    WithDialog(Op(104, "Dilate", {L("收缩程度", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.Dilate(d, v[0]); }),
               "收缩", {"mnuFilterPaint", "收缩...", "范围:1～10", "最佳:3"}, {57})
        .Previews(kWhole),
    WithDialog(Op(105, "FogPic", {L("参数", "", 1, 255, 75)}, [](E& e, D& d, const V* v) { return e.FogPic(d, v[0]); }),
               "雾", {"mnuFilterPaint", "雾...", "范围:1～255", "最佳:75"}, {58})
        .Previews(kVisible),
    WithDialog(Op(106, "RainPic", {L("参数", "", 1, 255, 75)}, [](E& e, D& d, const V* v) { return e.RainPic(d, v[0]); }),
               "雨", {"mnuFilterPaint", "雨...", "范围:1～255", "最佳:75"}, {59})
        .Previews(kVisible),
    Op(107, "切变", "", nullptr).Previews(kWhole),
    // The glow colour last.
    Titled(Op(108, "扩散亮光",
              {L("发光量", "%", 0, 50, 5), L("发光增量", "像素", 25, 200, 100), L("清除数量", "色阶", -255, 255, -128),
               L("光亮程度", "色阶", 1, 10, 3), Param{'L'}},
              [](E& e, D& d, const V* v) { return e.扩散亮光(d, v[0], v[1], v[2], v[3], v[4]); }),
           "扩散高光")
        .Previews(kWhole),
    // 0 rectangular to polar, 1 polar to rectangular.
    Titled(Op(109, "极坐标_双线性插值", "L", [](E& e, D& d, const V* v) { return e.极坐标_双线性插值(d, v[0]); }),
           "极坐标")
        .Previews(kWhole),
    // Runs nothing, previewing as the whole image.
    Op(110, "", "", nullptr).Previews(kWhole),
    Titled(Op(111, "Fragment", {L("碎片数", "个", 2, 50, 4), L("距离", "像素", 0, 100, 8), L("旋转", "度", 0, 360, 0)},
              [](E& e, D& d, const V* v) { return e.Fragment(d, v[0], v[1], v[2]); }),
           "碎片")
        .Previews(kWhole),
    Titled(Op(112, "TileReflection", {L("角度", "度", -45, 45, 45), L("大小", "像素", 1, 50, 40), L("数量", "", -20, 20, 8)},
              [](E& e, D& d, const V* v) { return e.TileReflection(d, v[0], v[1], v[2]); }),
           "瓦片偏转", {63})
        .Previews(kWhole),
    Titled(Op(113, 113, "Wave", {L("波长", "", 1, 100, 30), L("振幅", "", 1, 100, 10)}, {FixS(0)},
              [](E& e, D& d, const V* v) { return e.Wave(d, v[0], v[1], v[2]); }),
           "水波")
        .Previews(kWhole),
    // 平滑 last.
    Titled(Op(114, "Ripple", {L("波长", "", 1, 100, 30), L("振幅", "", 1, 100, 10), Param{'T'}},
              [](E& e, D& d, const V* v) { return e.Ripple(d, v[0], v[1], v[2]); }),
           "波浪")
        .Previews(kWhole),
    Titled(Op(115, "WhirlPinch", {L("旋转", "", -360, 360, 45), L("扭曲", "", -100, 100, 45)},
              [](E& e, D& d, const V* v) { return e.WhirlPinch(d, v[0], v[1]); }),
           "旋转扭曲")
        .Previews(kWhole),
    // The angle and the amount; the preview's own case puts 30 in front.
    Titled(Op(116, "浮雕_角度", {L("角度", "度", 0, 360, 45), L("数量", "%", 0, 255, 100)}, nullptr), "浮雕")
        .Previews(kWhole),
    // The template and the mode first.
    Titled(Op(117, "边缘增强", {Param{'L'}, Param{'B'}, B("强度", "%", 0, 100, 20).At(0)},
              [](E& e, D& d, const V* v) { return e.边缘增强(d, v[0], v[1], v[2]); }),
           "边缘增强")
        .Previews(kWhole),
    RunsAt(Op(118, "Outline", "LL", [](E& e, D& d, const V* v) { return e.Outline(d, v[0], v[1]); }).Previews(kWhole),
           {{"mnuFilterStyle", "轮廓", {-50, 5}}}),
    // The line pattern 0..3.
    Titled(Op(119, "Video", "L", [](E& e, D& d, const V* v) { return e.Video(d, v[0]); }), "视频").Previews(kWhole),
    RunsAt(Op(120, "反转片", "", [](E& e, D& d, const V*) { return e.反转片(d); }).Previews(kScreen),
           {{"mnuFilterPro", "反转片"}}),
    WithDialog(Op(121, "LOMO图效", {B("杂点数量", "%", 0, 255, 10)}, [](E& e, D& d, const V* v) { return e.LOMO图效(d, v[0]); }),
               "LOMO图效", {"mnuFilterPro", "LOMO图效...", "范围:0～255", "最佳:1～50"}, {67})
        .Previews(kVisible),
    WithDialog(Op(122, "旧照片", {B("陈旧度", "", 0, 100, 70)}, [](E& e, D& d, const V* v) { return e.旧照片(d, v[0]); }),
               "旧照片", {"mnuFilterPro", "旧照片...", "范围:0～100", "最佳:50～90"}, {68})
        .Previews(kScreen),
    // USM锐化 and 反色 last.
    Titled(Op(123, "摇滚黑红效果",
              {I("亮度增量", "%", -255, 255, 0), B("色阶", "像素", 1, 255, 4), I("斑点", "色阶", 0, 255, 20), Param{'T'},
               Param{'T'}},
              [](E& e, D& d, const V* v) { return e.摇滚黑红效果(d, v[0], v[1], v[2], v[3], v[4]); }),
           "摇滚黑红效果")
        .Previews(kWhole),
    RunsAt(Op(124, "欧式风格效果", "", [](E& e, D& d, const V*) { return e.欧式风格效果(d); }).Previews(kScreen),
           {{"mnuFilterPro", "欧式风格效果"}}),
    WithDialog(Op(125, "柔软的淡色调", {B("柔软度", "", 0, 100, 50)}, [](E& e, D& d, const V* v) { return e.柔软的淡色调(d, v[0]); }),
               "柔软的淡色调", {"mnuFilterPro", "柔软的淡色调...", "范围:0～100", "最佳:30～70"},
               {71, nullptr, "程度"})
        .Previews(kScreen),
    RunsAt(Op(126, "暖色婚照", "", [](E& e, D& d, const V*) { return e.暖色婚照(d); }),
           {{"mnuFilterPro", "暖色婚照"}}),
    RunsAt(Op(127, "非主流色调", "", [](E& e, D& d, const V*) { return e.非主流色调(d); }).Previews(kScreen),
           {{"mnuFilterPro", "非主流色调"}}),
    RunsAt(Op(128, "非主流美化", "", [](E& e, D& d, const V*) { return e.非主流美化(d); }).Previews(kScreen),
           {{"mnuFilterPro", "非主流美化"}}),
    RunsAt(Op(129, "非主流Lab蓝色", "", [](E& e, D& d, const V*) { return e.非主流Lab蓝色(d); }).Previews(kScreen),
           {{"mnuFilterPro", "非主流蓝色"}}),
    RunsAt(Op(130, "Afrika", "", [](E& e, D& d, const V*) { return e.Afrika(d); }),
           {{"mnuFilterSpecial", "Afrika"}}),
    RunsAt(Op(131, 131, "Brown", "", {FixL(128)},
              [](E& e, D& d, const V* v) {
                // v[0] is the fixed 128. Row 132 below calls the same member with 256, so the two
                // menu items differ only in that fixed argument.
                int32_t s = v[0];
                return e.Brown(d, s);
              }),
           {{"mnuFilterSpecial", "Brown"}}),
    RunsAt(Op(132, 132, "Brown", "", {FixL(256)},
              [](E& e, D& d, const V* v) {
                // The same member as row 131, but with the fixed 256.
                int32_t s = v[0];
                return e.Brown(d, s);
              }),
           {{"mnuFilterSpecial", "Dark Brown"}}),
    RunsAt(Op(133, "Heat", "", [](E& e, D& d, const V*) { return e.Heat(d); }),
           {{"mnuFilterSpecial", "Heat"}}),
    RunsAt(Op(134, "Ice", "", [](E& e, D& d, const V*) { return e.Ice(d); }),
           {{"mnuFilterSpecial", "Ice"}}),
    RunsAt(Op(135, "Aquarel", "", [](E& e, D& d, const V*) { return e.Aquarel(d); }),
           {{"mnuFilterSpecial", "Aquarel"}}),
    RunsAt(Op(136, "Comic", "", [](E& e, D& d, const V*) { return e.Comic(d); }),
           {{"mnuFilterSpecial", "Comic"}}),
    RunsAt(Op(137, "Contour", "", [](E& e, D& d, const V*) { return e.Contour(d); }),
           {{"mnuFilterSpecial", "Contour"}}),
    RunsAt(Op(138, "DarkMoon", "", [](E& e, D& d, const V*) { return e.DarkMoon(d); }),
           {{"mnuFilterSpecial", "DarkMoon"}}),
    RunsAt(Op(139, "Despeckle", "", [](E& e, D& d, const V*) { return e.Despeckle(d); }),
           {{"mnuFilterSpecial", "Despeckle"}}),
    RunsAt(Op(140, "Exposal", "", [](E& e, D& d, const V*) { return e.Exposal(d); }),
           {{"mnuFilterSpecial", "Exposal"}}),
    RunsAt(Op(141, "Flame", "", [](E& e, D& d, const V*) { return e.Flame(d); }),
           {{"mnuFilterSpecial", "Flame"}}),
    RunsAt(Op(142, "Liquid", "", [](E& e, D& d, const V*) { return e.Liquid(d); }),
           {{"mnuFilterSpecial", "Liquid"}}),
    RunsAt(Op(143, "PurpleRain", "", [](E& e, D& d, const V*) { return e.PurpleRain(d); }),
           {{"mnuFilterSpecial", "PurpleRain"}}),
    RunsAt(Op(144, "Retro", "", [](E& e, D& d, const V*) { return e.Retro(d); }),
           {{"mnuFilterSpecial", "Retro"}}),
    RunsAt(Op(145, "Spooky", "", [](E& e, D& d, const V*) { return e.Spooky(d); }),
           {{"mnuFilterSpecial", "Spooky"}}),
    RunsAt(Op(146, "Spotted", "", [](E& e, D& d, const V*) { return e.Spotted(d); }),
           {{"mnuFilterSpecial", "Spotted"}}),
    RunsAt(Op(147, "TotalEclipse", "", [](E& e, D& d, const V*) { return e.TotalEclipse(d); }),
           {{"mnuFilterSpecial", "TotalEclipse"}}),
    RunsAt(Op(148, "UnReal", "", [](E& e, D& d, const V*) { return e.UnReal(d); }),
           {{"mnuFilterSpecial", "UnReal"}}),
    RunsAt(Op(149, "WetPaper", "", [](E& e, D& d, const V*) { return e.WetPaper(d); }),
           {{"mnuFilterSpecial", "WetPaper"}}),
    RunsAt(Op(150, "Yellow", "", [](E& e, D& d, const V*) { return e.Yellow(d); }),
           {{"mnuFilterSpecial", "Yellow"}}),
    // The binary morphology of the two-tone image: the template and its
    // table (cases of the preview dispatcher).
    Op(151, "腐蚀运算", "", nullptr).Previews(kWhole),
    Op(152, "膨胀运算", "", nullptr).Previews(kWhole),
    Op(153, "开运算", "", nullptr).Previews(kWhole),
    Op(154, "闭运算", "", nullptr).Previews(kWhole),
    // Shift right and down, then the fill mode (0 colour, 1 edge pixels, 2
    // wrap around) and the fill colour; the preview's own case fills with
    // white when no colour is given.
    Titled(Op(155, "OffsetXY",
              {L("水平", "像素右移", -999, 999, 0), L("垂直", "像素下移", -999, 999, 0), Param{'B'}, Param{'L'}}, nullptr),
           "位移")
        .Previews(kWhole),
    Op(158, "自定", "", nullptr).Previews(kWhole),
    // The reference colour.
    Titled(Op(163, "手动白平衡", "L", [](E& e, D& d, const V* v) { return e.手动白平衡(d, v[0]); }), "白平衡一指键")
        .Previews(kScreen),
    // Members the menu alone runs.
    RunsAt(MenuOnly("自动白平衡2", "B", [](E& e, D& d, const V* v) { return e.自动白平衡2(d, v[0]); }),
           {{"mnuImageAdjust", "自动白平衡", {0}}}),
    // The selection filled with the background colour.
    RunsAt(MenuOnly("ClearRECT", "L", [](E& e, D& d, const V* v) { return e.ClearRECT(d, v[0]), true; }),
           {Taking({"mnuSelection", "清除选区"}, Input::BackColour, 0)}),
};

}  // namespace

// The span covers the static table, so the rows it points to stay valid for the whole run.
std::span<const Operation> All() { return kOps; }

// Finds the value that slider r shows: the first whose ShownAt(i) is r. When k is given, it also
// receives that value's index. In UnsharpMask, Shown(0) is the amount with k = 1, because the
// amount is placed At(0) while it is second in the list.
const Param* Operation::Shown(int32_t r, size_t* k) const {
  for (size_t i = 0; i < count; ++i)
    if (values[i].ShownAt(i) == r) {
      // k is written only when a value is found, so on nullptr the caller's k is left as it was.
      if (k) *k = i;
      return &values[i];
    }
  return nullptr;
}

// Counts sliders from 0 up and stops at the first number no value shows. A gap in the slider
// numbers therefore ends the count early, and the values after it are not counted. UnsharpMask,
// with sliders 0, 1 and 2, gives 3.
int32_t Operation::ShownCount() const {
  int32_t n = 0;
  while (Shown(n)) ++n;
  return n;
}

// A linear scan in table order, so an id is resolved by the first row whose Answers accepts it.
const Operation* Find(int32_t id) {
  for (const Operation& op : kOps)
    if (op.Answers(id)) return &op;
  return nullptr;
}

Preview PreviewOf(int32_t id) {
  const Operation* op = Find(id);
  // An id no row answers previews as Keep instead of failing.
  return op ? op->PreviewOf(id) : Preview::Keep;
}

// Matches only rows with a dialog and a non-null dialog item. Row 80's dialog is built from {}, so
// FindMenu never returns it, which agrees with the note that no menu item opens that row.
const Operation* FindMenu(std::string_view menu, std::string_view item) {
  for (const Operation& op : kOps)
    if (op.HasDialog() && menu == op.dialog.menu && op.dialog.item && item == op.dialog.item) return &op;
  return nullptr;
}

// Scans every at-once slot of every row and stops at the first slot whose menu and item both
// match. *at then points into the static table, so it stays valid after the call.
const Operation* FindAtOnce(std::string_view menu, std::string_view item, const AtOnce** at) {
  for (const Operation& op : kOps)
    for (const AtOnce& a : op.atOnce)
      if (a.menu && menu == a.menu && a.item && item == a.item) {
        if (at) *at = &a;
        return &op;
      }
  return nullptr;
}

// Rows without a batch step are skipped by the id >= 0 test: FindBatch(23) returns the GammaRGB
// row, and a negative id matches nothing.
const Operation* FindBatch(int32_t id) {
  for (const Operation& op : kOps)
    if (op.batch.id >= 0 && op.batch.id == id) return &op;
  return nullptr;
}

// Checks a value against the range of the argument type its letter names. 300 fails for 'B' and
// 40000 fails for 'I', while 'S', 'T' and any other letter accept every value.
bool Fits(char a, double v) {
  switch (a) {
    case 'L': return v >= -2147483648.0 && v <= 2147483647.0;
    case 'I': return v >= -32768 && v <= 32767;
    case 'B': return v >= 0 && v <= 255;
    default: return true;
  }
}

// The array starts zeroed. The first count entries come from given, which must hold at least count
// values. Each fixed argument k follows at count + k. For 调整颜色, three values fill v[0..2] and the
// fixed byte 0 lands at v[3].
bool Operation::Call(cDIBFilter& engine, cDIB& image, const Value* given) const {
  std::array<Value, kMaxValues + kMaxFixed> v{};
  std::copy_n(given, count, v.begin());
  for (size_t k = 0; k < fixedCount; ++k) v[count + k].v = fixed[k].v;
  // Returns whatever the row's lambda returns. The lambdas whose members return nothing use the
  // comma operator to answer true.
  return run(engine, image, v.data());
}

// Feeds a single value as the row's first argument, and only that value is range-checked. Every
// other value stays 0. For a row with no values, count is 0, so Call copies nothing and v is
// ignored: the fixed arguments then start at v[0].
bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v) {
  // Out of range for the first letter means false with nothing run. 色调分离's 'I' rejects 70000.
  if (op.count && !Fits(op.values[0].letter, v)) return false;
  std::array<Value, kMaxValues> values{};
  values[0].v = v;
  return op.Call(engine, image, values.data());
}

// False when no row answers id, when the row's OkRuns rejects id, or when the row has no run of
// its own (such as 亮度_对比度, id 12), and otherwise the result of RunWith. The && chain stops at the
// first failing test, so Find's nullptr is never dereferenced.
bool RunDialogRow(int32_t id, cDIBFilter& engine, cDIB& image, int32_t v) {
  const Operation* op = Find(id);
  return op && op->OkRuns(id) && op->run && RunWith(*op, engine, image, v);
}

}  // namespace mOperations
