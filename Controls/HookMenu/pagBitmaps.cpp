/*
 * Runs a property page that lists the edited ctxHookMenu's menu controls, lets the user give each
 * menu a picture and a mask colour, and edits the control's general drawing settings.
 * SelectionChanged copies the control's bitmap store into store_ and builds the list. List clicks
 * and the Add, Remove, Clear and Open buttons then change store_ and the editors in fraControls.
 * ApplyToControl folds the shown entry's edits back into store_ and writes the settings to the
 * control, and ApplyChanges hands store_ back with SetBitmapStore. loading_ is raised while the
 * page fills its own controls so their change events do not count as edits, and shown_ holds the
 * 1-based store position of the entry in the editors, or 0 for none.
 */
#include "Controls/HookMenu/pagBitmaps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "Controls/shared/CommDlgs.h"
#include "image/cMemDC.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/err.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Splits at each tab, so n tabs give n+1 parts and the result is never empty; e.g.
// "+\tFile\tmnuFile" gives {"+", "File", "mnuFile"} and "" gives {""}.
std::vector<std::string> SplitTabs(const std::string& s) {
  std::vector<std::string> r(1);
  for (char c : s) {
    if (c == '\t') r.emplace_back();
    else r.back() += c;
  }
  return r;
}

// Upper-case hex with no prefix or leading zeros: 0x00FF00FF gives "FF00FF", and 0 gives "0".
std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", v);
  return b;
}

// The hexadecimal number after the first character, up to the first
// character that is not a hexadecimal digit.
int32_t MaskOf(const std::string& text) {
  uint32_t v = 0;
  // Starting at index 1 skips the leading "#"; "#FF00FF - Magenta" stops at the space and gives
  // 0xFF00FF. Text with no digits after the first character gives 0, and digits past the eighth
  // wrap in the unsigned arithmetic.
  for (size_t i = 1; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    v = v * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  // The cast keeps the bits, so values above 0x7FFFFFFF come out negative.
  return static_cast<int32_t>(v);
}

}  // namespace

