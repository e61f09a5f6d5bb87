/*
 * Builds and runs the editor's main window. The constructor collects a design row for every menu,
 * toolbar button, tool, frame and side-panel page, lays them all out at once and wires the
 * handlers. Menu arrays and single editing items are also recorded with their captions and
 * optional dialog openers for BindMenuEvents. Form_Load runs numbered start-up steps, and
 * Form_QueryUnload and Form_Unload carry the numbering on through shutdown, each step appending a
 * name to StepLog. Form_Resize docks the four frames to the window edges and gives the canvas what
 * is left. A subclass feeds clipboard changes, the minimum window size and two private messages to
 * m_cSubclass_RaiseWM.
 */
#include "app/frmMain.h"

#include <initializer_list>
#include <string_view>

#include "Controls/shared/MdlMain.h"
#include "app/mPrivateTemp.h"
#include "dialogs/adjust/curves/frmShear.h"
#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"
#include "dialogs/adjust/tonal/frmAdjustHSL.h"
#include "dialogs/adjust/tonal/frmAdjustLevel.h"
#include "dialogs/adjust/tonal/frmChanelMix.h"
#include "dialogs/effects/colour/frmColorBalance.h"
#include "dialogs/effects/emboss/frmEmboss.h"
#include "dialogs/effects/filter/frmCustom.h"
#include "dialogs/effects/filter/frmDistort.h"
#include "dialogs/effects/filter/frmRockBR.h"
#include "dialogs/effects/filter/frmVideo.h"
#include "dialogs/effects/frmUSM.h"
#include "dialogs/effects/params/frmEdge.h"
#include "dialogs/effects/params/frmFragment.h"
#include "dialogs/effects/params/frmMozaic.h"
#include "dialogs/effects/params/frmPolar.h"
#include "image/mDataPtr.h"
#include "platform/runtime/core/resources.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/system.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Design text of a menu item.
std::string Item(std::string_view caption, bool visible = true, std::string_view shortcut = "") {
  // E.g. Item("撤销(&U)", true, "Ctrl+Z") gives Caption = "撤销(&U)" followed by Shortcut = "Ctrl+Z".
  // A hidden item also gets Visible = False, and an empty shortcut adds nothing.
  std::string t = "Caption = \"" + std::string(caption) + "\"";
  if (!visible) t += "  Visible = False";
  if (!shortcut.empty()) t += "  Shortcut = \"" + std::string(shortcut) + "\"";
  return t;
}

// An item of a menu array; open: the dialog it opens, if that is all it does.
struct Entry {
  // Brace lists fill the fields in order, so {"-"} is a visible separator with no shortcut and no
  // opener, while {"清除选区", true, "Del"} adds a shortcut.
  const char* caption;
  bool visible = true;
  const char* shortcut = "";
  void (frmMain::*open)() = nullptr;
};

// Always visible and without a shortcut.
Entry Opens(const char* caption, void (frmMain::*open)()) { return Entry{caption, true, "", open}; }

// Shared by the top and bottom frames.
const char* const kFrameLook = "ThinFrame = True  ScanLine = True  Moon = True";
// Flat picture buttons: light face, a blue-grey frame while hovered or down.
const char* const kButtonLook =
    R"(Text = ""  ButtonStyle = 2  ColorStyle = 6  BackColor = &HF4F4F4  BackColorChecked = &HF0D8C0
       ForeColor = 0  ForeColorChecked = 0  ButtonXPStyle = 0  Button3DStyle = 1)";
// Each side-panel tab page uses this look.
const char* const kPage = "BorderStyle = 0  ScaleMode = 3  BackColor = &HFFFFFF";
const char* const kLabel = "BackStyle = 0  ForeColor = &H333333";

// E.g. LabelText("宽：") gives Caption = "宽：" followed by the shared label look.
std::string LabelText(std::string_view caption) { return "Caption = \"" + std::string(caption) + "\"  " + kLabel; }

}  // namespace

