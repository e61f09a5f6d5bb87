#include "canvas/mOperations.h"

#include <cmath>
#include <iterator>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace mOperations {

namespace {

using E = cDIBFilter;
using D = cDIB;
using V = Value;

// A row of a member with values of the letters given (none a person sets).
constexpr Operation Op(int32_t first, int32_t last, const char* member, const char* letters, const char* fixed, Run run) {
  Operation op;
  op.first = first, op.last = last, op.member = member, op.fixed = fixed, op.run = run;
  for (; letters[op.count] && op.count < kMaxValues; ++op.count) op.values[op.count].letter = letters[op.count];
  return op;
}
constexpr Operation Op(int32_t id, const char* member, const char* letters, Run run) {
  return Op(id, id, member, letters, "", run);
}
// The same with the values written out.
template <size_t N>
constexpr Operation Op(int32_t first, int32_t last, const char* member, const Param (&values)[N], const char* fixed,
                       Run run) {
  static_assert(N <= kMaxValues);
  Operation op = Op(first, last, member, "", fixed, run);
  for (const Param& p : values) op.values[op.count++] = p;
  return op;
}
template <size_t N>
constexpr Operation Op(int32_t id, const char* member, const Param (&values)[N], Run run) {
  return Op(id, id, member, values, "", run);
}

// At the value 1 another member runs, recorded under its own name.
constexpr Operation AtOne(Operation op, const char* member) {
  op.memberAtOne = member;
  return op;
}

// With its title and, when b.id >= 0, its batch step.
constexpr Operation Titled(Operation op, const char* title, Batch b = {}) {
  op.title = title;
  op.batch = b;
  return op;
}

// With the one-value dialog a menu item opens (its preview id is the row's
// last).
constexpr Operation WithDialog(Operation op, const char* title, Dialog d, Batch b = {}) {
  d.filter = op.last;
  op.dialog = d;
  return Titled(op, title, b);
}

// Run at once by the menu items given.
constexpr Operation RunsAt(Operation op, AtOnce a, AtOnce b = {}) {
  op.atOnce = {a, b};
  return op;
}

// A colour balance shift, -100..100 from 0, on slider s.
constexpr Param Shift(int8_t s) { return I(nullptr, nullptr, -100, 100, 0).At(s); }

// The two-tone members' fixed black and white.
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;

const Operation kOps[] = {
    Op(0, "黑白", "", [](E& e, D& d, const V*) { return e.黑白(d); }),
    RunsAt(Op(1, "去色", "", [](E& e, D& d, const V*) { return e.去色(d); }),
           {"mnuImageAdjust", 11}),
    Op(2, "Lab灰度", "", [](E& e, D& d, const V*) { return e.Lab灰度(d); }),
    // Six hue weights in hundredths, the tint flag, its hue (degrees, in
    // sextants from -1) and saturation (hundredths) on sliders 6 and 7.
    Titled(Op(4, "黑白Mk3",
              {S("红色", "%", -200, 300, 0).Per(100), S("黄色", "%", -200, 300, 0).Per(100),
               S("绿色", "%", -200, 300, 0).Per(100), S("青色", "%", -200, 300, 0).Per(100),
               S("蓝色", "%", -200, 300, 0).Per(100), S("洋红", "%", -200, 300, 0).Per(100), Param{'T'},
               S("色相", "", 0, 360, 0).Per(60, -1).At(6), S("饱和度", "", 0, 100, 0).Per(100).At(7)},
              [](E& e, D& d, const V* v) { return e.黑白Mk3(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); }),
           "黑白"),
    RunsAt(Op(6, 6, "自动色阶", "", "0.5", [](E& e, D& d, const V*) { return e.自动色阶(d, 0.5f); }),
           {"mnuImageAdjust", 1}),
    RunsAt(Op(7, "自动对比度", "", [](E& e, D& d, const V*) { return e.自动对比度(d); }),
           {"mnuImageAdjust", 2}),
    RunsAt(Op(8, 8, "自动色调", "", "0", [](E& e, D& d, const V*) { return e.自动色调(d, 0.0f); }),
           {"mnuImageAdjust", 3}),
    // 保持亮度, then the shadows', midtones' and highlights' cyan–red,
    // magenta–green and yellow–blue shifts: slider s shows shift s of the
    // range chosen (its dialog names each slider's two ends).
    Titled(Op(10, "色彩平衡",
              {Param{'T'}, Shift(0), Shift(1), Shift(2), Shift(0), Shift(1), Shift(2), Shift(0), Shift(1), Shift(2)},
              [](E& e, D& d, const V* v) {
                return e.色彩平衡(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
              }),
           "色彩平衡"),
    Titled(Op(11, 11, "调整颜色", {L("红色", "", -255, 255, 0), L("绿色", "", -255, 255, 0), L("蓝色", "", -255, 255, 0)}, "0",
              [](E& e, D& d, const V* v) { return e.调整颜色(d, v[0], v[1], v[2], 0); }),
           "调整颜色"),
    // Values only: the preview hands the brightness and the contrast factor
    // to all three channels (a case of the preview dispatcher).
    Titled(Op(12, "亮度_对比度", {S("亮度", "%", -100, 100, 0), S("对比度", "像素", -100, 100, 0).Per(100, 1)}, nullptr),
           "亮度对比度"),
    Op(14, "替换颜色", "LLB", [](E& e, D& d, const V* v) { return e.替换颜色(d, v[0], v[1], v[2]); }),
    RunsAt(Op(18, "色彩均衡", "", [](E& e, D& d, const V*) { return e.色彩均衡(d); }),
           {"mnuImageAdjustBalance", 0}),
    RunsAt(Op(19, "色彩均衡_亮度对比度", "", [](E& e, D& d, const V*) { return e.色彩均衡_亮度对比度(d); }),
           {"mnuImageAdjustBalance", 1}),
    RunsAt(Op(20, 20, "色彩均衡_色彩饱和度", "", "255",
       [](E& e, D& d, const V*) {
         uint8_t s = 255;
         return e.色彩均衡_色彩饱和度(d, s);
       }),
           {"mnuImageAdjustBalance", 2}),
    RunsAt(Op(21, "HistogramLog", "", [](E& e, D& d, const V*) { return e.HistogramLog(d); }),
           {"mnuImageAdjustHist", 0}),
    RunsAt(Op(22, "HistogramNormalize", "", [](E& e, D& d, const V*) { return e.HistogramNormalize(d); }),
           {"mnuImageAdjustHist", 1}),
    RunsAt(Op(23, "HistogramRoot", "", [](E& e, D& d, const V*) { return e.HistogramRoot(d); }),
           {"mnuImageAdjustHist", 2}),
    Op(24, "HistogramStretch", "BS", [](E& e, D& d, const V* v) { return e.HistogramStretch(d, v[0], v[1]); }),
    Op(25, "自动白平衡", "", [](E& e, D& d, const V*) { return e.自动白平衡(d); }),
    // Gammas in hundredths.
    Titled(Op(26, "GammaRGB",
              {S("红色通道", "%", 50, 255, 90).Per(100), S("绿色通道", "%", 50, 255, 110).Per(100),
               S("蓝色通道", "%", 50, 255, 120).Per(100)},
              [](E& e, D& d, const V* v) { return e.GammaRGB(d, v[0], v[1], v[2]); }),
           "Gamma", {23}),
    WithDialog(Op(27, "RepairChannel", {L("数量", "%", -100, 100, -30)}, [](E& e, D& d, const V* v) { return e.RepairChannel(d, v[0]); }),
               "Repair Channel", {"mnuImageAdjust", 22, "范围:-100～100", "最佳:-50～50"}),
    // The flip code: even flips left to right, a multiple of 3 top to bottom.
    Titled(Op(28, "FlipXY", "L", [](E& e, D& d, const V* v) { return e.FlipXY(d, v[0]), true; }), "翻转"),
    RunsAt(Op(29, "FlipX", "", [](E& e, D& d, const V*) { return e.FlipX(d), true; }),
           {"mnuImageMirror", 2}),
    RunsAt(Op(30, "FlipY", "", [](E& e, D& d, const V*) { return e.FlipY(d), true; }),
           {"mnuImageMirror", 3}),
    RunsAt(Op(31, "MirrorX", "", [](E& e, D& d, const V*) { return e.MirrorX(d), true; }),
           {"mnuImageMirror", 5}),
    RunsAt(Op(32, "MirrorXRev", "", [](E& e, D& d, const V*) { return e.MirrorXRev(d), true; }),
           {"mnuImageMirror", 6}),
    RunsAt(Op(33, "MirrorY", "", [](E& e, D& d, const V*) { return e.MirrorY(d), true; }),
           {"mnuImageMirror", 8}),
    RunsAt(Op(34, "MirrorYRev", "", [](E& e, D& d, const V*) { return e.MirrorYRev(d), true; }),
           {"mnuImageMirror", 9}),
    Op(42, "DIBRotate180Self", "", [](E& e, D& d, const V*) { return e.DIBRotate180Self(d); }),
    Op(43, 48, "单色", "B", "", [](E& e, D& d, const V* v) { return e.单色(d, v[0]); }),
    Op(49, 53, "颜色互换", "L", "", [](E& e, D& d, const V* v) { return e.颜色互换(d, v[0]); }),
    Op(54, 60, "反色", "L", "", [](E& e, D& d, const V* v) { return e.反色(d, v[0]); }),
    Op(61, "HardColor", "L", [](E& e, D& d, const V* v) { return e.HardColor(d, v[0]); }),
    Op(62, "SoftColor", "L", [](E& e, D& d, const V* v) { return e.SoftColor(d, v[0]); }),
    Op(63, "灰阶着色", "L", [](E& e, D& d, const V* v) { return e.灰阶着色(d, static_cast<uint32_t>(v[0])); }),
    Op(64, "灰阶转彩色", "", [](E& e, D& d, const V*) { return e.灰阶转彩色(d); }),
    Op(65, "色调1", "L", [](E& e, D& d, const V* v) { return e.色调1(d, static_cast<uint32_t>(v[0])); }),
    Op(66, "色调2", "L",
       [](E& e, D& d, const V* v) {
         cDIBPal pal;
         return e.色调2(d, static_cast<uint32_t>(v[0]), pal);
       }),
    Op(67, "色调3", "L", [](E& e, D& d, const V* v) { return e.色调3(d, static_cast<int32_t>(v[0])); }),
    Op(68, 68, "二值化_阈值", "B", "0, 16777215",
       [](E& e, D& d, const V* v) { return e.二值化_阈值(d, v[0], kBlack, kWhite); }),
    Op(69, 69, "二值化", "", "0, 16777215", [](E& e, D& d, const V*) { return e.二值化(d, kBlack, kWhite); }),
    Op(70, 70, "二值化_BestThreshold", "", "0, 16777215",
       [](E& e, D& d, const V*) { return e.二值化_BestThreshold(d, kBlack, kWhite); }),
    Op(71, 71, "二值化_MaxEntropy", "", "0, 16777215",
       [](E& e, D& d, const V*) { return e.二值化_MaxEntropy(d, kBlack, kWhite); }),
    Op(72, 72, "二值化_Otsu", "", "0, 16777215", [](E& e, D& d, const V*) { return e.二值化_Otsu(d, kBlack, kWhite); }),
    Op(73, 73, "二值化_PTile", "", "0.5, 0, 16777215",
       [](E& e, D& d, const V*) {
         float t = 0.5f;
         return e.二值化_PTile(d, t, kBlack, kWhite);
       }),
    Op(74, "补色", "", [](E& e, D& d, const V*) { return e.补色(d); }),
    WithDialog(Op(75, "色调分离", {I("色阶", "", 1, 255, 10)}, [](E& e, D& d, const V* v) { return e.色调分离(d, v[0]); }),
               "色调分离", {"mnuColorSeparate", -1, "范围:1～255", "最佳:10～50"}),
    Op(76, "色调均化", "LL", [](E& e, D& d, const V* v) { return e.色调均化(d, v[0], v[1]); }),
    // At 1 the lighter three-pixel blur runs in place of the plain one.
    RunsAt(WithDialog(AtOne(Op(77, 79, "模糊", {L("半径", "像素", 1, 999, 3)}, "",
                        [](E& e, D& d, const V* v) {
                          return static_cast<int32_t>(v[0]) == 1 ? e.模糊ONE2(d, 1) : e.模糊(d, v[0]);
                        }),
                     "模糊ONE2"),
               "自定义模糊", {"mnuFilterBlur", 2, "范围:1～999", "最佳:1～5"},
               {39, "模糊", "模糊半径"}),
           {"mnuFilterBlur", 0, {1}}),
    // The one-value dialog runs it under 81, though no menu item opens it so.
    WithDialog(Op(80, 81, "运动模糊", "I", "1", [](E& e, D& d, const V* v) { return e.运动模糊(d, v[0], 1); }), nullptr, {}),
    WithDialog(Op(82, "BlurZoom", {L("半径", "像素", 1, 50, 3)}, [](E& e, D& d, const V* v) { return e.BlurZoom(d, v[0]); }),
               "缩放模糊", {"mnuFilterBlur", 7, "", ""}),
    WithDialog(Op(83, "BlurRadian", {L("半径", "像素", 1, 50, 3)}, [](E& e, D& d, const V* v) { return e.BlurRadian(d, v[0]); }),
               "旋转模糊", {"mnuFilterBlur", 8, "", ""}),
    RunsAt(WithDialog(Op(84, 86, "锐化", {S(nullptr, nullptr, 1, 250, 64)}, "", [](E& e, D& d, const V* v) { return e.锐化(d, v[0]); }),
               "自定义锐化", {"mnuFilterShape", 2, "范围:1～250", "最佳:64～150"},
               {40, "锐化", "锐化程度", "%"}),
           {"mnuFilterShape", 0, {64}}, {"mnuFilterShape", 1, {150}}),
    // The radius first; the dialog shows the amount first.
    Titled(Op(87, "UnsharpMask",
              {L("半径", "像素", 1, 50, 5).At(1), L("数量", "%", 1, 500, 50).At(0), L("阈值", "色阶", 0, 255, 10).At(2)},
              [](E& e, D& d, const V* v) { return e.UnsharpMask(d, v[0], v[1], v[2]); }),
           "USM锐化", {41}),
    WithDialog(Op(88, 88, "斑点", {L("数量", "%", 1, 400, 10)}, "False", [](E& e, D& d, const V* v) { return e.斑点(d, v[0], false); }),
               "明暗斑点", {"mnuFilterPixelPoint", 0, "范围:1～400", "最佳:1～100"}, {42}),
    WithDialog(Op(89, 89, "斑点", {L("数量", "%", 1, 400, 10)}, "True", [](E& e, D& d, const V* v) { return e.斑点(d, v[0], true); }),
               "彩色斑点", {"mnuFilterPixelPoint", 1, "范围:1～400", "最佳:1～100"}, {43}),
    WithDialog(Op(90, "点化", {L("距离", "像素", 1, 100, 2)}, [](E& e, D& d, const V* v) { return e.点化(d, v[0]); }),
               "点化", {"mnuFilterPixelPoint", 3, "范围:1～100", "最佳:2～30"}, {44}),
    // The method first (0 Mozaic, 1 MozaicDIB, 2 MozaicDIBAdv: the preview's
    // own case chooses the member).
    Titled(Op(91, "Mozaic",
              {Param{'L'}, L("马赛克大小", "像素", 1, 100, 8).At(0), I("马赛克间隙", "%", 0, 10, 0).At(1)}, nullptr),
           "马赛克"),
    WithDialog(Op(93, "素描", {L("参数", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.素描(d, v[0]); }),
               "素描", {"mnuFilterPaint", 0, "范围:1～10", "最佳:3"}, {46}),
    WithDialog(Op(94, 94, "轮廓线_水彩", {L("参数", "", 1, 10, 3)}, "1", [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], 1); }),
               "水彩画", {"mnuFilterPaint", 1, "范围:1～10", "最佳:1～5"}, {47}),
    WithDialog(Op(95, 95, "轮廓线_炭笔画", {L("参数", "", 1, 10, 3)}, "1", [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], 1); }),
               "炭笔画", {"mnuFilterPaint", 2, "范围:1～10", "最佳:1～5"}, {48}),
    WithDialog(Op(96, 96, "轮廓线_水彩", {L("参数", "", 1, 10, 3)}, "0", [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], 0); }),
               "彩色轮廓线", {"mnuFilterPaint", 4, "范围:1～10", "最佳:1～5"}, {49}),
    WithDialog(Op(97, 97, "轮廓线_炭笔画", {L("参数", "", 1, 10, 3)}, "0", [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], 0); }),
               "黑白轮廓线", {"mnuFilterPaint", 5, "范围:1～10", "最佳:1～5"}, {50}),
    RunsAt(Op(98, "水彩2", "", [](E& e, D& d, const V*) { return e.水彩2(d); }),
           {"mnuFilterPaint", 7}),
    RunsAt(Op(99, "脱色", "", [](E& e, D& d, const V*) { return e.脱色(d); }),
           {"mnuFilterPaint", 8}),
    RunsAt(Op(100, "霓虹", "", [](E& e, D& d, const V*) { return e.霓虹(d); }),
           {"mnuFilterPaint", 9}),
    WithDialog(Op(101, "ErodePic", {L("腐蚀程度", "", 1, 128, 32)}, [](E& e, D& d, const V* v) { return e.ErodePic(d, v[0]); }),
               "腐蚀", {"mnuFilterPaint", 11, "范围:1～128", "最佳:1～64"}, {54}),
    WithDialog(Op(102, "BlowPic", {L("风化程度", "", -5, 10, 5)}, [](E& e, D& d, const V* v) { return e.BlowPic(d, v[0]); }),
               "风化", {"mnuFilterPaint", 12, "范围:-5～10", "最佳:5"}, {55}),
    // "膨胀..." runs Erode and "收缩..." Dilate: right for dark objects on a
    // light ground.
    WithDialog(Op(103, "Erode", {L("膨胀程度", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.Erode(d, v[0]); }),
               "膨胀", {"mnuFilterPaint", 14, "范围:1～10", "最佳:3"}, {56}),
    WithDialog(Op(104, "Dilate", {L("收缩程度", "", 1, 10, 3)}, [](E& e, D& d, const V* v) { return e.Dilate(d, v[0]); }),
               "收缩", {"mnuFilterPaint", 15, "范围:1～10", "最佳:3"}, {57}),
    WithDialog(Op(105, "FogPic", {L("参数", "", 1, 255, 75)}, [](E& e, D& d, const V* v) { return e.FogPic(d, v[0]); }),
               "雾", {"mnuFilterPaint", 17, "范围:1～255", "最佳:75"}, {58}),
    WithDialog(Op(106, "RainPic", {L("参数", "", 1, 255, 75)}, [](E& e, D& d, const V* v) { return e.RainPic(d, v[0]); }),
               "雨", {"mnuFilterPaint", 18, "范围:1～255", "最佳:75"}, {59}),
    // The glow colour last.
    Titled(Op(108, "扩散亮光",
              {L("发光量", "%", 0, 50, 5), L("发光增量", "像素", 25, 200, 100), L("清除数量", "色阶", -255, 255, -128),
               L("光亮程度", "色阶", 1, 10, 3), Param{'L'}},
              [](E& e, D& d, const V* v) { return e.扩散亮光(d, v[0], v[1], v[2], v[3], v[4]); }),
           "扩散高光"),
    // 0 rectangular to polar, 1 polar to rectangular.
    Titled(Op(109, "极坐标_双线性插值", "L", [](E& e, D& d, const V* v) { return e.极坐标_双线性插值(d, v[0]); }),
           "极坐标"),
    Titled(Op(111, "Fragment", {L("碎片数", "个", 2, 50, 4), L("距离", "像素", 0, 100, 8), L("旋转", "度", 0, 360, 0)},
              [](E& e, D& d, const V* v) { return e.Fragment(d, v[0], v[1], v[2]); }),
           "碎片"),
    Titled(Op(112, "TileReflection", {L("角度", "度", -45, 45, 45), L("大小", "像素", 1, 50, 40), L("数量", "", -20, 20, 8)},
              [](E& e, D& d, const V* v) { return e.TileReflection(d, v[0], v[1], v[2]); }),
           "瓦片偏转", {63}),
    Titled(Op(113, 113, "Wave", {L("波长", "", 1, 100, 30), L("振幅", "", 1, 100, 10)}, "0",
              [](E& e, D& d, const V* v) { return e.Wave(d, v[0], v[1], 0.0f); }),
           "水波"),
    // 平滑 last.
    Titled(Op(114, "Ripple", {L("波长", "", 1, 100, 30), L("振幅", "", 1, 100, 10), Param{'T'}},
              [](E& e, D& d, const V* v) { return e.Ripple(d, v[0], v[1], v[2]); }),
           "波浪"),
    Titled(Op(115, "WhirlPinch", {L("旋转", "", -360, 360, 45), L("扭曲", "", -100, 100, 45)},
              [](E& e, D& d, const V* v) { return e.WhirlPinch(d, v[0], v[1]); }),
           "旋转扭曲"),
    // The angle and the amount; the preview's own case puts 30 in front.
    Titled(Op(116, "浮雕_角度", {L("角度", "度", 0, 360, 45), L("数量", "%", 0, 255, 100)}, nullptr), "浮雕"),
    // The template and the mode first.
    Titled(Op(117, "边缘增强", {Param{'L'}, Param{'B'}, B("强度", "%", 0, 100, 20).At(0)},
              [](E& e, D& d, const V* v) { return e.边缘增强(d, v[0], v[1], v[2]); }),
           "边缘增强"),
    RunsAt(Op(118, "Outline", "LL", [](E& e, D& d, const V* v) { return e.Outline(d, v[0], v[1]); }),
           {"mnuFilterStyle", 2, {-50, 5}}),
    // The line pattern 0..3.
    Titled(Op(119, "Video", "L", [](E& e, D& d, const V* v) { return e.Video(d, v[0]); }), "视频"),
    RunsAt(Op(120, "反转片", "", [](E& e, D& d, const V*) { return e.反转片(d); }),
           {"mnuFilterPro", 0}),
    WithDialog(Op(121, "LOMO图效", {B("杂点数量", "%", 0, 255, 10)}, [](E& e, D& d, const V* v) { return e.LOMO图效(d, v[0]); }),
               "LOMO图效", {"mnuFilterPro", 1, "范围:0～255", "最佳:1～50"}, {67}),
    WithDialog(Op(122, "旧照片", {B("陈旧度", "", 0, 100, 70)}, [](E& e, D& d, const V* v) { return e.旧照片(d, v[0]); }),
               "旧照片", {"mnuFilterPro", 2, "范围:0～100", "最佳:50～90"}, {68}),
    // USM锐化 and 反色 last.
    Titled(Op(123, "摇滚黑红效果",
              {I("亮度增量", "%", -255, 255, 0), B("色阶", "像素", 1, 255, 4), I("斑点", "色阶", 0, 255, 20), Param{'T'},
               Param{'T'}},
              [](E& e, D& d, const V* v) { return e.摇滚黑红效果(d, v[0], v[1], v[2], v[3], v[4]); }),
           "摇滚黑红效果"),
    RunsAt(Op(124, "欧式风格效果", "", [](E& e, D& d, const V*) { return e.欧式风格效果(d); }),
           {"mnuFilterPro", 5}),
    WithDialog(Op(125, "柔软的淡色调", {B("柔软度", "", 0, 100, 50)}, [](E& e, D& d, const V* v) { return e.柔软的淡色调(d, v[0]); }),
               "柔软的淡色调", {"mnuFilterPro", 6, "范围:0～100", "最佳:30～70"},
               {71, nullptr, "程度"}),
    RunsAt(Op(126, "暖色婚照", "", [](E& e, D& d, const V*) { return e.暖色婚照(d); }),
           {"mnuFilterPro", 7}),
    RunsAt(Op(127, "非主流色调", "", [](E& e, D& d, const V*) { return e.非主流色调(d); }),
           {"mnuFilterPro", 9}),
    RunsAt(Op(128, "非主流美化", "", [](E& e, D& d, const V*) { return e.非主流美化(d); }),
           {"mnuFilterPro", 10}),
    RunsAt(Op(129, "非主流Lab蓝色", "", [](E& e, D& d, const V*) { return e.非主流Lab蓝色(d); }),
           {"mnuFilterPro", 11}),
    RunsAt(Op(130, "Afrika", "", [](E& e, D& d, const V*) { return e.Afrika(d); }),
           {"mnuFilterSpecial", 0}),
    RunsAt(Op(131, 131, "Brown", "", "128",
       [](E& e, D& d, const V*) {
         int32_t s = 128;
         return e.Brown(d, s);
       }),
           {"mnuFilterSpecial", 1}),
    RunsAt(Op(132, 132, "Brown", "", "256",
       [](E& e, D& d, const V*) {
         int32_t s = 256;
         return e.Brown(d, s);
       }),
           {"mnuFilterSpecial", 2}),
    RunsAt(Op(133, "Heat", "", [](E& e, D& d, const V*) { return e.Heat(d); }),
           {"mnuFilterSpecial", 4}),
    RunsAt(Op(134, "Ice", "", [](E& e, D& d, const V*) { return e.Ice(d); }),
           {"mnuFilterSpecial", 5}),
    RunsAt(Op(135, "Aquarel", "", [](E& e, D& d, const V*) { return e.Aquarel(d); }),
           {"mnuFilterSpecial", 7}),
    RunsAt(Op(136, "Comic", "", [](E& e, D& d, const V*) { return e.Comic(d); }),
           {"mnuFilterSpecial", 8}),
    RunsAt(Op(137, "Contour", "", [](E& e, D& d, const V*) { return e.Contour(d); }),
           {"mnuFilterSpecial", 9}),
    RunsAt(Op(138, "DarkMoon", "", [](E& e, D& d, const V*) { return e.DarkMoon(d); }),
           {"mnuFilterSpecial", 10}),
    RunsAt(Op(139, "Despeckle", "", [](E& e, D& d, const V*) { return e.Despeckle(d); }),
           {"mnuFilterSpecial", 11}),
    RunsAt(Op(140, "Exposal", "", [](E& e, D& d, const V*) { return e.Exposal(d); }),
           {"mnuFilterSpecial", 12}),
    RunsAt(Op(141, "Flame", "", [](E& e, D& d, const V*) { return e.Flame(d); }),
           {"mnuFilterSpecial", 13}),
    RunsAt(Op(142, "Liquid", "", [](E& e, D& d, const V*) { return e.Liquid(d); }),
           {"mnuFilterSpecial", 14}),
    RunsAt(Op(143, "PurpleRain", "", [](E& e, D& d, const V*) { return e.PurpleRain(d); }),
           {"mnuFilterSpecial", 15}),
    RunsAt(Op(144, "Retro", "", [](E& e, D& d, const V*) { return e.Retro(d); }),
           {"mnuFilterSpecial", 16}),
    RunsAt(Op(145, "Spooky", "", [](E& e, D& d, const V*) { return e.Spooky(d); }),
           {"mnuFilterSpecial", 17}),
    RunsAt(Op(146, "Spotted", "", [](E& e, D& d, const V*) { return e.Spotted(d); }),
           {"mnuFilterSpecial", 18}),
    RunsAt(Op(147, "TotalEclipse", "", [](E& e, D& d, const V*) { return e.TotalEclipse(d); }),
           {"mnuFilterSpecial", 19}),
    RunsAt(Op(148, "UnReal", "", [](E& e, D& d, const V*) { return e.UnReal(d); }),
           {"mnuFilterSpecial", 20}),
    RunsAt(Op(149, "WetPaper", "", [](E& e, D& d, const V*) { return e.WetPaper(d); }),
           {"mnuFilterSpecial", 21}),
    RunsAt(Op(150, "Yellow", "", [](E& e, D& d, const V*) { return e.Yellow(d); }),
           {"mnuFilterSpecial", 22}),
    // Shift right and down, then the fill mode (0 colour, 1 edge pixels, 2
    // wrap around) and the fill colour; the preview's own case fills with
    // white when no colour is given.
    Titled(Op(155, "OffsetXY",
              {L("水平", "像素右移", -999, 999, 0), L("垂直", "像素下移", -999, 999, 0), Param{'B'}, Param{'L'}}, nullptr),
           "位移"),
    // The reference colour.
    Titled(Op(163, "手动白平衡", "L", [](E& e, D& d, const V* v) { return e.手动白平衡(d, v[0]); }), "白平衡一指键"),
};

}  // namespace

