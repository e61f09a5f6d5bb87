// PrintDlg: the printer, the range and the copies; the device blocks of a
// confirmed dialog. PrintPicture: the picture on one page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/comdlg/comdlg_internal.h"
#include "platform/kernel/global.h"

namespace plat {
namespace comdlg {

// Declaration used by PrintPicture for output to a named printer; a false return becomes
// PrintOutcome::failed.
bool PrintToPrinter(const std::string& name, const PrintImage& img, const DEVMODE& dm, const std::string& docName);

namespace {

// State of one running print dialog: the caller's PRINTDLG that OnOk writes back to, the dialog
// window set on WM_INITDIALOG, the printer list fetched once before the dialog opens, and the
// index of the default entry. It lives on PrintDlg's stack while the modal loop runs.
struct PrintDlgState {
  PRINTDLG* pd = nullptr;
  HWND dlg;
  std::vector<PrinterInfo> printers;
  // Stays 0 when no printer has isDefault, so the combo then starts on the first entry; if several
  // are flagged, the last one wins.
  int defaultIndex = 0;
};

// Lets messages after WM_INITDIALOG, which carry no state pointer, find their state by handle
// value; entries are added on WM_INITDIALOG and removed on WM_NCDESTROY.
std::map<uint32_t, PrintDlgState*>& Dialogs() {
  static std::map<uint32_t, PrintDlgState*> m;
  return m;
}

// Refreshes the three status lines from the combo selection; a selection of -1 or one past the
// list leaves them as they were.
void ShowPrinter(PrintDlgState* d) {
  int i = static_cast<int>(SendDlgItemMessage(d->dlg, kPdPrinter, CB_GETCURSEL, 0, 0));
  if (i < 0 || i >= static_cast<int>(d->printers.size())) return;
  const PrinterInfo& p = d->printers[static_cast<size_t>(i)];
  SetDlgItemText(d->dlg, 0x4A1, ("状态：" + p.state).c_str());
  SetDlgItemText(d->dlg, 0x4A2, ("类型：" + p.type).c_str());
  SetDlgItemText(d->dlg, 0x4A3, ("位置：" + p.location).c_str());
}

// Returns false for empty or non-numeric text, and callers then supply their own value.
bool ReadInt(HWND dlg, int id, int* v) {
  BOOL ok = FALSE;
  *v = static_cast<int>(GetDlgItemInt(dlg, id, &ok, FALSE));
  return ok != FALSE;
}

// Copies the controls into the caller's PRINTDLG and ends the dialog with 1; a bad page range
// keeps the dialog open behind a message box.
void OnOk(PrintDlgState* d) {
  PRINTDLG* pd = d->pd;
  HWND h = d->dlg;
  const std::string title = GetWindowText(h);
  bool pages = IsDlgButtonChecked(h, kPdPages) == BST_CHECKED;
  bool selection = IsDlgButtonChecked(h, kPdSelection) == BST_CHECKED;
  int from = 0, to = 0;
  if (pages) {
    bool ok = ReadInt(h, kPdFrom, &from) && ReadInt(h, kPdTo, &to);
    // Checked only when the page radio is on. With nMinPage 1 and nMaxPage 10, From 3 To 12 fails
    // on to > nMaxPage, and From 5 To 2 fails on from > to.
    if (!ok || from < pd->nMinPage || to > pd->nMaxPage || from > to) {
      Ask(h, "页码超出范围。", title, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  int copies = 1;
  // An empty copies box counts as one copy, and the clamp keeps the count in 1..999, so 0 becomes
  // 1 and 5000 becomes 999.
  if (!ReadInt(h, kPdCopies, &copies)) copies = 1;
  copies = std::clamp(copies, 1, 999);
  bool collate = IsDlgButtonChecked(h, kPdCollate) == BST_CHECKED;
  bool toFile = IsDlgButtonChecked(h, kPdToFile) == BST_CHECKED;
  // No selection (-1) becomes index 0, and the min on the next line caps the index at the last
  // list entry.
  int i = std::max(0, static_cast<int>(SendDlgItemMessage(h, kPdPrinter, CB_GETCURSEL, 0, 0)));
  const PrinterInfo& p = d->printers[static_cast<size_t>(std::min<int>(i, static_cast<int>(d->printers.size()) - 1))];
  // Clears these four bits first so that input flags the user turned off do not survive; every
  // other Flags bit is kept.
  pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
  if (pages) pd->Flags |= PD_PAGENUMS;
  if (selection) pd->Flags |= PD_SELECTION;
  if (collate) pd->Flags |= PD_COLLATE;
  if (toFile) pd->Flags |= PD_PRINTTOFILE;
  // The caller's nFromPage and nToPage stay untouched unless a page range was chosen.
  if (pages) {
    pd->nFromPage = static_cast<WORD>(from);
    pd->nToPage = static_cast<WORD>(to);
  }
  pd->nCopies = 1;  // our printing makes the copies: the count is in the device mode
  pd->hDevMode = MakeDevMode(p, static_cast<int16_t>(copies), collate);
  // The device names block records whether the chosen entry is the default printer and whether
  // output goes to a file.
  pd->hDevNames = MakeDevNames(p, i == d->defaultIndex, toFile);
  EndDialog(h, 1);
}

// WM_INITDIALOG receives the PrintDlgState pointer in l and registers it; every later message
// looks the state up by handle and returns FALSE when none is registered.
INT_PTR PrintDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // RunTestIfAsked sees every message first; when it returns true, the message counts as handled
  // and nothing below runs.
  if (RunTestIfAsked(h, m)) return TRUE;
  if (m == WM_INITDIALOG) {
    auto* d = reinterpret_cast<PrintDlgState*>(l);
    d->dlg = h;
    Dialogs()[h.v] = d;
    PRINTDLG* pd = d->pd;
    for (size_t i = 0; i < d->printers.size(); ++i) {
      SendDlgItemMessage(h, kPdPrinter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d->printers[i].name.c_str()));
      if (d->printers[i].isDefault) d->defaultIndex = static_cast<int>(i);
    }
    SendDlgItemMessage(h, kPdPrinter, CB_SETCURSEL, static_cast<WPARAM>(d->defaultIndex), 0);
    ShowPrinter(d);
    // PD_SELECTION wins over PD_PAGENUMS, and with neither set "all" is checked; CheckRadioButton
    // treats kPdAll..kPdPages as the group's ID range.
    int range = (pd->Flags & PD_SELECTION) ? kPdSelection : (pd->Flags & PD_PAGENUMS) ? kPdPages : kPdAll;
    CheckRadioButton(h, kPdAll, kPdPages, range);
    // Never below max(1, nMinPage): nFromPage 0 with nMinPage 3 shows 3, and nMinPage 0 still
    // shows at least 1.
    SetDlgItemInt(h, kPdFrom, std::max<UINT>(pd->nFromPage, std::max<UINT>(1, pd->nMinPage)), FALSE);
    SetDlgItemInt(h, kPdTo, std::max<UINT>(pd->nToPage, std::max<UINT>(1, pd->nMinPage)), FALSE);
    // A caller nCopies of 0 shows as 1.
    SetDlgItemInt(h, kPdCopies, std::max<UINT>(1, pd->nCopies), FALSE);
    CheckDlgButton(h, kPdCollate, (pd->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(h, kPdToFile, (pd->Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    OnDialogInit(h);
    return TRUE;
  }
  auto it = Dialogs().find(h.v);
  if (it == Dialogs().end()) return FALSE;
  PrintDlgState* d = it->second;
  switch (m) {
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case IDOK: OnOk(d); return TRUE;
        case IDCANCEL: EndDialog(h, 0); return TRUE;
        case kPdPrinter:
          if (HIWORD(w) == CBN_SELCHANGE) ShowPrinter(d);
          return TRUE;
        case kPdFrom:
        case kPdTo:
          // Text typed into From or To selects the page radio, but only while that edit has the
          // focus, so text set without focus does not change the range.
          if (HIWORD(w) == EN_CHANGE && GetFocus() == GetDlgItem(h, LOWORD(w))) CheckRadioButton(h, kPdAll, kPdPages, kPdPages);
          return TRUE;
      }
      return FALSE;
    // Drops the entry so a later window with the same handle value cannot reach this stack-held
    // state; FALSE leaves default processing to run.
    case WM_NCDESTROY: Dialogs().erase(h.v); return FALSE;
  }
  return FALSE;
}

}  // namespace
}  // namespace comdlg

// Returns TRUE only when OnOk ended the dialog with 1. It returns FALSE on cancel, on a null pd,
// on an owner that OwnerOk rejects, or when the dialog cannot be created, and that last case also
// sets CDERR_DIALOGFAILURE.
BOOL PrintDlg(PRINTDLG* pd) {
  using namespace comdlg;
  // Cleared first so that a cancel, which is FALSE with error 0, can be told apart from a failure.
  SetError(0);
  if (!pd) return FALSE;
  if (!OwnerOk(pd->hwndOwner)) return FALSE;
  PrintDlgState d;
  d.pd = pd;
  // Fetched once: the combo strings and OnOk's index both refer to this copy, so their order stays
  // aligned.
  d.printers = Printers();
  DlgTemplate t;
  t.title = "打印";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = 430;
  t.cy = 300;
  const DWORD ts = WS_TABSTOP;
  // The last field of each entry is the control ID, with 0xFFFF for controls no code addresses.
  // WS_GROUP on kPdAll starts the radio group, and WS_GROUP on the following static ends it.
  t.items = {
      {"Button", "打印机", BS_GROUPBOX, 0, 8, 6, 414, 110, 0xFFFF},
      {"Static", "名称(&N):", SS_LEFT, 0, 16, 28, 62, 16, 0xFFFF},
      {"ComboBox", "", CBS_DROPDOWNLIST | ts, 0, 80, 24, 250, 200, kPdPrinter},
      {"Static", "", SS_LEFT | SS_NOPREFIX, 0, 16, 52, 300, 16, 0x4A1},
      {"Static", "", SS_LEFT | SS_NOPREFIX, 0, 16, 70, 300, 16, 0x4A2},
      {"Static", "", SS_LEFT | SS_NOPREFIX, 0, 16, 88, 300, 16, 0x4A3},
      {"Button", "打印到文件(&L)", BS_AUTOCHECKBOX | ts, 0, 316, 88, 100, 18, kPdToFile},
      {"Button", "打印范围", BS_GROUPBOX, 0, 8, 122, 230, 130, 0xFFFF},
      {"Button", "全部(&A)", BS_AUTORADIOBUTTON | WS_GROUP | ts, 0, 16, 142, 200, 18, kPdAll},
      {"Button", "选定范围(&S)", BS_AUTORADIOBUTTON, 0, 16, 216, 200, 18, kPdSelection},
      {"Button", "页码范围(&G)", BS_AUTORADIOBUTTON, 0, 16, 166, 200, 18, kPdPages},
      {"Static", "从(&F):", SS_RIGHT | WS_GROUP, 0, 30, 191, 44, 16, 0xFFFF},
      {"Edit", "", ES_NUMBER | WS_BORDER | ts, 0, 76, 188, 44, 20, kPdFrom},
      {"Static", "到(&T):", SS_RIGHT, 0, 122, 191, 36, 16, 0xFFFF},
      {"Edit", "", ES_NUMBER | WS_BORDER | ts, 0, 160, 188, 44, 20, kPdTo},
      {"Button", "份数", BS_GROUPBOX, 0, 248, 122, 174, 130, 0xFFFF},
      {"Static", "份数(&C):", SS_LEFT, 0, 256, 146, 62, 16, 0xFFFF},
      {"Edit", "", ES_NUMBER | WS_BORDER | ts, 0, 320, 142, 50, 20, kPdCopies},
      {"Button", "逐份打印(&O)", BS_AUTOCHECKBOX | ts, 0, 256, 176, 150, 18, kPdCollate},
      {"Button", "确定", BS_DEFPUSHBUTTON | ts, 0, 254, 264, 80, 24, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | ts, 0, 342, 264, 80, 24, IDCANCEL},
  };
  // The address of the stack-held d becomes WM_INITDIALOG's parameter. A negative result means
  // creation failed, 1 means OK, and anything else, such as 0 from IDCANCEL, is a cancel.
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &t, pd->hwndOwner, PrintDlgProc, reinterpret_cast<LPARAM>(&d));
  if (r < 0) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  return r == 1 ? TRUE : FALSE;
}

// Prints the sourceRect area of sourceDC as one picture, either on the printer named in devmode
// or, when printToFile or the matched printer's pdf flag is set, to a PDF file the user picks.
// Each lookup, size, GDI or output failure gives failed.
PrintOutcome PrintPicture(HWND owner, const DEVMODE* devmode, bool printToFile, HDC sourceDC, RECT sourceRect,
                          const std::string& docName) {
  using namespace comdlg;
  if (!devmode) return PrintOutcome::failed;
  // dmDeviceName need not end in NUL when full, so strnlen bounds it to the array; list names pass
  // through DeviceNameCut before the comparison.
  std::string want(devmode->dmDeviceName, strnlen(devmode->dmDeviceName, sizeof devmode->dmDeviceName));
  std::vector<PrinterInfo> list = Printers();
  auto it = std::find_if(list.begin(), list.end(), [&](const PrinterInfo& p) { return DeviceNameCut(p.name) == want; });
  if (it == list.end()) return PrintOutcome::failed;
  // The source pixels as 32-bit rows; the fourth byte counts only for 32-bit sources.
  int x0 = std::min(sourceRect.left, sourceRect.right), y0 = std::min(sourceRect.top, sourceRect.bottom);
  int w = std::abs(sourceRect.right - sourceRect.left), h = std::abs(sourceRect.bottom - sourceRect.top);
  if (w <= 0 || h <= 0) return PrintOutcome::failed;
  BITMAP bm{};
  HGDIOBJ cur = GetCurrentObject(sourceDC, OBJ_BITMAP);
  // True only when the bitmap selected in sourceDC is 32-bit; otherwise the fourth bytes are made
  // opaque below.
  bool alpha = cur && GetObject(cur, sizeof bm, &bm) && bm.bmBitsPixel == 32;
  PrintImage img;
  img.width = w;
  img.height = h;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  // A negative height makes the section top-down, and 32-bit rows are exactly w*4 bytes, so the
  // flat copy of w*h*4 bytes reads the rows in order.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, 0, &bits, HANDLE(), 0);
  if (!bmp || !bits) return PrintOutcome::failed;
  HDC mem = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(mem, bmp);
  // The bytes are copied and the DC and bitmap released before the BitBlt result is checked, so
  // the failure exit frees them too.
  BOOL copied = BitBlt(mem, 0, 0, w, h, sourceDC, x0, y0, SRCCOPY);
  auto* p = static_cast<const uint8_t*>(bits);
  img.bgra.assign(p, p + static_cast<size_t>(w) * h * 4);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  if (!copied) return PrintOutcome::failed;
  if (!alpha)
    for (size_t i = 3; i < img.bgra.size(); i += 4) img.bgra[i] = 255;
  if (printToFile || it->pdf) {
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrTitle = "打印到文件";
    // The explicit length keeps the embedded NUL separators and a final double NUL that a C-string
    // constructor would cut off.
    ofn.lpstrFilter = std::string("PDF 文件(*.pdf)\0*.pdf\0", 24);
    ofn.nFilterIndex = 1;
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    // False with no extended error is the user backing out; false with an error is a failure.
    if (!GetSaveFileName(&ofn)) return CommDlgExtendedError() ? PrintOutcome::failed : PrintOutcome::cancelled;
    return PrintToPdf(ofn.lpstrFile, img, *devmode, docName) ? PrintOutcome::printed : PrintOutcome::failed;
  }
  return PrintToPrinter(it->name, img, *devmode, docName) ? PrintOutcome::printed : PrintOutcome::failed;
}

}  // namespace plat
