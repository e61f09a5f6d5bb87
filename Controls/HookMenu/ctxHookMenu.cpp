// Attachment to the host, conversion of menus into owner-drawn items with
// their item records, the host's menu messages, the cooperation message
// "InitMenuMsg" and the mnemonic search.
#include "Controls/HookMenu/ctxHookMenu.h"

#include <cwctype>

#include "platform/base/text.h"

using namespace plat;

namespace {

constexpr UINT WM_MDISETMENU = 0x0230, WM_MDIGETACTIVE = 0x0229;
// Separates the five fields of an item record; captions are stored in it as they are.
constexpr char kSep = '\x01';

// Every separator starts a new part: "a,,b" split at commas gives "a", "" and "b", and an empty
// text gives one empty part.
std::vector<std::string> Split(const std::string& s, char c) {
  std::vector<std::string> r(1);
  for (char ch : s) {
    if (ch == c) r.emplace_back();
    else r.back() += ch;
  }
  return r;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  size_t p = 0;
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again.
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    p += to.size();
  }
  return s;
}

// The first code point of a UTF-8 text.
uint32_t FirstCodePoint(const std::string& s) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  if (s.empty()) return 0;
  if (b[0] < 0x80) return b[0];
  // n is the number of continuation bytes, and the lead byte keeps its low 6 - n bits. "é" (C3 A9)
  // gives 3 << 6 | 0x29 = 0xE9. A text that is cut short stops at its end.
  int n = b[0] >= 0xF0 ? 3 : b[0] >= 0xE0 ? 2 : 1;
  uint32_t cp = b[0] & (0x3F >> n);
  for (int i = 1; i <= n && i < static_cast<int>(s.size()); ++i) cp = (cp << 6) | (b[i] & 0x3F);
  return cp;
}

}  // namespace

// The instance that converted menus last; it is cleared when that instance ends or its host is
// destroyed. The menu hook and hooking thunk are shared by all instances.
ctxHookMenu* ctxHookMenu::g_oHookMenu = nullptr;
cMenuHook* ctxHookMenu::g_oMenuHook = nullptr;
cHookingThunk* ctxHookMenu::g_oHookingThunk = nullptr;

ctxHookMenu::ctxHookMenu() {
  m_oFont = DefaultFont();
  ScaleMode(3);
  InvisibleAtRuntime(true);
  Layout({rt::Row("Image1", Image1, rt::px(0, 0, 32, 32), "")});
  // The first instance installs one call-window hook. The shared_ptr has an empty deleter, so the
  // hook never deletes g_oMenuHook.
  if (!g_oMenuHook) {
    g_oMenuHook = new cMenuHook;
    g_oHookingThunk = new cHookingThunk;
    g_oHookingThunk->Hook(WH_CALLWNDPROC, std::shared_ptr<IHookingSink>(g_oMenuHook, [](IHookingSink*) {}));
  }
}

ctxHookMenu::~ctxHookMenu() {
  if (g_oHookMenu == this) g_oHookMenu = nullptr;
  // The subclasses must not outlive their sink.
  m_colPopups.clear();
  if (m_oHostThunk) m_oHostThunk->Unsubclass();
  if (m_oClientThunk) m_oClientThunk->Unsubclass();
}

void ctxHookMenu::Init(HWND hWnd) {
  m_hWndHost = hWnd;
  m_hMenu = GetMenu(hWnd);
  m_oHostThunk = std::make_unique<cSubclassingThunk>();
  m_oClientThunk = std::make_unique<cSubclassingThunk>();
  // The subclass goes in before the bar is converted: our window manager
  // lays the bar out (and measures its owner-drawn items) as soon as an
  // item of it changes, and those measurements must reach the control.
  m_oHostThunk->Subclass(hWnd, this, false, true);
  // Only these messages reach Before; the registered InitMenuMsg is among them.
  m_oHostThunk->AddBeforeMsgs({WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM, WM_MDISETMENU, WM_NCCALCSIZE,
                               WM_MENUSELECT, WM_SYSCOLORCHANGE, WM_NCDESTROY, GetInitMenuMsg(), WM_ENTERMENULOOP,
                               WM_EXITMENULOOP, WM_MENUCHAR});
  RefreshMetrics();
  // An MDI client is subclassed as well, only for WM_MDISETMENU, since that message is sent to the
  // client.
  HWND client = FindWindowEx(hWnd, HWND(), "MDIClient", nullptr);
  if (client) {
    m_oClientThunk->Subclass(client, this, false, true);
    m_oClientThunk->AddBeforeMsgs({WM_MDISETMENU});
  }
}

