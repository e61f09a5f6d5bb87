// The batch dialog's panels: what choosing each operation id shows (read
// back from the controls), and how the slider rows keep their values
// between operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/frmBAT.h"
#include "platform/base/vbmath.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

class BatchPanels : public formtest::FormTest {};

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "#%06X", v);
  return b;
}

std::string Place(Control& c) {
  RECT r = c.PixelRect();
  return std::to_string(r.left) + "," + std::to_string(r.top);
}

// What the open panel shows, read from its controls; for no panel, the step
// list's texts.
std::string Describe(frmBAT& d, std::string* size = nullptr) {
  QTabHeadSimple* p = d.OpenPanel();
  if (!p) {
    return "none";
  }
  RECT r = p->PixelRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Centred in the window's client area.
  EXPECT_LE(std::abs(r.left - (865 - w) / 2.0), 0.5) << r.left;
  EXPECT_LE(std::abs(r.top - (435 - h) / 2.0), 0.5) << r.top;
  if (size) *size = std::to_string(w) + "x" + std::to_string(h);
  std::string s;
  auto buttons = [&](QButtonXP& ok, QButtonXP& cancel) {
    EXPECT_TRUE(ok.Visible() && cancel.Visible());
    return " OK " + Place(ok) + " Cancel " + Place(cancel);
  };
  if (p == &d.qtFilter1Radius) {
    s = "angle " + d.lblFilterName1Radius.Caption() + " dial " + CStr(d.QMacRadius1Radius.Angle()) + " box " +
        d.txtStyle1Radius.Text() + buttons(d.cmdOK1Radius, d.cmdCancel1Radius);
  } else if (p == &d.qtFilter2Text) {
    s = "size " + d.lblFilterName2Text.Caption() + " " + d.txtStyle2Text(0).Text() + "x" + d.txtStyle2Text(1).Text();
    EXPECT_EQ(d.lblMode2Text.Visible(), d.NinePad2Text.Visible());
    if (d.NinePad2Text.Visible()) s += " anchor " + CStr(d.NinePad2Text.PadIndex());
    s += buttons(d.cmdOK2Text, d.cmdCancel2Text);
  } else if (p == &d.qtFilter3Chk) {
    s = "channel " + d.lblFilterName3Chk.Caption() + " ";
    for (int16_t i = 0; i < 3; ++i) s += CStr(d.chkRGB(i).Value());
    s += buttons(d.cmdOK3Chk, d.cmdCancel3Chk);
  } else if (p == &d.qtFilter3Sld) {
    s = "slider " + d.lblFilterName3Sld.Caption();
    for (int16_t i = 0; i < 3; ++i) {
      QMacTextBox& t = d.txtStyle3Sld(i);
      QMacSliderNormal& sl = d.qmsStyle3Sld(i);
      const bool shown = t.Visible();
      EXPECT_EQ(sl.Visible(), shown);
      EXPECT_EQ(d.btnNumber3SLd(static_cast<int16_t>(2 * i)).Visible(), shown);
      EXPECT_EQ(d.btnNumber3SLd(static_cast<int16_t>(2 * i + 1)).Visible(), shown);
      if (!shown) {
        EXPECT_EQ(d.lblName3SLd(i).Caption(), "");
        EXPECT_EQ(d.lblPercent3Sld(i).Caption(), "");
        s += " | -";
        continue;
      }
      EXPECT_EQ(t.Min(), sl.Min());
      EXPECT_EQ(t.Max(), sl.Max());
      EXPECT_EQ(t.Text(), CStr(sl.Value()));
      s += " | " + d.lblName3SLd(i).Caption();
      if (d.lblName3SLd(i).ForeColor() != 0) s += " " + Hex(d.lblName3SLd(i).ForeColor());
      s += " " + CStr(sl.Min()) + ".." + CStr(sl.Max()) + " " + CStr(sl.Value());
      if (!d.lblPercent3Sld(i).Caption().empty()) s += " " + d.lblPercent3Sld(i).Caption();
    }
    s += buttons(d.cmdOK3Sld, d.cmdCancel3Sld);
  } else if (p == &d.qtFilter4Opt) {
    s = "option " + d.lblFilterName4Opt.Caption();
    for (int16_t i = 0; i < 4; ++i)
      if (d.optVideo(i).Value()) s += " " + d.optVideo(i).Caption();
    s += buttons(d.cmdOK4Opt, d.cmdCancel4Opt);
  }
  return s;
}

