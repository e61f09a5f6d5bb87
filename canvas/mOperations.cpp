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

// A row of a member without dialog or batch panel.
constexpr Operation Op(int32_t first, int32_t last, const char* member, const char* args, const char* fixed, Run run) {
  return Operation{first, last, member, args, fixed, run};
}
constexpr Operation Op(int32_t id, const char* member, const char* args, Run run) {
  return Op(id, id, member, args, "", run);
}

// At the value 1 another member runs, recorded under its own name.
constexpr Operation AtOne(Operation op, const char* member) {
  op.memberAtOne = member;
  return op;
}

// The same with the dialog a menu item opens (its preview id is the row's
// last) and, when b.id >= 0, the batch panel.
constexpr Operation WithDialog(Operation op, Dialog d, Batch b = {}) {
  d.filter = op.last;
  op.dialog = d;
  op.batch = b;
  return op;
}

// The two-tone members' fixed black and white.
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;

const Operation kOps[] = {
    Op(0, "黑白", "", [](E& e, D& d, const V*) { return e.黑白(d); }),
    Op(1, "去色", "", [](E& e, D& d, const V*) { return e.去色(d); }),
    Op(2, "Lab灰度", "", [](E& e, D& d, const V*) { return e.Lab灰度(d); }),
    Op(4, "黑白Mk3", "SSSSSSTSS",
       [](E& e, D& d, const V* v) { return e.黑白Mk3(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); }),
    Op(6, 6, "自动色阶", "", "0.5", [](E& e, D& d, const V*) { return e.自动色阶(d, 0.5f); }),
    Op(7, "自动对比度", "", [](E& e, D& d, const V*) { return e.自动对比度(d); }),
    Op(8, 8, "自动色调", "", "0", [](E& e, D& d, const V*) { return e.自动色调(d, 0.0f); }),
    Op(10, "色彩平衡", "TIIIIIIIII",
       [](E& e, D& d, const V* v) {
         return e.色彩平衡(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
       }),
    Op(11, 11, "调整颜色", "LLL", "0", [](E& e, D& d, const V* v) { return e.调整颜色(d, v[0], v[1], v[2], 0); }),
    Op(14, "替换颜色", "LLB", [](E& e, D& d, const V* v) { return e.替换颜色(d, v[0], v[1], v[2]); }),
    Op(18, "色彩均衡", "", [](E& e, D& d, const V*) { return e.色彩均衡(d); }),
    Op(19, "色彩均衡_亮度对比度", "", [](E& e, D& d, const V*) { return e.色彩均衡_亮度对比度(d); }),
    Op(20, 20, "色彩均衡_色彩饱和度", "", "255",
       [](E& e, D& d, const V*) {
         uint8_t s = 255;
         return e.色彩均衡_色彩饱和度(d, s);
       }),
    Op(21, "HistogramLog", "", [](E& e, D& d, const V*) { return e.HistogramLog(d); }),
    Op(22, "HistogramNormalize", "", [](E& e, D& d, const V*) { return e.HistogramNormalize(d); }),
    Op(23, "HistogramRoot", "", [](E& e, D& d, const V*) { return e.HistogramRoot(d); }),
    Op(24, "HistogramStretch", "BS", [](E& e, D& d, const V* v) { return e.HistogramStretch(d, v[0], v[1]); }),
    Op(25, "自动白平衡", "", [](E& e, D& d, const V*) { return e.自动白平衡(d); }),
    Op(26, "GammaRGB", "SSS", [](E& e, D& d, const V* v) { return e.GammaRGB(d, v[0], v[1], v[2]); }),
    WithDialog(Op(27, "RepairChannel", "L", [](E& e, D& d, const V* v) { return e.RepairChannel(d, v[0]); }),
               {"mnuImageAdjust", 22, "Repair Channel", "数量", "%", "范围:-100～100", "最佳:-50～50", -100, 100, -30}),
    Op(28, "FlipXY", "L", [](E& e, D& d, const V* v) { return e.FlipXY(d, v[0]), true; }),
    Op(29, "FlipX", "", [](E& e, D& d, const V*) { return e.FlipX(d), true; }),
    Op(30, "FlipY", "", [](E& e, D& d, const V*) { return e.FlipY(d), true; }),
    Op(31, "MirrorX", "", [](E& e, D& d, const V*) { return e.MirrorX(d), true; }),
    Op(32, "MirrorXRev", "", [](E& e, D& d, const V*) { return e.MirrorXRev(d), true; }),
    Op(33, "MirrorY", "", [](E& e, D& d, const V*) { return e.MirrorY(d), true; }),
    Op(34, "MirrorYRev", "", [](E& e, D& d, const V*) { return e.MirrorYRev(d), true; }),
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
    WithDialog(Op(75, "色调分离", "I", [](E& e, D& d, const V* v) { return e.色调分离(d, v[0]); }),
               {"mnuColorSeparate", -1, "色调分离", "色阶", "", "范围:1～255", "最佳:10～50", 1, 255, 10}),
    Op(76, "色调均化", "LL", [](E& e, D& d, const V* v) { return e.色调均化(d, v[0], v[1]); }),
    // At 1 the lighter three-pixel blur runs in place of the plain one.
    WithDialog(AtOne(Op(77, 79, "模糊", "L", "",
                        [](E& e, D& d, const V* v) {
                          return static_cast<int32_t>(v[0]) == 1 ? e.模糊ONE2(d, 1) : e.模糊(d, v[0]);
                        }),
                     "模糊ONE2"),
               {"mnuFilterBlur", 2, "自定义模糊", "半径", "像素", "范围:1～999", "最佳:1～5", 1, 999, 3},
               {39, "模糊", "模糊半径"}),
    // The one-value dialog runs it under 81, though no menu item opens it so.
    WithDialog(Op(80, 81, "运动模糊", "I", "1", [](E& e, D& d, const V* v) { return e.运动模糊(d, v[0], 1); }), {}),
    WithDialog(Op(82, "BlurZoom", "L", [](E& e, D& d, const V* v) { return e.BlurZoom(d, v[0]); }),
               {"mnuFilterBlur", 7, "缩放模糊", "半径", "像素", "", "", 1, 50, 3}),
    WithDialog(Op(83, "BlurRadian", "L", [](E& e, D& d, const V* v) { return e.BlurRadian(d, v[0]); }),
               {"mnuFilterBlur", 8, "旋转模糊", "半径", "像素", "", "", 1, 50, 3}),
    WithDialog(Op(84, 86, "锐化", "S", "", [](E& e, D& d, const V* v) { return e.锐化(d, v[0]); }),
               {"mnuFilterShape", 2, "自定义锐化", nullptr, nullptr, "范围:1～250", "最佳:64～150", 1, 250, 64},
               {40, "锐化", "锐化程度", "%"}),
    Op(87, "UnsharpMask", "LLL", [](E& e, D& d, const V* v) { return e.UnsharpMask(d, v[0], v[1], v[2]); }),
    WithDialog(Op(88, 88, "斑点", "L", "False", [](E& e, D& d, const V* v) { return e.斑点(d, v[0], false); }),
               {"mnuFilterPixelPoint", 0, "明暗斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10}, {42}),
    WithDialog(Op(89, 89, "斑点", "L", "True", [](E& e, D& d, const V* v) { return e.斑点(d, v[0], true); }),
               {"mnuFilterPixelPoint", 1, "彩色斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10}, {43}),
    WithDialog(Op(90, "点化", "L", [](E& e, D& d, const V* v) { return e.点化(d, v[0]); }),
               {"mnuFilterPixelPoint", 3, "点化", "距离", "像素", "范围:1～100", "最佳:2～30", 1, 100, 2}, {44}),
    WithDialog(Op(93, "素描", "L", [](E& e, D& d, const V* v) { return e.素描(d, v[0]); }),
               {"mnuFilterPaint", 0, "素描", "参数", "", "范围:1～10", "最佳:3", 1, 10, 3}, {46}),
    WithDialog(Op(94, 94, "轮廓线_水彩", "L", "1", [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], 1); }),
               {"mnuFilterPaint", 1, "水彩画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3}, {47}),
    WithDialog(Op(95, 95, "轮廓线_炭笔画", "L", "1", [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], 1); }),
               {"mnuFilterPaint", 2, "炭笔画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3}, {48}),
    WithDialog(Op(96, 96, "轮廓线_水彩", "L", "0", [](E& e, D& d, const V* v) { return e.轮廓线_水彩(d, v[0], 0); }),
               {"mnuFilterPaint", 4, "彩色轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3}, {49}),
    WithDialog(Op(97, 97, "轮廓线_炭笔画", "L", "0", [](E& e, D& d, const V* v) { return e.轮廓线_炭笔画(d, v[0], 0); }),
               {"mnuFilterPaint", 5, "黑白轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3}, {50}),
    Op(98, "水彩2", "", [](E& e, D& d, const V*) { return e.水彩2(d); }),
    Op(99, "脱色", "", [](E& e, D& d, const V*) { return e.脱色(d); }),
    Op(100, "霓虹", "", [](E& e, D& d, const V*) { return e.霓虹(d); }),
    WithDialog(Op(101, "ErodePic", "L", [](E& e, D& d, const V* v) { return e.ErodePic(d, v[0]); }),
               {"mnuFilterPaint", 11, "腐蚀", "腐蚀程度", "", "范围:1～128", "最佳:1～64", 1, 128, 32}, {54}),
    WithDialog(Op(102, "BlowPic", "L", [](E& e, D& d, const V* v) { return e.BlowPic(d, v[0]); }),
               {"mnuFilterPaint", 12, "风化", "风化程度", "", "范围:-5～10", "最佳:5", -5, 10, 5}, {55}),
    // "膨胀..." runs Erode and "收缩..." Dilate: right for dark objects on a
    // light ground.
    WithDialog(Op(103, "Erode", "L", [](E& e, D& d, const V* v) { return e.Erode(d, v[0]); }),
               {"mnuFilterPaint", 14, "膨胀", "膨胀程度", "", "范围:1～10", "最佳:3", 1, 10, 3}, {56}),
    WithDialog(Op(104, "Dilate", "L", [](E& e, D& d, const V* v) { return e.Dilate(d, v[0]); }),
               {"mnuFilterPaint", 15, "收缩", "收缩程度", "", "范围:1～10", "最佳:3", 1, 10, 3}, {57}),
    WithDialog(Op(105, "FogPic", "L", [](E& e, D& d, const V* v) { return e.FogPic(d, v[0]); }),
               {"mnuFilterPaint", 17, "雾", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75}, {58}),
    WithDialog(Op(106, "RainPic", "L", [](E& e, D& d, const V* v) { return e.RainPic(d, v[0]); }),
               {"mnuFilterPaint", 18, "雨", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75}, {59}),
    Op(108, "扩散亮光", "LLLLL", [](E& e, D& d, const V* v) { return e.扩散亮光(d, v[0], v[1], v[2], v[3], v[4]); }),
    Op(109, "极坐标_双线性插值", "L", [](E& e, D& d, const V* v) { return e.极坐标_双线性插值(d, v[0]); }),
    Op(111, "Fragment", "LLL", [](E& e, D& d, const V* v) { return e.Fragment(d, v[0], v[1], v[2]); }),
    Op(112, "TileReflection", "LLL", [](E& e, D& d, const V* v) { return e.TileReflection(d, v[0], v[1], v[2]); }),
    Op(113, 113, "Wave", "LL", "0", [](E& e, D& d, const V* v) { return e.Wave(d, v[0], v[1], 0.0f); }),
    Op(114, "Ripple", "LLT", [](E& e, D& d, const V* v) { return e.Ripple(d, v[0], v[1], v[2]); }),
    Op(115, "WhirlPinch", "LL", [](E& e, D& d, const V* v) { return e.WhirlPinch(d, v[0], v[1]); }),
    Op(117, "边缘增强", "LBB", [](E& e, D& d, const V* v) { return e.边缘增强(d, v[0], v[1], v[2]); }),
    Op(118, "Outline", "LL", [](E& e, D& d, const V* v) { return e.Outline(d, v[0], v[1]); }),
    Op(119, "Video", "L", [](E& e, D& d, const V* v) { return e.Video(d, v[0]); }),
    Op(120, "反转片", "", [](E& e, D& d, const V*) { return e.反转片(d); }),
    WithDialog(Op(121, "LOMO图效", "B", [](E& e, D& d, const V* v) { return e.LOMO图效(d, v[0]); }),
               {"mnuFilterPro", 1, "LOMO图效", "杂点数量", "%", "范围:0～255", "最佳:1～50", 0, 255, 10}, {67}),
    WithDialog(Op(122, "旧照片", "B", [](E& e, D& d, const V* v) { return e.旧照片(d, v[0]); }),
               {"mnuFilterPro", 2, "旧照片", "陈旧度", "", "范围:0～100", "最佳:50～90", 0, 100, 70}, {68}),
    Op(123, "摇滚黑红效果", "IBITT",
       [](E& e, D& d, const V* v) { return e.摇滚黑红效果(d, v[0], v[1], v[2], v[3], v[4]); }),
    Op(124, "欧式风格效果", "", [](E& e, D& d, const V*) { return e.欧式风格效果(d); }),
    WithDialog(Op(125, "柔软的淡色调", "B", [](E& e, D& d, const V* v) { return e.柔软的淡色调(d, v[0]); }),
               {"mnuFilterPro", 6, "柔软的淡色调", "柔软度", "", "范围:0～100", "最佳:30～70", 0, 100, 50},
               {71, nullptr, "程度"}),
    Op(126, "暖色婚照", "", [](E& e, D& d, const V*) { return e.暖色婚照(d); }),
    Op(127, "非主流色调", "", [](E& e, D& d, const V*) { return e.非主流色调(d); }),
    Op(128, "非主流美化", "", [](E& e, D& d, const V*) { return e.非主流美化(d); }),
    Op(129, "非主流Lab蓝色", "", [](E& e, D& d, const V*) { return e.非主流Lab蓝色(d); }),
    Op(130, "Afrika", "", [](E& e, D& d, const V*) { return e.Afrika(d); }),
    Op(131, 131, "Brown", "", "128",
       [](E& e, D& d, const V*) {
         int32_t s = 128;
         return e.Brown(d, s);
       }),
    Op(132, 132, "Brown", "", "256",
       [](E& e, D& d, const V*) {
         int32_t s = 256;
         return e.Brown(d, s);
       }),
    Op(133, "Heat", "", [](E& e, D& d, const V*) { return e.Heat(d); }),
    Op(134, "Ice", "", [](E& e, D& d, const V*) { return e.Ice(d); }),
    Op(135, "Aquarel", "", [](E& e, D& d, const V*) { return e.Aquarel(d); }),
    Op(136, "Comic", "", [](E& e, D& d, const V*) { return e.Comic(d); }),
    Op(137, "Contour", "", [](E& e, D& d, const V*) { return e.Contour(d); }),
    Op(138, "DarkMoon", "", [](E& e, D& d, const V*) { return e.DarkMoon(d); }),
    Op(139, "Despeckle", "", [](E& e, D& d, const V*) { return e.Despeckle(d); }),
    Op(140, "Exposal", "", [](E& e, D& d, const V*) { return e.Exposal(d); }),
    Op(141, "Flame", "", [](E& e, D& d, const V*) { return e.Flame(d); }),
    Op(142, "Liquid", "", [](E& e, D& d, const V*) { return e.Liquid(d); }),
    Op(143, "PurpleRain", "", [](E& e, D& d, const V*) { return e.PurpleRain(d); }),
    Op(144, "Retro", "", [](E& e, D& d, const V*) { return e.Retro(d); }),
    Op(145, "Spooky", "", [](E& e, D& d, const V*) { return e.Spooky(d); }),
    Op(146, "Spotted", "", [](E& e, D& d, const V*) { return e.Spotted(d); }),
    Op(147, "TotalEclipse", "", [](E& e, D& d, const V*) { return e.TotalEclipse(d); }),
    Op(148, "UnReal", "", [](E& e, D& d, const V*) { return e.UnReal(d); }),
    Op(149, "WetPaper", "", [](E& e, D& d, const V*) { return e.WetPaper(d); }),
    Op(150, "Yellow", "", [](E& e, D& d, const V*) { return e.Yellow(d); }),
    Op(163, "手动白平衡", "L", [](E& e, D& d, const V* v) { return e.手动白平衡(d, v[0]); }),
};

}  // namespace

std::span<const Operation> All() { return kOps; }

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

bool Fits(char a, double v) {
  switch (a) {
    case 'L': return v >= -2147483648.0 && v <= 2147483647.0;
    case 'I': return v >= -32768 && v <= 32767;
    case 'B': return v >= 0 && v <= 255;
    default: return true;
  }
}

bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v) {
  if (*op.args && !Fits(op.args[0], v)) return false;
  const Value value{static_cast<double>(v)};
  return op.run(engine, image, &value);
}

}  // namespace mOperations