uint32_t ctxHookMenu::GetInitMenuMsg() {
  // Registered once on first use. The same name gives the same message id in every window that
  // registers it, which is how an MDI child can answer it.
  if (!m_lInitMenuMsg) m_lInitMenuMsg = RegisterWindowMessage("InitMenuMsg");
  return m_lInitMenuMsg;
}

HWND ctxHookMenu::GetActiveMDIChild() {
  // Asks the MDI client through its original window procedure; without a client the result is a
  // null window.
  if (!m_oClientThunk || !m_oClientThunk->hwnd()) return HWND();
  auto r = m_oClientThunk->CallOrigWndProc(WM_MDIGETACTIVE, 0, 0);
  return r.has_value() ? HWND(std::any_cast<int32_t>(r)) : HWND();
}

// The returned number is the record's 1-based position, which becomes the menu item's data, so 0
// means no record. Fields are handle, caption, type, top flag and command id.
int32_t ctxHookMenu::AddItemRecord(HMENU hMenu, const std::string& caption, uint32_t type, bool bTop, uint32_t wID) {
  m_colItems.push_back(std::to_string(hMenu.value()) + kSep + caption + kSep + std::to_string(type) + kSep +
                       (bTop ? "1" : "0") + kSep + std::to_string(wID));
  return static_cast<int32_t>(m_colItems.size());
}

bool ctxHookMenu::GetItemRecord(int32_t position, HMENU& hMenu, std::string& caption, uint32_t& typeFlags,
                                bool& bTop, uint32_t& commandId) const {
  // Fails on a position outside 1 to the record count or on a record without exactly five fields.
  if (position < 1 || position > static_cast<int32_t>(m_colItems.size())) return false;
  auto f = Split(m_colItems[static_cast<size_t>(position - 1)], kSep);
  if (f.size() != 5) return false;
  hMenu = HMENU(static_cast<uint32_t>(std::stoul(f[0])));
  caption = f[1];
  typeFlags = static_cast<uint32_t>(std::stoul(f[2]));
  bTop = f[3] != "0";
  commandId = static_cast<uint32_t>(std::stoul(f[4]));
  return true;
}

void ctxHookMenu::ConvertMenu(HMENU hMenu, bool bTop) {
  if (hMenu) {
    // An active MDI child that answers 1 has converted the menu itself. wParam tells the child
    // whether hMenu is the bar.
    if (HWND child = GetActiveMDIChild()) {
      LRESULT r = SendMessage(child, GetInitMenuMsg(), hMenu == m_hMenu ? 1 : 0,
                              static_cast<LPARAM>(hMenu.value()));
      if (r == 1) return;
    }
    char buffer[1024];
    const bool old = GetOSVersion() < 1034;
    int32_t counter = 0;
    int n = GetMenuItemCount(hMenu);
    for (int pos = 0; pos < n; ++pos) {
      MENUITEMINFO mii;
      mii.cbSize = old ? 44 : 48;
      mii.fMask = old ? (MIIM_ID | MIIM_TYPE | MIIM_DATA) : (MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_FTYPE | MIIM_BITMAP);
      buffer[0] = 0;
      mii.dwTypeData = buffer;
      mii.cch = sizeof buffer;
      // Items whose info cannot be read are skipped.
      if (!GetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &mii)) continue;
      const UINT typeNow = mii.fType;
      const ULONG_PTR dataNow = mii.dwItemData;
      uint32_t typeBefore = 0;
      // A plain item gets a new record. An owner-drawn item was converted earlier, and its
      // original type is read back from its record; if that record cannot be read, typeBefore
      // stays 0 and the item counts as plain.
      if (!(mii.fType & MFT_OWNERDRAW)) {
        std::string caption(buffer);
        mii.dwItemData = static_cast<ULONG_PTR>(AddItemRecord(hMenu, caption, mii.fType, bTop, mii.wID));
        typeBefore = mii.fType;
      } else {
        HMENU m;
        std::string c;
        bool t = false;
        uint32_t id = 0;
        GetItemRecord(static_cast<int32_t>(mii.dwItemData), m, c, typeBefore, t, id);
      }
      // A separator keeps only its separator and right-justify bits besides owner-draw; every
      // other item keeps owner-draw alone.
      if (typeBefore & MFT_SEPARATOR) mii.fType = (mii.fType & (MFT_SEPARATOR | MFT_RIGHTJUSTIFY)) | MFT_OWNERDRAW;
      else mii.fType = MFT_OWNERDRAW;
      // With AutoColumn_ 3, the 4th, 7th and later non-separator items of a popup each start a new
      // column. The bar is never split.
      if (AutoColumn_ > 0 && !bTop && !(typeBefore & MFT_SEPARATOR)) {
        if (counter == AutoColumn_) {
          mii.fType |= MFT_MENUBREAK;
          counter = 0;
        }
        ++counter;
      }
      // Writing an item of a bar lays the bar out again at once (and sends
      // WM_NCCALCSIZE, which converts the bar again): an item that would not
      // change is left alone.
      if (mii.fType == typeNow && mii.dwItemData == dataNow && !mii.hbmpItem) continue;
      MENUITEMINFO w;
      w.cbSize = old ? 44 : 48;
      w.fMask = old ? (MIIM_TYPE | MIIM_DATA) : (MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA);
      w.fType = mii.fType;
      w.dwItemData = mii.dwItemData;
      w.hbmpItem = HBITMAP();
      SetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &w);
    }
  }
  // Set even when hMenu is null.
  g_oHookMenu = this;
}