// Rows are collected in the order written and handed to Layout once at the end. BindEvents then
// wires the handlers, including the menu bindings that use the maps the helpers below fill.
frmMain::frmMain()
    : Form("frmMain", R"(Caption = "Lumora"  ScaleMode = 3  BorderStyle = 2  StartUpPosition = 0  KeyPreview = False
                          BackColor = &H8000000F)") {
  // Every design row of the window, in the order Layout receives them.
  std::vector<Row> r;
  // Element i of a menu array, recorded for the menus' binding
  // (BindMenuEvents) with its caption and opener.
  auto ArrayItem = [this, &r](const char* name, ControlArray<Menu>& a, int16_t i, Menu& parent, const Entry& e) {
    r.push_back(Row(name, a, i, Item(e.caption, e.visible, e.shortcut)).In(parent));
    menuItems_[{name, i}] = {e.caption, e.open};
    menuArrays_[name] = &a;
  };
  // Rows of a menu array whose elements are numbered from first in list order.
  auto ArrayRows = [&ArrayItem](const char* name, ControlArray<Menu>& a, Menu& parent,
                                std::initializer_list<Entry> items, int16_t first = 0) {
    // Indices run from first in list order, separators included, e.g. three entries with first 0
    // become 0, 1 and 2.
    int16_t i = first;
    for (const Entry& e : items) ArrayItem(name, a, i++, parent, e);
  };
  // A single item of the editing menus, bound as the arrays are (index -1).
  auto SingleItem = [this, &r](const char* name, Menu& m, Menu& parent, const Entry& e) {
    r.push_back(Row(name, m, Item(e.caption, e.visible, e.shortcut)).In(parent));
    menuItems_[{name, -1}] = {e.caption, e.open};
    menuSingles_[name] = &m;
  };

  // ---- file ----
  r.push_back(Row("mnu_File", mnu_File, Item("文件(&F)")));
  r.push_back(Row("mnuNew", mnuNew, Item("新建(&N)...", true, "Ctrl+N")).In(mnu_File));
  r.push_back(Row("mnuOpen", mnuOpen, Item("打开(&O)...", true, "Ctrl+O")).In(mnu_File));
  // Visible = False items are still laid out as controls, only hidden.
  r.push_back(Row("mnuReload", mnuReload, Item("重新载入(&R)", false)).In(mnu_File));
  r.push_back(Row("mnuFileBar0", mnuFileBar0, Item("-", false)).In(mnu_File));
  r.push_back(Row("mnuClose", mnuClose, Item("关闭(&L)")).In(mnu_File));
  r.push_back(Row("mnuFileBar1", mnuFileBar1, Item("-")).In(mnu_File));
  r.push_back(Row("mnuSave", mnuSave, Item("保存(&S)", true, "Ctrl+S")).In(mnu_File));
  r.push_back(Row("mnuSaveAs", mnuSaveAs, Item("另存为(&A)...")).In(mnu_File));
  r.push_back(Row("mnuFileBar2", mnuFileBar2, Item("-", false)).In(mnu_File));
  r.push_back(Row("mnuBAT", mnuBAT, Item("批量处理", false)).In(mnu_File));
  r.push_back(Row("mnuFileBar3", mnuFileBar3, Item("-")).In(mnu_File));
  r.push_back(Row("mnuPrint", mnuPrint, Item("打印(&P)...")).In(mnu_File));
  r.push_back(Row("mnuFileBar4", mnuFileBar4, Item("-")).In(mnu_File));
  r.push_back(Row("mnuQuit", mnuQuit, Item("退出(&Q)")).In(mnu_File));

  // ---- edit ----
  r.push_back(Row("mnu_Edit", mnu_Edit, Item("编辑(&E)")));
  r.push_back(Row("mnuUndo", mnuUndo, Item("撤销(&U)", true, "Ctrl+Z")).In(mnu_Edit));
  r.push_back(Row("mnuRedo", mnuRedo, Item("重复(&R)", true, "Ctrl+Y")).In(mnu_Edit));
  r.push_back(Row("mnuEditBar1", mnuEditBar1, Item("-")).In(mnu_Edit));
  r.push_back(Row("mnuCut", mnuCut, Item("剪切(&T)", true, "Ctrl+X")).In(mnu_Edit));
  r.push_back(Row("mnuCopy", mnuCopy, Item("复制(&C)", true, "Ctrl+C")).In(mnu_Edit));
  r.push_back(Row("mnuPaste", mnuPaste, Item("粘贴(&P)", true, "Ctrl+V")).In(mnu_Edit));

  // ---- selection ----
  r.push_back(Row("mnu_Selection", mnu_Selection, Item("选区")));
  ArrayRows("mnuSelection", mnuSelection, mnu_Selection, {{"调整选区"}, {"取消选区"}, {"清除选区", true, "Del"}});
  // Element 0 of mnuSelection (调整选区) is the parent of this submenu.
  ArrayRows("mnuSelectionExpand", mnuSelectionExpand, mnuSelection.DesignElement(0),
            {{"扩展(&E)..."}, {"收缩(&C)..."}});

  // ---- image ----
  r.push_back(Row("mnu_Image", mnu_Image, Item("图像(&P)")));
  r.push_back(Row("mnu_Image_ColorMode", mnu_Image_ColorMode, Item("模式(&M)")).In(mnu_Image));
  ArrayRows("mnuColorMode", mnuColorMode, mnu_Image_ColorMode,
            {{"双色调..."}, {"索引颜色..."}, {"灰度模式"}, {"RGB颜色"}, {"32位颜色"}});
  r.push_back(Row("mnumnuColorModeBar1", mnumnuColorModeBar1, Item("-")).In(mnu_Image_ColorMode));
  r.push_back(Row("mnuColorMode_Grey", mnuColorMode_Grey, Item("灰度")).In(mnu_Image_ColorMode));
  // Only elements 0, 2 and 3 are made; there is no element 1, and element 3 is hidden.
  ArrayItem("mnuRGBtoGrey", mnuRGBtoGrey, 0, mnuColorMode_Grey, {"普通"});
  ArrayItem("mnuRGBtoGrey", mnuRGBtoGrey, 2, mnuColorMode_Grey, {"Lab灰度"});
  ArrayItem("mnuRGBtoGrey", mnuRGBtoGrey, 3, mnuColorMode_Grey, {"自定义...", false});
  r.push_back(Row("mnumnuColorModeBar2", mnumnuColorModeBar2, Item("-")).In(mnu_Image_ColorMode));
  SingleItem("mnuColorTable", mnuColorTable, mnu_Image_ColorMode, {"颜色表..."});
  r.push_back(Row("mnuImageBar1", mnuImageBar1, Item("-")).In(mnu_Image));
  r.push_back(Row("mnu_Image_Adjust", mnu_Image_Adjust, Item("调整(&A)")).In(mnu_Image));
  // Entries built with Opens carry a dialog opener; the rest carry a caption only.
  ArrayRows("mnuImageAdjust", mnuImageAdjust, mnu_Image_Adjust,
            {Opens("色阶(&L)...", &frmMain::OpenDialog<frmAdjustLevel, true>), {"自动色阶(&A)"}, {"自动对比度(&U)"}, {"自动颜色(&O)"},
             {"曲线(&V)..."}, Opens("色彩平衡(B)...", &frmMain::OpenDialog<frmColorBalance>),
             Opens("调整颜色(&B)...", &frmMain::OpenDialog<frmColorAdjust>),
             Opens("亮度对比度(C)...", &frmMain::OpenDialog<frmContrast>), {"-"}, {"黑白(&K)..."},
             Opens("色相/饱和度(&H)...", &frmMain::OpenDialog<frmAdjustHSL, true>), {"去色(&D)"}, {"替换颜色...", false},
             Opens("可选颜色(&S)...", &frmMain::OpenDialog<frmSelectiveColor, true>),
             Opens("通道混合器(X)...", &frmMain::OpenDialog<frmChanelMix, true>), {"渐变映射(&G)..."}, {"-"}, {"色彩均衡(&B)"},
             {"直方图", false}, {"自动白平衡"}, {"白平衡一指键..."}, Opens("Gamma...", &frmMain::OpenDialog<frmGamma>),
             {"RepairChannel...", false}});
  // DesignElement(17) is 色彩均衡(&B), counted from 0 in the list above with its separators at 8 and
  // 16. Adding or removing an entry before it moves this submenu.
  ArrayRows("mnuImageAdjustBalance", mnuImageAdjustBalance, mnuImageAdjust.DesignElement(17),
            {{"普通"}, {"亮度对比度"}, {"色彩饱和度"}});
  // Element 18 is the hidden 直方图 item, so this submenu sits under a hidden parent.
  ArrayRows("mnuImageAdjustHist", mnuImageAdjustHist, mnuImageAdjust.DesignElement(18),
            {{"对数"}, {"标准化"}, {"基本"}, {"拉伸"}});
  r.push_back(Row("mnuImageBar2", mnuImageBar2, Item("-")).In(mnu_Image));
  SingleItem("mnuResizePicture", mnuResizePicture, mnu_Image, {"图像大小..."});
  SingleItem("mnuResizeMap", mnuResizeMap, mnu_Image, {"画布大小..."});
  r.push_back(Row("mnuImageBar3", mnuImageBar3, Item("-")).In(mnu_Image));
  r.push_back(Row("mnu_Image_Mirror", mnu_Image_Mirror, Item("翻转")).In(mnu_Image));
  ArrayRows("mnuImageMirror", mnuImageMirror, mnu_Image_Mirror,
            {{"翻转..."}, {"-"}, {"水平翻转"}, {"垂直翻转"}, {"-"}, {"水平镜像（左）"}, {"水平镜像（右）"}, {"-"},
             {"垂直镜像（上）"}, {"垂直镜像（下）"}});
  r.push_back(Row("mnu_Image_Rotate", mnu_Image_Rotate, Item("旋转")).In(mnu_Image));
  ArrayRows("mnuImageRotate", mnuImageRotate, mnu_Image_Rotate,
            {{"旋转..."}, {"-"}, {"顺时针旋转45度"}, {"顺时针旋转90度"}, {"顺时针旋转135度"}, {"-"},
             {"逆时针旋转45度"}, {"逆时针旋转90度"}, {"逆时针旋转135度"}, {"-"}, {"旋转180度"}});
  r.push_back(Row("mnuImageBar4", mnuImageBar4, Item("-")).In(mnu_Image));
  SingleItem("mnuImageHist", mnuImageHist, mnu_Image, {"直方图..."});
  r.push_back(Row("mnuImageBar5", mnuImageBar5, Item("-")).In(mnu_Image));
  SingleItem("mnuImageProp", mnuImageProp, mnu_Image, {"图片属性(&P)..."});

  // ---- colour ----
  r.push_back(Row("mnu_Color", mnu_Color, Item("色彩(&C)")));
  r.push_back(Row("mnu_Color_Remove", mnu_Color_Remove, Item("去色留色")).In(mnu_Color));
  ArrayRows("mnuColorRemove", mnuColorRemove, mnu_Color_Remove,
            {{"去除红色"}, {"去除绿色"}, {"去除蓝色"}, {"-"}, {"保留红色"}, {"保留绿色"}, {"保留蓝色"}});
  r.push_back(Row("mnu_Color_Rotate", mnu_Color_Rotate, Item("颜色变换")).In(mnu_Color));
  ArrayRows("mnuColorRotate", mnuColorRotate, mnu_Color_Rotate,
            {{"绿色 ←→ 蓝色"}, {"红色 ←→ 蓝色"}, {"红色 ←→ 绿色"}, {"-"}, {"RGB to BRG"}, {"RGB to GBR"}});
  r.push_back(Row("mnu_Color_Invert", mnu_Color_Invert, Item("反转颜色")).In(mnu_Color));
  ArrayRows("mnuColorInvert", mnuColorInvert, mnu_Color_Invert,
            {{"全部反转"}, {"-"}, {"反转红色"}, {"反转蓝色"}, {"反转绿色"}, {"-"}, {"固定红色"}, {"固定蓝色"},
             {"固定绿色"}});
  r.push_back(Row("mnuColorBar1", mnuColorBar1, Item("-")).In(mnu_Color));
  r.push_back(Row("mnu_Color_Hard", mnu_Color_Hard, Item("增强颜色")).In(mnu_Color));
  ArrayRows("mnuColorHard", mnuColorHard, mnu_Color_Hard, {{"增强红色"}, {"增强绿色"}, {"增强蓝色"}, {"增强黄色"}});
  r.push_back(Row("mnu_Color_Soft", mnu_Color_Soft, Item("柔和颜色")).In(mnu_Color));
  ArrayRows("mnuColorSoft", mnuColorSoft, mnu_Color_Soft,
            {{"柔和红色"}, {"柔和绿色"}, {"柔和橙色"}, {"柔和黄色"}, {"柔和紫色"}});
  r.push_back(Row("mnuColorBar2", mnuColorBar2, Item("-")).In(mnu_Color));
  r.push_back(Row("mnu_Color_Grey2RGB", mnu_Color_Grey2RGB, Item("灰度转彩色")).In(mnu_Color));
  ArrayRows("mnuColorGrey2RGB", mnuColorGrey2RGB, mnu_Color_Grey2RGB, {{"灰阶着色..."}, {"灰度转彩色"}});
  r.push_back(Row("mnuColorBar3", mnuColorBar3, Item("-")).In(mnu_Color));
  // An array placed straight in mnu_Color rather than in a submenu of its own.
  ArrayRows("mnuColorChange", mnuColorChange, mnu_Color,
            {{"改变色调(模式1)..."}, {"改变色调(模式2)..."}, {"改变色调(模式3)..."}});
  r.push_back(Row("mnuColorBar4", mnuColorBar4, Item("-", false)).In(mnu_Color));
  r.push_back(Row("mnu_Color_Bin", mnu_Color_Bin, Item("二值图", false)).In(mnu_Color));
  ArrayRows("mnuColorBin", mnuColorBin, mnu_Color_Bin,
            {{"阈值..."}, {"最优阈值"}, {"-"}, {"BestThreshold"}, {"MaxEntropy"}, {"Otsu"}, {"PTile"}});
  r.push_back(Row("mnuColorBar5", mnuColorBar5, Item("-")).In(mnu_Color));
  // A one-element array whose only element is index 120.
  ArrayItem("mnuColorComplementary", mnuColorComplementary, 120, mnu_Color, {"补色"});
  SingleItem("mnuColorSeparate", mnuColorSeparate, mnu_Color, {"色调分离..."});
  SingleItem("mnuColorAverage", mnuColorAverage, mnu_Color, {"色调均化"});

  // ---- filter ----
  r.push_back(Row("mnu_Filter", mnu_Filter, Item("滤镜(&F)")));
  r.push_back(Row("mnu_Filter_Blur", mnu_Filter_Blur, Item("模糊")).In(mnu_Filter));
  ArrayRows("mnuFilterBlur", mnuFilterBlur, mnu_Filter_Blur,
            {{"模糊"}, {"进一步模糊"}, {"自定义模糊..."}, {"-", false}, {"运动模糊", false},
             {"自定义运动模糊...", false}, {"-"}, {"径向模糊..."}, {"旋转模糊..."}});
  r.push_back(Row("mnu_Filter_Shape", mnu_Filter_Shape, Item("锐化")).In(mnu_Filter));
  ArrayRows("mnuFilterShape", mnuFilterShape, mnu_Filter_Shape,
            {{"锐化"}, {"进一步锐化"}, {"自定义锐化..."}, Opens("USM锐化...", &frmMain::OpenDialog<frmUSM>)});
  r.push_back(Row("mnuFilterBar1", mnuFilterBar1, Item("-")).In(mnu_Filter));
  r.push_back(Row("mnu_Filter_Pixel", mnu_Filter_Pixel, Item("像素化")).In(mnu_Filter));
  r.push_back(Row("mnu_Filter_Pixel_Point", mnu_Filter_Pixel_Point, Item("杂点")).In(mnu_Filter_Pixel));
  ArrayRows("mnuFilterPixelPoint", mnuFilterPixelPoint, mnu_Filter_Pixel_Point,
            {{"明暗斑点..."}, {"彩色斑点..."}, {"-"}, {"点化..."}});
  // A single item that still carries an opener; the three hidden mnuFilterPixelMozaic elements
  // that follow share its parent.
  SingleItem("mnu_Filter_Pixel_Mozaic", mnu_Filter_Pixel_Mozaic, mnu_Filter_Pixel,
             Opens("马赛克...", &frmMain::OpenDialog<frmMozaic>));
  ArrayRows("mnuFilterPixelMozaic", mnuFilterPixelMozaic, mnu_Filter_Pixel,
            {{"简单...", false}, {"普通...", false}, {"最佳...", false}});
  SingleItem("mnuFilterPixelPixel", mnuFilterPixelPixel, mnu_Filter_Pixel, {"像素化..."});
  r.push_back(Row("mnu_Filter_Paint", mnu_Filter_Paint, Item("绘画效果")).In(mnu_Filter));
  ArrayRows("mnuFilterPaint", mnuFilterPaint, mnu_Filter_Paint,
            {{"素描..."}, {"水彩画..."}, {"炭笔画..."}, {"-"}, {"彩色轮廓线..."}, {"黑白轮廓线..."}, {"-"},
             {"水彩2"}, {"脱色"}, {"霓虹"}, {"-"}, {"腐蚀..."}, {"风化..."}, {"-"}, {"膨胀..."}, {"收缩..."}, {"-"},
             {"雾..."}, {"雨..."}});
  r.push_back(Row("mnu_Filter_Twist", mnu_Filter_Twist, Item("扭曲")).In(mnu_Filter));
  ArrayRows("mnuFilterTwist", mnuFilterTwist, mnu_Filter_Twist,
            {Opens("切变...", &frmMain::OpenDialog<frmShear>), {"扩散高光..."},
             Opens("极坐标...", &frmMain::OpenDialog<frmPolar>), {"置换..."},
             Opens("重影...", &frmMain::OpenDialog<frmFragment>),
             Opens("瓦片偏转...", &frmMain::OpenDialog<frmTileReflection>), Opens("水波...", &frmMain::OpenDialog<frmWave>),
             Opens("波浪...", &frmMain::OpenDialog<frmRipple>), Opens("旋转扭曲...", &frmMain::OpenDialog<frmWhirlPinch>)});
  r.push_back(Row("mnu_Filter_Style", mnu_Filter_Style, Item("风格化")).In(mnu_Filter));
  ArrayRows("mnuFilterStyle", mnuFilterStyle, mnu_Filter_Style,
            {Opens("浮雕...", &frmMain::OpenDialog<frmEmboss>), Opens("边缘增强...", &frmMain::OpenDialog<frmEdge>),
             {"轮廓", false}, Opens("视频...", &frmMain::OpenDialog<frmVideo>)});
  r.push_back(Row("mnu_Filter_Pro", mnu_Filter_Pro, Item("图片效果")).In(mnu_Filter));
  ArrayRows("mnuFilterPro", mnuFilterPro, mnu_Filter_Pro,
            {{"反转片"}, {"LOMO图效..."}, {"旧照片..."}, {"-"}, Opens("摇滚黑红效果...", &frmMain::OpenDialog<frmRockBR>), {"欧式风格效果"},
             {"柔软的淡色调..."}, {"暖色婚照"}, {"-"}, {"非主流色调"}, {"非主流美化"}, {"非主流蓝色"}});
  r.push_back(Row("mnu_Filter_Special", mnu_Filter_Special, Item("特殊效果")).In(mnu_Filter));
  ArrayRows("mnuFilterSpecial", mnuFilterSpecial, mnu_Filter_Special,
            {{"Afrika", false}, {"Brown"}, {"Dark Brown"}, {"-"}, {"Heat"}, {"Ice"}, {"-"}, {"Aquarel"}, {"Comic"},
             {"Contour"}, {"DarkMoon"}, {"Despeckle"}, {"Exposal"}, {"Flame"}, {"Liquid"}, {"PurpleRain"}, {"Retro"},
             {"Spooky"}, {"Spotted"}, {"TotalEclipse"}, {"UnReal"}, {"WetPaper"}, {"Yellow"}});
  r.push_back(Row("mnu_Filter_Bin", mnu_Filter_Bin, Item("二值运算")).In(mnu_Filter));
  ArrayRows("mnuFilterBin", mnuFilterBin, mnu_Filter_Bin,
            {{"腐蚀运算..."}, {"膨胀运算..."}, {"-"}, {"开运算..."}, {"闭运算..."}});
  r.push_back(Row("mnu_Filter_Other", mnu_Filter_Other, Item("其他")).In(mnu_Filter));
  ArrayRows("mnuFilterOther", mnuFilterOther, mnu_Filter_Other,
            {{"位移..."}, {"最大值...", false}, {"最小值...", false}, Opens("自定...", &frmMain::OpenDialog<frmCustom>)});
  r.push_back(Row("mnuFilterBar2", mnuFilterBar2, Item("-", false)).In(mnu_Filter));
  r.push_back(Row("mnu_Filter_Mix", mnu_Filter_Mix, Item("混合", false)).In(mnu_Filter));
  ArrayRows("mnuFilterMix", mnuFilterMix, mnu_Filter_Mix, {{"混合颜色..."}, {"混合图像..."}});
  r.push_back(Row("mnuFilterBar3", mnuFilterBar3, Item("-", false)).In(mnu_Filter));
  r.push_back(Row("mnu_Filter_IE", mnu_Filter_IE, Item("合成图片...", false)).In(mnu_Filter));
  r.push_back(Row("mnu_Filter_UnIE", mnu_Filter_UnIE, Item("还原合成图片...", false)).In(mnu_Filter));

  // ---- character art, palettes, help ----
  r.push_back(Row("mnu_TextImage", mnu_TextImage, Item("字符画")));
  ArrayRows("mnuTextImage", mnuTextImage, mnu_TextImage,
            {{"图像生成字符画..."}, {"文字生成字符画..."}, {"生成酷字..."}});
  r.push_back(Row("mnu_ColorPad", mnu_ColorPad, Item("调色板")));
  // Element 0 starts with an empty caption; Form_Load later runs BuildPaletteMenu in its palette
  // step.
  ArrayItem("mnuClrPad", mnuClrPad, 0, mnu_ColorPad, {""});
  r.push_back(Row("mnu_About", mnu_About, Item("帮助(&H)")));
  r.push_back(Row("mnuUpdate", mnuUpdate, Item("在线更新(&U)", false)).In(mnu_About));
  r.push_back(Row("mnuAbout", mnuAbout, Item("关于Lumora(&A)...")).In(mnu_About));

  // ---- the editing canvas (placed by the resize) ----
  r.push_back(Row("qCanvas1", qCanvas1, px(81, 40, 536, 471),
                  "BkBackColor = &HA0A0A0  DrawForeColor = 0  DrawShape = 0  DrawWidth = 0  FillStyle = 0  MouseMode = 0"));

  // ---- toolbar ----
  r.push_back(Row("qFrameTop", qFrameTop, px(0, 0, 783, 40), kFrameLook));
  static const char* const kToolbarTips[] = {"新建", "打开", "保存", "撤销", "重做", "调色板", "选项", "关闭", "关于"};
  for (int16_t i = 0; i < 9; ++i) {
    // Groups: file (0-2), history (3-4), palette and options (5-6), quit and about (7-8).
    const int gap = i >= 7 ? 30 : i >= 5 ? 20 : i >= 3 ? 10 : 0;
    // Buttons are 32 wide on a 34 pitch starting at 6, plus the group gap. E.g. button 5 sits at 6
    // + 170 + 20 = 196 and button 7 at 6 + 238 + 30 = 274. Index i also picks TOOLBAR resource 100
    // + i in LoadButtonPictures.
    r.push_back(Row("cmdToolbar", cmdToolbar, i, px(6 + i * 34 + gap, 4, 32, 32),
                           std::string(kButtonLook) + "  ToolTipText = \"" + kToolbarTips[i] + "\"")
                    .In(qFrameTop));
  }

  // ---- status frame ----
  r.push_back(Row("qFrameBottom", qFrameBottom, px(0, 511, 783, 33), kFrameLook));
  r.push_back(Row("lblInfo", lblInfo, px(8, 10, 80, 14), LabelText("就绪")).In(qFrameBottom));
  // Shares the bottom frame with lblInfo and covers it (5 to 693 across against 8 to 88); it
  // starts hidden.
  r.push_back(Row("qProgressBar1", qProgressBar1, px(5, 7, 688, 19),
                  R"(Value = 50  TextShowMode = 0  Text = "123"  ProBarColor = &HA0A0A0  FrameColor = &H808080
                     TextColorMode = 0  BlockWidth = 10  BlockFill = 2  BlockFrame = 2
                     TextFont = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0)  Visible = False)")
                  .In(qFrameBottom));

  // ---- tool palette ----
  r.push_back(Row("qFrameLeft", qFrameLeft, px(0, 40, 81, 471), ""));
  struct Tool {
    int16_t index;
    const char* tip;
  };
  // Tool indices skip 3, 4 and 9; element 8 is the text tool that Form_QueryUnload checks.
  static const Tool kTools[] = {{0, "移动"}, {1, "选择"}, {2, "裁剪"}, {5, "直线"}, {6, "矩形"},
                                {7, "椭圆"}, {8, "文字"}, {10, "吸管"}, {11, "油漆桶"}};
  for (int k = 0; k < 9; ++k) {
    // Two columns 35 apart and rows 34 apart. E.g. k = 4 gives (6, 98), and the last, k = 8, gives
    // (6, 166), which ends above QTabSimple1 at 206.
    const int x = 6 + (k % 2) * 35, y = 30 + (k / 2) * 34;
    r.push_back(Row("btnTool", btnTool, kTools[k].index, px(x, y, 33, 32),
                           std::string(kButtonLook) + "  Mode = 2  ToolTipText = \"" + kTools[k].tip + "\"")
                    .In(qFrameLeft));
  }
  r.push_back(Row("QTabSimple1", QTabSimple1, px(6, 206, 68, 68), "ThinFrame = True").In(qFrameLeft));
  // The two colour squares overlap: element 0 covers 8 to 38 and element 1 covers 26 to 56 on each
  // axis.
  r.push_back(ElementRow("picColor", picColor, 1, px(26, 26, 30, 30), "Color = &HFFFFFF  Focus = False").In(QTabSimple1));
  r.push_back(ElementRow("picColor", picColor, 0, px(8, 8, 30, 30), "Color = 0  Focus = True").In(QTabSimple1));
  r.push_back(Row("imgColor", imgColor, 0, px(44, 8, 14, 14), "Stretch = True").In(QTabSimple1));
  r.push_back(Row("imgColor", imgColor, 1, px(8, 44, 14, 14), "Stretch = True").In(QTabSimple1));

  // ---- side panel ----
  r.push_back(Row("qFrameRight", qFrameRight, px(617, 40, 166, 471), "WidthMax = 166"));
  r.push_back(Row("ilTab", ilTab, px(0, 0, 16, 16), "Visible = False").In(qFrameRight));
  // The TabPro_Name values are the names of the page rows below, which are placed in this element.
  // The same names key ilTab's icons in LoadButtonPictures.
  r.push_back(Row("qtbPad", qtbPad, 0, px(3, 3, 160, 162),
                         R"(AutoSize = True  ThinFrame = True  ImageListName = "ilTab"  TabCount = 3
                            TabPro_Name0 = "picPadInfo"  TabPro_Caption0 = "信息"
                            TabPro_Name1 = "picPadNavigate"  TabPro_Caption1 = "导航"
                            TabPro_Name2 = "picPadMap"  TabPro_Caption2 = "直方图")")
                  .In(qFrameRight));
  r.push_back(Row("picPadInfo", picPadInfo, px(0, 0, 152, 118), kPage).In(qtbPad.DesignElement(0)));
  r.push_back(Row("lblPadCaption", lblPadCaption, 0, px(6, 3, 100, 14), LabelText("全图大小")).In(picPadInfo));
  r.push_back(Row("lblSize", lblSize, 0, px(16, 17, 64, 13), LabelText("宽：")).In(picPadInfo));
  r.push_back(Row("lblSize", lblSize, 1, px(84, 17, 64, 13), LabelText("高：")).In(picPadInfo));
  r.push_back(Row("lblPadCaption", lblPadCaption, 1, px(6, 33, 100, 14), LabelText("当前位置")).In(picPadInfo));
  r.push_back(Row("lblCurPos", lblCurPos, 0, px(16, 47, 64, 13), LabelText("X：")).In(picPadInfo));
  r.push_back(Row("lblCurPos", lblCurPos, 1, px(84, 47, 64, 13), LabelText("Y：")).In(picPadInfo));
  r.push_back(Row("lblPadCaption", lblPadCaption, 2, px(6, 63, 100, 14), LabelText("选区")).In(picPadInfo));
  static const char* const kPos[] = {"左：", "右：", "上：", "下：", "宽：", "高："};
  // Even i goes to the left column at 16 and odd i to the right at 84, two per row, 13 apart from
  // 77. E.g. i = 4 (宽：) sits at (16, 103).
  for (int16_t i = 0; i < 6; ++i)
    r.push_back(Row("lblPos", lblPos, i, px(i % 2 ? 84 : 16, 77 + (i / 2) * 13, 64, 13), LabelText(kPos[i])).In(picPadInfo));

  // All three pages of element 0 are placed at the same origin with the same 152 x 118 size.
  r.push_back(Row("picPadNavigate", picPadNavigate, px(0, 0, 152, 118), kPage).In(qtbPad.DesignElement(0)));
  r.push_back(Row("cmbZoom", cmbZoom, px(4, 4, 70, 20), "Style = 2").In(picPadNavigate));
  r.push_back(Row("qmsZoom", qmsZoom, px(80, 9, 68, 10), "Min = 1").In(picPadNavigate));
  r.push_back(Row("shpNavigate", shpNavigate, px(3, 29, 146, 86), "BorderColor = &HC0C0C0").In(picPadNavigate));
  r.push_back(Row("picNavigate", picNavigate, px(4, 30, 144, 84), "BkBackColor = &HF8F8F8").In(picPadNavigate));

  r.push_back(Row("picPadMap", picPadMap, px(0, 0, 152, 118), kPage).In(qtbPad.DesignElement(0)));
  r.push_back(Row("lblHist", lblHist, px(6, 8, 30, 14), LabelText("通道")).In(picPadMap));
  r.push_back(Row("cmbHist", cmbHist, px(40, 4, 108, 20), "Style = 2").In(picPadMap));
  r.push_back(Row("shpMap", shpMap, px(3, 29, 146, 86), "BorderColor = &HC0C0C0").In(picPadMap));
  r.push_back(Row("picMap", picMap, px(4, 30, 144, 84), "BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  BackColor = &HFFFFFF")
                  .In(picPadMap));

  // Starts at 168, just below element 0 (3 + 162 = 165).
  r.push_back(Row("qtbPad", qtbPad, 1, px(3, 168, 160, 110),
                         R"(AutoSize = True  ThinFrame = True  ImageListName = "ilTab"  TabCount = 1
                            TabPro_Name0 = "picPadLine"  TabPro_Caption0 = "绘图")")
                  .In(qFrameRight));
  r.push_back(Row("picPadLine", picPadLine, px(0, 0, 152, 74), kPage).In(qtbPad.DesignElement(1)));
  r.push_back(Row("lblFill", lblFill, px(6, 8, 30, 14), LabelText("填充")).In(picPadLine));
  r.push_back(Row("cmbFill", cmbFill, px(40, 4, 108, 20), "Style = 2").In(picPadLine));
  r.push_back(Row("lblLine", lblLine, px(6, 32, 30, 14), LabelText("线型")).In(picPadLine));
  r.push_back(Row("cmbLine", cmbLine, px(40, 28, 108, 20), "Style = 2").In(picPadLine));
  r.push_back(Row("lblWidth", lblWidth, px(6, 57, 30, 14), LabelText("粗细")).In(picPadLine));
  // The slider and the number box share the 1 to 100 range and start at 1; step 9 of Form_Load
  // sets the slider to 1 again.
  r.push_back(Row("qsnLine", qsnLine, px(40, 60, 66, 10), "Min = 1  Max = 100  Value = 1").In(picPadLine));
  r.push_back(Row("txtLine", txtLine, px(112, 54, 36, 18),
                  R"(Alignment = 2  IsNumText = True  FixNumber = True  Min = 1  Max = 100  Text = "1")")
                  .In(picPadLine));

  // Starts at 281, just below element 1 (168 + 110 = 278).
  r.push_back(Row("qtbPad", qtbPad, 2, px(3, 281, 160, 186),
                         R"(AutoSize = True  ThinFrame = True  ImageListName = "ilTab"  TabCount = 3
                            TabPro_Name0 = "picPadColor"  TabPro_Caption0 = "调色"
                            TabPro_Name1 = "picPadColorPad"  TabPro_Caption1 = "色板"
                            TabPro_Name2 = "picPadColorList"  TabPro_Caption2 = "色表")")
                  .In(qFrameRight));
  r.push_back(Row("picPadColor", picPadColor, px(0, 0, 152, 147), kPage).In(qtbPad.DesignElement(2)));
  r.push_back(Row("QCA", QCA, px(0, 2, 152, 70), "BackColor = &HF2F2F2  Visible = False").In(picPadColor));
  r.push_back(Row("picColorPadColor", picColorPadColor, px(3, 71, 145, 75), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True")
                  .In(picPadColor));
  // The pad fits itself to its 16 x 9 + 1 pixel grid and frame, 151 square:
  // its page holds that whole.
  r.push_back(Row("picPadColorPad", picPadColorPad, px(0, 0, 152, 152), kPage).In(qtbPad.DesignElement(2)));
  // Placed at (1, 1) in its 152-square page, so its 151 pixels fill the rest.
  r.push_back(Row("QPalColor", QPalColor, px(1, 1, 151, 151), "").In(picPadColorPad));
  r.push_back(Row("picPadColorList", picPadColorList, px(0, 0, 152, 147), kPage).In(qtbPad.DesignElement(2)));
  r.push_back(Row("cmbColorList", cmbColorList, px(4, 4, 144, 20), "Style = 2").In(picPadColorList));
  r.push_back(Row("QColorList1", QColorList1, px(4, 28, 144, 116),
                  R"(BackColor = &HF7F7F7  FrameColor = &HDDDDDD  SelColorFrameColor = &HFFD8B4  ItemHeight = 17
                     ColorWidth = 24  ColorHeight = 11)")
                  .In(picPadColorList));

  // The parts add up to this size: 81 + 536 + 166 = 783 across and 40 + 471 + 33 = 544 down, the
  // same split Form_Resize computes.
  Layout(px(783, 544), std::move(r));
  BindEvents();
}

