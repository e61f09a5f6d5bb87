// Metrics, item measuring, the colour scheme and the small system tests.
#include <cmath>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/system.h"

using namespace plat;

namespace {

// Marks a system colour index by setting the high bit, so a stored colour follows the system
// scheme; Translate undoes it.
constexpr int32_t Sys(int index) { return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index)); }

// Returns a 0xBBGGRR value. High-bit colours are looked up by their low byte through GetSysColor;
// others just lose their top byte.
uint32_t Translate(int32_t c) {
  if (static_cast<uint32_t>(c) & 0x80000000u) return GetSysColor(static_cast<int>(c & 0xFF)) & 0xFFFFFF;
  return static_cast<uint32_t>(c) & 0xFFFFFF;
}

}  // namespace

// Mixes each channel as (a·Weight + b·(255 − Weight)) / 255, rounded and clamped to 0..255, so
// Weight 255 gives Colour1 and 0 gives Colour2. E.g. channels 255 and 0 at Weight 70 give 70.
void ctxHookMenu::BlendColour(int32_t Colour1, int32_t Colour2, int32_t Weight, int32_t& Result) {
  const uint32_t a = Translate(Colour1), b = Translate(Colour2);
  uint32_t r = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double v = (static_cast<double>((a >> shift) & 0xFF) * Weight +
                      static_cast<double>((b >> shift) & 0xFF) * (255 - Weight)) / 255.0;
    double ch = std::nearbyint(v);
    if (ch < 0) ch = 0;
    if (ch > 255) ch = 255;
    r |= static_cast<uint32_t>(ch) << shift;
  }
  Result = static_cast<int32_t>(r);
}

void ctxHookMenu::GetLuminance(int32_t Colour, int32_t& Result) {
  const uint32_t c = Translate(Colour);
  // The weights 76, 150 and 29 for the low, middle and high byte sum to 255, so white gives 255
  // and black gives 0.
  Result = static_cast<int32_t>(((c & 0xFF) * 76 + ((c >> 8) & 0xFF) * 150 + ((c >> 16) & 0xFF) * 29) / 255);
}

int32_t ctxHookMenu::GetOSVersion() {
  // Zero means not read yet, and a failed GetVersionEx leaves it zero so the next call tries
  // again. The cached value is major·256 + minor.
  if (!osVersion_) {
    OSVERSIONINFO vi;
    if (GetVersionEx(&vi)) osVersion_ = static_cast<int32_t>(vi.dwMajorVersion * 256 + vi.dwMinorVersion);
  }
  return osVersion_;
}

bool ctxHookMenu::IsNT() {
  if (!platformId_) {
    OSVERSIONINFO vi;
    if (GetVersionEx(&vi)) platformId_ = static_cast<int32_t>(vi.dwPlatformId);
  }
  // Platform id 2 is VER_PLATFORM_WIN32_NT.
  return platformId_ == 2;
}

int32_t ctxHookMenu::GetColourDepth() {
  HWND desk = GetDesktopWindow();
  HDC dc = GetWindowDC(desk);
  // Bits per pixel times planes; RefreshMetrics treats 8 or less as a palette display.
  int32_t depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(desk, dc);
  return depth;
}

bool ctxHookMenu::IsFlatMenu() {
  BOOL flat = FALSE;
  SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0);
  return flat != FALSE;
}

bool ctxHookMenu::IsHighContrast() {
  HIGHCONTRAST hc;
  if (SystemParametersInfoA(SPI_GETHIGHCONTRAST, hc.cbSize, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON))
    return true;
  // Fallback test: whether the current user's appearance scheme name starts with "High Contrast".
  return ReadRegString(HKEY_CURRENT_USER, "Control Panel\\Appearance", "Current").substr(0, 13) == "High Contrast";
}

std::string ctxHookMenu::ReadRegString(HKEY hKey, const std::string& subKey, const std::string& valueName) {
  HKEY key;
  if (RegOpenKeyEx(hKey, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
  DWORD type = 0, size = 0;
  // The first query only asks for the size; the second reads into a buffer one byte longer than
  // that.
  if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return "";
  }
  std::string buf(size + 1, '\0');
  if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return "";
  }
  RegCloseKey(key);
  // Zero size or any failure gives an empty string. A trailing NUL stored with the string is
  // dropped; e.g. "Abc" stored as 4 bytes returns 3 characters.
  if (static_cast<int32_t>(size) <= 0) return "";
  if (buf[size - 1] != '\0') return buf.substr(0, size);
  return buf.substr(0, size - 1);
}

FontObject ctxHookMenu::MenuFont() const { return UseSystemFont_ ? cMemDC::SystemMenuFont() : m_oFont; }

