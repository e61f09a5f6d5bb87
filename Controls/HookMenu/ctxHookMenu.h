// Owner-drawn menus for one host window: every menu item the host shows
// becomes an owner-drawn item with an optional picture, one of two colour
// styles and a picture column; popup menu windows lose their system border
// and get a flat frame with a drop shadow. Files by topic:
//   ctxHookMenu.cpp          attachment, conversion, item records, host messages
//   ctxHookMenu_popup.cpp    cMenuHook and the popup menu windows
//   ctxHookMenu_metrics.cpp  metrics, measuring and the colour scheme
//   ctxHookMenu_draw.cpp     the item painter and picture preparation
//   ctxHookMenu_frame.cpp    the popup frame and its shadow
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/HookMenu/IHookingSink.h"
#include "Controls/HookMenu/cHookingThunk.h"
#include "Controls/HookMenu/cSubclassingThunk.h"
#include "image/FontObject.h"
#include "image/cMemDC.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

namespace plat::rt {
class Menu;
}

class ctxHookMenu;

// Catches every popup menu window of the thread as it is created and hands
// it to the control that converted a menu last.
class cMenuHook : public IHookingSink {
 public:
  void Before(bool&, plat::LRESULT&, int32_t&, plat::WPARAM&, plat::LPARAM&) override {}
  void After(plat::LRESULT& lReturn, int32_t nCode, plat::WPARAM wParam, plat::LPARAM lParam) override;
};

// An invisible user control: placed on a form it attaches itself to the
// form's window (at every load, in the designer too) and persists its
// settings and picture store in the property bag. It also works on any
// window given to Init.
class ctxHookMenu : public plat::rt::UserControl, public ISubclassingSink {
 public:
  enum HookMenuDrawStyle : int32_t { HookMenuDefault = 1, HookMenuCustom = 2 };

  struct EventsT {
    std::function<void(std::string& strMenuCaption)> Highlight;
    std::function<void(FontObject& Font, std::string& Caption, int32_t& ForeColour)> CustomDrawItemFont;
    std::function<void(FontObject& SelectedFont, std::string& Caption, int32_t& ForeColour,
                       int32_t& SelectedBackColour, int32_t& SelectedBorderColour)>
        CustomDrawItemHoverFont;
  } Events;

  // An entry of the picture store: picture, mask colour, key.
  struct BitmapEntry {
    cMemDC::Picture Pic;
    int32_t Mask = 0;
    std::string Key;
  };
  // What the painter needs of one of the host's menu controls.
  struct MenuControl {
    std::string Name;
    int32_t Index = -1;  // -1: not an element of a control array
    std::string Caption;
  };

  ctxHookMenu();
  ~ctxHookMenu() override;
  ctxHookMenu(const ctxHookMenu&) = delete;
  ctxHookMenu& operator=(const ctxHookMenu&) = delete;

  void Init(plat::HWND hWnd);