frmMain::~frmMain() {
  // Only a form that is still loaded is unloaded here.
  if (IsLoaded()) Unload(5);
}

// Array controls get one handler that receives the element Index; picColor below is handled
// element by element instead.
void frmMain::BindEvents() {
  Events.Load = [this] { Form_Load(); };
  Events.Activate = [this] { Form_Activate(); };
  Events.Resize = [this] { Form_Resize(); };
  Events.QueryUnload = [this](int16_t& Cancel, int16_t UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };

  mnuNew.Events.Click = [this] { mnuNew_Click(); };
  mnuOpen.Events.Click = [this] { mnuOpen_Click(); };
  mnuClose.Events.Click = [this] { mnuClose_Click(); };
  mnuSave.Events.Click = [this] { mnuSave_Click(); };
  mnuSaveAs.Events.Click = [this] { mnuSaveAs_Click(); };
  mnuPrint.Events.Click = [this] { mnuPrint_Click(); };
  mnuQuit.Events.Click = [this] { mnuQuit_Click(); };
  mnuUndo.Events.Click = [this] { mnuUndo_Click(); };
  mnuRedo.Events.Click = [this] { mnuRedo_Click(); };
  mnuCut.Events.Click = [this] { mnuCut_Click(); };
  mnuCopy.Events.Click = [this] { mnuCopy_Click(); };
  mnuPaste.Events.Click = [this] { mnuPaste_Click(); };
  mnuUpdate.Events.Click = [this] { mnuUpdate_Click(); };
  mnuAbout.Events.Click = [this] { mnuAbout_Click(); };
  // Binds the menu arrays and single items recorded by the constructor's helpers, so it runs only
  // after those rows are made.
  BindMenuEvents();

  cmdToolbar.Events.Click = [this](int16_t Index) { cmdToolbar_Click(Index); };
  btnTool.Events.Click = [this](int16_t Index) { btnTool_Click(Index); };
  // Each colour square gets its own handlers with its index captured.
  picColor.ForEach([this](int16_t i, ColorPad& p) {
    p.Events.Click = [this, i] { picColor_Click(i); };
    p.Events.ColorChange = [this, i] { picColor_ColorChange(i); };
  });
  imgColor.Events.Click = [this](int16_t Index) { imgColor_Click(Index); };
  // The colour adjuster passes R, G, B and the packed colour by reference.
  QCA.Events.RGBChange = [this](uint8_t& R, uint8_t& G, uint8_t& B, int32_t& Color) { QCA_RGBChange(R, G, B, Color); };
  QPalColor.Events.ChooseColor = [this](uint32_t& c, int16_t& b) { QPalColor_ChooseColor(c, b); };
  picColorPadColor.Events.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picColorPadColor_MouseDown(b, s, x, y); };
  picColorPadColor.Events.MouseMove = [this](int16_t b, int16_t s, float x, float y) { picColorPadColor_MouseMove(b, s, x, y); };
  picColorPadColor.Events.MouseUp = [this](int16_t b, int16_t s, float x, float y) { picColorPadColor_MouseUp(b, s, x, y); };
  cmbColorList.Events.Click = [this] { cmbColorList_Click(); };
  QColorList1.Events.ItemClick = [this](std::string& t, uint32_t& c, int16_t& b) { QColorList1_ItemClick(t, c, b); };

  cmbLine.Events.Click = [this] { cmbLine_Click(); };
  cmbFill.Events.Click = [this] { cmbFill_Click(); };
  qsnLine.Events.ValueChange = [this] { qsnLine_ValueChange(); };
  txtLine.Events.NumberChanged = [this](std::string& n) { txtLine_NumberChanged(n); };
  cmbZoom.Events.Click = [this] { cmbZoom_Click(); };
  qmsZoom.Events.ValueChange = [this] { qmsZoom_ValueChange(); };
  picNavigate.Events.NavigateChange = [this](int32_t x, int32_t y) { picNavigate_NavigateChange(x, y); };
  cmbHist.Events.Click = [this] { cmbHist_Click(); };
  qtbPad.Events.TabClick = [this](int16_t Index, int16_t tab) { qtbPad_TabClick(Index, tab); };
  qFrameRight.Events.ShowFinish = [this] { qFrameRight_ShowFinish(); };
  qFrameBottom.Events.ResizeFinish = [this] { qFrameBottom_ResizeFinish(); };
  // An empty handler: highlights do nothing.
  ctxHookMenu1.Events.Highlight = [](std::string&) {};

  // The canvas events, each forwarded to the qCanvas1_ handler of the same name.
  auto& e = qCanvas1.Events;
  e.MouseMove = [this](int32_t x, int32_t y) { qCanvas1_MouseMove(x, y); };
  e.MouseUp = [this](int32_t x, int32_t y) { qCanvas1_MouseUp(x, y); };
  e.ClipChange = [this](int32_t l, int32_t t, int32_t r, int32_t b) { qCanvas1_ClipChange(l, t, r, b); };
  e.FocusChange = [this](int32_t l, int32_t t, int32_t r, int32_t b) { qCanvas1_FocusChange(l, t, r, b); };
  e.FocusChanged = [this](int32_t l, int32_t t, int32_t r, int32_t b) { qCanvas1_FocusChanged(l, t, r, b); };
  e.ZoomChange = [this] { qCanvas1_ZoomChange(); };
  e.FocusDisable = [this] { qCanvas1_FocusDisable(); };
  e.PicMove = [this] { qCanvas1_PicMove(); };
  e.DrawLineFinish = [this] { qCanvas1_DrawLineFinish(); };
  e.DrawTextFinish = [this] { qCanvas1_DrawTextFinish(); };
  e.DrawText = [this] { qCanvas1_DrawText(); };
  e.ColorSucker = [this](int32_t x, int32_t y) { qCanvas1_ColorSucker(x, y); };
  e.SuckerColor = [this](uint8_t r, uint8_t g, uint8_t b, int16_t a, int32_t i) { qCanvas1_SuckerColor(r, g, b, a, i); };
  e.LoadFinish = [this](bool ok) { qCanvas1_LoadFinish(ok); };
  e.PaintFinish = [this] { qCanvas1_PaintFinish(); };
  e.MouseOut = [this] { qCanvas1_MouseOut(); };
  e.ColorModeChanged = [this](int32_t& mode) { qCanvas1_ColorModeChanged(mode); };
  e.ProgressBegin = [this](int32_t a, int32_t b) { qCanvas1_ProgressBegin(a, b); };
  e.Progress = [this](int32_t v) { qCanvas1_Progress(v); };
  e.ProgressEnd = [this](int32_t& ms) { qCanvas1_ProgressEnd(ms); };
  e.DblClick = [this] { qCanvas1_DblClick(); };
}

