// The operation chooser: names of every id, the step texts, and the ids the
// menu items raise, by element clicks and through the real popup by keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "batch/qFilterMenu.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"
#include "tests/support/user/timed_steps.h"

using namespace plat;
using namespace plat::rt;

namespace {

class ChooserHost : public Form {
 public:
  qFilterMenu qFilterMenu1;
  std::vector<int32_t> ids;
  ChooserHost() : Form("frmChooserHost", R"(ScaleMode = 3  BorderStyle = 1  Caption = "批量")") {
    Layout(px(300, 200), {Row("qFilterMenu1", qFilterMenu1, px(10, 10, 32, 32), "")});
    qFilterMenu1.Events.FilterClick = [this](int32_t id) { ids.push_back(id); };
  }
};

class ChooserTest : public formtest::FormTest {
 protected:
  ChooserTest() : FormTest(false) {}
};

bool HasElement(const ControlArray<Menu>& a, int16_t i) {
  for (Menu& m : a)
    if (m.Index() == i) return true;
  return false;
}

void KeySteps(std::vector<std::function<void()>> steps) { testsupport::RunTimedSteps(std::move(steps), 30); }

TEST(ChooserNames, EveryIdHasItsNameAndFiveNone) {
  const char* names[] = {
      "图像大小", "画布大小", "水平翻转", "垂直翻转", "旋转", "", "普通灰度", "Lab灰度", "去色", "单色", "反色",
      "绿色 ←→ 蓝色", "红色 ←→ 蓝色", "红色 ←→ 绿色", "RGB to BRG", "RGB to GBR", "自动色阶", "自动对比度", "自动颜色",
      "色彩均衡 普通", "色彩均衡 亮度对比度", "色彩均衡 色彩饱和度", "自动白平衡", "Gamma", "增强红色", "增强绿色",
      "增强蓝色", "增强黄色", "柔和红色", "柔和绿色", "柔和橙色", "柔和黄色", "柔和紫色", "改变色调(模式1)",
      "改变色调(模式2)", "改变色调(模式3)", "补色", "色调分离", "色调均化", "模糊", "锐化", "USM锐化", "明暗斑点",
      "彩色斑点", "点化", "马赛克", "素描", "水彩画", "炭笔画", "彩色轮廓线", "黑白轮廓线", "水彩2", "脱色", "霓虹",
      "腐蚀", "风化", "膨胀", "收缩", "雾", "雨", "扩散高光", "极坐标", "重影", "瓦片偏转", "浮雕", "视频", "反转片",
      "LOMO图效", "旧照片", "摇滚黑红效果", "欧式风格效果", "柔软的淡色调", "暖色婚照", "非主流色调", "非主流美化",
      "非主流蓝色"};
  static_assert(std::size(names) == 76);
  for (int32_t id = 0; id < 76; ++id) EXPECT_EQ(qFilterMenu::EnumToString(id), names[id]) << id;
  for (int32_t id : {-1, 76, 1000, INT32_MIN}) {
    EXPECT_EQ(qFilterMenu::EnumToString(id), "") << id;
    EXPECT_EQ(qFilterMenu::EnumToString_Variant(id, {1, 2, 3}), "") << id;
  }
  EXPECT_EQ(qFilterMenu::EnumToString_Variant(5, {1}), "");
  // The blanks around the arrow belong to the name.
  EXPECT_EQ(qFilterMenu::EnumToString(11), "绿色 ←→ 蓝色");
}

TEST(ChooserStepTexts, FormatsWithTheirValues) {
  using V = std::vector<Variant>;
  const struct {
    int32_t id;
    V values;
    const char* text;
  } cases[] = {
      {0, {1024.0, 768.0}, "图像大小 宽:1024像素,高:768像素"},
      {1, {800, 600, 0}, "画布大小 宽:800像素,高:600像素,对齐方式:正中"},
      {1, {800, 600, 8}, "画布大小 宽:800像素,高:600像素,对齐方式:左中"},
      {1, {800, 600, "3"}, "画布大小 宽:800像素,高:600像素,对齐方式:右上"},  // the anchor read from text
      {1, {800, 600, 9}, "画布大小 宽:800像素,高:600像素,对齐方式:"},
      {1, {800, 600, -1}, "画布大小 宽:800像素,高:600像素,对齐方式:"},
      {2, {}, "水平翻转"},
      {2, {1, 2}, "水平翻转"},  // extra values are ignored
      {4, {12.5}, "旋转 12.5度(顺时针)"},
      {4, {1024.0}, "旋转 1024度(顺时针)"},
      {9, {true, false, true}, "单色 红:√,绿:×,蓝:√"},
      {10, {false, false, false}, "反色 红:×,绿:×,蓝:×"},
      {23, {90, 110, 120}, "Gamma 红色通道:90,绿色通道:110,蓝色通道:120"},
      {33, {255, 255, 255}, "改变色调(模式1) 红:255,绿:255,蓝:255"},
      {35, {0, 0, 255}, "改变色调(模式3) 红:0,绿:0,蓝:255"},
      {37, {4}, "色调分离 色阶:4"},
      {39, {3, 5, 10}, "模糊 模糊半径:3像素"},
      {41, {50, 5, 10}, "USM锐化 数量:50%,半径:5像素,阈值:10色阶"},
      {44, {2, 0, 0}, "点化 距离:2像素"},
      {45, {8, 1, 1}, "马赛克 大小:8像素,间隙:1像素,效果:10"},
      {45, {8, 1, 3}, "马赛克 大小:8像素,间隙:1像素,效果:31"},
      {45, {8, 1, 2}, "马赛克 大小:8像素,间隙:1像素,效果:2"},
      {45, {8, 1, 7}, "马赛克 大小:8像素,间隙:1像素,效果:7"},
      {50, {3, 0, 0}, "黑白轮廓线 参数:3"},
      {55, {-5, 0, 0}, "风化 程度:-5"},
      {60, {1, 2, 3, 4}, "扩散高光 发光量:1,发光增量:2,清除数量:3,光亮程度:4"},
      {61, {true}, "极坐标 平面坐标到极坐标"},
      {61, {false}, "极坐标 极坐标到平面坐标"},
      {62, {4, 8, 0}, "重影 数量:4%,半径8:像素,阈值:0色阶"},
      {63, {45, 40, 8}, "瓦片偏转 角度:45度,大小:40像素,数量:8"},
      {64, {30, 100}, "浮雕 角度:30度,数量:100"},
      {65, {int16_t{3}}, "视频 3×3"},
      {65, {int16_t{1}}, "视频 网格"},
      {65, {int16_t{0}}, "视频 "},
      {65, {int16_t{5}}, "视频 "},
      {67, {10, 0, 0}, "LOMO图效 杂点数量:10%"},
      {68, {70, 0, 0}, "旧照片 陈旧度:70"},
      {69, {10, 4, 2, true, false}, "摇滚黑红效果 亮度增量:10,色阶:4,斑点:2,反色:是,USM锐化:否"},
      {71, {50, 0, 0}, "柔软的淡色调 程度:50"},
      {75, {}, "非主流蓝色"},
  };
  for (const auto& c : cases) EXPECT_EQ(qFilterMenu::EnumToString_Variant(c.id, c.values), c.text) << c.id;
}

// Every group element's click, by array and index; separators and the
// submenu item raise nothing.
TEST_F(ChooserTest, EachItemRaisesItsFixedId) {
  ChooserHost f;
  drive.Show(f);
  qFilterMenu& m = f.qFilterMenu1;
  const std::vector<std::pair<ControlArray<Menu>*, std::vector<int32_t>>> groups = {
      {&m.mnuImageMirror, {2, 3}},
      {&m.mnuRGBtoGrey, {6, 7, 8}},
      {&m.mnuColorRotate, {11, 12, 13, -1, 14, 15}},
      {&m.mnuColorAdjust, {16, 17, 18, -1, -1, 22, 23}},
      {&m.mnuColorAdjustBalance, {19, 20, 21}},
      {&m.mnuColorHard, {24, 25, 26, 27}},
      {&m.mnuColorSoft, {28, 29, 30, 31, 32}},
      {&m.mnuColorChange, {33, 34, 35}},
      {&m.mnuFilterShape, {40, 41}},
      {&m.mnuFilterPixelPoint, {42, 43, -1, 44}},
      {&m.mnuFilterPaint, {46, 47, 48, -1, 49, 50, -1, 51, 52, 53, -1, 54, 55, -1, 56, 57, -1, 58, 59}},
      {&m.mnuFilterTwist, {60, 61, 62, 63}},
      {&m.mnuFilterStyle, {64, 65}},
      {&m.mnuFilterPro, {66, 67, 68, -1, 69, 70, 71, 72, -1, 73, 74, 75}},
  };
  std::vector<int32_t> seen(76, 0);
  for (auto& [array, want] : groups) {
    for (int16_t i = 0; i < static_cast<int16_t>(want.size()); ++i) {
      if (!HasElement(*array, i)) {
        EXPECT_EQ(want[static_cast<size_t>(i)], -1) << "missing element " << i;
        continue;
      }
      f.ids.clear();
      (*array)(i).RaiseClick();
      if (want[static_cast<size_t>(i)] < 0) {
        EXPECT_TRUE(f.ids.empty()) << i;
        continue;
      }
      ASSERT_EQ(f.ids.size(), 1u) << i;
      EXPECT_EQ(f.ids[0], want[static_cast<size_t>(i)]) << (*array)(i).Caption();
      ++seen[static_cast<size_t>(f.ids[0])];
    }
  }
  const std::pair<Menu*, int32_t> singles[] = {
      {&m.mnuResizePicture, 0}, {&m.mnuResizeMap, 1},       {&m.mnuImageRotate, 4},
      {&m.mnuColorRemove, 9},   {&m.mnuColorInvert, 10},    {&m.mnuColorComplementary, 36},
      {&m.mnuColorSeparate, 37}, {&m.mnuColorAverage, 38},  {&m.mnuFilterBlur, 39},
      {&m.mnuFilterPixelMozaic, 45},
  };
  for (auto [item, id] : singles) {
    f.ids.clear();
    item->RaiseClick();
    EXPECT_EQ(f.ids, std::vector<int32_t>{id}) << item->Caption();
    ++seen[static_cast<size_t>(id)];
  }
  // The submenus, the separators and the balance heading raise nothing.
  f.ids.clear();
  for (Menu* item : {&m.mnu_Filter_Add, &m.mnu_Image, &m.mnu_Color, &m.mnu_Filter, &m.mnu_Color_Adjust,
                     &m.mnu_Color_Adjust_Balance, &m.mnuImageBar1, &m.mnuColorBar1, &m.mnuColorBar2, &m.mnuColorBar3,
                     &m.mnuFilterBar1, &m.mnu_Filter_Pixel})
    item->RaiseClick();
  EXPECT_TRUE(f.ids.empty());
  // Every id but 5 is offered exactly once.
  for (int32_t id = 0; id < 76; ++id) EXPECT_EQ(seen[static_cast<size_t>(id)], id == 5 ? 0 : 1) << id;
  EXPECT_EQ(m.mnu_Color_Adjust_Balance.Caption(), "色彩均衡(&B)");
  // The submenu keeps its place between the separator and 自动白平衡.
  const HMENU adjust = m.mnu_Color_Adjust.hMenu();
  ASSERT_EQ(GetMenuItemCount(adjust), 7);
  int at = -1;
  for (int i = 0; i < 7; ++i)
    if (GetSubMenu(adjust, i) == m.mnu_Color_Adjust_Balance.hMenu()) at = i;
  EXPECT_EQ(at, 4);
  EXPECT_EQ(qFilterMenu::IdOfGroupItem("mnuColorAdjust", 7), -1);
  EXPECT_EQ(qFilterMenu::IdOfGroupItem("nothing", 0), -1);
}

// Through the real popup by keys: mnemonics, arrows, Enter and Esc.
TEST_F(ChooserTest, PopupByKeys) {
  ChooserHost f;
  drive.Show(f);
  RECT r;
  GetWindowRect(f.hWnd(), &r);
  struct Case {
    std::vector<UINT> keys;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      // 色彩(&C) > 自动调整(&A) > up from the first item round to "Gamma...", Enter.
      {{'C', 'A', VK_UP, VK_RETURN}, {23}},
      // Down from 自动色阶 over the separator: 自动对比度, 自动颜色, 色彩均衡, 自动白平衡.
      {{'C', 'A', VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {22}},
      // Enter on 色彩均衡 opens its submenu and raises nothing.
      {{'C', 'A', VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}, {}},
      // 色彩(&C) > 自动调整(&A) > 色彩均衡(&B) opens its submenu; Enter on 普通.
      {{'C', 'A', 'B', VK_RETURN}, {19}},
      // 滤镜(&F) > 模糊..., the first item.
      {{'F', VK_RETURN}, {39}},
      // Into 图像 by the arrows: first submenu, right opens it, Enter on 图像大小.
      {{VK_DOWN, VK_RIGHT, VK_RETURN}, {0}},
      // Esc closes level by level; nothing is raised.
      {{'C', VK_ESCAPE, VK_ESCAPE}, {}},
  };
  for (const Case& c : cases) {
    f.ids.clear();
    std::vector<std::function<void()>> steps;
    for (UINT k : c.keys) steps.push_back([k] { test::KeyPress(k); });
    // A key that went astray leaves the menu open: close it.
    for (int i = 0; i < 4; ++i)
      steps.push_back([] {
        if (FindWindowEx(HWND(), HWND(), "#32768", nullptr) != HWND()) test::KeyPress(VK_ESCAPE);
      });
    KeySteps(steps);
    f.qFilterMenu1.PopMenu(r.left + 40, r.top + 40);
    test::Pump();
    EXPECT_EQ(f.ids, c.ids) << c.keys.size();
    EXPECT_EQ(FindWindowEx(HWND(), HWND(), "#32768", nullptr), HWND());
  }
}

}  // namespace
