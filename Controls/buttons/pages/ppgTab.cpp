/*
 * Keeps a working copy of the selected tab control's tabs in m_Tabs, edits it through the list box
 * and editors, and writes captions, visibility, the current index and AutoSize back in
 * ApplyChanges. FillPage rebuilds the tab list, the index combo and the image-list combo from the
 * control. lstTab_Click first stores the editors into the record of the tab shown before, then
 * loads the clicked one. m_Filling stops a rebuild from saving stale editors or reacting to combo
 * clicks, and m_Loading stops loading from counting as an edit. Moving a tab or picking an image
 * list applies the working copy first, changes the control, then refills from it.
 */
#include "Controls/buttons/pages/ppgTab.h"

#include <cstdlib>

#include "Controls/buttons/QImageList.h"
#include "platform/runtime/form.h"

using namespace plat;
using namespace plat::rt;

namespace {

constexpr const char* kTitleFont = R"(Font = Font(Name = "宋体", Size = Currency(9), Weight = 700))";
constexpr const char* kArrowFont = R"(Font = Font(Name = "Wingdings", Size = Currency(10), Charset = 2))";

}  // namespace

ppgTab::ppgTab() {
  Caption("选项卡");
  ScaleMode(3);
  rc_ = RECT{8, 8, 8 + 335, 8 + 270};  // 5025 x 4050 twips
  const std::string title = kTitleFont, arrow = kArrowFont;
  // cmdUD gets index 0, which moves the selected tab one place earlier, and index 1, which moves
  // it one place later; picIcon alone is placed in twips.
  Layout({
      Row("fraTabs", fraTabs, px(6, 4, 140, 262), R"(Caption = "选项卡"  )" + title),
      Row("lstTab", lstTab, px(8, 18, 96, 236), "").In(fraTabs),
      Row("cmdUD", cmdUD, 0, px(108, 18, 26, 26), R"(Caption = "h"  )" + arrow).In(fraTabs),
      Row("cmdUD", cmdUD, 1, px(108, 48, 26, 26), R"(Caption = "i"  )" + arrow).In(fraTabs),
      Row("fraProps", fraProps, px(152, 4, 177, 262), R"(Caption = "属性"  )" + title),
      Row("lblCaption", lblCaption, px(8, 22, 60, 16), R"(Caption = "标题")").In(fraProps),
      Row("txtCaption", txtCaption, px(70, 18, 98, 21), "").In(fraProps),
      Row("lblName", lblName, px(8, 48, 60, 16), R"(Caption = "控件名称")").In(fraProps),
      Row("txtName", txtName, px(70, 44, 98, 21), "Locked = True  BackColor = &HE0E0E0").In(fraProps),
      Row("lblHwnd", lblHwnd, px(8, 74, 60, 16), R"(Caption = "控件句柄")").In(fraProps),
      Row("txtHwnd", txtHwnd, px(70, 70, 98, 21), "Locked = True  BackColor = &HE0E0E0").In(fraProps),
      Row("chkVisible", chkVisible, px(8, 98, 160, 18), R"(Caption = "该选项卡是否可见")").In(fraProps),
      Row("lblIcon", lblIcon, px(8, 126, 60, 16), R"(Caption = "图标")").In(fraProps),
      Row("picIcon", picIcon, tw(1050, 1860, 300, 300), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True")
          .In(fraProps),
      Row("lblImgLst", lblImgLst, px(8, 154, 60, 16), R"(Caption = "ImageList")").In(fraProps),
      Row("cmbImgLst", cmbImgLst, px(70, 150, 98, 21), "Style = 2").In(fraProps),
      Row("lblCurrentIndex", lblCurrentIndex, px(8, 182, 90, 16), R"(Caption = "当前选项卡序号")").In(fraProps),
      Row("cmbCurrentIndex", cmbCurrentIndex, px(100, 178, 68, 21), "Style = 2").In(fraProps),
      Row("chkAutoSize", chkAutoSize, px(8, 210, 160, 18), R"(Caption = "随子控件自动调整大小")").In(fraProps),
  });
  lstTab.Events.Click = [this] { lstTab_Click(); };
  txtCaption.Events.Change = [this] { txtCaption_Change(); };
  chkVisible.Events.Click = [this] { chkVisible_Click(); };
  // Picking a current index only marks the page changed; the value is read in ApplyChanges.
  cmbCurrentIndex.Events.Click = [this] { Changed(true); };
  cmbImgLst.Events.Click = [this] { cmbImgLst_Click(); };
  // The control array passes the index of the button that was pressed.
  cmdUD.Events.Click = [this](int16_t i) { cmdUD_Click(i); };
}

ppgTab::~ppgTab() {
  if (IsOpen()) CancelPage();
}

QTab* ppgTab::Tab() const {
  // This is the first selected control, or null when nothing is selected or it is not a QTab;
  // every handler returns early on null.
  return SelectedControls().Count() > 0 ? dynamic_cast<QTab*>(&SelectedControls()(0)) : nullptr;
}

void ppgTab::SelectionChanged() { FillPage(); }

void ppgTab::FillPage() {
  QTab* t = Tab();
  if (!t) return;
  // Set before the Clear and ListIndex calls, so any click they raise neither copies the editors
  // into a record nor re-enters cmbImgLst_Click.
  m_Filling = true;
  lstTab.Clear();
  cmbCurrentIndex.Clear();
  m_Tabs.clear();
  const int32_t n = t->TabCount();
  for (int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<int16_t>(i);
    // The handle text is read as base 10; text that is not a number gives 0.
    m_Tabs.push_back({t->TabCaption(k), t->TabVisible(k), std::strtoll(t->TabHwnd(k).c_str(), nullptr, 10), t->TabName(k)});
    lstTab.AddItem(m_Tabs.back().caption);
    cmbCurrentIndex.AddItem(std::to_string(i));
  }
  // An index outside 0..n-1 selects nothing, and the editors keep what they showed before.
  const int32_t cur = t->TabCurrentIndex();
  if (cur >= 0 && cur < n) {
    lstTab.ListIndex(cur);
    cmbCurrentIndex.ListIndex(cur);
  }
  chkAutoSize.Value(t->AutoSize() ? 1 : 0);
  cmbImgLst.Clear();
  if (Form* f = t->ParentForm()) {
    for (Control* c : f->Controls()) {
      auto* il = dynamic_cast<QImageList*>(c);
      if (!il) continue;
      cmbImgLst.AddItem(il->Name());
      // The combo lists every QImageList on the parent form and selects the one whose name the tab
      // holds; if none matches, nothing is selected.
      if (il->Name() == t->ImageListName()) cmbImgLst.ListIndex(cmbImgLst.NewIndex());
    }
  }
  m_Filling = false;
}

void ppgTab::lstTab_Click() {
  const int32_t i = lstTab.ListIndex();
  if (i < 0 || i >= static_cast<int32_t>(m_Tabs.size())) return;
  // The editors belong to m_Last, so they are saved before another tab is loaded, but never during
  // a refill. m_Last is range-checked because a refill can shorten the list.
  if (i != m_Last && !m_Filling && m_Last >= 0 && m_Last < static_cast<int32_t>(m_Tabs.size())) {
    TabRecord& r = m_Tabs[static_cast<size_t>(m_Last)];
    r.caption = txtCaption.Text();
    r.name = txtName.Text();
    r.hwnd = std::strtoll(txtHwnd.Text().c_str(), nullptr, 10);
    r.visible = chkVisible.Value() == 1;
    // The list entry is updated as well, so a renamed tab shows its new caption.
    lstTab.List(m_Last, txtCaption.Text());
  }
  m_Last = i;
  const TabRecord& r = m_Tabs[static_cast<size_t>(i)];
  // Keeps txtCaption_Change and chkVisible_Click from treating the loaded values as edits.
  m_Loading = true;
  txtCaption.Text(r.caption);
  txtName.Text(r.name);
  txtHwnd.Text(std::to_string(r.hwnd));
  chkVisible.Value(r.visible ? 1 : 0);
  picIcon.Cls();
  if (QTab* t = Tab()) {
    if (QImageList* il = t->ImageList()) {
      RECT box{};
      GetClientRect(picIcon.hWnd(), &box);
      // The icon is drawn from the tab's image list, keyed by the tab's name, and stretched over
      // picIcon's client area.
      il->DrawImage(Variant(r.name), picIcon.hDC(), 0, 0, box.right, box.bottom);
    }
  }
  picIcon.Refresh();
  m_Loading = false;
}

void ppgTab::txtCaption_Change() {
  const int32_t i = lstTab.ListIndex();
  // The edit goes straight into the selected record. The name and handle boxes are locked, so only
  // the caption and visibility have handlers.
  if (m_Loading || i < 0 || i >= static_cast<int32_t>(m_Tabs.size())) return;
  m_Tabs[static_cast<size_t>(i)].caption = txtCaption.Text();
  Changed(true);
}

void ppgTab::chkVisible_Click() {
  const int32_t i = lstTab.ListIndex();
  if (m_Loading || i < 0 || i >= static_cast<int32_t>(m_Tabs.size())) return;
  m_Tabs[static_cast<size_t>(i)].visible = chkVisible.Value() == 1;
  Changed(true);
}

void ppgTab::cmbImgLst_Click() {
  if (m_Filling) return;
  QTab* t = Tab();
  if (!t) return;
  // Pending edits are applied first because FillPage below rebuilds m_Tabs from the control and
  // would drop them.
  ApplyChanges();
  t->ImageListName(cmbImgLst.Text());
  FillPage();
}

void ppgTab::cmdUD_Click(int16_t Index) {
  QTab* t = Tab();
  const int32_t i = lstTab.ListIndex();
  const int32_t n = static_cast<int32_t>(m_Tabs.size());
  // The first tab cannot move up and the last cannot move down; for example, with n = 3 and i = 2,
  // Index 1 returns here.
  if (!t || i < 0 || (Index == 0 && i == 0) || (Index == 1 && i >= n - 1)) return;
  const int32_t to = Index == 0 ? i - 1 : i + 1;
  ApplyChanges();
  t->MoveTab(i, to);
  // The moved tab becomes current, so FillPage selects it in its new place.
  t->TabCurrentIndex(to);
  FillPage();
}

void ppgTab::ApplyChanges() {
  QTab* t = Tab();
  // An empty working copy writes nothing, not even AutoSize.
  if (!t || m_Tabs.empty()) return;
  for (size_t i = 0; i < m_Tabs.size(); ++i) {
    // Records are written by position; m_Tabs follows the control's order because every move
    // refills it from the control.
    t->TabCaption(static_cast<int16_t>(i), m_Tabs[i].caption);
    t->TabVisible(static_cast<int16_t>(i), m_Tabs[i].visible);
  }
  // Item i of the combo holds the text of i, so its position is the tab index.
  t->TabCurrentIndex(cmbCurrentIndex.ListIndex());
  t->AutoSize(chkAutoSize.Value() == 1);
  t->Refresh();
}