void ctxHookMenu::RestoreMenus() {
  const bool old = GetOSVersion() < 1034;
  // Writing a bar item lays the bar out at once, with a WM_NCCALCSIZE that
  // would convert the bar again: the bar is left alone while restoring.
  restoring_ = true;
  for (size_t i = 0; i < m_colItems.size(); ++i) {
    HMENU m;
    std::string caption;
    uint32_t type = 0, id = 0;
    bool top = false;
    if (!GetItemRecord(static_cast<int32_t>(i + 1), m, caption, type, top, id)) continue;
    MENUITEMINFO w;
    w.cbSize = old ? 44 : 48;
    w.fMask = old ? (MIIM_TYPE | MIIM_DATA) : (MIIM_FTYPE | MIIM_STRING | MIIM_DATA);
    w.fType = type;
    w.dwTypeData = caption.data();
    w.dwItemData = 0;
    // Items are found by command id, not by position, and get back their original type and caption
    // with no item data. The positions stored as item data then mean nothing, so the list is
    // cleared.
    SetMenuItemInfoA(m, id, FALSE, &w);
  }
  m_colItems.clear();
  restoring_ = false;
}

bool ctxHookMenu::FindMenuChar(HMENU hMenu, int32_t charCode, LRESULT& result) {
  int n = GetMenuItemCount(hMenu);
  for (int pos = 0; pos < n; ++pos) {
    MENUITEMINFO mii;
    mii.cbSize = 44;
    mii.fMask = MIIM_DATA;
    // Only the item data is read; a failed read ends the search with no match.
    if (!GetMenuItemInfoA(hMenu, static_cast<UINT>(pos), TRUE, &mii)) return false;
    auto data = static_cast<int32_t>(mii.dwItemData);
    if (data <= 0) continue;
    HMENU m;
    std::string caption;
    uint32_t type = 0, id = 0;
    bool top = false;
    if (!GetItemRecord(data, m, caption, type, top, id)) continue;
    if (type & MFT_SEPARATOR) continue;
    // "&&" is shielded first so only single ampersands split. "Save && &Close" becomes "Save & "
    // and "Close", and the last part gives 'c'.
    std::string s = ReplaceAll(caption, "&&", "\x02");
    s = ReplaceAll(s, "&", "\x01");
    s = ReplaceAll(s, "\x02", "&");
    auto parts = Split(s, '\x01');
    if (parts.size() < 2 || parts.back().empty()) continue;
    // The caption's first marked character is lowered, then compared with charCode as given.
    uint32_t cp = static_cast<uint32_t>(std::towlower(static_cast<wint_t>(FirstCodePoint(parts.back()))));
    if (cp == static_cast<uint32_t>(charCode)) {
      // Packs 2 into the high word and the item position into the low word: position 3 gives
      // 0x20003.
      result = pos + 0x20000;
      return true;
    }
  }
  return false;
}