  // ---- properties (setters report the change to the run time) ----
  int16_t AutoColumn() const { return AutoColumn_; }
  void AutoColumn(int16_t v) { AutoColumn_ = v, PropertyChanged(); }
  int32_t BitmapSize() const { return BitmapSize_; }
  void BitmapSize(int32_t v);
  bool DisplayShadow() const { return DisplayShadow_; }
  void DisplayShadow(bool v) { DisplayShadow_ = v, PropertyChanged("DisplayShadow"); }
  int32_t DrawStyle() const { return DrawStyle_; }
  void DrawStyle(int32_t v);
  const FontObject& Font() const { return m_oFont; }
  void Font(const FontObject& oSrc);
  // "Tahoma", 8 points.
  static FontObject DefaultFont();
  int32_t MenuDrawStyle() const { return MenuDrawStyle_; }
  void MenuDrawStyle(int32_t v) { MenuDrawStyle_ = v, PropertyChanged("MenuDrawStyle"); }
  bool RightToLeft() const { return RightToLeft_; }
  void RightToLeft(bool v) { RightToLeft_ = v, PropertyChanged("RightToLeft"); }
  bool SelectDisabled() const { return SelectDisabled_; }
  void SelectDisabled(bool v) { SelectDisabled_ = v, PropertyChanged(); }
  bool UseSystemFont() const { return UseSystemFont_; }
  void UseSystemFont(bool v);
  // The Custom-style colours (0x00BBGGRR or a system colour).
#define HOOKMENU_PROPERTY(type, name)                 \
  type name() const { return name##_; }               \
  void name(type v) { name##_ = v, PropertyChanged(#name); }
  HOOKMENU_PROPERTY(int32_t, UserSideBarColour)
  HOOKMENU_PROPERTY(int32_t, UserTopMenuBackColour)
  HOOKMENU_PROPERTY(int32_t, UserTopMenuSelectedColour)
  HOOKMENU_PROPERTY(int32_t, UserTopMenuHotColour)
  HOOKMENU_PROPERTY(int32_t, UserTopMenuHotBorderColour)
  HOOKMENU_PROPERTY(int32_t, UserMenuBorderColour)
  HOOKMENU_PROPERTY(int32_t, UserCheckBackColour)
  HOOKMENU_PROPERTY(int32_t, UserCheckBorderColour)
  HOOKMENU_PROPERTY(int32_t, UserGradientOne)
  HOOKMENU_PROPERTY(int32_t, UserGradientTwo)
  HOOKMENU_PROPERTY(int32_t, UserSelectedItemForeColour)
  HOOKMENU_PROPERTY(int32_t, UserSelectedMenuBackColour)
  HOOKMENU_PROPERTY(int32_t, UserSelectedMenuBorderColour)
  HOOKMENU_PROPERTY(bool, UserUseGradient)
  HOOKMENU_PROPERTY(bool, UserUseTopMenuGradient)
#undef HOOKMENU_PROPERTY

  void SetBitmapByCaption(const std::string& sCtlName, const cMemDC::Picture& Pic, int32_t MaskColor);
  void SetCustomAttributes(int32_t TopMenuBackColour, int32_t TopMenuSelectedColour,
                           int32_t ExpandedMenuSelectedBackColour, int32_t TopMenuHotColour,
                           int32_t SelectedItemBorderColour, int32_t MenuBorderColour, int32_t SideBarColour,
                           int32_t CheckBoxColour, int32_t CheckBorderColour, int32_t GradientColourOne,
                           int32_t GradientColourTwo, int32_t TopMenuHotBorder, int32_t SelectedForeColour,
                           bool blnUseGradient, bool blnUseHeaderGradient);
  // The entry of a run-time menu control (its key part: Name, or
  // Name:Index for an array element).
  void SetBitmap(const plat::rt::Menu& Menu, const cMemDC::Picture& Pic, int32_t MaskColor);
  std::vector<BitmapEntry> GetBitmapStore() const { return m_colBitmaps; }
  void SetBitmapStore(std::vector<BitmapEntry> colBitmaps) {
    m_colBitmaps = std::move(colBitmaps);
    PropertyChanged();
  }
  // The host's menu controls in the host's order: GetMenuControls() calls
  // the function assigned to it (a host window given to Init), else lists
  // the Menu controls of the form the control is placed on.
  class MenuControlsFn {
   public:
    explicit MenuControlsFn(const ctxHookMenu& owner) : owner_(owner) {}
    MenuControlsFn& operator=(std::function<std::vector<MenuControl>()> source) {
      source_ = std::move(source);
      return *this;
    }
    std::vector<MenuControl> operator()() const;

   private:
    const ctxHookMenu& owner_;
    std::function<std::vector<MenuControl>()> source_;
  } GetMenuControls{*this};

  // The property bag's picture values: an icon goes as a nested bag of its
  // colour ("c") and mask ("m") bitmaps, anything else as the picture.
  static void WritePictureProperty(plat::rt::PropertyBag& bag, const std::string& key, const cMemDC::Picture& pic);
  static cMemDC::Picture ReadPictureProperty(const plat::rt::PropertyBag& bag, const std::string& key);

  // ---- colour helpers (shared with the frame painter) ----
  static void BlendColour(int32_t Colour1, int32_t Colour2, int32_t Weight, int32_t& Result);
  static int32_t Blend(int32_t Colour1, int32_t Colour2, int32_t Weight) {
    int32_t r;
    BlendColour(Colour1, Colour2, Weight, r);
    return r;
  }
  static void GetLuminance(int32_t Colour, int32_t& Result);

  // ---- sink of the host, its MDI client and the popup windows ----
  void After(plat::LRESULT&, plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM) override {}
  void Before(bool& bHandled, plat::LRESULT& lReturn, plat::HWND& hWnd, plat::UINT& uMsg, plat::WPARAM& wParam,
              plat::LPARAM& lParam) override;

  // ---- reachable inside the program ----
  void RefreshMetrics();
  bool MeasureItem(plat::MEASUREITEMSTRUCT* lpMeasureItemStruct);
  bool DrawMenuItem(const plat::DRAWITEMSTRUCT* lpDrawItemStruct);
  cMemDC* GetPopupFrame(plat::HWND hWnd);
  void AttachPopupWindow(plat::HWND hWnd);
  void ConvertMenu(plat::HMENU hMenu, bool bTop);
  void RestoreMenus();
  bool GetItemRecord(int32_t position, plat::HMENU& hMenu, std::string& caption, uint32_t& typeFlags, bool& bTop,
                     uint32_t& commandId) const;
  bool FindMenuChar(plat::HMENU hMenu, int32_t charCode, plat::LRESULT& result);
  int32_t GetOSVersion();
  bool IsNT();
  static int32_t GetColourDepth();
  static bool IsFlatMenu();
  static bool IsHighContrast();
  static std::string ReadRegString(plat::HKEY hKey, const std::string& subKey, const std::string& valueName);
  uint32_t GetInitMenuMsg();
  plat::HWND GetActiveMDIChild();
  const BitmapEntry* FindItemPicture(const std::string& Label) const;
  static std::string GetMenuKey(const MenuControl& Menu);
  std::unique_ptr<cMemDC> PreparePicture(const cMemDC::Picture& Picture, int32_t MaskColour);
  std::unique_ptr<cMemDC> PrepareDisabledPicture(const cMemDC::Picture& Picture, int32_t MaskColour,
                                                 int32_t Threshold);
  std::unique_ptr<cMemDC> PrepareCheckedPicture(const cMemDC::Picture& Picture, int32_t MaskColour);
  std::unique_ptr<cMemDC> PrepareHotPicture(const cMemDC::Picture& Picture, int32_t MaskColour);
  static double HimetricToPixels(double Value);
  void DrawPopupJoin(cMemDC& FrameImage, const plat::RECT& WindowRect, const plat::RECT& BarItemRect,
                     const plat::RECT& FirstItemRect, const plat::RECT& LastItemRect, bool RightJustify, int32_t XR,
                     int32_t YB, int32_t& U, int32_t& SR);

  // The control that converted a menu last (not counted) and the one hook;
  // the hook and its thunk live until the program ends (never released).
  static ctxHookMenu* g_oHookMenu;
  static cMenuHook* g_oMenuHook;
  static cHookingThunk* g_oHookingThunk;

  plat::rt::Image Image1;

  // ---- state (read by tests and the design page) ----
  plat::HWND m_hWndHost, m_hWndOwner;
  plat::HMENU m_hMenu, m_hSubMenu, m_hSelMenu;
  std::unique_ptr<cSubclassingThunk> m_oHostThunk, m_oClientThunk;
  // Each thunk's Tag holds the window's style and extended style
  // (std::pair<int32_t, int32_t>) as they were when it was attached.
  std::vector<std::pair<std::string, std::unique_ptr<cSubclassingThunk>>> m_colPopups;
  std::map<std::string, std::unique_ptr<cMemDC>> m_colPopupFrames;
  // What lay on the screen where a popup window is about to show, taken
  // while it is still hidden: once shown, our screen holds the window
  // itself, not what it covers.
  std::map<std::string, std::unique_ptr<cMemDC>> m_colPopupBehind;
  std::vector<BitmapEntry> m_colBitmaps;
  std::vector<std::string> m_colItems;
  uint32_t m_lInitMenuMsg = 0;
  bool m_bInMenuLoop = false;
  plat::RECT m_rcSelItem{};
  bool m_bSelRightJustify = false;
  int32_t m_lPopupLeft = 0, m_lPopupTop = 0, m_lJoinOffset = 0;
  bool m_bJoinAbove = false, m_bShiftedLeft = false, m_bBarPopup = false, m_bPrinting = false;
  int32_t m_lEdgeWidth = 0, m_lFrameWidth = 0, m_lItemHeight = 0, m_lTextItemHeight = 0;
  bool m_bPlainColours = false;
  int32_t m_lSelBorderColour = 0, m_lSelBackColour = 0, m_lSelForeColour = 0, m_lCheckSelBackColour = 0,
          m_lMenuBorderColour = 0, m_lSideBarColour = 0, m_lTextColour = 0, m_lCheckBackColour = 0,
          m_lCheckMarkColour = 0, m_lCheckDisabledBorderColour = 0, m_lCheckDisabledBackColour = 0,
          m_lDisabledTextColour = 0, m_lMenuBarColour = 0, m_lMenuBackColour = 0;
  FontObject m_oFont;

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;

 private:
  static std::string PopupKey(plat::HWND h) {
    std::string k = "#";
    k += std::to_string(h.value());
    return k;
  }
  int32_t AddItemRecord(plat::HMENU hMenu, const std::string& caption, uint32_t type, bool bTop, uint32_t wID);
  void HostMessage(bool& bHandled, plat::LRESULT& lReturn, plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam,
                   plat::LPARAM lParam);
  void PopupMessage(bool& bHandled, plat::LRESULT& lReturn, plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam,
                    plat::LPARAM lParam);
  void MenuSelect(bool& bHandled, plat::LRESULT& lReturn, plat::WPARAM wParam, plat::LPARAM lParam);
  void ReleasePopup(plat::LRESULT& lReturn, plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam,
                    plat::LPARAM lParam);
  void PlacePopup(plat::HWND hWnd, plat::WINDOWPOS* wp);
  cSubclassingThunk* PopupThunk(plat::HWND h);
  void RedrawBar();
  void RaiseHighlight(std::string caption);
  FontObject MenuFont() const;
  uint32_t MenuItemInfoSize() { return GetOSVersion() < 1034 ? 44u : 48u; }

  int16_t AutoColumn_ = 0;
  int32_t BitmapSize_ = 16;
  bool DisplayShadow_ = true;
  int32_t DrawStyle_ = 1;
  int32_t MenuDrawStyle_ = 1;
  bool RightToLeft_ = false;
  bool SelectDisabled_ = true;
  bool UseSystemFont_ = true;
  int32_t UserSideBarColour_ = 0, UserTopMenuBackColour_ = 0, UserTopMenuSelectedColour_ = 0,
          UserTopMenuHotColour_ = 0, UserTopMenuHotBorderColour_ = 0, UserMenuBorderColour_ = 0,
          UserCheckBackColour_ = 0, UserCheckBorderColour_ = 0, UserGradientOne_ = 0, UserGradientTwo_ = 0,
          UserSelectedItemForeColour_ = 0, UserSelectedMenuBackColour_ = 0, UserSelectedMenuBorderColour_ = 0;
  bool UserUseGradient_ = false, UserUseTopMenuGradient_ = false;

  int32_t osVersion_ = 0;
  int32_t platformId_ = 0;
  bool reposted_ = false;
  bool restoring_ = false;
};