// Every id, each chosen on a fresh dialog with no step selected.
TEST_F(BatchPanels, EveryIdOpensItsPanel) {
  const char* slider1 = " OK 104,68 Cancel 168,68";
  const char* slider3 = " OK 104,168 Cancel 168,168";
  const char* side = " OK 136,24 Cancel 136,53";
  struct Case {
    int32_t id;
    std::string size, shown;
  };
  auto one = [&](const char* title, const char* row) {
    return std::string("slider ") + title + " | " + row + " | - | -" + slider1;
  };
  auto plain = [](int32_t id) { return Case{id, "", "none [" + qFilterMenu::EnumToString(id) + "]"}; };
  std::vector<Case> cases = {
      {0, "240x110", "size 图像大小 1024x768 OK 104,80 Cancel 168,80"},
      {1, "240x160", "size 画布大小 1024x768 anchor 0 OK 168,100 Cancel 168,128"},
      {4, "205x120", std::string("angle 旋转 dial 0 box 0") + side},
      {9, "205x88", std::string("channel 单色 000") + side},
      {10, "205x88", std::string("channel 反色 000") + side},
      {23, "240x200",
       std::string("slider Gamma | 红色通道 #0000FF 50..255 90 % | 绿色通道 #00FF00 50..255 110 % | "
                   "蓝色通道 #FF0000 50..255 120 %") + slider3},
      {39, "240x100", one("模糊", "模糊半径 1..999 3 像素")},
      {40, "240x100", one("锐化", "锐化程度 1..250 64 %")},
      {41, "240x200", std::string("slider USM锐化 | 数量 1..500 50 % | 半径 1..50 5 像素 | 阈值 0..255 10 色阶") + slider3},
      {42, "240x100", one("明暗斑点", "数量 1..400 10 %")},
      {43, "240x100", one("彩色斑点", "数量 1..400 10 %")},
      {44, "240x100", one("点化", "距离 1..100 2 像素")},
      {46, "240x100", one("素描", "参数 1..10 3")},
      {47, "240x100", one("水彩画", "参数 1..10 3")},
      {48, "240x100", one("炭笔画", "参数 1..10 3")},
      {49, "240x100", one("彩色轮廓线", "参数 1..10 3")},
      {50, "240x100", one("黑白轮廓线", "参数 1..10 3")},
      {54, "240x100", one("腐蚀", "腐蚀程度 1..128 32")},
      {55, "240x100", one("风化", "风化程度 -5..10 5")},
      {56, "240x100", one("膨胀", "膨胀程度 1..10 3")},
      {57, "240x100", one("收缩", "收缩程度 1..10 3")},
      {58, "240x100", one("雾", "参数 1..255 75")},
      {59, "240x100", one("雨", "参数 1..255 75")},
      {62, "240x200", std::string("slider 重影 | 数量 2..50 4 % | 半径 0..100 8 像素 | 阈值 0..360 0 色阶") + slider3},
      {63, "240x200", std::string("slider 瓦片偏转 | 角度 -45..45 45 度 | 大小 1..50 40 像素 | 数量 -20..20 8") + slider3},
      {65, "205x105", std::string("option 视频 网格") + side},
      {67, "240x100", one("LOMO图效", "杂点数量 0..255 10 %")},
      {68, "240x100", one("旧照片", "陈旧度 0..100 70")},
      {71, "240x100", one("柔软的淡色调", "程度 0..100 50")},
  };
  for (int32_t id : {2, 3, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31,
                     32, 36, 38, 51, 52, 53, 66, 70, 72, 73, 74, 75})
    cases.push_back(plain(id));
  // No panel and no step: 5 names nothing; the others have no panel.
  for (int32_t id : {5, 37, 45, 60, 61, 64, 69, 76, -1}) cases.push_back({id, "", "none"});
  ASSERT_EQ(cases.size(), 76u - 3u + 2u);  // 0..75 without the three colour ids, plus 76 and -1
  // One dialog for all: each choice sets its panel anew.
  frmBAT d;
  drive.Show(d);
  for (const Case& c : cases) {
    const size_t before = d.Steps().size();
    d.qFilterMenu1_FilterClick(c.id);
    std::string size, shown = Describe(d, &size);
    if (shown == "none" && d.Steps().size() > before) shown += " [" + d.Steps().back() + "]";
    EXPECT_EQ(shown, c.shown) << c.id;
    EXPECT_EQ(size, c.size) << c.id;
    EXPECT_EQ(d.CurrentOperation, c.id);
    // A panel disables the nine main controls; otherwise they stay enabled.
    const bool panel = d.OpenPanel() != nullptr;
    for (Control* m : std::vector<Control*>{&d.lstFile, &d.btnAdd, &d.btnRemove, &d.btnClear, &d.lstFilter,
                                            &d.btnFilterAdd, &d.btnFilterRemove, &d.btnFilterUp, &d.btnFilterDown})
      EXPECT_EQ(m->Enabled(), !panel) << c.id << " " << m->Name();
    if (panel) {
      const size_t steps = d.Steps().size();
      drive.Esc();  // the panel's Cancel
      EXPECT_EQ(d.OpenPanel(), nullptr) << c.id;
      EXPECT_EQ(d.Steps().size(), steps);
    }
  }
}