pagBitmaps::pagBitmaps() {
  Caption("菜单图片");
  rc_ = RECT{8, 8, 8 + 560, 8 + 324};
  // Rows marked .In(...) are placed inside the named container. fraControls starts hidden, and
  // lstMenu_Click shows it only for a row that has an entry.
  Layout({
      Row("Frame1", Frame1, tw(120, 0, 4815, 4260), ""),
      Row("labMenu", labMenu, tw(120, 240, 600, 255), R"(Caption = "菜单")").In(Frame1),
      Row("labNum", labNum, tw(780, 240, 1400, 255), R"x(Caption = "0 icon(s)")x").In(Frame1),
      Row("cmdClear", cmdClear, tw(2520, 180, 855, 330), R"(Caption = "Clear")").In(Frame1),
      Row("cmdAdd", cmdAdd, tw(3435, 180, 615, 330), R"(Caption = "+")").In(Frame1),
      Row("cmdRemove", cmdRemove, tw(4080, 180, 615, 330), R"(Caption = "-"  Enabled = False)").In(Frame1),
      Row("lstMenu", lstMenu, tw(120, 600, 4575, 3360),
          R"(Font = Font(Name = "MS Sans Serif", Size = Currency(8.25))  FontSelected = &H40C0
             BackSelected = &HFF8080  BoxBorder = &H800000  Focus = False  ItemHeight = 20
             ItemHeightAuto = False  ItemOffset = 2  SelectModeStyle = 4  DrawStyle = 2)")
          .In(Frame1),
      Row("fraControls", fraControls, tw(5040, 0, 3240, 2280), R"(Caption = "采单图片"  Visible = False)"),
      Row("Label4", Label4, tw(120, 300, 600, 255), R"(Caption = "菜单")").In(fraControls),
      Row("cobMenus", cobMenus, tw(780, 240, 2340, 315), "").In(fraControls),
      Row("Label2", Label2, tw(120, 720, 600, 255), R"(Caption = "图片")").In(fraControls),
      Row("picBmp", picBmp, tw(780, 660, 1035, 645), "").In(fraControls),
      Row("imgBmp", imgBmp, tw(0, 0, 255, 255), "MousePointer = 15").In(picBmp),
      Row("cmdOpen", cmdOpen, tw(1920, 660, 615, 330), R"(Caption = "...")").In(fraControls),
      Row("Label3", Label3, tw(120, 1560, 900, 255), R"(Caption = "遮照颜色")").In(fraControls),
      Row("cobMaskColor", cobMaskColor, tw(1080, 1500, 2040, 315), "").In(fraControls),
      Row("fraCommon", fraCommon, tw(5040, 2340, 3240, 1020), R"(Caption = "常规")"),
      Row("chkDisabled", chkDisabled, tw(120, 240, 1200, 255), R"(Caption = "有效")").In(fraCommon),
      Row("chkSystemFont", chkSystemFont, tw(1380, 240, 1740, 255), R"(Caption = "使用系统字体")").In(fraCommon),
      Row("Label5", Label5, tw(120, 630, 900, 255), R"(Caption = "图片大小")").In(fraCommon),
      Row("cobSize", cobSize, tw(1080, 570, 900, 315), "").In(fraCommon),
      Row("Label6", Label6, tw(2040, 630, 300, 255), R"(Caption = "px")").In(fraCommon),
      Row("fraCustom", fraCustom, tw(5040, 3420, 3240, 1380), R"(Caption = "自定义")"),
      Row("lblMenuStyle", lblMenuStyle, tw(120, 300, 1000, 255), R"(Caption = "菜单风格")").In(fraCustom),
      Row("cboMenuStyle", cboMenuStyle, tw(1200, 240, 1920, 315), "Style = 2").In(fraCustom),
      Row("Label1", Label1, tw(120, 660, 1000, 255), R"(Caption = "样式")").In(fraCustom),
      Row("cboDraw", cboDraw, tw(1200, 600, 1920, 315), "Style = 2").In(fraCustom),
      Row("Label7", Label7, tw(120, 1020, 1000, 255), R"(Caption = "每列菜单数")").In(fraCustom),
      Row("cboAutoColumn", cboAutoColumn, tw(1200, 960, 1920, 315), "Style = 2").In(fraCustom),
  });
  lstMenu.Events.Click = [this] { lstMenu_Click(); };
  lstMenu.Events.DblClick = [this] { lstMenu_DblClick(); };
  cmdAdd.Events.Click = [this] { cmdAdd_Click(); };
  cmdRemove.Events.Click = [this] { cmdRemove_Click(); };
  cmdClear.Events.Click = [this] { cmdClear_Click(); };
  cmdOpen.Events.Click = [this] { cmdOpen_Click(); };
  // Every combo box and both check boxes report through Edited, which ignores events while
  // loading_ is set. The page's own filling in RefreshLists and lstMenu_Click therefore never
  // marks it modified.
  for (ComboBox* c : {&cobMaskColor, &cobMenus, &cobSize, &cboAutoColumn, &cboDraw, &cboMenuStyle}) {
    c->Events.Change = [this] { Edited(); };
    c->Events.Click = [this] { Edited(); };
  }
  chkDisabled.Events.Click = [this] { Edited(); };
  chkSystemFont.Events.Click = [this] { Edited(); };
  // Dragging the picture: MouseDown records the grab point, MouseMove follows the cursor, and
  // MouseUp clamps the final place.
  imgBmp.Events.MouseDown = [this](int16_t, int16_t, float x, float y) { imgBmp_MouseDown(x, y); };
  imgBmp.Events.MouseMove = [this](int16_t, int16_t, float x, float y) { imgBmp_MouseMove(x, y); };
  imgBmp.Events.MouseUp = [this](int16_t, int16_t, float x, float y) { imgBmp_MouseUp(x, y); };
}