// Callers clear StepLog at the start of a load or a close, so it holds only the latest sequence.
void frmMain::Step(const char* name) { StepLog.emplace_back(name); }

// ---- load ----------------------------------------------------------------------

// The pictures of the toolbar, the tool palette and the side panel's tabs.
void frmMain::LoadButtonPictures() {
  std::span<const uint8_t> bytes;
  // Toolbar button i uses TOOLBAR resource 100 + i and tool i uses TOOL 200 + i, e.g. the text
  // tool uses 208. A missing resource leaves that button without a picture.
  for (QButtonXP& b : cmdToolbar)
    if (FindResData(100 + b.Index(), "TOOLBAR", &bytes)) b.Picture(bytes);
  for (QButtonXP& b : btnTool)
    if (FindResData(200 + b.Index(), "TOOL", &bytes)) b.Picture(bytes);
  // The side panel's tab icons, keyed by the page names the tabs carry.
  static const char* const kTabPages[] = {"picPadInfo",  "picPadNavigate", "picPadMap",      "picPadLine",
                                          "picPadColor", "picPadColorPad", "picPadColorList"};
  // Tab icon i is TABICON 100 + i, in kTabPages order. Names already in ilTab are skipped, so a
  // second call adds no duplicates.
  for (int i = 0; i < 7; ++i)
    if (!ilTab.ImageExist(Variant(kTabPages[i])) && FindResData(100 + i, "TABICON", &bytes))
      ilTab.AddImageBytes(bytes, kTabPages[i]);
}