void ctxHookMenu::RaiseHighlight(std::string caption) {
  if (auto f = Events.Highlight) f(caption);
}

// Uses the owner window that an MDI child sent with code 4, or the host if none was sent.
void ctxHookMenu::RedrawBar() { DrawMenuBar(m_hWndOwner ? m_hWndOwner : m_hWndHost); }

void ctxHookMenu::Before(bool& bHandled, LRESULT& lReturn, HWND& hWnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) {
  // Messages of the host or its MDI client go to HostMessage; all others come from popup windows.
  if (!m_oHostThunk || !m_oClientThunk) return;
  if (hWnd == m_hWndHost || (m_oClientThunk->hwnd() && hWnd == m_oClientThunk->hwnd()))
    HostMessage(bHandled, lReturn, hWnd, uMsg, wParam, lParam);
  else
    PopupMessage(bHandled, lReturn, hWnd, uMsg, wParam, lParam);
}

void ctxHookMenu::HostMessage(bool& bHandled, LRESULT& lReturn, HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const UINT initMsg = GetInitMenuMsg();
  // Cooperation protocol: the low word of wParam chooses 0 convert a popup, 1 convert a bar, 2
  // leave the menu loop, 3 enter it with the bar in lParam, 4 set the owner window, or 5 search a
  // mnemonic with the character in the high word. The reply 1 tells the sender it was handled.
  if (uMsg == initMsg) {
    bHandled = true;
    lReturn = 1;
    switch (LOWORD(wParam)) {
      case 0: ConvertMenu(HMENU(static_cast<uint32_t>(lParam)), false); break;
      case 1: ConvertMenu(HMENU(static_cast<uint32_t>(lParam)), true); break;
      case 2: m_bInMenuLoop = false; break;
      case 3:
        m_bInMenuLoop = true;
        m_hMenu = HMENU(static_cast<uint32_t>(lParam));
        break;
      case 4: m_hWndOwner = HWND(static_cast<uint32_t>(lParam)); break;
      case 5: FindMenuChar(HMENU(static_cast<uint32_t>(lParam)), HIWORD(wParam), lReturn); break;
      default: break;
    }
    return;
  }
  switch (uMsg) {
    case WM_SYSCOLORCHANGE:
      RefreshMetrics();
      return;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      // Only menu items are handled, and they come with wParam 0. An active MDI child that draws
      // or measures the item itself comes first.
      if (wParam != 0) return;
      if (HWND child = GetActiveMDIChild()) {
        if (SendMessage(child, uMsg, wParam, lParam)) {
          bHandled = true;
          lReturn = 1;
          return;
        }
      }
      bool done = uMsg == WM_DRAWITEM ? DrawMenuItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
                                      : MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      if (done) {
        bHandled = true;
        lReturn = 1;
      }
      return;
    }
    // The menus get their original items back and every collection is emptied before the
    // subclasses are removed.
    case WM_NCDESTROY:
      RestoreMenus();
      m_colPopups.clear();
      m_colBitmaps.clear();
      m_colPopupFrames.clear();
      m_colPopupBehind.clear();
      m_oHostThunk->Unsubclass();
      m_oClientThunk->Unsubclass();
      g_oHookMenu = nullptr;
      return;
    case WM_NCCALCSIZE:
      // Restoring writes bar items, which sends this message; converting now would undo the
      // restore.
      if (restoring_) return;
      if (!m_hMenu) m_hMenu = GetMenu(m_hWndHost);
      if (m_hMenu) ConvertMenu(m_hMenu, true);
      return;
    case WM_INITMENUPOPUP: {
      // The original handler runs first, so the popup is converted in the state that handler
      // leaves it in.
      auto r = m_oHostThunk->CallOrigWndProc(uMsg, wParam, lParam);
      lReturn = r.has_value() ? std::any_cast<int32_t>(r) : 0;
      bHandled = true;
      ConvertMenu(HMENU(static_cast<uint32_t>(wParam)), false);
      return;
    }
    case WM_MENUSELECT:
      MenuSelect(bHandled, lReturn, wParam, lParam);
      return;
    case WM_MENUCHAR: {
      if (HWND child = GetActiveMDIChild()) {
        // The child gets code 5 with the character in the high word: 'f' (0x66) gives 0x660005.
        LRESULT r = SendMessage(child, initMsg, static_cast<WPARAM>(LOWORD(wParam)) * 65536 + 5, lParam);
        lReturn = r;
        if (r) bHandled = true;
        return;
      }
      bHandled = FindMenuChar(HMENU(static_cast<uint32_t>(lParam)), LOWORD(wParam), lReturn);
      return;
    }
    case WM_MDISETMENU:
      // For a new bar, the old bar's items are given back before the new bar is converted; the
      // same bar is left alone.
      if (HMENU(static_cast<uint32_t>(wParam)) == m_hMenu) return;
      RestoreMenus();
      m_hMenu = HMENU(static_cast<uint32_t>(wParam));
      ConvertMenu(m_hMenu, true);
      return;
    case WM_ENTERMENULOOP:
      if (HWND child = GetActiveMDIChild()) {
        // A child that takes the loop by answering 1 is also given the host window as owner.
        if (SendMessage(child, initMsg, 3, static_cast<LPARAM>(m_hMenu.value())) == 1) {
          SendMessage(child, initMsg, 4, static_cast<LPARAM>(m_hWndHost.value()));
          bHandled = true;
          lReturn = 1;
          return;
        }
      }
      m_bInMenuLoop = true;
      return;
    case WM_EXITMENULOOP:
      if (HWND child = GetActiveMDIChild()) {
        if (SendMessage(child, initMsg, 2, 0) == 1) {
          bHandled = true;
          lReturn = 1;
          // The highlight is cleared with an empty caption whichever side handles the end of the
          // loop.
          RaiseHighlight("");
          return;
        }
      }
      m_bInMenuLoop = false;
      RaiseHighlight("");
      return;
    default:
      return;
  }
}

