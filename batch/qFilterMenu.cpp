/*
 * Builds the operation chooser, a popup menu tree whose items each raise FilterClick with a batch
 * id, and turns an id plus its values into a step's one-line text. The constructor lays out rows
 * for fixed items and for the indexed groups in Groups(), then wires clicks: fixed items raise a
 * set id, and group arrays go through GroupClick, which maps the element index back to an id with
 * the same table. EnumToString takes a name from kNames or from the operations table.
 * EnumToString_Variant formats the step text, either in a fixed format per id or from the rows of
 * the id's panel in mBatchPanels.
 */
#include "batch/qFilterMenu.h"

#include <array>
#include <cmath>
#include <string_view>

#include "batch/mBatchPanels.h"
#include "canvas/mOperations.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The names of the ids; nullptr: the name of the operation whose row in
// the table of operations has the id as its batch step.
const std::array<const char*, 76> kNames = {
    "图像大小", "画布大小", "水平翻转", "垂直翻转", "旋转", "", "普通灰度", "Lab灰度", "去色", "单色",
    "反色", "绿色 ←→ 蓝色", "红色 ←→ 蓝色", "红色 ←→ 绿色", "RGB to BRG", "RGB to GBR", "自动色阶", "自动对比度",
    "自动颜色", "色彩均衡 普通", "色彩均衡 亮度对比度", "色彩均衡 色彩饱和度", "自动白平衡", nullptr, "增强红色",
    "增强绿色", "增强蓝色", "增强黄色", "柔和红色", "柔和绿色", "柔和橙色", "柔和黄色", "柔和紫色",
    "改变色调(模式1)", "改变色调(模式2)", "改变色调(模式3)", "补色", "色调分离", "色调均化", nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, "马赛克", nullptr, nullptr, nullptr, nullptr, nullptr,
    "水彩2", "脱色", "霓虹", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "扩散高光", "极坐标", "重影",
    nullptr, "浮雕", "视频", "反转片", nullptr, nullptr, "摇滚黑红效果", "欧式风格效果", nullptr,
    "暖色婚照", "非主流色调", "非主流美化", "非主流蓝色",
};

// One entry of a group; its position in the group's items is the index of the menu array element
// that the click reports.
struct Item {
  const char* caption;  // nullptr: the id's name and "..." (it opens a panel)
  // Several ids appear both here and in the constructor's fixed items, so an id must be kept in
  // step in both places.
  int32_t id;           // -1: separator or submenu
};

struct Group {
  const char* name;
  std::vector<Item> items;
};

// The indexed groups: each item's caption and the id it raises.
const std::vector<Group>& Groups() {
  // Built once on first call and then shared. Separators "-" and the submenu entry take an index
  // too, so inserting an item shifts the index of every later item, and the layout and click
  // mapping both follow that shift.
  static const std::vector<Group> groups = {
      {"mnuImageMirror", {{"水平翻转", 2}, {"垂直翻转", 3}}},
      {"mnuRGBtoGrey", {{"普通", 6}, {"Lab灰度", 7}, {"去色", 8}}},
      {"mnuColorRotate",
       {{"绿色 ←→ 蓝色", 11}, {"红色 ←→ 蓝色", 12}, {"红色 ←→ 绿色", 13}, {"-", -1}, {"RGB to BRG", 14},
        {"RGB to GBR", 15}}},
      {"mnuColorAdjust",
       {{"自动色阶(&A)", 16}, {"自动对比度(&U)", 17}, {"自动颜色(&O)", 18}, {"-", -1}, {"色彩均衡(&B)", -1},
        {"自动白平衡", 22}, {nullptr, 23}}},
      {"mnuColorAdjustBalance", {{"普通", 19}, {"亮度对比度", 20}, {"色彩饱和度", 21}}},
      {"mnuColorHard", {{"增强红色", 24}, {"增强绿色", 25}, {"增强蓝色", 26}, {"增强黄色", 27}}},
      {"mnuColorSoft", {{"柔和红色", 28}, {"柔和绿色", 29}, {"柔和橙色", 30}, {"柔和黄色", 31}, {"柔和紫色", 32}}},
      {"mnuColorChange", {{"改变色调(模式1)...", 33}, {"改变色调(模式2)...", 34}, {"改变色调(模式3)...", 35}}},
      {"mnuFilterShape", {{nullptr, 40}, {nullptr, 41}}},
      {"mnuFilterPixelPoint", {{nullptr, 42}, {nullptr, 43}, {"-", -1}, {nullptr, 44}}},
      {"mnuFilterPaint",
       {{nullptr, 46}, {nullptr, 47}, {nullptr, 48}, {"-", -1}, {nullptr, 49},
        {nullptr, 50}, {"-", -1}, {"水彩2", 51}, {"脱色", 52}, {"霓虹", 53}, {"-", -1}, {nullptr, 54},
        {nullptr, 55}, {"-", -1}, {nullptr, 56}, {nullptr, 57}, {"-", -1}, {nullptr, 58}, {nullptr, 59}}},
      {"mnuFilterTwist", {{"扩散高光...", 60}, {"极坐标...", 61}, {"重影...", 62}, {nullptr, 63}}},
      {"mnuFilterStyle", {{"浮雕...", 64}, {"视频...", 65}}},
      {"mnuFilterPro",
       {{"反转片", 66}, {nullptr, 67}, {nullptr, 68}, {"-", -1}, {"摇滚黑红效果...", 69},
        {"欧式风格效果", 70}, {nullptr, 71}, {"暖色婚照", 72}, {"-", -1}, {"非主流色调", 73},
        {"非主流美化", 74}, {"非主流蓝色", 75}}},
  };
  return groups;
}

