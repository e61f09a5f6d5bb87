/*
 * Wraps the platform's colour, open/save, font and print dialogs. Each function fills the request
 * structure from its arguments, shows the modal dialog, and copies the answer into the caller's
 * values or a result struct. On cancel it leaves those values as they were. The font dialog turns
 * points into a pixel height using the screen's vertical DPI.
 */
#include "Controls/shared/CommDlgs.h"

#include <cstddef>
#include <cstring>

#include "platform/base/vbmath.h"
#include "platform/comdlg/comdlg.h"
#include "platform/kernel/global.h"
#include "platform/kernel/process.h"

namespace CommDlgs {
using namespace plat;

int32_t PointSizeToPixels(int32_t points) {
  // A null window gives the screen's DC, and so the screen's vertical DPI.
  HDC dc = GetDC(HWND());
  int32_t dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(HWND(), dc);
  // The 64-bit product avoids overflow; for example, 12 points at 96 dpi gives 1152 / 72 = 16
  // pixels.
  return CLng(static_cast<double>(static_cast<int64_t>(points) * dpi) / 72.0);
}

bool ShowColorDialog(HWND owner, uint32_t& colour) {
  // The custom colour slots start empty for each call and are not kept.
  COLORREF custom[16] = {};  // black, fresh for every call
  CHOOSECOLOR cc;
  cc.lStructSize = 36;
  cc.hwndOwner = owner;
  cc.rgbResult = colour;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_PREVENTFULLOPEN | CC_SOLIDCOLOR;
  if (!ChooseColor(&cc)) return false;
  colour = cc.rgbResult;
  return true;
}

std::string ShowFileDialog(HWND owner, int16_t mode, const std::string& title, const std::string& initialFile,
                           const std::string& filter, const std::string& initialDir, const std::string& defExt,
                           int32_t& filterIndex, bool multiSelect) {
  OPENFILENAME ofn;
  ofn.lStructSize = 76;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  // filterIndex goes both ways: it sets the starting filter and receives the chosen one only on
  // success.
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
  // No fixed-size buffer: every chosen name comes back.
  ofn.lpstrFile = initialFile.substr(0, initialFile.find('\0'));
  ofn.nMaxFile = 0;
  ofn.nMaxFileTitle = 0;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = defExt;
  if (mode == 1) ofn.Flags = multiSelect ? 0x81A04 : 0x1804;
  else ofn.Flags = multiSelect ? 0x80A06 : 0x806;
  BOOL ok = mode == 1 ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
  if (!ok) return "";
  filterIndex = static_cast<int32_t>(ofn.nFilterIndex);
  // With multiSelect the whole NUL-separated text is returned; otherwise only the text before the
  // first NUL.
  if (multiSelect) return ofn.lpstrFile;
  return ofn.lpstrFile.substr(0, ofn.lpstrFile.find('\0'));
}

bool ShowFontDialog(HWND owner, FontChoice& font, uint32_t colour) {
  LOGFONT lf{};
  lf.lfHeight = PointSizeToPixels(CLng(font.Size));
  lf.lfWeight = font.Bold ? 700 : 0;
  lf.lfItalic = font.Italic ? 1 : 0;
  lf.lfUnderline = font.Underline ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::string face = font.Name;
  // At most 31 characters.
  size_t chars = 0, i = 0;
  // Characters are counted by UTF-8 lead byte: 0xF0 and above take four bytes, 0xE0 three, 0xC0
  // two, and others one. For "Arial", the loop ends with i = 5.
  while (i < face.size() && chars < 31) {
    auto c = static_cast<unsigned char>(face[i]);
    i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    ++chars;
  }
  // The cut is also held one byte below the face-name array's size, so the zeroed lf keeps a
  // terminator.
  face = face.substr(0, std::min(i, sizeof lf.lfFaceName - 1));
  std::memcpy(lf.lfFaceName, face.data(), face.size());
  CHOOSEFONT cf;
  cf.lStructSize = 60;
  cf.hwndOwner = owner;
  cf.lpLogFont = &lf;
  // The size is given in tenths of a point; for example, 10.5 points becomes 105.
  cf.iPointSize = CLng(font.Size * 10);
  cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
  cf.rgbColors = colour;
  cf.nFontType = REGULAR_FONTTYPE;
  // Any result other than 1 counts as a cancel, and font stays unchanged.
  if (ChooseFont(&cf) != 1) return false;
  font.Bold = lf.lfWeight >= 700;
  font.Italic = lf.lfItalic == 1;
  font.Underline = lf.lfUnderline == 1;
  font.Name = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
  // The size comes back as whole points; for example, 125 tenths becomes 12.5, which CLng rounds
  // to 12.
  font.Size = CLng(cf.iPointSize / 10.0);
  return true;
}

PrintDialogResult ShowPrintDialog(HWND owner, int16_t pageNumber, int32_t flags) {
  PRINTDLG pd;
  pd.lStructSize = 66;
  pd.hwndOwner = owner;
  pd.Flags = static_cast<DWORD>(flags);
  if (pageNumber != 0) pd.nMaxPage = static_cast<WORD>(static_cast<uint16_t>(pageNumber - 1));
  PrintDialogResult r;
  // A cancelled result keeps cancelled = true and every other field at its default.
  if (!PrintDlg(&pd)) return r;
  r.cancelled = false;
  if (auto* dm = static_cast<const uint8_t*>(GlobalLock(pd.hDevMode))) {
    // At most 122 bytes are copied, or fewer when the block is smaller.
    size_t n = std::min<size_t>(r.devMode.size(), GlobalSize(pd.hDevMode));
    std::memcpy(r.devMode.data(), dm, n);
    GlobalUnlock(pd.hDevMode);
  }
  const char* name = reinterpret_cast<const char*>(r.devMode.data());
  // The device name is the start of the device mode, bounded by CCHDEVICENAME.
  r.deviceName.assign(name, strnlen(name, CCHDEVICENAME));
  r.collate = (pd.Flags & PD_COLLATE) != 0;
  r.printToFile = (pd.Flags & PD_PRINTTOFILE) != 0;
  r.allPages = true;
  if (pd.Flags & PD_PAGENUMS) {
    r.pageRange = true;
    r.allPages = false;
    r.fromPage = static_cast<int16_t>(pd.nFromPage);
    r.toPage = static_cast<int16_t>(pd.nToPage);
  }
  if (pd.Flags & PD_SELECTION) {
    r.selection = true;
    r.allPages = false;
  }
  // When the dialog reports one copy, the count is taken from the device mode's dmCopies;
  // otherwise copies stays 0.
  if (pd.nCopies == 1) {
    int16_t copies = 0;
    std::memcpy(&copies, r.devMode.data() + offsetof(DEVMODE, dmCopies), sizeof copies);
    r.copies = copies;
  }
  // The blocks are ours to release.
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  return r;
}

}  // namespace CommDlgs