void pagBitmaps::Initialize() {
  // Items 0 to 999 are added in order, so each item's list index equals the column count it names.
  for (int i = 0; i <= 999; ++i) cboAutoColumn.AddItem(std::to_string(i));
  cobMaskColor.AddItem("#FF00FF - Magenta");
  cobMaskColor.AddItem("#C0C0C0 - Grey");
  for (const char* s : {"16", "20", "24", "28", "32"}) cobSize.AddItem(s);
  cboMenuStyle.AddItem("Default");
  cboMenuStyle.AddItem("Xp Style");
  cboDraw.AddItem("Default");
  cboDraw.AddItem("Custom");
  // The list rows built in RefreshLists have three tab-separated fields: marker, caption and key.
  std::string tabs = "30, 150";
  lstMenu.SetTabs(tabs);
}

// accumulated_ only rises here. SelectionChanged clears it when a different control is taken up,
// and reporting it keeps the host's pending state even after ApplyToControl has reset modified_.
void pagBitmaps::Modified(bool v) {
  modified_ = v;
  accumulated_ = accumulated_ || v;
  Changed(accumulated_);
}

void pagBitmaps::SelectionChanged() {
  auto* first = SelectedControls().Count() > 0 ? dynamic_cast<ctxHookMenu*>(&SelectedControls()(0)) : nullptr;
  // Reselecting the same control keeps the working store and only re-reports the pending state.
  // Any other selection, including none, drops unapplied edits and reloads.
  if (first && first == editing_) {
    Changed(accumulated_);
    return;
  }
  accumulated_ = false;
  // shown_ is cleared before lstMenu_Click so that its ApplyToControl cannot commit old editor
  // contents into the new store.
  shown_ = 0;
  editing_ = first;
  store_ = editing_ ? editing_->GetBitmapStore() : std::vector<ctxHookMenu::BitmapEntry>{};
  // RefreshLists runs before lstMenu_Click, so the settings ApplyToControl writes back are the new
  // control's own values.
  RefreshLists();
  lstMenu_Click();
}

// The shown entry and the settings are committed first, so the store handed back includes them.
// Clearing editing_ makes the next SelectionChanged reload, even for the same control.
void pagBitmaps::ApplyChanges() {
  ApplyToControl();
  if (editing_) editing_->SetBitmapStore(store_);
  editing_ = nullptr;
  Changed(false);
}

// A linear search for an exact key that returns the first match 1-based, so 0 can mean none; e.g.
// with keys {"#mnuA", "#mnuB"}, "#mnuB" gives 2.
int32_t pagBitmaps::FindEntry(const std::string& key) const {
  for (size_t i = 0; i < store_.size(); ++i)
    if (store_[i].Key == key) return static_cast<int32_t>(i) + 1;
  return 0;
}

// Padded or cut to three parts so callers can index 0 to 2 even on rows with fewer tabs; any extra
// fields are dropped.
std::vector<std::string> pagBitmaps::RowParts(int32_t row) const {
  auto p = SplitTabs(lstMenu.ItemText(row));
  p.resize(3);
  return p;
}