// Linear search by name. An unknown name gives the empty group, so AddGroup adds no rows and
// IdOfGroupItem returns -1.
const Group& GroupOf(std::string_view name) {
  for (const Group& g : Groups())
    if (name == g.name) return g;
  static const Group none{"", {}};
  return none;
}

// Each Row takes its caption as property text.
std::string Caption(const std::string& text) { return "Caption = \"" + text + "\""; }

// The item of an id that opens a panel.
std::string PanelCaption(int32_t id) { return qFilterMenu::EnumToString(id) + "..."; }

// The group's elements, except one index left to a submenu of its own: a
// submenu's row must name a parent that lives as long as the rows, which an
// array element does not (elements are made anew at each load).
void AddGroup(std::vector<Row>& rows, const char* name, ControlArray<Menu>& array, Menu& parent, int skip = -1,
              Menu* skipped = nullptr, const char* skippedName = nullptr) {
  const Group& g = GroupOf(name);
  for (size_t i = 0; i < g.items.size(); ++i) {
    // An item with no caption opens a panel, so its caption is the id's name followed by "...".
    // For example, id 40 gets its name from the operations table.
    const std::string caption = g.items[i].caption ? g.items[i].caption : PanelCaption(g.items[i].id);
    // The skipped index becomes a row of the named submenu rather than an array element, so that
    // array index is left unused. Its id is -1, so a click on it would raise nothing anyway.
    if (static_cast<int>(i) == skip) {
      rows.push_back(Row(skippedName, *skipped, Caption(caption)).In(parent));
      continue;
    }
    // The array element index is the item's position i, which is the index GroupClick later
    // receives.
    rows.push_back(Row(name, array, static_cast<int16_t>(i), Caption(caption)).In(parent));
  }
}

// The value as a number, text included; false when it reads as none.
bool NumberOf(const Variant& v, double& out) {
  // A number is taken as it is, without going through text.
  if (v.IsNumeric()) {
    out = v.ToDouble();
    return true;
  }
  const std::string s = v.ToString();
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod skips leading blanks. Only trailing spaces may follow the number: "12 " reads as 12,
  // while "12x" reads as none.
  out = std::strtod(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  return end && *end == '\0';
}

// The entry of a 0-based table a value names exactly; "" for anything else.
template <size_t N>
std::string Lookup(const Variant& v, const std::array<const char*, N>& table, int first) {
  double d = 0;
  // Only whole values name an entry. For example, 2.5 gives "".
  if (!NumberOf(v, d) || d != std::floor(d)) return "";
  const double k = d - first;
  // first is the value of entry 0. For example, kPatterns uses first 1, so the value 3 gives k 2,
  // which is "3×3", while 0 or 5 give "".
  if (k < 0 || k >= static_cast<double>(N)) return "";
  return table[static_cast<size_t>(k)];
}

// Indexed from 0 by the canvas step's third value, so 0 is "正中" and 5 is "右下".
const std::array<const char*, 9> kAnchors = {"正中", "左上", "中上", "右上", "右中", "右下", "中下", "左下", "左中"};
const std::array<const char*, 4> kPatterns = {"网格", "条形", "3×3", "圆点"};
// Appended straight after the mosaic step's third value, indexed from 1.
const std::array<const char*, 6> kMosaicTail = {"0", "", "1", "", "2", ""};

std::string Mark(const Variant& v) { return v.ToBool() ? "√" : "×"; }
std::string YesNo(const Variant& v) { return v.ToBool() ? "是" : "否"; }

}  // namespace

