// Items, selection, order, search and the scroll position of ctxCoolList.
#include "Controls/HookMenu/ctxCoolList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

std::vector<std::string> SplitAt(const std::string& s, char c) {
  std::vector<std::string> r(1);
  for (char ch : s) {
    if (ch == c) r.emplace_back();
    else r.back() += ch;
  }
  return r;
}

// UTF-16 code units of a UTF-8 text (for comparing as the run time does).
std::u16string U16(const std::string& s) {
  std::u16string r;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = b[i];
    int n = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    cp &= n ? (0x3F >> n) : 0x7F;
    for (int k = 1; k <= n && i + k < s.size(); ++k) cp = (cp << 6) | (b[i + k] & 0x3F);
    i += static_cast<size_t>(n) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r += static_cast<char16_t>(0xD800 + (cp >> 10));
      r += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      r += static_cast<char16_t>(cp);
    }
  }
  return r;
}

std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

}  // namespace

// The item and selection vectors always hold one slot more than ListCount_; AddItem writes into
// that spare slot and RemoveItem shifts it down, so both start at size one here and every change
// of ListCount_ resizes them to ListCount_ + 1.
ctxCoolList::ctxCoolList() {
  ScaleMode(3);
  Layout({
      rt::Row("picDC", picDC, rt::px(0, 0, 120, 80), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True"),
      rt::Row("sbScroll", sbScroll, rt::px(103, 0, 17, 80), "Visible = False"),
      rt::Row("txtEdit", txtEdit, rt::px(0, 0, 100, 20), "BorderStyle = 0  Visible = False"),
  });
  m_aItems.resize(1);
  m_aSelected.resize(1, false);
  m_Font.Name = "MS Sans Serif";
  m_Font.Size = 8.25;
  rBackNormal_ = ResolveColor(BackNormal_);
  rBackSelected_ = ResolveColor(BackSelected_);
  rBoxBorder_ = ResolveColor(BoxBorder_);
  rFontNormal_ = ResolveColor(FontNormal_);
  rFontSelected_ = ResolveColor(FontSelected_);
  rG1_ = ResolveColor(BackSelectedG1_);
  rG2_ = ResolveColor(BackSelectedG2_);
  m_olSB.Client(&sbScroll);
  m_olSB.Events.Change = [this] { OnScrollChange(); };
  // A press switches the surface to direct drawing before the handler runs, so rows repainted by
  // the selection change reach the screen at once; the release below switches back.
  picDC.Events.MouseDown = [this](int16_t b, int16_t sh, float x, float y) {
    SetDirect(true);
    picDC_MouseDown(b, sh, x, y);
  };
  picDC.Events.MouseMove = [this](int16_t b, int16_t sh, float x, float y) { picDC_MouseMove(b, sh, x, y); };
  picDC.Events.MouseUp = [this](int16_t b, int16_t sh, float x, float y) {
    SetDirect(false);
    picDC_MouseUp(b, sh, x, y);
  };
  picDC.Events.Click = [this] { picDC_Click(); };
  picDC.Events.DblClick = [this] { picDC_DblClick(); };
  // In design mode only the preview is drawn, and no rows are painted while m_bResizing is set.
  picDC.Events.Paint = [this] {
    if (design_) DrawPreview();
    else if (!m_bResizing) PaintVisible();
  };
  picDC.Events.KeyDown = [this](int16_t& k, int16_t sh) { KeyDown(k, sh); };
  picDC.Events.KeyPress = [this](int16_t& k) { KeyPress(k); };
  picDC.Events.KeyUp = [this](int16_t& k, int16_t sh) { KeyUp(k, sh); };
  txtEdit.Events.KeyPress = [this](int16_t& k) {
    // Zeroing the key after Enter (13) or Escape (27) keeps the text box from handling it any
    // further.
    if (k == 13) {
      k = 0;
      CommitEdit();
    } else if (k == 27) {
      k = 0;
      CancelEdit();
    }
  };
  txtEdit.Events.LostFocus = [this] { CancelEdit(); };
}

ctxCoolList::~ctxCoolList() = default;

uint32_t ctxCoolList::ResolveColor(int32_t c) {
  // A negative colour has its high bit set; the remaining bits are a GetSysColor index, and only
  // the low 24 RGB bits of the result are kept.
  if (c < 0) return GetSysColor(static_cast<int>(c & 0x7FFFFFFF)) & 0xFFFFFF;
  return static_cast<uint32_t>(c);
}

TRIVERTEX ctxCoolList::ColorToVertex(uint32_t c) {
  TRIVERTEX v;
  // The colour is laid out as 0x00BBGGRR; each 8-bit channel is scaled into the 16-bit vertex
  // range, so 0xFF becomes 0xFF00.
  v.Red = static_cast<COLOR16>((c & 0xFF) * 256);
  v.Green = static_cast<COLOR16>(((c >> 8) & 0xFF) * 256);
  v.Blue = static_cast<COLOR16>(((c >> 16) & 0xFF) * 256);
  v.Alpha = 0;
  return v;
}

bool ctxCoolList::IsSeparatorText(const std::string& t) {
  // An item is a separator when its second tab-separated field is exactly "-", e.g. "Name\t-"; a
  // text without a tab never is.
  auto parts = SplitAt(t, '\t');
  return parts.size() >= 2 && parts[1] == "-";
}

void ctxCoolList::CheckIndex(int32_t Index) const {
  if (Index < 0) RaiseError(err::SubscriptRange);
  if (ListCount_ == 0 || Index > ListCount_ - 1) RaiseError(381);
}

void ctxCoolList::AddItem(const std::string& Text, int16_t Icon, int16_t IconSelected, int16_t& lItemData,
                          cMemDC::Picture& Pic) {
  // Writes into the spare slot at ListCount_ and then grows both vectors to restore the
  // one-spare-slot rule; there is no index check here.
  CoolListItem& it = m_aItems[static_cast<size_t>(ListCount_)];
  it.Text = Text;
  it.Icon = Icon;
  it.IconSelected = IconSelected;
  it.ItemData = lItemData;
  it.Pic = Pic;
  it.Separator = IsSeparatorText(Text);
  ++ListCount_;
  m_aItems.resize(static_cast<size_t>(ListCount_) + 1);
  m_aSelected.resize(static_cast<size_t>(ListCount_) + 1, false);
  UpdateScrollBar();
  // While the items still fit in the visible rows, only the new row is painted; past that point
  // the scroll bar update handles any repaint.
  if (ListCount_ <= m_lVisibleRows) PaintItem(ListCount_ - 1);
}

void ctxCoolList::InsertItem(int32_t Index, const std::string& Text, int16_t Icon, int16_t IconSelected,
                             int16_t& lItemData, cMemDC::Picture& Pic) {
  if (Index < 0) RaiseError(err::SubscriptRange);
  // Index may equal ListCount_, which appends. An empty list raises 381, so the first item has to
  // come from AddItem.
  if (ListCount_ == 0 || Index > ListCount_) RaiseError(381);
  ++ListCount_;
  m_aItems.resize(static_cast<size_t>(ListCount_) + 1);
  m_aSelected.resize(static_cast<size_t>(ListCount_) + 1, false);
  // Shifts from the end downwards into the newly grown slot, so no item is overwritten before it
  // has been copied.
  for (int32_t i = ListCount_ - 1; i > Index; --i) {
    m_aItems[static_cast<size_t>(i)] = m_aItems[static_cast<size_t>(i - 1)];
    m_aSelected[static_cast<size_t>(i)] = m_aSelected[static_cast<size_t>(i - 1)];
  }
  CoolListItem& it = m_aItems[static_cast<size_t>(Index)];
  it.Text = Text;
  it.Icon = Icon;
  it.IconSelected = IconSelected;
  it.ItemData = lItemData;
  it.Pic = Pic;
  it.Separator = IsSeparatorText(Text);
  m_aSelected[static_cast<size_t>(Index)] = false;
  UpdateScrollBar();
  // Suppresses the scroll-into-view of the ListIndex call below, so shifting the current index
  // does not move the view.
  m_bScrollIntoView = false;
  // A current item at or after the insertion point moves down with its row, e.g. current 3 and an
  // insert at 3 gives current 4.
  if (ListIndex_ >= 0 && ListIndex_ >= Index) ListIndex(ListIndex_ + 1);
  Repaint();
}

void ctxCoolList::ModifyItem(int32_t Index, const std::string& Text, int32_t Icon, int32_t IconSelected) {
  CheckIndex(Index);
  CoolListItem& it = m_aItems[static_cast<size_t>(Index)];
  // An empty text or "0" leaves the text unchanged.
  if (!Text.empty() && Text != "0") it.Text = Text;
  if (Icon > -1) it.Icon = static_cast<int16_t>(Icon);
  if (IconSelected > -1) it.IconSelected = static_cast<int16_t>(IconSelected);
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

void ctxCoolList::RemoveItem(int32_t Index) {
  CheckIndex(Index);
  // The last step copies the spare slot at ListCount_ into the last real position, so no separate
  // clearing is needed.
  for (int32_t i = Index; i < ListCount_; ++i) {
    m_aItems[static_cast<size_t>(i)] = m_aItems[static_cast<size_t>(i + 1)];
    m_aSelected[static_cast<size_t>(i)] = m_aSelected[static_cast<size_t>(i + 1)];
  }
  --ListCount_;
  m_aItems.resize(static_cast<size_t>(ListCount_) + 1);
  m_aSelected.resize(static_cast<size_t>(ListCount_) + 1);
  UpdateScrollBar();
  m_bScrollIntoView = false;
  // A current item below the removed one moves up with its row. Removing the current item leaves
  // no current item.
  if (Index < ListIndex_) ListIndex(ListIndex_ - 1);
  else if (Index == ListIndex_) ListIndex(-1);
  // Once fewer items than rows remain, the surface is cleared so the former last row does not stay
  // on screen.
  if (ListCount_ < m_lVisibleRows) ClearSurface();
  Repaint();
}

void ctxCoolList::Clear() {
  m_bScrollBarShown = false;
  if (shell_) sbScroll.Visible(false);
  m_olSB.Max(0);
  ClearSurface();
  if (shell_) picDC.Move(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  // Clear resets the current item and the previous index directly, without ListIndex, so no
  // ListIndexChange is raised.
  m_aItems.assign(1, CoolListItem{});
  m_aSelected.assign(1, false);
  ListCount_ = 0;
  m_lPrevIndex = -1;
  ListIndex_ = -1;
}

int32_t ctxCoolList::FindFirst(const std::string& FindString, int32_t StartIndex, bool StartWith) const {
  if (ListCount_ == 0) RaiseError(381);
  if (StartIndex < 0) RaiseError(err::SubscriptRange);
  // Both sides are compared as lower-cased UTF-16, but only A-Z are folded; other letters must
  // match exactly.
  const std::u16string f = Lower(U16(FindString));
  for (int32_t i = StartIndex; i < ListCount_; ++i) {
    const std::u16string t = Lower(U16(m_aItems[static_cast<size_t>(i)].Text));
    size_t p = t.find(f);
    // pos is 1-based with 0 for no match. With StartWith the first occurrence must start at the
    // first character. Without it, the first occurrence must start later, e.g. "ab" in "xab" gives
    // 2 and matches, but in "abab" gives 1 and does not. An empty FindString gives 1, so it
    // matches at StartIndex only with StartWith.
    int32_t pos = p == std::u16string::npos ? 0 : static_cast<int32_t>(p) + 1;
    if (StartWith ? pos == 1 : pos >= 2) return i;
  }
  return -1;
}

void ctxCoolList::Order() {
  if (ListCount_ < 2) return;
  if (SelectMode_ == 0 && ListIndex_ >= 0) m_aSelected[static_cast<size_t>(ListIndex_)] = false;
  int32_t h = 1;
  while (h <= ListCount_) h = 3 * h + 1;
  const bool descending = OrderType_ == 1;
  do {
    h /= 3;
    for (int32_t i = h; i < ListCount_; ++i) {
      CoolListItem held = m_aItems[static_cast<size_t>(i)];
      // Keys are compared by UTF-16 code unit, case-sensitively. Only m_aItems is moved, which is
      // why every selection flag is cleared afterwards.
      const std::u16string key = U16(held.Text);
      int32_t j = i;
      while (j >= h) {
        const std::u16string prev = U16(m_aItems[static_cast<size_t>(j - h)].Text);
        // Descending also moves past equal keys, so the order of equal texts is not preserved.
        const bool move = descending ? prev <= key : prev > key;
        if (!move) break;
        m_aItems[static_cast<size_t>(j)] = m_aItems[static_cast<size_t>(j - h)];
        j -= h;
      }
      m_aItems[static_cast<size_t>(j)] = std::move(held);
    }
  } while (h > 1);
  ListIndex(-1);
  m_olSB.Value(0);
  std::fill(m_aSelected.begin(), m_aSelected.end(), false);
  Repaint();
}

void ctxCoolList::SetTabs(std::string& varTabs) {
  // The caller's string is changed too. "10,20" becomes "10,20," and splits into three parts,
  // giving tabs 10, 20 and 0. A single value such as "10" gives only two parts, so every tab stays
  // 0.
  varTabs += ",";
  auto parts = SplitAt(varTabs, ',');
  m_aTabs.assign(parts.size(), 0);
  if (parts.size() >= 3)
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
      char* end = nullptr;
      const char* s = parts[k].c_str();
      long v = std::strtol(s, &end, 10);
      bool digits = end != s;
      while (end && *end == ' ') ++end;
      // A part counts only when it starts with a number and nothing but spaces follows it; any
      // other part leaves its tab at 0.
      if (digits && end && *end == 0) m_aTabs[k] = static_cast<int32_t>(v);
    }
}

void ctxCoolList::ListIndex(int32_t v) {
  // Any index past the last item raises 380, and anything below -1 is treated as -1 (no current
  // item).
  if (v > ListCount_ - 1) RaiseError(380);
  if (v < -1) v = -1;
  if (editOpen_) CancelEdit();
  if (v >= 0 && ListCount_ > 0) {
    ListIndex_ = v;
  } else {
    ListIndex_ = -1;
    m_sngSelY = -1;
  }
  // In single-selection mode the selected flag follows the current item: it is taken from the
  // previous index and set on the new one.
  if (SelectMode_ == 0) {
    if (m_lPrevIndex >= 0 && m_lPrevIndex < ListCount_) m_aSelected[static_cast<size_t>(m_lPrevIndex)] = false;
    if (ListIndex_ >= 0) m_aSelected[static_cast<size_t>(ListIndex_)] = true;
  }
  PaintItem(m_lPrevIndex);
  m_lPrevIndex = ListIndex_;
  PaintItem(ListIndex_);
  DrawFocusRow(ListIndex_);
  // Scrolls just far enough to show the item, e.g. top 10, 5 visible rows, index 17 gives a top of
  // 13. A false flag skips this once and is then reset.
  if (m_bScrollIntoView) {
    const int32_t top = m_olSB.Value();
    if (ListIndex_ >= 0 && ListIndex_ < top) m_olSB.Value(ListIndex_);
    else if (ListIndex_ > top + m_lVisibleRows - 1) m_olSB.Value(ListIndex_ - m_lVisibleRows + 1);
  } else {
    m_bScrollIntoView = true;
  }
  Raise(Events.ListIndexChange);
}

void ctxCoolList::TopIndex(int32_t v) {
  // The top is kept between 0 and ListCount_ - m_lVisibleRows, e.g. 20 items and 5 rows allow 0 to
  // 15.
  v = std::clamp(v, 0, std::max(0, ListCount_ - m_lVisibleRows));
  m_olSB.Value(v);
  Raise(Events.TopIndexChange);
}

int32_t ctxCoolList::SelectedCount() const {
  int32_t n = 0;
  // Stops at ListCount_, so the spare slot's flag is never counted.
  for (int32_t i = 0; i < ListCount_; ++i) n += m_aSelected[static_cast<size_t>(i)];
  return n;
}

void ctxCoolList::SelectMode(int32_t m) {
  SelectMode_ = m;
  if (m == 0 && ListIndex_ >= 0) {
    // Switching to single selection keeps only the current item selected.
    for (int32_t i = 0; i < ListCount_; ++i) m_aSelected[static_cast<size_t>(i)] = i == ListIndex_;
    PaintItem(ListIndex_);
    DrawFocusRow(ListIndex_);
  }
  UpdateScrollBar();
  Repaint();
}

bool ctxCoolList::ItemSelected(int32_t Index) const {
  CheckIndex(Index);
  return m_aSelected[static_cast<size_t>(Index)];
}

void ctxCoolList::ItemSelected(int32_t Index, bool b) {
  CheckIndex(Index);
  if (b) {
    // In single-selection mode, selecting an item makes it the current item, and deselecting is
    // ignored.
    if (SelectMode_ == 0) {
      ListIndex(Index);
      return;
    }
    m_aSelected[static_cast<size_t>(Index)] = true;
  } else {
    if (SelectMode_ == 0) return;
    m_aSelected[static_cast<size_t>(Index)] = false;
  }
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

std::string ctxCoolList::ItemText(int32_t Index) const {
  CheckIndex(Index);
  return m_aItems[static_cast<size_t>(Index)].Text;
}

void ctxCoolList::ItemText(int32_t Index, const std::string& t) {
  CheckIndex(Index);
  m_aItems[static_cast<size_t>(Index)].Text = t;
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

int16_t ctxCoolList::ItemData(int32_t Index) const {
  // Unlike the other getters, an index out of range returns 0 instead of raising.
  if (Index < 0 || Index > ListCount_ - 1) return 0;
  return m_aItems[static_cast<size_t>(Index)].ItemData;
}

void ctxCoolList::ItemData(int32_t Index, int16_t v) {
  CheckIndex(Index);
  m_aItems[static_cast<size_t>(Index)].ItemData = v;
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

int16_t ctxCoolList::ItemIcon(int32_t Index) const {
  CheckIndex(Index);
  return m_aItems[static_cast<size_t>(Index)].Icon;
}

void ctxCoolList::ItemIcon(int32_t Index, int16_t v) {
  CheckIndex(Index);
  m_aItems[static_cast<size_t>(Index)].Icon = v;
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

int16_t ctxCoolList::ItemIconSelected(int32_t Index) const {
  CheckIndex(Index);
  return m_aItems[static_cast<size_t>(Index)].IconSelected;
}

void ctxCoolList::ItemIconSelected(int32_t Index, int16_t v) {
  CheckIndex(Index);
  m_aItems[static_cast<size_t>(Index)].IconSelected = v;
  PaintItem(Index);
  if (Index == ListIndex_) DrawFocusRow(Index);
}

bool ctxCoolList::ItemSeperator(int32_t Index) const {
  if (Index < 0) RaiseError(err::SubscriptRange);
  // A negative index raises, but an index past the last item returns false.
  if (Index > ListCount_ - 1) return false;
  return m_aItems[static_cast<size_t>(Index)].Separator;
}

void ctxCoolList::UpdateScrollBar() {
  // The bar is hidden while every item fits in the visible rows; it is shown, and the rows are
  // narrowed by its width, only on the change to not fitting.
  if (m_lVisibleRows >= ListCount_) {
    m_bScrollBarShown = false;
    if (shell_) sbScroll.Visible(false);
    SetRowsRight(0);
  } else if (!m_bScrollBarShown) {
    m_bScrollBarShown = true;
    if (shell_) {
      sbScroll.ZOrder(0);  // over the surface, which runs under it
      sbScroll.Visible(true);
      sbScroll.Refresh();
    }
    m_olSB.LargeChange(m_lVisibleRows);
    SetRowsRight(GetSystemMetrics(SM_CXVSCROLL));
    Repaint();
  }
  // The maximum is the last possible top index; it is zero or negative while every item fits.
  m_olSB.Max(ListCount_ - m_lVisibleRows);
  m_olSB.Value(m_olSB.Value());
}

void ctxCoolList::OnScrollChange() {
  const int32_t v = m_olSB.Value();
  // Repeated notifications for the same top are ignored.
  if (v == m_lLastTop) return;
  m_lLastTop = v;
  // Clears the remembered press position and closes an open edit, since both belong to rows that
  // have just moved.
  m_sngSelY = -1;
  if (editOpen_) CancelEdit();
  if (ListIndex_ == m_lPrevIndex) PaintVisible();
  Raise(Events.Scroll);
  Raise(Events.TopIndexChange);
}

void ctxCoolList::BackNormal(int32_t c) {
  BackNormal_ = c;
  rBackNormal_ = ResolveColor(c);
  if (shell_) picDC.BackColor(rBackNormal_);
  if (dc_) SetBkColor(dc_, rBackNormal_);
  Repaint();
}

void ctxCoolList::BoxOffset(int32_t v) {
  // Values above half the row height are ignored, e.g. up to 10 for rows of 20 pixels; the list is
  // repainted either way.
  if (v <= m_lRowHeight / 2) BoxOffset_ = v;
  Repaint();
}

void ctxCoolList::Focus(bool v) {
  Focus_ = v;
  if (v) DrawFocusRow(ListIndex_);
  else PaintItem(ListIndex_);
}

void ctxCoolList::Font(const FontObject& f) {
  m_Font.Name = f.Name;
  m_Font.Size = f.Size;
  m_Font.Bold = f.Bold;
  m_Font.Weight = f.Weight;
  m_Font.Italic = f.Italic;
  m_Font.Underline = f.Underline;
  m_Font.Strikethrough = f.Strikethrough;
  if (shell_) {
    auto sf = rt::StdFont::New();
    sf->Name(m_Font.Name);
    sf->Size(m_Font.Size);
    // Bold overrides the weight with 700.
    sf->Weight(m_Font.Bold ? 700 : m_Font.Weight);
    sf->Italic(m_Font.Italic);
    sf->Underline(m_Font.Underline);
    sf->Strikethrough(m_Font.Strikethrough);
    picDC.Font(sf);
  }
  // The font is recreated and the rows are sized again, since the row height depends on the font.
  SelectFont(false, true);
  SizeRows();
  Repaint();
}

void ctxCoolList::ItemOffset(int32_t v) {
  // Offsets larger than the row height are ignored.
  if (v > m_lRowHeight) return;
  ItemOffset_ = v;
  BuildRowRects();
  // The rows are rebuilt, then narrowed again by the scroll bar's width if the bar is shown.
  if (m_bScrollBarShown) SetRowsRight(GetSystemMetrics(SM_CXVSCROLL));
  Repaint();
}

void ctxCoolList::ItemTextLeft(int32_t v) {
  ItemTextLeft_ = v;
  BuildRowRects();
  if (m_bScrollBarShown) SetRowsRight(GetSystemMetrics(SM_CXVSCROLL));
  Repaint();
}
