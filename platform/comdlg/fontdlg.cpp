// ChooseFont: face, style and size lists under their boxes, a sample, and
// the LOGFONT written back on OK.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/comdlg/comdlg_internal.h"
#include "platform/comdlg/models.h"

namespace plat {
namespace comdlg {
namespace {

// Style names in the order whose index encodes the style: bit 0 means italic and an index of 2 or
// more means bold, so 0 is regular, 1 italic, 2 bold and 3 bold italic. UpdateSample, OnOk and
// WM_INITDIALOG all rely on this order.
const char* const kStyles[] = {"常规", "倾斜", "粗体", "粗偏斜体"};

// Per-dialog state. It lives on ChooseFont's stack for the whole modal loop and reaches
// FontDlgProc through the WM_INITDIALOG parameter.
struct FontDlg {
  CHOOSEFONT* cf = nullptr;
  HWND dlg;
  std::vector<std::string> faces;
  HFONT sampleFont;
  // Set while the code itself writes an edit or a list, so the EN_CHANGE and LBN_SELCHANGE
  // handlers ignore those notifications instead of feeding the change back into the other box.
  bool syncing = false;
};

// Maps each dialog window's handle value to its state. Entries are added in WM_INITDIALOG and
// removed in WM_NCDESTROY, and messages arriving outside that span find nothing and go unhandled.
std::map<uint32_t, FontDlg*>& Dialogs() {
  static std::map<uint32_t, FontDlg*> m;
  return m;
}

// Case-insensitive prefix test that folds only ASCII A–Z. Other bytes, including those of
// multibyte characters, must match exactly.
bool PrefixFold(const std::string& text, const std::string& face) {
  if (text.size() > face.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char a = text[i], b = face[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// The listed face a typed text names: the exact name, else the first
// that begins with it; "" when none.
std::string FaceOf(const FontDlg* d, const std::string& text) {
  if (text.empty()) return "";
  for (const std::string& f : d->faces)
    if (f.size() == text.size() && PrefixFold(text, f)) return f;
  for (const std::string& f : d->faces)
    if (PrefixFold(text, f)) return f;
  return "";
}

std::string GetDlgText(HWND dlg, int id) { return GetWindowText(GetDlgItem(dlg, id)); }

int StyleIndex(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (text == kStyles[i]) return i;
  return -1;
}

// Rebuilds the sample font from the three edits rather than the lists, so typed text that matches
// no item still previews.
void UpdateSample(FontDlg* d) {
  std::string face = FaceOf(d, GetDlgText(d->dlg, edtFont));
  auto tenths = ParseFontSize(GetDlgText(d->dlg, edtSize));
  int style = std::max(0, StyleIndex(GetDlgText(d->dlg, edtStyle)));
  LOGFONT lf{};
  // An unreadable size previews at 12 points, and sizes above 72 points are held at 72 for the
  // preview only: 120 tenths gives height -16 and 720 gives -96.
  lf.lfHeight = TenthsToHeight(tenths ? std::min(*tenths, 720) : 120);
  lf.lfWeight = style >= 2 ? 700 : 400;
  lf.lfItalic = (style & 1) ? 1 : 0;
  // An unknown face previews in the fixed default face. The copy leaves the last byte of the
  // zeroed array as the terminator.
  std::string f = face.empty() ? "宋体" : face;
  std::memcpy(lf.lfFaceName, f.data(), std::min(f.size(), sizeof lf.lfFaceName - 1));
  HFONT nf = CreateFontIndirect(&lf);
  SendDlgItemMessage(d->dlg, stc5Sample, WM_SETFONT, static_cast<WPARAM>(nf.v), TRUE);
  // The old font is deleted only after the control has been given the new one, so the control
  // never holds a deleted font.
  if (d->sampleFont) DeleteObject(d->sampleFont);
  d->sampleFont = nf;
}

// Shows text in the edit and selects the list's item of exactly that text.
void SetBox(FontDlg* d, int edit, int list, const std::string& text) {
  d->syncing = true;
  SetDlgItemText(d->dlg, edit, text.c_str());
  // When the text is not an item, the not-found index clears the list's selection.
  LRESULT i = SendDlgItemMessage(d->dlg, list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessage(d->dlg, list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  d->syncing = false;
}

// The list's chosen item into its edit.
void FromList(FontDlg* d, int edit, int list) {
  LRESULT i = SendDlgItemMessage(d->dlg, list, LB_GETCURSEL, 0, 0);
  // With no selection, or when fetching the item's text fails, the edit is left unchanged.
  if (i < 0) return;
  char buf[256];
  TextOutBuf out{buf, sizeof buf};
  if (SendDlgItemMessage(d->dlg, list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&out)) < 0) return;
  d->syncing = true;
  SetDlgItemText(d->dlg, edit, buf);
  d->syncing = false;
}

// Typing selects the list's first item the text begins with (the edit keeps the text).
void FromEdit(FontDlg* d, int edit, int list) {
  std::string t = GetDlgText(d->dlg, edit);
  // Empty text or no match gives -1, which clears the list's selection. A match is also scrolled
  // to the top so it is visible.
  LRESULT i = t.empty() ? -1 : SendDlgItemMessage(d->dlg, list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str()));
  d->syncing = true;
  SendDlgItemMessage(d->dlg, list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  if (i >= 0) SendDlgItemMessage(d->dlg, list, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
  d->syncing = false;
}

// Validates the face and the size. On a rejected value it shows a message and returns with the
// dialog still open; otherwise it writes the choice into the caller's structure and closes with 1.
void OnOk(FontDlg* d) {
  CHOOSEFONT* cf = d->cf;
  const std::string title = GetWindowText(d->dlg);
  std::string typed = GetDlgText(d->dlg, edtFont);
  std::string face = FaceOf(d, typed);
  if (face.empty()) {
    if (cf->Flags & CF_FORCEFONTEXIST) {
      Ask(d->dlg, "没有该名称的字体。", title, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // Without CF_FORCEFONTEXIST, an unlisted face is accepted as typed.
    face = typed;
  }
  auto tenths = ParseFontSize(GetDlgText(d->dlg, edtSize));
  if (!tenths) {
    Ask(d->dlg, "大小必须介于 1 和 999 之间。", title, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // An unrecognised style text counts as regular.
  int style = std::max(0, StyleIndex(GetDlgText(d->dlg, edtStyle)));
  if (LOGFONT* lf = cf->lpLogFont) {
    // The face is cut by gdi::GbkPrefix to 31, and the copy is bounded again so the last byte of
    // the cleared array stays the terminator.
    std::string cut(gdi::GbkPrefix(face, 31));
    std::memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
    std::memcpy(lf->lfFaceName, cut.data(), std::min(cut.size(), sizeof lf->lfFaceName - 1));
    lf->lfWeight = style >= 2 ? 700 : 400;
    lf->lfItalic = (style & 1) ? 1 : 0;
    lf->lfHeight = TenthsToHeight(*tenths);
    lf->lfCharSet = gdi::ResolveFace(face).family == "WenQuanYi Micro Hei" ? GB2312_CHARSET : ANSI_CHARSET;
  }
  // iPointSize is in tenths of a point: a typed "10.5" and a named size worth 105 both store 105.
  cf->iPointSize = *tenths;
  // Style 0 adds REGULAR, 1 ITALIC, 2 BOLD and 3 BOLD|ITALIC, each on top of SCREEN_FONTTYPE.
  WORD type = SCREEN_FONTTYPE;
  if (style >= 2) type |= BOLD_FONTTYPE;
  if (style & 1) type |= ITALIC_FONTTYPE;
  if (style == 0) type |= REGULAR_FONTTYPE;
  cf->nFontType = type;
  EndDialog(d->dlg, 1);
}

INT_PTR FontDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (RunTestIfAsked(h, m)) return TRUE;
  if (m == WM_INITDIALOG) {
    // l carries the FontDlg pointer that ChooseFont passed to DialogBoxIndirectParam.
    auto* d = reinterpret_cast<FontDlg*>(l);
    d->dlg = h;
    Dialogs()[h.v] = d;
    HWND faces = GetDlgItem(h, lstFont), styles = GetDlgItem(h, lstStyle), sizes = GetDlgItem(h, lstSize);
    for (const std::string& f : d->faces) SendMessage(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    for (const char* s : kStyles) SendMessage(styles, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const FontSize& s : FontSizes()) SendMessage(sizes, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    const LOGFONT* lf = d->cf->lpLogFont;
    bool init = lf && (d->cf->Flags & CF_INITTOLOGFONTSTRUCT);
    // strnlen keeps the read inside the array when the caller's name has no terminator.
    std::string face = init ? std::string(lf->lfFaceName, strnlen(lf->lfFaceName, sizeof lf->lfFaceName)) : "";
    if (face.empty()) face = "宋体";
    std::string listed = FaceOf(d, face);
    // A name that matches a listed face by case or by prefix is shown in that face's listed
    // spelling.
    SetBox(d, edtFont, lstFont, listed.empty() ? face : listed);
    int style = init ? ((lf->lfWeight >= 700 ? 2 : 0) + (lf->lfItalic ? 1 : 0)) : 0;
    SetBox(d, edtStyle, lstStyle, kStyles[style]);
    // For example, lfHeight -16 gives 12 and the edit shows "12". Without CF_INITTOLOGFONTSTRUCT
    // or a LOGFONT, the dialog opens at 9 points, regular, in the default face.
    int points = init ? HeightToPoints(lf->lfHeight) : 9;
    SetBox(d, edtSize, lstSize, std::to_string(points));
    UpdateSample(d);
    OnDialogInit(h);
    return TRUE;
  }
  auto it = Dialogs().find(h.v);
  if (it == Dialogs().end()) return FALSE;
  FontDlg* d = it->second;
  switch (m) {
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case IDOK: OnOk(d); return TRUE;
        case IDCANCEL: EndDialog(h, 0); return TRUE;
        case lstFont:
        case lstStyle:
        case lstSize:
          if (HIWORD(w) == LBN_SELCHANGE && !d->syncing) {
            // Each edit's id is its list's id plus 0x10. Both this arithmetic and the reverse one
            // for edits depend on that pairing of control ids.
            FromList(d, LOWORD(w) + 0x10, LOWORD(w));
            UpdateSample(d);
          }
          return TRUE;
        case edtFont:
        case edtStyle:
        case edtSize:
          if (HIWORD(w) == EN_CHANGE && !d->syncing) {
            FromEdit(d, LOWORD(w), LOWORD(w) - 0x10);
            UpdateSample(d);
          }
          return TRUE;
      }
      return FALSE;
    // Frees the last sample font and unregisters the dialog. Returning FALSE leaves the rest of
    // the processing to the dialog manager.
    case WM_NCDESTROY:
      if (d->sampleFont) DeleteObject(d->sampleFont);
      Dialogs().erase(h.v);
      return FALSE;
  }
  return FALSE;
}

}  // namespace
}  // namespace comdlg

BOOL ChooseFont(CHOOSEFONT* cf) {
  using namespace comdlg;
  SetError(0);
  if (!cf) return FALSE;
  if (!OwnerOk(cf->hwndOwner)) return FALSE;
  FontDlg d;
  d.cf = cf;
  // The face list is read once per call and shared by the face list box, the FaceOf lookups and
  // OnOk.
  d.faces = gdi::EnumerateFaces();
  DlgTemplate t;
  t.title = "字体";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = 430;
  t.cy = 300;
  const DWORD ts = WS_TABSTOP;
  // Labels and the group box carry id 0xFFFF; the code never looks them up.
  t.items = {
      {"Static", "字体(&F):", SS_LEFT, 0, 8, 8, 170, 16, 0xFFFF},
      {"Edit", "", ES_AUTOHSCROLL | WS_BORDER | ts, 0, 8, 26, 170, 22, edtFont},
      {"ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 0, 8, 50, 170, 136, lstFont},
      {"Static", "字形(&Y):", SS_LEFT, 0, 188, 8, 110, 16, 0xFFFF},
      {"Edit", "", ES_AUTOHSCROLL | WS_BORDER | ts, 0, 188, 26, 110, 22, edtStyle},
      {"ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 0, 188, 50, 110, 136, lstStyle},
      {"Static", "大小(&S):", SS_LEFT, 0, 308, 8, 70, 16, 0xFFFF},
      {"Edit", "", ES_AUTOHSCROLL | WS_BORDER | ts, 0, 308, 26, 70, 22, edtSize},
      {"ListBox", "", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 0, 308, 50, 70, 136, lstSize},
      {"Button", "示例", BS_GROUPBOX, 0, 8, 196, 290, 92, 0xFFFF},
      {"Static", "中文字体 AaBbYyZz", SS_CENTER | SS_NOPREFIX, 0, 16, 214, 274, 66, stc5Sample},
      {"Button", "确定", BS_DEFPUSHBUTTON | ts, 0, 342, 226, 80, 24, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | ts, 0, 342, 258, 80, 24, IDCANCEL},
  };
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &t, cf->hwndOwner, FontDlgProc, reinterpret_cast<LPARAM>(&d));
  if (r < 0) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  // Cancel ends with 0 and OK with 1, so only OK returns TRUE.
  return r == 1 ? 1 : 0;
}

}  // namespace plat
