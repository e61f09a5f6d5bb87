// An owner-drawn list: items with a text (tab-separated columns in column
// mode), two icon numbers into an external image list, a 16-bit data value,
// an optional picture and a separator flag; seven looks of selected rows,
// single or multiple selection, sorting and searching, a 32-bit scroll
// range, in-place editing. Files: ctxCoolList.cpp (items, selection, order,
// search, scroll), ctxCoolList_paint.cpp (rows and their painting),
// ctxCoolList_input.cpp (mouse, keys, wheel), ctxCoolList_shell.cpp (the
// user control: child controls, sizing, editing, persistence, the designer's
// preview).
//
// Placed on a form, the list draws on its picture box picDC and scrolls with
// sbScroll through m_olSB (CLongScroll). Without a form it draws on a device
// context given with SetSurface (the painter's and the input's own tests).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Controls/HookMenu/CLongScroll.h"
#include "Controls/HookMenu/cSubclassingThunk.h"
#include "image/FontObject.h"
#include "image/cMemDC.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// What the list needs of an image list: Draw raises (throws) for an index
// it does not hold.
class ICoolListImages {
 public:
  virtual ~ICoolListImages() = default;
  virtual void Draw(int16_t index, plat::HDC dc, int32_t x, int32_t y) = 0;
  virtual int32_t ImageHeight() const = 0;
};

struct CoolListItem {
  std::string Text;
  int16_t Icon = 0;
  int16_t IconSelected = 0;
  int16_t ItemData = 0;
  cMemDC::Picture Pic;
  bool Separator = false;
};