void pagBitmaps::RefreshLists() {
  // loading_ stops lstMenu_Click and Edited from reacting while the list and the setting boxes are
  // refilled.
  loading_ = true;
  // The selection and scroll position are saved so they can be restored after the list is rebuilt.
  const int32_t index = lstMenu.ListIndex(), top = lstMenu.TopIndex();
  lstMenu.Clear();
  const auto menus = editing_ ? editing_->GetMenuControls() : std::vector<ctxHookMenu::MenuControl>{};
  for (const auto& m : menus) {
    const std::string key = ctxHookMenu::GetMenuKey(m);
    std::string caption;
    // Tabs in a caption are written as "\t" so they cannot split the row into extra fields.
    for (char c : m.Caption) caption += c == '\t' ? std::string("\\t") : std::string(1, c);
    // Stored keys carry a "#" before the menu key; pos is the entry's 1-based place, or 0.
    const int32_t pos = FindEntry("#" + key);
    // The item data holds that position, and lstMenu_Click reads it back as shown_.
    int16_t data = static_cast<int16_t>(pos);
    cMemDC::Picture pic = pos ? store_[static_cast<size_t>(pos - 1)].Pic : cMemDC::Picture();
    // The row text is the marker ("+" when the menu has an entry, else empty), then the caption
    // and the key, e.g. "+\tFile\tmnuFile".
    lstMenu.AddItem((pos ? "+" : "") + std::string("\t") + caption + "\t" + key, 0, 0, data, pic);
  }
  lstMenu.Visible(true);
  // If the old index is past the end of the new list, the last row is chosen instead; with an
  // empty list this is -1.
  Resume([&] { lstMenu.ListIndex(index < lstMenu.ListCount() ? index : lstMenu.ListCount() - 1); });
  Resume([&] { lstMenu.TopIndex(top); });
  cobMenus.Clear();
  for (const auto& m : menus)
    if (m.Caption.rfind("-", 0) != 0) cobMenus.AddItem(ctxHookMenu::GetMenuKey(m) + " (" + m.Caption + ")");
  if (editing_) {
    chkDisabled.Value(editing_->SelectDisabled() ? 1 : 0);
    chkSystemFont.Value(editing_->UseSystemFont() ? 1 : 0);
    cobSize.Text(std::to_string(editing_->BitmapSize()));
    // DrawStyle 2 selects the second item ("Custom") and anything else selects "Default";
    // ApplyToControl writes back ListIndex + 1.
    cboDraw.ListIndex(editing_->DrawStyle() == 2 ? 1 : 0);
    // MenuDrawStyle 1 shows "Default" and anything else shows "Xp Style"; ApplyToControl writes
    // back ListIndex + 1, so 1 or 2.
    cboMenuStyle.ListIndex(editing_->MenuDrawStyle() == 1 ? 0 : 1);
    Resume([&] { cboAutoColumn.Text(std::to_string(editing_->AutoColumn())); });
  }
  loading_ = false;
  labNum.Caption(std::to_string(store_.size()) + " icon(s)");
}

void pagBitmaps::lstMenu_Click() {
  // Ignored while the page fills the list itself.
  if (loading_) return;
  // The previously shown entry is committed while shown_ still points at it, because
  // ApplyToControl reads the editors' values for that entry.
  ApplyToControl();
  const int32_t row = lstMenu.ListIndex();
  shown_ = row >= 0 ? lstMenu.ItemData(row) : 0;
  // Item data of 0, or a position outside the store, hides the editors and offers only Add.
  if (shown_ < 1 || shown_ > static_cast<int32_t>(store_.size())) {
    shown_ = 0;
    cmdAdd.Enabled(true);
    cmdRemove.Enabled(false);
    fraControls.Visible(false);
  } else {
    const ctxHookMenu::BitmapEntry& e = store_[static_cast<size_t>(shown_ - 1)];
    loading_ = true;
    // The combo shows the bare key without its "#", and ApplyToControl reads the text back up to
    // the first space.
    cobMenus.Text(e.Key.substr(e.Key.empty() ? 0 : 1));
    // An empty stored picture clears the image box.
    imgBmp.Picture(e.Pic ? std::make_shared<StdPicture>(e.Pic) : rt::Picture());
    CentreImage();
    // The mask is written as "#" plus hex, the form MaskOf parses back; e.g. 0x00FF00FF gives
    // "#FF00FF".
    cobMaskColor.Text("#" + Hex(static_cast<uint32_t>(e.Mask)));
    loading_ = false;
    fraControls.Visible(true);
    cmdAdd.Enabled(false);
    cmdRemove.Enabled(true);
  }
  // Rows the list reports through ItemSeperator allow neither Add nor Remove, whatever their
  // entry.
  if (row >= 0 && lstMenu.ItemSeperator(row)) {
    cmdAdd.Enabled(false);
    cmdRemove.Enabled(false);
  }
}