// Rows carry over between operations only where the ranges let them.
TEST_F(BatchPanels, RowsBetweenOperations) {
  frmBAT d;
  drive.Show(d);
  auto ok = [&] { drive.Click(d.cmdOK3Sld); };
  // USM, then Gamma: the second row's Min meets its Max of 50 on the way.
  d.qFilterMenu1_FilterClick(41);
  ok();
  d.qFilterMenu1_FilterClick(23);
  EXPECT_EQ(Describe(d), "slider Gamma | 红色通道 #0000FF 50..255 90 % | 绿色通道 #00FF00 50..255 110 % | "
                         "蓝色通道 #FF0000 50..255 120 % OK 104,168 Cancel 168,168");
  // The user moves the rows; choosing Gamma again shows the defaults.
  drive.Click(d.btnNumber3SLd(1));
  drive.Click(d.btnNumber3SLd(2));
  EXPECT_EQ(d.txtStyle3Sld(0).Text(), "91");
  EXPECT_EQ(d.txtStyle3Sld(1).Text(), "109");
  drive.Click(d.cmdCancel3Sld);
  d.qFilterMenu1_FilterClick(23);
  EXPECT_EQ(d.txtStyle3Sld(0).Text(), "90");
  EXPECT_EQ(d.txtStyle3Sld(1).Text(), "110");
  ok();
  // 模糊 after them: one row shown, OK still passes three values (the hidden
  // ones as Gamma left them), of which the text uses the first.
  d.qFilterMenu1_FilterClick(39);
  EXPECT_EQ(d.qmsStyle3Sld(1).Value(), 110);
  EXPECT_EQ(d.qmsStyle3Sld(2).Value(), 120);
  EXPECT_EQ(d.PanelStepText(), "模糊 模糊半径:3像素");
  ok();
  // 重影 then 腐蚀: second and third rows hidden, captions and units empty.
  d.qFilterMenu1_FilterClick(62);
  ok();
  d.qFilterMenu1_FilterClick(54);
  EXPECT_EQ(Describe(d), "slider 腐蚀 | 腐蚀程度 1..128 32 | - | - OK 104,68 Cancel 168,68");
  drive.Click(d.cmdCancel3Sld);
  // 瓦片偏转 adds its defaults as given.
  d.qFilterMenu1_FilterClick(63);
  ok();
  EXPECT_EQ(d.Steps(), (std::vector<std::string>{"USM锐化 数量:50%,半径:5像素,阈值:10色阶",
                                                 "Gamma 红色通道:90,绿色通道:110,蓝色通道:120", "模糊 模糊半径:3像素",
                                                 "重影 数量:4%,半径8:像素,阈值:0色阶", "瓦片偏转 角度:45度,大小:40像素,数量:8"}));
}

