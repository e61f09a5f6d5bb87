// The system we describe (fixed values, overridable by tests): system
// metrics, system parameters, and the caret. Included by user.h.
#pragma once

#include "platform/base/types.h"
#include "platform/gdi/gdi_text.h"

namespace plat {

// GetSystemMetrics indexes.
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3,
                     SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7,
                     SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11,
                     SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15,
                     SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CYVSCROLL = 20,
                     SM_CXHSCROLL = 21, SM_SWAPBUTTON = 23, SM_CXFRAME = 32, SM_CYFRAME = 33,
                     SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXFIXEDFRAME = 7,
                     SM_CYFIXEDFRAME = 8, SM_CMOUSEBUTTONS = 43, SM_CXEDGE = 45, SM_CYEDGE = 46,
                     SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CXDRAG = 68, SM_CYDRAG = 69,
                     SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72;
// The metric, or 0 for an index the system does not describe.
int GetSystemMetrics(int index);

// SystemParametersInfo actions.
inline constexpr UINT SPI_GETICONTITLELOGFONT = 0x1F, SPI_GETNONCLIENTMETRICS = 0x29,
                      SPI_GETWORKAREA = 0x30, SPI_GETHIGHCONTRAST = 0x42,
                      SPI_GETFONTSMOOTHING = 0x4A, SPI_GETMOUSEHOVERWIDTH = 0x62,
                      SPI_GETMOUSEHOVERHEIGHT = 0x64, SPI_GETMOUSEHOVERTIME = 0x66,
                      SPI_GETMENUANIMATION = 0x1002, SPI_GETKEYBOARDCUES = 0x100A,
                      SPI_GETFLATMENU = 0x1022, SPI_GETDROPSHADOW = 0x1024;
inline constexpr DWORD HCF_HIGHCONTRASTON = 0x1;

struct NONCLIENTMETRICS {
  UINT cbSize = 340;
  int iBorderWidth = 0, iScrollWidth = 0, iScrollHeight = 0, iCaptionWidth = 0,
      iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0, iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0, iMenuHeight = 0;
  LOGFONT lfMenuFont, lfStatusFont, lfMessageFont;
};
using NONCLIENTMETRICSA = NONCLIENTMETRICS;

struct HIGHCONTRAST {
  UINT cbSize = 12;
  DWORD dwFlags = 0;
  const char* lpszDefaultScheme = nullptr;
};

// param points to what the action fills in (a LOGFONT, NONCLIENTMETRICS,
// RECT, HIGHCONTRAST, BOOL or UINT); FALSE with ERROR_INVALID_PARAMETER for
// an action the system does not answer or a null param.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);
inline BOOL SystemParametersInfoA(UINT a, UINT u, void* p, UINT w) {
  return SystemParametersInfo(a, u, p, w);
}

// The switches and times behind SystemParametersInfo. Tests may change them;
// the program never does.
struct SystemSettings {
  bool flatMenu = true;
  bool highContrast = false;
  bool dropShadow = true;
  bool menuAnimation = false;
  bool keyboardCues = true;
  bool fontSmoothing = false;
  UINT hoverTime = 400, hoverWidth = 4, hoverHeight = 4;
  UINT caretBlinkTime = 530;
};
SystemSettings& Settings();

// The caret: one per thread, owned by a window. Created hidden; shown while
// its hide count is 0. It is drawn by inverting its rectangle in the
// window's client area (hidden while the window paints) and does not blink:
// GetCaretBlinkTime reports the system's time.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* p);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

}  // namespace plat