void pagBitmaps::lstMenu_DblClick() {
  const int32_t row = lstMenu.ListIndex();
  // A double-click adds an entry the same way the "+" button does, except on ItemSeperator rows.
  if (row >= 0 && !lstMenu.ItemSeperator(row)) cmdAdd_Click();
}

void pagBitmaps::cmdAdd_Click() {
  const int32_t row = lstMenu.ListIndex();
  if (row >= 0) {
    const auto parts = RowParts(row);
    // Only a row without the "+" marker gets a new entry, so a menu never holds two.
    if (parts[0].empty()) {
      // The shown entry is committed before the store grows, while shown_ still indexes it.
      ApplyToControl();
      // The new entry has no picture, mask 0x00FF00FF, and the key "#" plus the row's key field.
      store_.push_back(ctxHookMenu::BitmapEntry{cMemDC::Picture(), 0x00FF00FF, "#" + parts[2]});
      RefreshLists();
      lstMenu.ListIndex(row);
      lstMenu_Click();
      Modified(true);
    }
  }
  Resume([&] { lstMenu.ListIndex(row); });
}

void pagBitmaps::cmdRemove_Click() {
  const int32_t row = lstMenu.ListIndex();
  if (row < 0) return;
  const auto parts = RowParts(row);
  if (!parts[0].empty()) {
    // A key with no entry (pos 0) removes nothing, but the list is still rebuilt.
    if (int32_t pos = FindEntry("#" + parts[2])) store_.erase(store_.begin() + (pos - 1));
    shown_ = 0;  // the shown entry is gone: nothing to commit
  }
  RefreshLists();
  lstMenu.ListIndex(row);
  lstMenu_Click();
  Modified(true);
  Changed(true);
}

void pagBitmaps::cmdClear_Click() {
  // 4 + 32 asks Yes/No with a question icon, and only 6 (Yes) goes on.
  if (MsgBox("Are you sure you want to remove all Icons?", 4 + 32, "Clear") != 6) return;
  store_.clear();
  shown_ = 0;
  RefreshLists();
  lstMenu_Click();
  Modified(true);
}

void pagBitmaps::cmdOpen_Click() {
  int32_t filterIndex = 1;
  const std::string path = CommDlgs::ShowFileDialog(cmdOpen.hWnd(), 1, "", "", "", "", "", filterIndex, false);
  // A cancelled dialog returns an empty path and changes nothing.
  if (path.empty()) return;
  // The old picture is cleared first, so a file that fails to load leaves the box empty.
  imgBmp.Picture(rt::Picture());
  try {
    rt::Picture p = LoadPicture(path);
    imgBmp.Picture(p);
    cMemDC m;
    m.PaintPicture(p->Ole());
    // The mask colour is taken from the bottom-left pixel of the loaded picture; e.g. a picture
    // drawn on magenta gets "#FF00FF".
    const int32_t c = m.GetPixel(0, m.Height() - 1);
    cobMaskColor.Text("#" + Hex(static_cast<uint32_t>(c)));
    CentreImage();
    // Loading a file counts as an edit unless the page is filling itself.
    if (!loading_) Modified(true);
  } catch (const RuntimeError&) {
    // Not a picture: the box stays empty and nothing else changes.
  }
}

void pagBitmaps::CentreImage() {
  // The offset is half the free space, made whole by CLng and then halved; e.g. a 69-wide box and
  // a 32-wide image give 37 / 2 = 18. A larger image gets a negative offset and overhangs equally
  // on both sides.
  const float dx = static_cast<float>(CLng(picBmp.ScaleWidth() - imgBmp.Width()) / 2);
  const float dy = static_cast<float>(CLng(picBmp.ScaleHeight() - imgBmp.Height()) / 2);
  imgBmp.Move(dx, dy);
}