qFilterMenu::qFilterMenu() {
  // The root row and the image submenu. Each later row names its parent with In, and that parent's
  // row is pushed before the row itself.
  std::vector<Row> rows{
      Row("mnu_Filter_Add", mnu_Filter_Add, Caption("添加滤镜")),
      Row("mnu_Image", mnu_Image, Caption("图像")).In(mnu_Filter_Add),
      Row("mnuResizePicture", mnuResizePicture, Caption("图像大小...")).In(mnu_Image),
      Row("mnuResizeMap", mnuResizeMap, Caption("画布大小...")).In(mnu_Image),
      Row("mnuImageBar1", mnuImageBar1, Caption("-")).In(mnu_Image),
      Row("mnu_Image_Mirror", mnu_Image_Mirror, Caption("翻转")).In(mnu_Image),
  };
  AddGroup(rows, "mnuImageMirror", mnuImageMirror, mnu_Image_Mirror);
  rows.push_back(Row("mnuImageRotate", mnuImageRotate, Caption("旋转...")).In(mnu_Image));

  rows.push_back(Row("mnu_Color", mnu_Color, Caption("色彩(&C)")).In(mnu_Filter_Add));
  rows.push_back(Row("mnu_Color_Grey", mnu_Color_Grey, Caption("灰度")).In(mnu_Color));
  AddGroup(rows, "mnuRGBtoGrey", mnuRGBtoGrey, mnu_Color_Grey);
  rows.push_back(Row("mnuColorRemove", mnuColorRemove, Caption("单色...")).In(mnu_Color));
  rows.push_back(Row("mnuColorInvert", mnuColorInvert, Caption("反色...")).In(mnu_Color));
  rows.push_back(Row("mnu_Color_Rotate", mnu_Color_Rotate, Caption("颜色变换")).In(mnu_Color));
  AddGroup(rows, "mnuColorRotate", mnuColorRotate, mnu_Color_Rotate);
  rows.push_back(Row("mnuColorBar1", mnuColorBar1, Caption("-")).In(mnu_Color));
  rows.push_back(Row("mnu_Color_Adjust", mnu_Color_Adjust, Caption("自动调整(&A)")).In(mnu_Color));
  // Index 4 of mnuColorAdjust becomes the mnu_Color_Adjust_Balance submenu, which must exist as a
  // row before the balance group below is placed in it.
  AddGroup(rows, "mnuColorAdjust", mnuColorAdjust, mnu_Color_Adjust, 4, &mnu_Color_Adjust_Balance,
           "mnu_Color_Adjust_Balance");
  AddGroup(rows, "mnuColorAdjustBalance", mnuColorAdjustBalance, mnu_Color_Adjust_Balance);
  rows.push_back(Row("mnu_Color_Hard", mnu_Color_Hard, Caption("增强颜色")).In(mnu_Color));
  AddGroup(rows, "mnuColorHard", mnuColorHard, mnu_Color_Hard);
  rows.push_back(Row("mnu_Color_Soft", mnu_Color_Soft, Caption("柔和颜色")).In(mnu_Color));
  AddGroup(rows, "mnuColorSoft", mnuColorSoft, mnu_Color_Soft);
  rows.push_back(Row("mnuColorBar2", mnuColorBar2, Caption("-")).In(mnu_Color));
  // This group has no submenu of its own, so its items sit directly in mnu_Color.
  AddGroup(rows, "mnuColorChange", mnuColorChange, mnu_Color);
  rows.push_back(Row("mnuColorBar3", mnuColorBar3, Caption("-")).In(mnu_Color));
  rows.push_back(Row("mnuColorComplementary", mnuColorComplementary, Caption("补色")).In(mnu_Color));
  rows.push_back(Row("mnuColorSeparate", mnuColorSeparate, Caption("色调分离...")).In(mnu_Color));
  rows.push_back(Row("mnuColorAverage", mnuColorAverage, Caption("色调均化")).In(mnu_Color));

  rows.push_back(Row("mnu_Filter", mnu_Filter, Caption("滤镜(&F)")).In(mnu_Filter_Add));
  rows.push_back(Row("mnuFilterBlur", mnuFilterBlur, Caption(PanelCaption(39))).In(mnu_Filter));
  rows.push_back(Row("mnu_Filter_Shape", mnu_Filter_Shape, Caption("锐化")).In(mnu_Filter));
  AddGroup(rows, "mnuFilterShape", mnuFilterShape, mnu_Filter_Shape);
  rows.push_back(Row("mnuFilterBar1", mnuFilterBar1, Caption("-")).In(mnu_Filter));
  rows.push_back(Row("mnu_Filter_Pixel", mnu_Filter_Pixel, Caption("像素化")).In(mnu_Filter));
  rows.push_back(Row("mnu_Filter_Pixel_Point", mnu_Filter_Pixel_Point, Caption("杂点")).In(mnu_Filter_Pixel));
  AddGroup(rows, "mnuFilterPixelPoint", mnuFilterPixelPoint, mnu_Filter_Pixel_Point);
  rows.push_back(Row("mnuFilterPixelMozaic", mnuFilterPixelMozaic, Caption("马赛克...")).In(mnu_Filter_Pixel));
  rows.push_back(Row("mnu_Filter_Paint", mnu_Filter_Paint, Caption("绘画效果")).In(mnu_Filter));
  AddGroup(rows, "mnuFilterPaint", mnuFilterPaint, mnu_Filter_Paint);
  rows.push_back(Row("mnu_Filter_Twist", mnu_Filter_Twist, Caption("扭曲")).In(mnu_Filter));
  AddGroup(rows, "mnuFilterTwist", mnuFilterTwist, mnu_Filter_Twist);
  rows.push_back(Row("mnu_Filter_Style", mnu_Filter_Style, Caption("风格化")).In(mnu_Filter));
  AddGroup(rows, "mnuFilterStyle", mnuFilterStyle, mnu_Filter_Style);
  rows.push_back(Row("mnu_Filter_Pro", mnu_Filter_Pro, Caption("图片效果")).In(mnu_Filter));
  AddGroup(rows, "mnuFilterPro", mnuFilterPro, mnu_Filter_Pro);
  // Handlers are attached only after Layout has made the menus from the rows.
  Layout(std::move(rows));

  // The items outside any group each raise one fixed id.
  mnuResizePicture.Events.Click = [this] { Raise(0); };
  mnuResizeMap.Events.Click = [this] { Raise(1); };
  mnuImageRotate.Events.Click = [this] { Raise(4); };
  mnuColorRemove.Events.Click = [this] { Raise(9); };
  mnuColorInvert.Events.Click = [this] { Raise(10); };
  mnuColorComplementary.Events.Click = [this] { Raise(36); };
  mnuColorSeparate.Events.Click = [this] { Raise(37); };
  mnuColorAverage.Events.Click = [this] { Raise(38); };
  mnuFilterBlur.Events.Click = [this] { Raise(39); };
  mnuFilterPixelMozaic.Events.Click = [this] { Raise(45); };
  const std::pair<ControlArray<Menu>*, const char*> groups[] = {
      {&mnuImageMirror, "mnuImageMirror"},       {&mnuRGBtoGrey, "mnuRGBtoGrey"},
      {&mnuColorRotate, "mnuColorRotate"},       {&mnuColorAdjust, "mnuColorAdjust"},
      {&mnuColorAdjustBalance, "mnuColorAdjustBalance"}, {&mnuColorHard, "mnuColorHard"},
      {&mnuColorSoft, "mnuColorSoft"},           {&mnuColorChange, "mnuColorChange"},
      {&mnuFilterShape, "mnuFilterShape"},       {&mnuFilterPixelPoint, "mnuFilterPixelPoint"},
      {&mnuFilterPaint, "mnuFilterPaint"},       {&mnuFilterTwist, "mnuFilterTwist"},
      {&mnuFilterStyle, "mnuFilterStyle"},       {&mnuFilterPro, "mnuFilterPro"},
  };
  // The captured name is a pointer to a string literal, which lives for the whole program, so it
  // stays valid for as long as the handler does.
  for (auto [array, name] : groups) array->Events.Click = [this, name](int16_t Index) { GroupClick(name, Index); };
}