void frmMain::Form_Load() {
  StepLog.clear();
  LoadButtonPictures();
  // 1. Off the screen while it loads.
  Move(-Width(), -Height());
  Step("offscreen");
  // 2.
  m_hWnd = hWnd();
  Step("handle");
  // 3. The temporary folder: a private folder inside tmp, temp or the system's.
  m_TempPath = mPrivateTemp::Folder(mPrivateTemp::BaseFolder());
  Step("temp");
  // 4. The file dialog's preview settings for this run.
  DialogPreview(true);
  DialogFitMode(0);
  // The document host is made after the file dialog settings and before step 5 closes the
  // document.
  m_DocumentHost = MakeDocumentHost(*this);
  Step("dialog");
  // 5. No document.
  mnuClose_Click();
  Step("close");
  // 6. Palette menu and colour lists.
  LoadColorPictures();
  // Fills the palette menu whose element 0 the constructor made with an empty caption.
  BuildPaletteMenu();
  LoadColorListNames();
  // Selects entry 0 only when the list has entries.
  if (cmbColorList.ListCount() > 0) cmbColorList.ListIndex(0);
  Step("palettes");
  // 7.
  auto f = Font();
  f->Name("宋体");
  f->Size(Currency::FromDouble(9));
  Step("font");
  // 8. The coded combos.
  cmbHist.Clear();
  for (const char* t : {"RGB", "#CFF0000红", "#C00FF00绿", "#C0000FF蓝", "#C7F7F7F灰度", "颜色"}) cmbHist.AddItem(t);
  cmbLine.Clear();
  cmbLine.AddItem("无线条色");
  // cmbLine ends with 6 items: 无线条色, then one coded entry for each i from 0 to 4. ListIndex(1)
  // below therefore picks the first coded one.
  for (int i = 0; i <= 4; ++i) cmbLine.AddItem("#G@L0000000" + std::to_string(i));
  cmbFill.Clear();
  cmbFill.AddItem("无填充色");
  cmbFill.AddItem("#G@FFFFFFFFF");
  for (int i = 0; i <= 52; ++i) {
    char code[16];
    // Eight zero-padded digits, e.g. i = 7 gives #G@F00000007. With the two items before, cmbFill
    // holds 55 items.
    std::snprintf(code, sizeof code, "#G@F%08d", i);
    cmbFill.AddItem(code);
  }
  // Sets the combo window's height to the drop-down height while keeping its place and width. It
  // then sets the selection field's height, which is item -1 of CB_SETITEMHEIGHT.
  auto dropped = [](ComboBox& c, int height, int field) {
    RECT rc = c.PixelRect();
    MoveWindow(c.hWnd(), rc.left, rc.top, rc.right - rc.left, height, TRUE);
    SendMessage(c.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  };
  dropped(cmbHist, 200, 15);
  dropped(cmbLine, 200, 15);
  dropped(cmbFill, 150, 15);
  // Owner drawing is hooked for the histogram and line combos here, and for the zoom combo in step
  // 10.
  HookCombo(cmbHist.hWnd());
  HookCombo(cmbLine.hWnd());
  cmbHist.ListIndex(0);
  // cmbFill at 0 is 无填充色, which agrees with the unfilled brush set in step 13.
  cmbLine.ListIndex(1);
  cmbFill.ListIndex(0);
  Step("combos");
  // 9.
  qsnLine.Value(1);
  Step("width");
  // 10. The zoom combo stays empty until there is an image.
  dropped(cmbZoom, 150, 12);
  // -1 leaves no item selected.
  cmbZoom.ListIndex(-1);
  HookCombo(cmbZoom.hWnd());
  Step("zoom");
  // 11.
  Caption(MdlMain::AppTitle);
  // Shown while still off-screen from step 1, so the first activation can centre it.
  Visible(true);
  Step("visible");
  // 12.
  QCA.Visible(true);
  Step("adjuster");
  // 13. Shapes are not filled until a fill is chosen.
  qCanvas1.uc_Draw->LineType(0);
  qCanvas1.uc_Draw->BrushType(0);
  qCanvas1.uc_Draw->FillColor1(cGDIplus_Draw::GdiColor(0, 0));
  qCanvas1.DrawBackColor(0xFFFFFF);
  Step("draw");
  // 14.
  MdlMain::TrimWorkingSet();
  Step("trim");
  // 15. Clipboard changes and the minimum size.
  m_cSubclass = std::make_unique<cSubclass>();
  m_cSubclass->Events.RaiseWM = [this](int32_t& WM, LPARAM& l, WPARAM& w, bool& handled) {
    m_cSubclass_RaiseWM(WM, l, w, handled);
  };
  m_cSubclass->AddSubclass(m_hWnd);
  m_cSubclass->AddMsg(WM_DRAWCLIPBOARD, cSubclass::MSG_AFTER);
  m_cSubclass->AddMsg(WM_GETMINMAXINFO, cSubclass::MSG_BEFORE);
  m_cSubclass->AddMsg(static_cast<int32_t>(kFloodFillDone), cSubclass::MSG_AFTER);
  m_cSubclass->AddMsg(static_cast<int32_t>(kQuitAfterClick), cSubclass::MSG_AFTER);
  Step("subclass");
  // 16.
  m_Clipboard = std::make_unique<cClipBoard>();
  // Made after the subclass: a WM_DRAWCLIPBOARD that comes while m_Clipboard is still null counts
  // as format 0 and disables Paste.
  m_Clipboard->Initialize(m_hWnd);
  Step("clipboard");

  // The menu skin draws the menu bar and every popup of this window.
  ctxHookMenu1.GetMenuControls = [this] {
    // Lists every menu control with its name, its element index or -1, and its caption, which are
    // the same name and index pairs the constructor recorded.
    std::vector<ctxHookMenu::MenuControl> list;
    for (Control* c : Controls())
      if (c->Kind() == ControlKind::Menu)
        list.push_back({c->Name(), c->IsArrayElement() ? c->Index() : -1, static_cast<Menu*>(c)->Caption()});
    return list;
  };
  ctxHookMenu1.Init(m_hWnd);
  // The skinned menu bar has its own height: lay out the client again.
  Form_Resize();
}

// ---- activation, resize ------------------------------------------------------------

void frmMain::Form_Activate() {
  // Only the first activation runs; the flag is set at the end.
  if (m_FirstActivated) return;
  // The side panel stacks its tab containers at their sizes once they have
  // sized themselves to their pages (which they do when they are shown).
  qFrameRight.Refresh();
  RECT wr;
  GetWindowRect(hWnd(), &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Centres the window on the primary screen using its outer size, e.g. a 799-wide window on a
  // 1920 screen goes to x = 560. Size and Z order are kept, and the window is not activated again.
  SetWindowPos(hWnd(), HWND(), (sw - w) / 2, (sh - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_FirstActivated = true;
}

namespace {
// Moves a control only when its place changes (every move redraws a frame).
void MoveIfChanged(Control& c, float l, float t, float w, float h) {
  // Compares exact float values; if any one of the four differs, all four are applied.
  if (c.Left() != l || c.Top() != t || c.Width() != w || c.Height() != h) c.Move(l, t, w, h);
}
}  // namespace

// At the design size, 783 x 544, the bottom frame lands at 511 and the right frame at 617, as laid
// out. When the window is too small, the side frames' height and the right frame's left edge stop
// at 0.
void frmMain::DockFrames() {
  const float W = ScaleWidth(), H = ScaleHeight();
  const float top = qFrameTop.Height(), bottom = qFrameBottom.Height();
  MoveIfChanged(qFrameTop, 0, 0, W, top);
  MoveIfChanged(qFrameBottom, 0, H - bottom, W, bottom);
  const float side = H - top - bottom > 0 ? H - top - bottom : 0;
  MoveIfChanged(qFrameLeft, 0, top, qFrameLeft.Width(), side);
  MoveIfChanged(qFrameRight, W - qFrameRight.Width() > 0 ? W - qFrameRight.Width() : 0, top, qFrameRight.Width(), side);
}

void frmMain::Form_Resize() {
  // The frames keep to their edges.
  DockFrames();
  // The canvas takes the rest; a window smaller than its frames leaves it 0 wide or high.
  float w = ScaleWidth() - qFrameLeft.Width() - qFrameRight.Width();
  float h = ScaleHeight() - qFrameTop.Height() - qFrameBottom.Height();
  // E.g. 783 - 81 - 166 = 536 wide and 544 - 40 - 33 = 471 high at the design size.
  MoveIfChanged(qCanvas1, qFrameLeft.Width(), qFrameTop.Height(), w > 0 ? w : 0, h > 0 ? h : 0);
}

// Redoes the whole layout when the side panel reports that it has finished showing.
void frmMain::qFrameRight_ShowFinish() { Form_Resize(); }

// ---- unload ----------------------------------------------------------------------

int16_t frmMain::AskSaveQuestion() {
  // The prompt names LastFilename_. AskSave, when set, answers instead of the message box, and
  // either answer is returned unchanged.
  const std::string prompt = "是否保存图片“" + LastFilename_ + "”？";
  if (AskSave) return AskSave(prompt);
  return MsgBox(prompt, 3 + 32, MdlMain::AppTitle);
}

void frmMain::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  (void)UnloadMode;
  // Steps 1 to 4 here and 5 to 9 in Form_Unload make up one close in StepLog.
  StepLog.clear();
  // 1. Not while the text tool is open.
  if (TextToolOpen && btnTool(8).Value()) {
    Cancel = 1;
    Step("refused: text tool");
    return;
  }
  // 2.
  MdlMain::DialogAccepted = false;
  Step("accepted false");
  // 3. Changed work: ask. A Save that was cancelled or failed keeps the window.
  if (m_UndoPos > 1) {
    const int16_t answer = AskSaveQuestion();
    Step("asked");
    // Answer 2 keeps the window. Answer 6 saves and keeps the window if SaveDocument returns
    // false. Any other answer closes without saving.
    if (answer == 2 || (answer == 6 && !SaveDocument())) {
      Cancel = 1;
      Step("refused");
      return;
    }
  }
  // 4.
  MdlMain::DialogAccepted = true;
  Step("accepted true");
}

// The subclass is released before the clipboard object, and m_cSubclass_RaiseWM tests m_Clipboard
// for null in any case.
void frmMain::Form_Unload(int16_t& Cancel) {
  (void)Cancel;
  // 5.
  qCanvas1.Clear();
  picNavigate.Clear();
  Step("canvas cleared");
  // 6.
  ClearUndoFiles();
  Step("undo files");
  // 7.
  m_cSubclass.reset();
  Step("subclass released");
  // 8.
  m_Clipboard.reset();
  Step("clipboard released");
  // 9.
  mDataPtr::UnmapDataPointers();
  Step("views unmapped");
  // The menu skin, the private temp folder and the document host are released last, with the host
  // after all else.
  ctxHookMenu1.RestoreMenus();
  mPrivateTemp::Remove();
  m_DocumentHost.reset();
}

// ---- window messages ---------------------------------------------------------------

void frmMain::m_cSubclass_RaiseWM(int32_t& WM, LPARAM& lParam, WPARAM& wParam, bool& bHandled) {
  if (WM == static_cast<int32_t>(WM_DRAWCLIPBOARD)) {
    // Paste is enabled only for CF_BITMAP or CF_DIB; with no clipboard object the format counts as
    // 0 and Paste is disabled.
    const int32_t fmt = m_Clipboard ? m_Clipboard->ClipboardFormat() : 0;
    mnuPaste.Enabled(fmt == static_cast<int32_t>(CF_BITMAP) || fmt == static_cast<int32_t>(CF_DIB));
  } else if (WM == static_cast<int32_t>(WM_GETMINMAXINFO)) {
    // The minimum tracking size, 450 by 300, is written into the structure lParam points to. The
    // message is then marked handled, and DefWindowProc is called with the same parameters.
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
    if (mmi) {
      // Edited in a local copy and written back whole.
      MINMAXINFO copy = *mmi;
      copy.ptMinTrackSize.x = 450;
      copy.ptMinTrackSize.y = 300;
      *mmi = copy;
    }
    bHandled = true;
    DefWindowProc(m_hWnd, WM_GETMINMAXINFO, wParam, lParam);
  } else if (WM == static_cast<int32_t>(kFloodFillDone)) {
    // Private message: finishes a flood fill through FloodFillDone.
    FloodFillDone();
  } else if (WM == static_cast<int32_t>(kQuitAfterClick)) {
    // Private message: runs the Quit menu handler.
    mnuQuit_Click();
  } else if (MdlMain::QuitMessage != 0 && WM == static_cast<int32_t>(MdlMain::QuitMessage)) {
    Unload(1);
  }
}

// The runtime's default frmMain instance.
frmMain& MainWindow() { return Default<frmMain>(); }
