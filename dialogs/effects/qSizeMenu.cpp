/*
 * Builds the 预设大小 popup menu from three size tables, one sub-menu per table, and turns a click on
 * any item into a PhotoSize event carrying that item's two sides. Menu element indexes equal table
 * positions, so SizeOfItem can map a clicked index back to its entry; the separator entry maps to
 * nothing.
 */
#include "dialogs/effects/qSizeMenu.h"

#include <array>
#include <string>
#include <vector>

using namespace plat;
using namespace plat::rt;

namespace {

// A menu entry and its sides in pixels, long side first; zero sides mark the "-" separator.
struct SizeEntry {
  const char* caption;
  int32_t longSide, shortSide;  // 0, 0: the separator
};

// Element 7 is the separator; the ID and passport sizes sit at indexes 8 and 9.
const std::array<SizeEntry, 10> kPhoto = {{
    {"1寸/1R照片大小 (&1)", 413, 295},
    {"2寸/2R照片大小 (&2)", 626, 413},
    {"5寸/3R照片大小 (&3)", 1500, 1050},
    {"6寸/4R照片大小 (&4)", 1800, 1200},
    {"7寸/5R照片大小 (&5)", 2100, 1500},
    {"8寸/6R照片大小 (&6)", 2400, 1800},
    {"10寸/8R照片大小 (&7)", 3000, 2400},
    {"-", 0, 0},
    {"身份证照片大小 (&8)", 390, 260},
    {"护照照片大小 (&9)", 567, 390},
}};
const std::array<SizeEntry, 7> kWallpaper = {{
    {"1280 * 1024 (&1)", 1280, 1024},
    {"1280 * 960 (&2)", 1280, 960},
    {"1280 * 768 (&3)", 1280, 768},
    {"1152 * 864 (&4)", 1152, 864},
    {"1024 * 768 (&5)", 1024, 768},
    {"800 * 600 (&6)", 800, 600},
    {"640 * 480 (&7)", 640, 480},
}};
const std::array<SizeEntry, 6> kIcon = {{
    {"256 * 256 (&1)", 256, 256},
    {"128 * 128 (&2)", 128, 128},
    {"64 * 64 (&3)", 64, 64},
    {"32 * 32 (&4)", 32, 32},
    {"24 * 24 (&5)", 24, 24},
    {"16 * 16 (&6)", 16, 16},
}};

// Wraps a caption in the menu row's Caption property text.
std::string Caption(const char* text) {
  std::string s = "Caption = \"";
  s += text;
  return s + "\"";
}

// Adds one element per table entry under the parent, with the table position as the element's
// index.
template <size_t N>
void AddRows(std::vector<Row>& rows, const char* name, ControlArray<Menu>& array, Menu& parent,
             const std::array<SizeEntry, N>& table) {
  for (size_t i = 0; i < N; ++i)
    rows.push_back(Row(name, array, static_cast<int16_t>(i), Caption(table[i].caption)).In(parent));
}

template <size_t N>
bool Lookup(const std::array<SizeEntry, N>& table, int32_t index, int32_t& l, int32_t& s) {
  // Rejects indexes out of range and the separator: Photo index 7 gives false, and index 8 gives
  // 390 and 260.
  if (index < 0 || index >= static_cast<int32_t>(N) || table[static_cast<size_t>(index)].longSide == 0) return false;
  l = table[static_cast<size_t>(index)].longSide;
  s = table[static_cast<size_t>(index)].shortSide;
  return true;
}

}  // namespace

qSizeMenu::qSizeMenu() {
  // Each parent menu row comes before the rows of its items.
  std::vector<Row> rows{
      Row("mnuSize", mnuSize, R"(Caption = "预设大小")"),
      Row("mnu_PhotoSize", mnu_PhotoSize, R"x(Caption = "按照片冲印尺寸(&P)")x").In(mnuSize),
  };
  AddRows(rows, "mnuPhotoSize", mnuPhotoSize, mnu_PhotoSize, kPhoto);
  rows.push_back(Row("mnu_WallPaperSize", mnu_WallPaperSize, R"x(Caption = "按桌布尺寸(&W)")x").In(mnuSize));
  AddRows(rows, "mnuWallpaperSize", mnuWallpaperSize, mnu_WallPaperSize, kWallpaper);
  rows.push_back(Row("mnu_IconSize", mnu_IconSize, R"x(Caption = "按图标尺寸(&I)")x").In(mnuSize));
  AddRows(rows, "mnuIconSize", mnuIconSize, mnu_IconSize, kIcon);
  Layout(std::move(rows));
  mnuPhotoSize.Events.Click = [this](int16_t Index) { ItemClick(Group::Photo, Index); };
  mnuWallpaperSize.Events.Click = [this](int16_t Index) { ItemClick(Group::Wallpaper, Index); };
  mnuIconSize.Events.Click = [this](int16_t Index) { ItemClick(Group::Icon, Index); };
}

qSizeMenu::~qSizeMenu() = default;

bool qSizeMenu::SizeOfItem(Group g, int32_t index, int32_t& longSide, int32_t& shortSide) {
  switch (g) {
    case Group::Photo: return Lookup(kPhoto, index, longSide, shortSide);
    case Group::Wallpaper: return Lookup(kWallpaper, index, longSide, shortSide);
    case Group::Icon: return Lookup(kIcon, index, longSide, shortSide);
  }
  return false;
}

void qSizeMenu::ItemClick(Group g, int16_t Index) {
  int32_t w = 0, h = 0;
  if (!SizeOfItem(g, Index, w, h)) return;
  // Every group raises the same PhotoSize event, with the long side as width and the short side as
  // height.
  RaiseEvent(Events, [](auto& e) -> auto& { return e.PhotoSize; }, w, h);
}

void qSizeMenu::PopMenu(int32_t x, int32_t y) { PopAt(mnuSize, x, y); }