class ctxCoolList : public plat::rt::UserControl, public ISubclassingSink {
 public:
  struct EventsT {
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int16_t& KeyCode, int16_t& Shift)> KeyDown;
    std::function<void(int16_t& KeyAscii)> KeyPress;
    std::function<void(int16_t& KeyCode, int16_t& Shift)> KeyUp;
    std::function<void()> ListIndexChange;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> MouseDown;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> MouseMove;
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> MouseUp;
    std::function<void()> Scroll;
    std::function<void()> TopIndexChange;
  } Events;

  // The child controls (placed when the list is placed on a form).
  plat::rt::PictureBox picDC;
  plat::rt::VScrollBar sbScroll;
  plat::rt::TextBox txtEdit;

  ctxCoolList();
  ~ctxCoolList() override;

  // The drawing surface and its inner size in pixels; sizes the rows.
  void SetSurface(plat::HDC dc, int32_t width, int32_t height);
  void SetImageList(ICoolListImages* images);

  // ---- items ----
  void AddItem(const std::string& Text, int16_t Icon, int16_t IconSelected, int16_t& lItemData,
               cMemDC::Picture& Pic);
  void InsertItem(int32_t Index, const std::string& Text, int16_t Icon, int16_t IconSelected, int16_t& lItemData,
                  cMemDC::Picture& Pic);
  // Text "" (the number 0 or an empty value) and icons of -1 or less leave
  // the field as it is.
  void ModifyItem(int32_t Index, const std::string& Text, int32_t Icon, int32_t IconSelected);
  void RemoveItem(int32_t Index);
  void Clear();
  int32_t FindFirst(const std::string& FindString, int32_t StartIndex, bool StartWith) const;
  void Order();
  void SetTabs(std::string& varTabs);

  int32_t ListCount() const { return ListCount_; }
  int32_t ListIndex() const { return ListIndex_; }
  void ListIndex(int32_t v);
  int32_t TopIndex() const { return m_olSB.Value(); }
  void TopIndex(int32_t v);
  int32_t SelectedCount() const;
  int32_t SelectMode() const { return SelectMode_; }
  void SelectMode(int32_t m);
  bool ItemSelected(int32_t Index) const;
  void ItemSelected(int32_t Index, bool b);
  std::string ItemText(int32_t Index) const;
  void ItemText(int32_t Index, const std::string& t);
  int16_t ItemData(int32_t Index) const;
  void ItemData(int32_t Index, int16_t v);
  int16_t ItemIcon(int32_t Index) const;
  void ItemIcon(int32_t Index, int16_t v);
  int16_t ItemIconSelected(int32_t Index) const;
  void ItemIconSelected(int32_t Index, int16_t v);
  bool ItemSeperator(int32_t Index) const;

  // ---- appearance ----
  int32_t Alignment() const { return Alignment_; }
  void Alignment(int32_t v) { Alignment_ = v; Repaint(); }
  int32_t BackNormal() const { return BackNormal_; }
  void BackNormal(int32_t c);
  int32_t BackSelected() const { return BackSelected_; }
  void BackSelected(int32_t c) { BackSelected_ = c; rBackSelected_ = ResolveColor(c); Repaint(); }
  int32_t BackSelectedG1() const { return BackSelectedG1_; }
  void BackSelectedG1(int32_t c) { BackSelectedG1_ = c; rG1_ = ResolveColor(c); Repaint(); }
  int32_t BackSelectedG2() const { return BackSelectedG2_; }
  void BackSelectedG2(int32_t c) { BackSelectedG2_ = c; rG2_ = ResolveColor(c); Repaint(); }
  int32_t BoxBorder() const { return BoxBorder_; }
  void BoxBorder(int32_t c) { BoxBorder_ = c; rBoxBorder_ = ResolveColor(c); Repaint(); }
  int32_t BoxOffset() const { return BoxOffset_; }
  void BoxOffset(int32_t v);
  int32_t BoxRadius() const { return BoxRadius_; }
  void BoxRadius(int32_t v) { BoxRadius_ = v; Repaint(); }
  int32_t DrawStyle() const { return DrawStyle_; }
  void DrawStyle(int32_t v) { DrawStyle_ = v, PropertyChanged("DrawStyle"); }
  bool Focus() const { return Focus_; }
  void Focus(bool v);
  const FontObject& Font() const { return m_Font; }
  void Font(const FontObject& f);
  int32_t FontNormal() const { return FontNormal_; }
  void FontNormal(int32_t c);
  int32_t FontSelected() const { return FontSelected_; }
  void FontSelected(int32_t c) { FontSelected_ = c; rFontSelected_ = ResolveColor(c); Repaint(); }
  bool HoverSelection() const { return HoverSelection_; }
  void HoverSelection(bool v) { HoverSelection_ = v; }
  int32_t ItemHeight() const { return ItemHeight_; }
  void ItemHeight(int32_t v) { ItemHeight_ = v; SizeRows(); Repaint(); }
  bool ItemHeightAuto() const { return ItemHeightAuto_; }
  void ItemHeightAuto(bool v) { ItemHeightAuto_ = v; SizeRows(); Repaint(); }
  int32_t ItemOffset() const { return ItemOffset_; }
  void ItemOffset(int32_t v);
  int32_t ItemTextLeft() const { return ItemTextLeft_; }
  void ItemTextLeft(int32_t v);
  int32_t OrderType() const { return OrderType_; }
  void OrderType(int32_t v) { OrderType_ = v; }
  const cMemDC::Picture& SelectionPicture() const { return SelectionPicture_; }
  void SelectionPicture(cMemDC::Picture p) { SelectionPicture_ = std::move(p); Repaint(); }
  int32_t SelectModeStyle() const { return SelectModeStyle_; }
  void SelectModeStyle(int32_t v) { SelectModeStyle_ = v; Repaint(); }
  bool WordWrap() const { return WordWrap_; }
  void WordWrap(bool v) { WordWrap_ = v; Repaint(); }

  // The control's own border (0 none, 1 fixed single) and look (0 flat, 1 3D).
  int16_t Appearance() const { return Appearance_; }
  void Appearance(int16_t v);
  int16_t BorderStyle() const { return BorderStyle_; }
  void BorderStyle(int16_t v);
  // Also enables or disables the scroll bar.
  void Enabled(bool v) override;
  using plat::rt::UserControl::Enabled;
  // The drawing surface's pointer.
  int16_t MousePointer() const { return picDC.MousePointer(); }
  void MousePointer(int16_t v) { picDC.MousePointer(v); }
  plat::rt::Picture MouseIcon() const { return picDC.MouseIcon(); }
  void MouseIcon(const plat::rt::Picture& p) { picDC.MouseIcon(p); }

  // In-place editing of the current item: the edit box over its row, Enter
  // keeps the text, Escape, a lost focus, a ListIndex assignment or a scroll
  // drop it. EndEdit(True) keeps, EndEdit(False) drops; without an open
  // edit it does nothing.
  void StartEdit();
  void EndEdit(bool Modify);
  bool Editing() const { return editOpen_; }

  static uint32_t ResolveColor(int32_t c);
  static plat::TRIVERTEX ColorToVertex(uint32_t c);

  // ---- input (from the drawing surface, the control's keys and its window) ----
  // Subclasses the control's own window for the wheel.
  void AttachWindow(plat::HWND hWnd);
  void picDC_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void picDC_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void picDC_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void picDC_Click();
  void picDC_DblClick();
  void UserControl_KeyDown(int16_t KeyCode, int16_t Shift);
  void UserControl_KeyPress(int16_t KeyAscii);
  void UserControl_KeyUp(int16_t KeyCode, int16_t Shift);
  void UserControl_EnterFocus();
  void UserControl_ExitFocus();
  void After(plat::LRESULT&, plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) override {}
  void Before(bool& bHandled, plat::LRESULT& lReturn, plat::HWND& hWnd, plat::UINT& uMsg, plat::WPARAM& wParam,
              plat::LPARAM& lParam) override;
  // Milliseconds between automatic steps with the pointer at y (below the
  // list: down; above it: up).
  int32_t AutoScrollInterval(int32_t y) const;
  bool m_bButtonHeld = false;
  int32_t m_lMouseY = 0;

  // ---- rows and painting ----
  void BuildRowRects();
  void SetRowsRight(int32_t w);
  void PaintVisible();
  void PaintItem(int32_t a);
  void DrawFocusRow(int32_t index);
  void FillRectColor(const plat::RECT& r, uint32_t colour);
  void TintRect(const plat::RECT& r, uint32_t colour);
  void DrawSelectionBox(const plat::RECT& r, int32_t inset, int32_t corner, uint32_t fill, uint32_t outline);
  void FillRowGradient(const plat::RECT& r, const plat::TRIVERTEX& v1, const plat::TRIVERTEX& v2, bool vertical);

  // ---- state (read by tests and the input handling) ----
  std::vector<CoolListItem> m_aItems;
  std::vector<bool> m_aSelected;
  std::vector<int32_t> m_aTabs;
  std::vector<plat::RECT> m_aRowRects, m_aTextRects;
  int32_t m_lPrevIndex = -1;
  bool m_bScrollIntoView = true;
  int32_t m_lRowHeight = 0, m_lVisibleRows = 0, m_lLastTop = 0;
  float m_sngSelY = -1;
  bool m_bDragState = false, m_bHasFocus = false, m_bResizing = false;
  bool m_bVisible = true;
  bool m_bScrollBarShown = false;
  CLongScroll m_olSB;  // over sbScroll
  FontObject m_Font;
  // The surface draws straight to the window (from a press or a key until
  // its release) instead of into its persistent image.
  bool DirectDrawing() const { return direct_; }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;
  void EnterFocus() override { UserControl_EnterFocus(); }
  void ExitFocus() override { UserControl_ExitFocus(); }
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  void KeyPress(int16_t& KeyAscii) override;
  void KeyUp(int16_t& KeyCode, int16_t Shift) override;

 private:
  void UpdateScrollBar();
  void Repaint() { PaintVisible(); }
  // Rows and the visible count from the surface's size and font (placed on
  // a form: the whole sizing of the control).
  void SizeRows();
  void ResolveColors();
  void UseSurface();
  void SetDirect(bool direct);
  void Shown();  // what was drawn into the persistent image goes to the screen
  void ClearSurface();
  void DrawPreview();
  void CancelEdit();
  void CommitEdit();
  void ApplyBorder();
  int32_t TextLineHeight();
  bool shell_ = false, design_ = false, direct_ = false, keyPreview_ = true, editOpen_ = false;
  int16_t Appearance_ = 1, BorderStyle_ = 1;
  void CheckIndex(int32_t Index) const;  // 9 for a negative index, 381 past the last item
  // The list's font (underlined for look 5) into the surface; force makes
  // it again after a change of the font.
  void SelectFont(bool underline, bool force = false);
  void OnScrollChange();
  void AutoScroll(bool down);
  void Wheel(plat::WPARAM wParam);
  cSubclassingThunk thunk_;
  static bool IsSeparatorText(const std::string& t);
  void Raise(const std::function<void()>& f) {
    if (auto g = f) g();
  }

  plat::HDC dc_;
  int32_t width_ = 0, height_ = 0;
  plat::HFONT font_;
  bool fontUnderlined_ = false;
  ICoolListImages* images_ = nullptr;
  int32_t ListCount_ = 0, ListIndex_ = -1;
  int32_t Alignment_ = 0, BackNormal_ = static_cast<int32_t>(0x80000005u),
          BackSelected_ = static_cast<int32_t>(0x8000000Du), BackSelectedG1_ = static_cast<int32_t>(0x8000000Du),
          BackSelectedG2_ = static_cast<int32_t>(0x80000005u), BoxBorder_ = static_cast<int32_t>(0x8000000Eu),
          BoxOffset_ = 1, BoxRadius_ = 0, DrawStyle_ = 1, FontNormal_ = static_cast<int32_t>(0x80000008u),
          FontSelected_ = static_cast<int32_t>(0x8000000Eu), ItemHeight_ = 0, ItemOffset_ = 0, ItemTextLeft_ = 2,
          OrderType_ = 0, SelectMode_ = 0, SelectModeStyle_ = 0;
  bool Focus_ = true, HoverSelection_ = false, ItemHeightAuto_ = true, WordWrap_ = true;
  cMemDC::Picture SelectionPicture_;
  uint32_t rBackNormal_ = 0, rBackSelected_ = 0, rBoxBorder_ = 0, rFontNormal_ = 0, rFontSelected_ = 0, rG1_ = 0,
           rG2_ = 0;
};