std::span<const Operation> All() { return kOps; }

const Param* Operation::Shown(int32_t r, size_t* k) const {
  for (size_t i = 0; i < count; ++i)
    if (values[i].ShownAt(i) == r) {
      if (k) *k = i;
      return &values[i];
    }
  return nullptr;
}

int32_t Operation::ShownCount() const {
  int32_t n = 0;
  while (Shown(n)) ++n;
  return n;
}

const Operation* Find(int32_t id) {
  for (const Operation& op : kOps)
    if (op.Answers(id)) return &op;
  return nullptr;
}

const Operation* FindMenu(std::string_view menu, int16_t index) {
  for (const Operation& op : kOps)
    if (op.HasDialog() && menu == op.dialog.menu && index == op.dialog.index) return &op;
  return nullptr;
}

const Operation* FindAtOnce(std::string_view menu, int16_t index, const AtOnce** item) {
  for (const Operation& op : kOps)
    for (const AtOnce& a : op.atOnce)
      if (a.menu && menu == a.menu && index == a.index) {
        if (item) *item = &a;
        return &op;
      }
  return nullptr;
}

const Operation* FindBatch(int32_t id) {
  for (const Operation& op : kOps)
    if (op.batch.id >= 0 && op.batch.id == id) return &op;
  return nullptr;
}

bool Fits(char a, double v) {
  switch (a) {
    case 'L': return v >= -2147483648.0 && v <= 2147483647.0;
    case 'I': return v >= -32768 && v <= 32767;
    case 'B': return v >= 0 && v <= 255;
    default: return true;
  }
}

bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v) {
  if (op.count && !Fits(op.values[0].letter, v)) return false;
  const Value value{static_cast<double>(v)};
  return op.run(engine, image, &value);
}

}  // namespace mOperations