void ctxHookMenu::MenuSelect(bool& bHandled, LRESULT& lReturn, WPARAM wParam, LPARAM lParam) {
  HMENU menu(static_cast<uint32_t>(lParam));
  const UINT item = LOWORD(wParam), flags = HIWORD(wParam);
  if (!m_colPopups.empty()) {
    // Popup keys hold a one-character prefix followed by the window handle. If the newest popup
    // window is not visible yet, the message is posted again once, and reposted_ stops it from
    // repeating.
    HWND last(static_cast<uint32_t>(std::stoul(m_colPopups.back().first.substr(1))));
    if (!IsWindowVisible(last) && !reposted_) {
      reposted_ = true;
      PostMessage(m_hWndHost, WM_MENUSELECT, wParam, lParam);
      bHandled = true;
      lReturn = 0;
      return;
    }
  }
  reposted_ = false;
  HMENU sub = GetSubMenu(menu, item);
  m_hSubMenu = sub ? sub : menu;
  // A system menu selection clears m_hSelMenu.
  if (flags & MF_SYSMENU) {
    m_hSelMenu = HMENU();
  } else {
    HWND w;
    // Bar items are found in the owner window when that flag bit is set and in the host otherwise;
    // popup items are found in the newest popup window.
    if (menu == m_hMenu) w = (flags & 0x200) ? m_hWndOwner : m_hWndHost;
    else if (!m_colPopups.empty()) w = HWND(static_cast<uint32_t>(std::stoul(m_colPopups.back().first.substr(1))));
    RECT r{};
    if (GetMenuItemRect(w, menu, item, &r)) m_rcSelItem = r;
    MENUITEMINFO mii;
    mii.cbSize = MenuItemInfoSize();
    char buffer[1024];
    if (mii.cbSize == 44) {
      mii.fMask = MIIM_TYPE;
      mii.dwTypeData = buffer;
      mii.cch = sizeof buffer;
    } else {
      mii.fMask = MIIM_FTYPE;
    }
    // Records whether the selected item is right-justified.
    if (GetMenuItemInfoA(menu, item, TRUE, &mii)) m_bSelRightJustify = (mii.fType & MFT_RIGHTJUSTIFY) != 0;
    m_hSelMenu = menu;
  }
  // The active MDI child gets the message as well, with some wParam bits masked off and one bit
  // added.
  if (HWND child = GetActiveMDIChild())
    SendMessage(child, WM_MENUSELECT, (wParam & 0x2000FFFF) | 0x02000000, lParam);
}

FontObject ctxHookMenu::DefaultFont() {
  FontObject f;
  f.Name = "Tahoma";
  f.Size = 8;
  f.Charset = 134;  // a new font object's character set
  return f;
}