qFilterMenu::~qFilterMenu() = default;

void qFilterMenu::PopMenu(int32_t x, int32_t y) { PopAt(mnu_Filter_Add, x, y); }

int32_t qFilterMenu::IdOfGroupItem(const std::string& group, int16_t index) {
  const Group& g = GroupOf(group);
  // An out-of-range index, or any index of an unknown group, gives -1.
  if (index < 0 || static_cast<size_t>(index) >= g.items.size()) return -1;
  return g.items[static_cast<size_t>(index)].id;
}

void qFilterMenu::GroupClick(const char* group, int16_t Index) {
  const int32_t id = IdOfGroupItem(group, Index);
  // Separators and the submenu entry map to -1 and raise nothing.
  if (id >= 0) Raise(id);
}

void qFilterMenu::Raise(int32_t id) {
  // FilterClick is the event the batch dialog handles in qFilterMenu1_FilterClick.
  RaiseEvent(Events, [](auto& e) -> auto& { return e.FilterClick; }, id);
}

std::string qFilterMenu::EnumToString(int32_t id) {
  // An id outside the table, and id 5 whose entry is empty, give "".
  if (id < 0 || id >= static_cast<int32_t>(kNames.size())) return "";
  if (const char* name = kNames[static_cast<size_t>(id)]) return name;
  // A null entry falls back to the operation whose batch step is this id: the batch title if set,
  // otherwise the operation's title, or "" if no operation has the id.
  const mOperations::Operation* op = mOperations::FindBatch(id);
  return op ? (op->batch.title ? op->batch.title : op->title) : "";
}