// Must run before popups are drawn, since GetPopupFrame reads m_lFrameWidth, the colours and
// m_lItemHeight set here.
void ctxHookMenu::RefreshMetrics() {
  m_lEdgeWidth = GetSystemMetrics(SM_CXEDGE);
  m_lFrameWidth = GetSystemMetrics(SM_CXDLGFRAME);
  const bool highContrast = IsHighContrast();
  // Palette displays and high contrast get plain system colours with no blending, and
  // GetPopupFrame then draws a solid shadow.
  m_bPlainColours = GetColourDepth() <= 8 || highContrast;
  if (m_bPlainColours) {
    m_lSelBorderColour = Sys(COLOR_BTNTEXT);
    m_lSelBackColour = highContrast ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_WINDOW);
    m_lSelForeColour = highContrast ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_WINDOWTEXT);
    m_lCheckSelBackColour = m_lSelBackColour;
    m_lMenuBorderColour = Sys(COLOR_BTNTEXT);
    m_lSideBarColour = Sys(COLOR_BTNFACE);
    m_lTextColour = Sys(COLOR_MENUTEXT);
    m_lCheckBackColour = m_lSelBackColour;
    m_lCheckMarkColour = m_lSelForeColour;
    m_lCheckDisabledBorderColour = Sys(COLOR_BTNTEXT);
    m_lCheckDisabledBackColour = m_lSelBackColour;
  } else {
    m_lSelBorderColour = Sys(COLOR_HIGHLIGHT);
    m_lSelBackColour = Blend(Sys(COLOR_HIGHLIGHT), Sys(COLOR_WINDOW), 70);
    m_lSelForeColour = Sys(COLOR_MENUTEXT);
    m_lCheckSelBackColour = Blend(Blend(Sys(COLOR_HIGHLIGHT), m_lSelBackColour, 128), m_lSelBackColour, 128);
    m_lMenuBorderColour = Sys(COLOR_BTNSHADOW);
    m_lSideBarColour = Blend(Sys(COLOR_BTNFACE), Sys(COLOR_WINDOW), 214);
    m_lTextColour = Sys(COLOR_WINDOWTEXT);
    m_lCheckBackColour = Blend(Sys(COLOR_WINDOW), m_lSelBackColour, 128);
    m_lCheckMarkColour = m_lSelForeColour;
    m_lCheckDisabledBorderColour = Sys(COLOR_BTNSHADOW);
    m_lCheckDisabledBackColour = Blend(m_lSideBarColour, Sys(COLOR_WINDOW), 128);
  }
  m_lDisabledTextColour = Sys(COLOR_GRAYTEXT);
  // With flat menus the bar colour is read now as a concrete value instead of being kept in the
  // Sys form.
  m_lMenuBarColour = IsFlatMenu() ? static_cast<int32_t>(GetSysColor(COLOR_MENUBAR)) : Sys(COLOR_MENU);
  m_lMenuBackColour = Sys(COLOR_WINDOW);
  {
    cMemDC dc;
    // A zero-sized memory DC used only to measure text in the menu font.
    dc.Init(0, 0, HDC(), HDC());
    dc.Font(MenuFont());
    // Text height plus 7, raised to fit the picture; e.g. a text height of 13 gives 20, but
    // BitmapSize_ 16 lifts it to 23.
    m_lTextItemHeight = m_lItemHeight = dc.TextHeight("ABCH") + 7;
    if (m_lItemHeight < BitmapSize_ + 7) m_lItemHeight = BitmapSize_ + 7;
  }
  // Runs only after the new item height is set.
  ConvertMenu(m_hMenu, true);
}

bool ctxHookMenu::MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct) {
  MEASUREITEMSTRUCT mis = *lpMeasureItemStruct;
  // Only menu items are measured; for anything else the caller's struct is left unchanged.
  if (mis.CtlType != ODT_MENU) return false;
  HMENU menu;
  std::string caption;
  uint32_t type = 0, id = 0;
  bool top = false;
  GetItemRecord(static_cast<int32_t>(mis.itemData), menu, caption, type, top, id);
  // The record found through itemData must carry the same id and a menu. Otherwise the item gets
  // width 50 and false is returned.
  if (mis.itemID == id && menu) {
    cMemDC dc;
    dc.Init(0, 0, HDC(), HDC());
    dc.Font(MenuFont());
    mis.itemHeight = (type & MFT_SEPARATOR) ? 2 : static_cast<UINT>(m_lItemHeight);
    int32_t l = 0, t = 0, r = 0, b = 0;
    dc.DrawText(caption, l, t, r, b, DT_CALCRECT | DT_SINGLELINE);
    // Top-level items get the text width plus 2. Popup items add two item heights and 8; e.g. r =
    // 60 with height 23 gives 114.
    mis.itemWidth = static_cast<UINT>(top ? r + 2 : r + 2 * m_lItemHeight + 8);
    *lpMeasureItemStruct = mis;
    return true;
  }
  mis.itemWidth = 50;
  *lpMeasureItemStruct = mis;
  return false;
}