void ctxHookMenu::BitmapSize(int32_t v) {
  BitmapSize_ = v;
  RefreshMetrics();
  PropertyChanged();
}

void ctxHookMenu::DrawStyle(int32_t v) {
  DrawStyle_ = v;
  RedrawBar();
  PropertyChanged("DrawStyle");
}

void ctxHookMenu::Font(const FontObject& oSrc) {
  // Each font field is copied into the menu's own font object, and the metrics are then computed
  // again.
  m_oFont.Name = oSrc.Name;
  m_oFont.Size = oSrc.Size;
  m_oFont.Bold = oSrc.Bold;
  m_oFont.Italic = oSrc.Italic;
  m_oFont.Underline = oSrc.Underline;
  m_oFont.Strikethrough = oSrc.Strikethrough;
  m_oFont.Weight = oSrc.Weight;
  m_oFont.Charset = oSrc.Charset;
  RefreshMetrics();
  PropertyChanged();
}

void ctxHookMenu::UseSystemFont(bool v) {
  UseSystemFont_ = v;
  RefreshMetrics();
  PropertyChanged();
}

// Keys are "#" plus the control name. An existing entry with that key is replaced, and a null
// picture only removes it.
void ctxHookMenu::SetBitmapByCaption(const std::string& sCtlName, const cMemDC::Picture& Pic, int32_t MaskColor) {
  std::string key = "#";
  key += sCtlName;
  for (auto it = m_colBitmaps.begin(); it != m_colBitmaps.end(); ++it)
    if (it->Key == key) {
      m_colBitmaps.erase(it);
      break;
    }
  if (Pic) m_colBitmaps.push_back(BitmapEntry{Pic, MaskColor, key});
  PropertyChanged();
}

void ctxHookMenu::SetCustomAttributes(int32_t TopMenuBackColour, int32_t TopMenuSelectedColour,
                                      int32_t ExpandedMenuSelectedBackColour, int32_t TopMenuHotColour,
                                      int32_t SelectedItemBorderColour, int32_t MenuBorderColour,
                                      int32_t SideBarColour, int32_t CheckBoxColour, int32_t CheckBorderColour,
                                      int32_t GradientColourOne, int32_t GradientColourTwo, int32_t TopMenuHotBorder,
                                      int32_t SelectedForeColour, bool blnUseGradient, bool blnUseHeaderGradient) {
  UserTopMenuBackColour_ = TopMenuBackColour;
  UserTopMenuSelectedColour_ = TopMenuSelectedColour;
  UserSelectedMenuBackColour_ = ExpandedMenuSelectedBackColour;
  UserTopMenuHotColour_ = TopMenuHotColour;
  UserSelectedMenuBorderColour_ = SelectedItemBorderColour;
  UserMenuBorderColour_ = MenuBorderColour;
  UserSideBarColour_ = SideBarColour;
  UserCheckBackColour_ = CheckBoxColour;
  UserCheckBorderColour_ = CheckBorderColour;
  UserGradientOne_ = GradientColourOne;
  UserGradientTwo_ = GradientColourTwo;
  UserTopMenuHotBorderColour_ = TopMenuHotBorder;
  UserSelectedItemForeColour_ = SelectedForeColour;
  UserUseGradient_ = blnUseGradient;
  UserUseTopMenuGradient_ = blnUseHeaderGradient;
  // The stored values take effect the next time the bar is drawn.
  RedrawBar();
}

std::string ctxHookMenu::GetMenuKey(const MenuControl& Menu) {
  // An indexed menu gets "name:index", for example "mnuFile:2"; a negative index gives the name
  // alone.
  return Menu.Index >= 0 ? Menu.Name + ":" + std::to_string(Menu.Index) : Menu.Name;
}

const ctxHookMenu::BitmapEntry* ctxHookMenu::FindItemPicture(const std::string& Label) const {
  // Only the first control whose caption before the first tab equals Label is used. If that
  // control has no bitmap, the result is null even when a later control matches too.
  for (const MenuControl& c : GetMenuControls()) {
    if (Split(c.Caption, '\t')[0] != Label) continue;
    std::string key = "#";
    key += GetMenuKey(c);
    for (const BitmapEntry& e : m_colBitmaps)
      if (e.Key == key) return &e;
    return nullptr;
  }
  return nullptr;
}
