/*
 * Holds the fixed table of the one-value dialog's rows and finds them. Each row ties a menu array
 * name and item index to its captions, limits, default and preview filter id. It also carries a
 * function pointer that takes the matching filter family from the engine through FamilyOf and runs
 * one member on the image with the slider value, narrowed to the type that member takes.
 * FindStyleRow looks a row up by menu and index. The Begin and End pairs expose the whole array to
 * callers that walk every row.
 */
#include "app/frmMain_style.h"

#include <iterator>

#include "filters/colour/cDIBFilter_levels.h"
#include "filters/looks/cDIBFilter_chainlooks.h"
#include "filters/looks/cDIBFilter_grainlooks.h"
#include "filters/looks/cDIBFilter_tonelooks.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"
#include "filters/neighbourhood/cDIBFilter_blurvariants.h"
#include "filters/neighbourhood/cDIBFilter_channel_repair.h"
#include "filters/neighbourhood/cDIBFilter_morphology.h"
#include "filters/neighbourhood/cDIBFilter_noise.h"
#include "filters/neighbourhood/cDIBFilter_sharpen.h"
#include "filters/neighbourhood/cDIBFilter_sketch.h"
#include "filters/neighbourhood/cDIBFilter_zoomblur.h"
#include "image/cDIB.h"

namespace {

using E = cDIBFilter;
using D = cDIB;

// In each row min <= value <= max (e.g. -100, 100, -30), and the filter ids rise from 27 to 125
// without repeats. The narrowing casts stay lossless within each row's limits: 255 fits int16_t,
// and the uint8_t rows end at 255 or 100. The sharpen row's nullptr name and unit keep the
// dialog's own text, while the two "" strings of the zoom and radial blurs blank their range
// lines.
const StyleMenuRow kRows[] = {
    {"mnuImageAdjust", 22, "Repair Channel", "数量", "%", "范围:-100～100", "最佳:-50～50", -100, 100, -30, 27,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_channel_repair>(e).RepairChannel(d, v); }},
    {"mnuColorSeparate", -1, "色调分离", "色阶", "", "范围:1～255", "最佳:10～50", 1, 255, 10, 75,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_levels>(e).色调分离(d, static_cast<int16_t>(v)); }},
    {"mnuFilterBlur", 2, "自定义模糊", "半径", "像素", "范围:1～999", "最佳:1～5", 1, 999, 3, 79,
     [](E& e, D& d, int32_t v) {
       // Radius 1 goes to 模糊ONE2 of the variant family; every larger radius goes to the general
       // 模糊.
       if (v == 1)
         FamilyOf<cDIBFilter_blurvariants>(e).模糊ONE2(d, 1);
       else
         FamilyOf<cDIBFilter_blur>(e).模糊(d, v);
     }},
    {"mnuFilterBlur", 7, "缩放模糊", "半径", "像素", "", "", 1, 50, 3, 82,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_zoomblur>(e).BlurZoom(d, v); }},
    {"mnuFilterBlur", 8, "旋转模糊", "半径", "像素", "", "", 1, 50, 3, 83,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_zoomblur>(e).BlurRadian(d, v); }},
    {"mnuFilterShape", 2, "自定义锐化", nullptr, nullptr, "范围:1～250", "最佳:64～150", 1, 250, 64, 86,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sharpen>(e).锐化(d, static_cast<float>(v)); }},
    {"mnuFilterPixelPoint", 0, "明暗斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10, 88,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_noise>(e).斑点(d, v, false); }},
    {"mnuFilterPixelPoint", 1, "彩色斑点", "数量", "%", "范围:1～400", "最佳:1～100", 1, 400, 10, 89,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_noise>(e).斑点(d, v, true); }},
    {"mnuFilterPixelPoint", 3, "点化", "距离", "像素", "范围:1～100", "最佳:2～30", 1, 100, 2, 90,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_noise>(e).点化(d, v); }},
    {"mnuFilterPaint", 0, "素描", "参数", "", "范围:1～10", "最佳:3", 1, 10, 3, 93,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sketch>(e).素描(d, v); }},
    {"mnuFilterPaint", 1, "水彩画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 94,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sketch>(e).轮廓线_水彩(d, v, 1); }},
    {"mnuFilterPaint", 2, "炭笔画", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 95,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sketch>(e).轮廓线_炭笔画(d, v, 1); }},
    {"mnuFilterPaint", 4, "彩色轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 96,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sketch>(e).轮廓线_水彩(d, v, 0); }},
    {"mnuFilterPaint", 5, "黑白轮廓线", "参数", "", "范围:1～10", "最佳:1～5", 1, 10, 3, 97,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_sketch>(e).轮廓线_炭笔画(d, v, 0); }},
    {"mnuFilterPaint", 11, "腐蚀", "腐蚀程度", "", "范围:1～128", "最佳:1～64", 1, 128, 32, 101,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_morphology>(e).ErodePic(d, v); }},
    {"mnuFilterPaint", 12, "风化", "风化程度", "", "范围:-5～10", "最佳:5", -5, 10, 5, 102,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_morphology>(e).BlowPic(d, v); }},
    // "膨胀..." applies Erode and "收缩..." Dilate: right for dark objects on a
    // light ground.
    {"mnuFilterPaint", 14, "膨胀", "膨胀程度", "", "范围:1～10", "最佳:3", 1, 10, 3, 103,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_morphology>(e).Erode(d, v); }},
    {"mnuFilterPaint", 15, "收缩", "收缩程度", "", "范围:1～10", "最佳:3", 1, 10, 3, 104,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_morphology>(e).Dilate(d, v); }},
    {"mnuFilterPaint", 17, "雾", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75, 105,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_noise>(e).FogPic(d, v); }},
    {"mnuFilterPaint", 18, "雨", "参数", "", "范围:1～255", "最佳:75", 1, 255, 75, 106,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_noise>(e).RainPic(d, v); }},
    {"mnuFilterPro", 1, "LOMO图效", "杂点数量", "%", "范围:0～255", "最佳:1～50", 0, 255, 10, 121,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_grainlooks>(e).LOMO图效(d, static_cast<uint8_t>(v)); }},
    {"mnuFilterPro", 2, "旧照片", "陈旧度", "", "范围:0～100", "最佳:50～90", 0, 100, 70, 122,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_tonelooks>(e).旧照片(d, static_cast<uint8_t>(v)); }},
    {"mnuFilterPro", 6, "柔软的淡色调", "柔软度", "", "范围:0～100", "最佳:30～70", 0, 100, 50, 125,
     [](E& e, D& d, int32_t v) { FamilyOf<cDIBFilter_chainlooks>(e).柔软的淡色调(d, static_cast<uint8_t>(v)); }},
};

}  // namespace

const StyleMenuRow* FindStyleRow(std::string_view menu, int16_t index) {
  // Linear scan; the string_view compares the menu names by content, and the first row matching
  // both name and index wins.
  for (const StyleMenuRow& s : kRows)
    if (menu == s.menu && index == s.index) return &s;
  // No row, e.g. ("mnuFilterPaint", 13), gives nullptr.
  return nullptr;
}

// Pointers into the static array of 23 rows, valid for the whole run; End is one past the last
// row.
const StyleMenuRow* StyleMenuRowBegin() { return std::begin(kRows); }
const StyleMenuRow* StyleMenuRowEnd() { return std::end(kRows); }
