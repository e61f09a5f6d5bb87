// GetSystemMetrics and SystemParametersInfo: the fixed description of the
// system (D22).
#include "platform/gdi/gdi_text.h"
#include "platform/user/user_internal.h"

namespace plat {

using namespace user;

// A function-local static, so the one SystemSettings is built on first use and lives for the whole
// run; tests change its fields through the returned reference, and SystemParametersInfo reads them
// afresh on every call.
SystemSettings& Settings() {
  static SystemSettings s;
  return s;
}

// Only the screen sizes are computed, from the desktop window's rectangle, so they follow any
// resizing of the desktop; every other metric is a constant. With a desktop of {0, 0, 1024, 768},
// SM_CXSCREEN and SM_CXFULLSCREEN give 1024 and SM_CYFULLSCREEN gives 768 minus kCaptionHeight.
int GetSystemMetrics(int index) {
  // The desktop window is dereferenced without a check, so it must exist before the first call.
  const RECT& scr = Win(S().desktop)->rect;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return scr.right - scr.left;
    case SM_CYSCREEN: return scr.bottom - scr.top;
    case SM_CYFULLSCREEN: return scr.bottom - scr.top - kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    // SM_CXFIXEDFRAME and SM_CYFIXEDFRAME have the same values, 7 and 8, so they land here too and
    // also give 3.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYMENU: return kMenuBarHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return kDoubleClickSize;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_SWAPBUTTON: return 0;
  }
  return 0;
}

// uiParam and winIni are never read; the action alone decides what type param is cast to and
// written as.
BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT) {
  if (!param) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const SystemSettings& set = Settings();
  // Writes the switch as a BOOL and reports success, so each boolean action below is a single
  // return.
  auto flag = [&](bool v) {
    *static_cast<BOOL*>(param) = v ? TRUE : FALSE;
    return TRUE;
  };
  switch (action) {
    case SPI_GETICONTITLELOGFONT: *static_cast<LOGFONT*>(param) = gdi::SystemLogFont(); return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICS*>(param);
      // The caller's cbSize is kept across the reset to defaults, which would otherwise set it to
      // 340; every field not filled below stays zero.
      UINT size = m->cbSize;
      *m = NONCLIENTMETRICS{};
      m->cbSize = size;
      m->iBorderWidth = 1;
      m->iScrollWidth = m->iScrollHeight = 16;
      m->iCaptionWidth = m->iCaptionHeight = 18;
      m->iSmCaptionWidth = 12;
      m->iSmCaptionHeight = 15;
      m->iMenuWidth = m->iMenuHeight = 18;
      m->lfCaptionFont = m->lfSmCaptionFont = m->lfMenuFont = m->lfStatusFont = m->lfMessageFont =
          gdi::SystemLogFont();
      return TRUE;
    }
    // The work area is the whole desktop rectangle: nothing is reserved for bars.
    case SPI_GETWORKAREA: *static_cast<RECT*>(param) = Win(S().desktop)->rect; return TRUE;
    case SPI_GETHIGHCONTRAST: {
      auto* hc = static_cast<HIGHCONTRAST*>(param);
      hc->dwFlags = set.highContrast ? HCF_HIGHCONTRASTON : 0;
      hc->lpszDefaultScheme = nullptr;
      return TRUE;
    }
    case SPI_GETFONTSMOOTHING: return flag(set.fontSmoothing);
    case SPI_GETMENUANIMATION: return flag(set.menuAnimation);
    case SPI_GETKEYBOARDCUES: return flag(set.keyboardCues);
    case SPI_GETFLATMENU: return flag(set.flatMenu);
    case SPI_GETDROPSHADOW: return flag(set.dropShadow);
    case SPI_GETMOUSEHOVERTIME: *static_cast<UINT*>(param) = set.hoverTime; return TRUE;
    case SPI_GETMOUSEHOVERWIDTH: *static_cast<UINT*>(param) = set.hoverWidth; return TRUE;
    case SPI_GETMOUSEHOVERHEIGHT: *static_cast<UINT*>(param) = set.hoverHeight; return TRUE;
  }
  return Fail(ERROR_INVALID_PARAMETER, FALSE);
}

}  // namespace plat