std::string qFilterMenu::EnumToString_Variant(int32_t id, const std::vector<Variant>& values) {
  // A missing value is the caller's fault; it reads as empty here.
  auto v = [&values](size_t i) -> Variant { return i <= values.size() ? values[i - 1] : Variant(); };
  auto t = [&v](size_t i) { return v(i).ToString(); };
  // The steps without a panel, and those whose text is not their panel's
  // captions and units.
  switch (id) {
    case 0: return "图像大小 宽:" + t(1) + "像素,高:" + t(2) + "像素";
    // The third value chooses the anchor name through kAnchors. For example, 0 gives "对齐方式:正中".
    case 1: return "画布大小 宽:" + t(1) + "像素,高:" + t(2) + "像素,对齐方式:" + Lookup(v(3), kAnchors, 0);
    case 4: return "旋转 " + t(1) + "度(顺时针)";
    // Each channel flag prints as "√" when true and as "×" otherwise.
    case 9: return "单色 红:" + Mark(v(1)) + ",绿:" + Mark(v(2)) + ",蓝:" + Mark(v(3));
    case 10: return "反色 红:" + Mark(v(1)) + ",绿:" + Mark(v(2)) + ",蓝:" + Mark(v(3));
    case 23: return "Gamma 红色通道:" + t(1) + ",绿色通道:" + t(2) + ",蓝色通道:" + t(3);
    case 33:
    case 34:
    // These three use their kNames entries, so the mode stays in the step text.
    case 35: return EnumToString(id) + " 红:" + t(1) + ",绿:" + t(2) + ",蓝:" + t(3);
    case 37: return "色调分离 色阶:" + t(1);
    case 40: return "锐化 程度:" + t(1) + "%";
    // The third value is printed and then followed by its kMosaicTail entry.
    case 45: return "马赛克 大小:" + t(1) + "像素,间隙:" + t(2) + "像素,效果:" + t(3) + Lookup(v(3), kMosaicTail, 1);
    case 54:
    case 55:
    case 56:
    case 57: return EnumToString(id) + " 程度:" + t(1);
    case 60: return "扩散高光 发光量:" + t(1) + ",发光增量:" + t(2) + ",清除数量:" + t(3) + ",光亮程度:" + t(4);
    // A true first value chooses the plane-to-polar direction.
    case 61: return std::string("极坐标 ") + (v(1).ToBool() ? "平面坐标到极坐标" : "极坐标到平面坐标");
    case 62: return "重影 数量:" + t(1) + "%,半径" + t(2) + ":像素,阈值:" + t(3) + "色阶";
    case 64: return "浮雕 角度:" + t(1) + "度,数量:" + t(2);
    // The first value chooses the pattern name from 1, so 1 gives "网格".
    case 65: return "视频 " + Lookup(v(1), kPatterns, 1);
    case 69:
      return "摇滚黑红效果 亮度增量:" + t(1) + ",色阶:" + t(2) + ",斑点:" + t(3) + ",反色:" + YesNo(v(4)) +
             ",USM锐化:" + YesNo(v(5));
    // Ids not listed above go to this branch, including ids whose step is added at once, such as
    // 2.
    default: {
      // A panel's step: each row's caption, value and unit.
      std::string s = EnumToString(id);
      // An id with no operation behind it, such as one added at once, is only its name.
      if (!mOperations::FindBatch(id)) return s;
      const mBatchPanels::Panel& p = mBatchPanels::PanelOf(id);
      // Rows are read in order and stop at the first hidden row. For example, a one-slider row
      // with caption A, value 50 and unit % gives "name A:50%"; later rows are joined with ",".
      for (size_t i = 0; i < p.rows.size() && p.rows[i].shown(); ++i)
        s += std::string(i ? "," : " ") + p.rows[i].caption + ":" + t(i + 1) + p.rows[i].unit;
      return s;
    }
  }
}