// Typing into a row: the slider keeps its range; the box keeps what was typed
// and shows the slider's value once it is left.
TEST_F(BatchPanels, TypedValuesStayInTheRowsRange) {
  frmBAT d;
  drive.Show(d);
  d.qFilterMenu1_FilterClick(58);  // 雾 1..255
  struct Typed {
    int32_t id;
    const char* typed;
    const char* box;
    int32_t value;
  } cases[] = {
      {58, "300", "255", 255},  // above the range
      {55, "-5", "-5", -5},     // 风化 runs from -5
      {55, "-9", "-5", -5},
      {23, "9", "50", 50},      // Gamma starts at 50: a 9 (on the way to 90) is held there
  };
  for (const Typed& c : cases) {
    drive.Click(d.cmdCancel3Sld);
    d.qFilterMenu1_FilterClick(c.id);
    drive.Click(d.txtStyle3Sld(0));
    drive.Chord({VK_CONTROL, 'A'});
    drive.Type(c.typed);
    EXPECT_EQ(d.txtStyle3Sld(0).Text(), c.typed) << c.id;
    EXPECT_EQ(d.qmsStyle3Sld(0).Value(), c.value) << c.id << " " << c.typed;
    drive.Key(VK_TAB);
    EXPECT_EQ(d.txtStyle3Sld(0).Text(), c.box) << c.id << " " << c.typed;
    EXPECT_EQ(d.qmsStyle3Sld(0).Value(), c.value) << c.id << " " << c.typed;
  }
  drive.Click(d.cmdOK3Sld);
  EXPECT_EQ(d.Steps(), std::vector<std::string>{"Gamma 红色通道:50,绿色通道:110,蓝色通道:120"});
  // The minus step at the minimum leaves the slider there.
  d.qFilterMenu1_FilterClick(55);
  d.txtStyle3Sld(0).Text("-5");
  drive.Click(d.btnNumber3SLd(0));
  EXPECT_EQ(d.qmsStyle3Sld(0).Value(), -5);
  EXPECT_EQ(d.txtStyle3Sld(0).Text(), "-5");
  drive.Click(d.btnNumber3SLd(1));
  EXPECT_EQ(d.txtStyle3Sld(0).Text(), "-4");
  drive.Click(d.cmdOK3Sld);
  EXPECT_EQ(d.Steps().back(), "风化 程度:-4");
}

// The size, angle, channel and option panels' values in the step text.
TEST_F(BatchPanels, SmallPanelsPassTheirValues) {
  frmBAT d;
  drive.Show(d);
  // Canvas size: the pad chosen, then image size hides it again: two values.
  d.qFilterMenu1_FilterClick(1);
  drive.Click(d.NinePad2Text.cmdD(8));
  EXPECT_EQ(d.PanelStepText(), "画布大小 宽:1024像素,高:768像素,对齐方式:左中");
  drive.Click(d.cmdOK2Text);
  d.qFilterMenu1_FilterClick(0);
  // A preset fills the width box with its long side.
  d.qSizeMenu2Text.mnuPhotoSize(0).RaiseClick();
  EXPECT_EQ(d.PanelStepText(), "图像大小 宽:413像素,高:295像素");
  // An emptied box refills with its minimum.
  d.txtStyle2Text(0).Text("");
  EXPECT_EQ(d.PanelStepText(), "图像大小 宽:1像素,高:295像素");
  drive.Click(d.cmdCancel2Text);
  d.qFilterMenu1_FilterClick(1);
  EXPECT_EQ(Describe(d), "size 画布大小 1024x768 anchor 0 OK 168,100 Cancel 168,128");
  drive.Click(d.cmdCancel2Text);
  // Rotate: the dial turned by code leaves the box; the box sets the dial.
  d.qFilterMenu1_FilterClick(4);
  drive.Click(d.txtStyle1Radius);
  drive.Chord({VK_CONTROL, 'A'});
  drive.Type("90");
  EXPECT_EQ(d.QMacRadius1Radius.Angle(), 90.0f);
  drive.Click(d.cmdOK1Radius);
  d.qFilterMenu1_FilterClick(4);
  EXPECT_EQ(d.QMacRadius1Radius.Angle(), 0.0f);
  EXPECT_EQ(d.txtStyle1Radius.Text(), "90");
  drive.Click(d.cmdOK1Radius);
  // Monochrome with red and blue checked; invert with none checked.
  d.qFilterMenu1_FilterClick(9);
  drive.Click(d.chkRGB(0));
  drive.Click(d.chkRGB(2));
  drive.Click(d.cmdOK3Chk);
  d.qFilterMenu1_FilterClick(10);
  EXPECT_EQ(Describe(d), "channel 反色 000 OK 136,24 Cancel 136,53");
  drive.Click(d.cmdOK3Chk);
  // Video: 圆点 chosen, then the next time 网格 again.
  d.qFilterMenu1_FilterClick(65);
  drive.Click(d.optVideo(3));
  drive.Click(d.cmdOK4Opt);
  d.qFilterMenu1_FilterClick(65);
  EXPECT_EQ(Describe(d), "option 视频 网格 OK 136,24 Cancel 136,53");
  drive.Click(d.cmdOK4Opt);
  EXPECT_EQ(d.Steps(), (std::vector<std::string>{"画布大小 宽:1024像素,高:768像素,对齐方式:左中", "旋转 90度(顺时针)",
                                                 "旋转 90度(顺时针)", "单色 红:√,绿:×,蓝:√", "反色 红:×,绿:×,蓝:×",
                                                 "视频 圆点", "视频 网格"}));
}

}  // namespace