void pagBitmaps::imgBmp_MouseDown(float x, float y) {
  dragging_ = true;
  dragX_ = x;
  dragY_ = y;
}

void pagBitmaps::imgBmp_MouseMove(float x, float y) {
  // x - dragX_ is how far the cursor has moved from the point where it grabbed the image.
  if (dragging_) imgBmp.Move(imgBmp.Left() + x - dragX_, imgBmp.Top() + y - dragY_);
}

void pagBitmaps::imgBmp_MouseUp(float x, float y) {
  // The last movement is applied before the drag ends.
  imgBmp_MouseMove(x, y);
  dragging_ = false;
  // Along each axis: a smaller image is centred, a larger one keeps the box covered.
  auto keep = [](float pos, float box, float image) {
    if (image < box) return static_cast<float>(CLng(box - image) / 2);
    // A larger image is kept between box - image and 0 so no edge shows a gap; e.g. with a box of
    // 69 and an image of 100, -40 becomes -31 and 5 becomes 0.
    if (pos < box - image) pos = box - image;
    if (pos > 0) pos = 0;
    return pos;
  };
  imgBmp.Move(keep(imgBmp.Left(), picBmp.ScaleWidth(), imgBmp.Width()),
              keep(imgBmp.Top(), picBmp.ScaleHeight(), imgBmp.Height()));
}

void pagBitmaps::ApplyToControl() {
  bool committed = false;
  // Only a modified page with a valid shown entry rewrites that entry; the settings below are
  // written in either case.
  if (modified_ && shown_ > 0 && shown_ <= static_cast<int32_t>(store_.size())) {
    const size_t at = static_cast<size_t>(shown_ - 1);
    ctxHookMenu::BitmapEntry e = store_[at];
    // The entry is taken out before the key check so that FindEntry cannot find the entry's own
    // key and refuse to keep it.
    store_.erase(store_.begin() + static_cast<std::ptrdiff_t>(at));
    rt::Picture p = imgBmp.Picture();
    // A picture of Type 0 counts as none and is stored empty.
    e.Pic = p && p->Type() != 0 ? p->Ole() : cMemDC::Picture();
    e.Mask = MaskOf(cobMaskColor.Text());
    // The menu key is the combo text up to the first space, e.g. "mnuFile (File)" gives "mnuFile";
    // text without a space is taken whole.
    const std::string menu = cobMenus.Text().substr(0, cobMenus.Text().find(' '));
    // Keys are unique: a menu that has an entry already keeps it, and this
    // entry keeps its own menu.
    if (!FindEntry("#" + menu)) e.Key = "#" + menu;
    // The entry is reinserted at its old place, so shown_ and the positions held in the list rows
    // stay valid.
    store_.insert(store_.begin() + static_cast<std::ptrdiff_t>(std::min(at, store_.size())), std::move(e));
    committed = true;
  }
  if (editing_) {
    ctxHookMenu& c = *editing_;
    // Each setting is a single call, so all of them can be run the same way below.
    const std::vector<std::function<void()>> settings = {
        [&] { c.SelectDisabled(chkDisabled.Value() == 1); },
        [&] { c.UseSystemFont(chkSystemFont.Value() == 1); },
        [&] { c.BitmapSize(CLng(Val(cobSize.Text()))); },
        [&] { c.DrawStyle(cboDraw.ListIndex() + 1); },
        [&] { c.MenuDrawStyle(cboMenuStyle.ListIndex() + 1); },
        [&] { c.AutoColumn(CInt(Val(cboAutoColumn.Text()))); },
    };
    for (const auto& s : settings) {
      if (committed) Resume(s);
      else s();  // without a committed entry the run time's error stops the commit
    }
  }
  // The list is rebuilt so a changed picture or key shows in its row. RefreshLists raises
  // loading_, so rebuilding does not set the flag again.
  if (modified_) {
    RefreshLists();
    modified_ = false;
  }
}
