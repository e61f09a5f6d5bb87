// "#32770" dialog boxes built from templates written in code, their
// keyboard interface (IsDialogMessage: Tab and Shift+Tab over WS_TABSTOP
// controls, arrows inside a WS_GROUP group, Enter to the focused push
// button or the default one, Esc to IDCANCEL, mnemonics with or without
// Alt) and the modal loop: the owner's top-level window stays disabled
// until EndDialog.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat {
namespace user::ctl {
namespace {

// Room for three LONG_PTR slots of extra window bytes; slot DWL_MSGRESULT (index 0) holds the
// dialog procedure's reply.
constexpr int kExtra = 3 * static_cast<int>(sizeof(LONG_PTR));  // DWL_MSGRESULT and two more

// State kept for each dialog. EndDialog sets ended and result and the modal loop polls them.
// lastFocus is restored on reactivation, and defId stays IDOK unless the template or DM_SETDEFID
// changes it.
struct DlgData {
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  HWND lastFocus;
  int defId = IDOK;
  HFONT font;
};

// Travels in CREATESTRUCT's lpCreateParams, so the procedure is known at WM_NCCREATE, before any
// other message.
struct CreateParams {
  DLGPROC proc = nullptr;
};

PerWindow<DlgData>& Data() {
  static PerWindow<DlgData> d;
  return d;
}

// Passes the message's wParam and the MSG pointer so the control can claim particular keys. A null
// control answers 0.
LRESULT DlgCode(HWND c, const MSG* m) {
  return c ? SendMessage(c, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m)) : 0;
}

bool IsPushButton(HWND c) {
  LRESULT code = DlgCode(c, nullptr);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// A control takes the focus by its own style, whether or not the dialog
// shows yet.
bool Usable(HWND c) {
  DWORD s = StyleOf(c);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// The dialog's controls in their order (the order the template made them);
// a child with WS_EX_CONTROLPARENT (a window embedded in the dialog) gives
// its own controls in its place.
void CollectControls(HWND parent, std::vector<HWND>* v) {
  // A container with children is replaced by its own controls, but only while it is visible and
  // enabled; otherwise it adds nothing. A container without children is listed itself.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if ((GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && GetWindow(c, GW_CHILD)) {
      DWORD s = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
      if ((s & WS_VISIBLE) && !(s & WS_DISABLED)) CollectControls(c, v);
    } else {
      v->push_back(c);
    }
  }
}

std::vector<HWND> Controls(HWND dlg) {
  std::vector<HWND> v;
  CollectControls(dlg, &v);
  return v;
}

// The control of the dialog that holds c (c itself or an ancestor of it).
HWND DirectChild(HWND dlg, HWND c) {
  // Walks up the parents from c; returns null when c is the dialog or lies outside it.
  std::vector<HWND> all = Controls(dlg);
  for (; c && c != dlg; c = GetParent(c))
    if (std::find(all.begin(), all.end(), c) != all.end()) return c;
  return HWND();
}

// The push button that shows the default frame: the focused push button,
// otherwise the dialog's default id.
void UpdateDefault(HWND dlg, HWND focus) {
  DlgData* d = Data().Get(dlg);
  if (!d) return;
  // If defId names no control, GetDlgItem returns null and no button gets the default frame.
  HWND want = focus && IsPushButton(focus) ? focus : GetDlgItem(dlg, d->defId);
  for (HWND c : Controls(dlg)) {
    LRESULT code = DlgCode(c, nullptr);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool def = c == want;
    // BM_SETSTYLE is sent only to buttons whose frame must change.
    if (((code & DLGC_DEFPUSHBUTTON) != 0) != def) SendMessage(c, BM_SETSTYLE, def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void FocusControl(HWND dlg, HWND c, bool selectAll) {
  if (!c) return;
  SetFocus(c);
  if (selectAll && (DlgCode(c, nullptr) & DLGC_HASSETSEL)) SendMessage(c, EM_SETSEL, 0, -1);
  // Remembered so that WM_SETFOCUS and reactivation can return the focus here.
  if (DlgData* d = Data().Get(dlg)) d->lastFocus = c;
  UpdateDefault(dlg, c);
}

void ClickButton(HWND dlg, int id) {
  HWND b = GetDlgItem(dlg, id);
  // A disabled button sends nothing. A missing button still sends WM_COMMAND with lParam 0, so Esc
  // ends a procedure-less dialog even without a Cancel control.
  if (b && !IsWindowEnabled(b)) return;
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(b.v));
}

// A mnemonic typed: a button is clicked (a push button) or focused and
// clicked (check and radio boxes); a static or group box passes the focus
// to the next control that takes it.
bool DoMnemonic(HWND dlg, char32_t ch) {
  ch = FoldCase(ch);
  std::vector<HWND> all = Controls(dlg);
  HWND focus = DirectChild(dlg, GetFocus());
  // The search starts just after the focused control and wraps around, so with controls A, B, C
  // and focus on B the order is C, A, B. Repeated presses of a shared mnemonic therefore cycle.
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == focus) start = i + 1;
  for (size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(start + k) % all.size()];
    if (!IsWindowVisible(c)) continue;
    LRESULT code = DlgCode(c, nullptr);
    // The '&' in an SS_NOPREFIX static is literal text, so that static is skipped; controls that
    // report DLGC_BUTTON are still matched.
    if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    if (Mnemonic(GetWindowText(c)) != ch) continue;
    // Checked before the enabled test, so a disabled label still passes the focus on. It reports
    // handled even when no control takes the focus.
    if (code & DLGC_STATIC) {
      HWND next = GetNextDlgTabItem(dlg, c, FALSE);
      if (next) FocusControl(dlg, next, true);
      return true;
    }
    if (!IsWindowEnabled(c)) continue;
    if (code & DLGC_BUTTON) {
      // A push button is clicked without taking the focus; check and radio boxes are focused
      // first.
      if (!IsPushButton(c)) FocusControl(dlg, c, false);
      SendMessage(c, BM_CLICK, 0, 0);
      return true;
    }
    FocusControl(dlg, c, true);
    return true;
  }
  return false;
}

void DefaultFocus(HWND dlg) {
  // A null control asks for the first tab stop.
  HWND first = GetNextDlgTabItem(dlg, HWND(), FALSE);
  if (first) FocusControl(dlg, first, true);
}

LRESULT DefaultDlg(HWND h, UINT m, WPARAM w, LPARAM l) {
  DlgData* d = Data().Get(h);
  switch (m) {
    case WM_ERASEBKGND: {
      HDC dc(static_cast<uint32_t>(w));
      // The dialog answers its own WM_CTLCOLORDLG; a null brush falls back to the button face.
      // Returning 1 reports the background as erased.
      LRESULT r = SendMessage(h, WM_CTLCOLORDLG, w, static_cast<LPARAM>(h.v));
      HBRUSH b(static_cast<uint32_t>(r));
      if (!b) b = GetSysColorBrush(COLOR_BTNFACE);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, b);
      return 1;
    }
    // Goes through ClickButton, so a disabled Cancel button also blocks closing.
    case WM_CLOSE: ClickButton(h, IDCANCEL); return 0;
    case WM_COMMAND:
      // Without a procedure of its own the buttons OK and Cancel end it.
      if (d && !d->proc && HIWORD(w) == BN_CLICKED && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL))
        EndDialog(h, LOWORD(w));
      return 0;
    case WM_SETFOCUS:
      // The last focused child gets the focus back only while it still exists inside the dialog;
      // otherwise the first tab stop does.
      if (d && IsWindow(d->lastFocus) && IsChild(h, d->lastFocus)) SetFocus(d->lastFocus);
      else DefaultFocus(h);
      return 0;
    case WM_ACTIVATE:
      // On deactivation the focused child is recorded, to be restored when the dialog is activated
      // again.
      if (d && LOWORD(w) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChild(h, f)) d->lastFocus = f;
        return 0;
      }
      if (d && IsWindow(d->lastFocus) && IsChild(h, d->lastFocus)) SetFocus(d->lastFocus);
      else if (!GetFocus() || !IsChild(h, GetFocus())) DefaultFocus(h);
      return 0;
    case WM_SETFONT:
      // The handle is only stored.
      if (d) d->font = HFONT(static_cast<uint32_t>(w));
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.v) : 0;
    // IsDialogMessage reads the id from the low word only when the high word is DC_HASDEFID.
    case DM_GETDEFID: return d ? MAKELONG(static_cast<WORD>(d->defId), static_cast<WORD>(DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (d) {
        d->defId = static_cast<int>(w);
        // The default frame moves at once, unless a focused push button holds it.
        UpdateDefault(h, GetFocus());
      }
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The default colours: window text on the button face, with a button-face brush.
      SetTextColor(HDC(static_cast<uint32_t>(w)), gdi::SysColor(COLOR_WINDOWTEXT));
      SetBkColor(HDC(static_cast<uint32_t>(w)), gdi::SysColor(COLOR_BTNFACE));
      return static_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE).v);
  }
  return DefWindowProc(h, m, w, l);
}

bool ReturnsDirectly(UINT m) {
  // For these messages the procedure's return value is itself the reply; for the rest a nonzero
  // return means "handled" and the reply is read from DWL_MSGRESULT. MakeDialog reads
  // WM_INITDIALOG's reply to decide on default focus.
  return (m >= WM_CTLCOLOREDIT && m <= WM_CTLCOLORSTATIC) || m == WM_INITDIALOG;
}

LRESULT CALLBACK_Dialog(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    // Created before anything else reaches the procedure, so every later message finds the data.
    DlgData* d = Data().Make(h);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(l);
    if (cs && cs->lpCreateParams) d->proc = static_cast<const CreateParams*>(cs->lpCreateParams)->proc;
    return DefWindowProc(h, m, w, l);
  }
  if (m == WM_NCDESTROY) {
    DlgData* d = Data().Get(h);
    DLGPROC p = d ? d->proc : nullptr;
    // The procedure sees WM_NCDESTROY before the dialog's data is dropped.
    if (p) p(h, m, w, l);
    Data().Drop(h);
    return DefWindowProc(h, m, w, l);
  }
  DlgData* d = Data().Get(h);
  if (d && d->proc) {
    // Reset first, so a procedure that returns TRUE without storing a reply yields 0.
    SetWindowLong(h, DWL_MSGRESULT, 0);
    INT_PTR r = d->proc(h, m, w, l);
    // The procedure may have destroyed the dialog, and its data with it, so r is returned without
    // touching either.
    if (!IsWindow(h)) return r;
    // A zero return falls through to the default handling.
    if (r) return ReturnsDirectly(m) ? r : GetWindowLong(h, DWL_MSGRESULT);
  }
  return DefaultDlg(h, m, w, l);
}

}  // namespace

void RegisterDialog() {
  WNDCLASSEX wc;
  wc.lpszClassName = "#32770";
  wc.lpfnWndProc = CALLBACK_Dialog;
  wc.style = CS_DBLCLKS;
  // Reserves the DWL_MSGRESULT slot used by CALLBACK_Dialog.
  wc.cbWndExtra = kExtra;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  RegisterClassEx(&wc);
}

// The running modal dialogs, innermost last.
std::vector<HWND>& RunningModal() {
  static std::vector<HWND> v;
  return v;
}

bool ModalDialogMessage(MSG* m) {
  auto& v = RunningModal();
  // Searches from the newest dialog down, so a nested modal dialog gets its keys before the
  // dialogs beneath it; destroyed handles are skipped.
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    HWND dlg = *it;
    if (!IsWindow(dlg)) continue;
    if (m->hwnd == dlg || IsChild(dlg, m->hwnd)) return IsDialogMessage(dlg, m) != FALSE;
  }
  return false;
}

bool DialogEnded(HWND dlg, INT_PTR* result) {
  DlgData* d = Data().Get(dlg);
  // A dialog without data (destroyed, or not a dialog) counts as ended, leaving *result unchanged,
  // so the modal loop stops.
  if (!d) return true;
  if (result) *result = d->result;
  return d->ended;
}

HWND MakeDialog(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  if (!tpl) return Fail(ERROR_INVALID_PARAMETER, HWND());
  if (owner && !IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND());
  // Kept hidden while the controls and WM_INITDIALOG are set up; it is shown at the end, or by the
  // modal loop.
  DWORD style = tpl->style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  RECT r{0, 0, tpl->cx, tpl->cy};
  // The template gives the client size; AdjustWindowRectEx grows it to the window size for this
  // style.
  AdjustWindowRectEx(&r, style, FALSE, tpl->exStyle);
  int w = r.right - r.left, hgt = r.bottom - r.top;
  int x = tpl->x, y = tpl->y;
  if (!child && (tpl->style & DS_CENTER)) {
    WindowObj* desk = Win(S().desktop);
    RECT around{0, 0, desk->rect.right, desk->rect.bottom};
    HWND top = owner ? TopLevelOf(owner) : HWND();
    if (top) GetWindowRect(top, &around);
    x = around.left + ((around.right - around.left) - w) / 2;
    y = around.top + ((around.bottom - around.top) - hgt) / 2;
    // Clamped so the dialog starts on the desktop and ends inside it when it fits. Example: a
    // 300-wide dialog over an owner spanning 900–1100 on a 1024-wide desktop centres at 850, then
    // is clamped to 724.
    x = std::clamp(x, 0, std::max(0, static_cast<int>(desk->rect.right) - w));
    y = std::clamp(y, 0, std::max(0, static_cast<int>(desk->rect.bottom) - hgt));
  }
  CreateParams cp{proc};
  // A child dialog sits inside owner; a popup dialog is owned by owner's top-level window.
  HWND parent = child ? owner : (owner ? TopLevelOf(owner) : HWND());
  HWND dlg = CreateWindowEx(tpl->exStyle | (modal ? WS_EX_DLGMODALFRAME : 0), "#32770", tpl->title.c_str(), style, x, y,
                            w, hgt, parent, HMENU(), inst, &cp);
  if (!dlg) return HWND();
  HFONT font = tpl->font ? tpl->font : HFONT(GetStockObject(DEFAULT_GUI_FONT).v);
  SendMessage(dlg, WM_SETFONT, static_cast<WPARAM>(font.v), FALSE);
  for (const DlgItemTemplate& it : tpl->items) {
    HWND c = CreateWindowEx(it.exStyle, it.className.c_str(), it.text.c_str(), it.style | WS_CHILD | WS_VISIBLE,
                            it.x, it.y, it.cx, it.cy, dlg, HMENU(static_cast<uint32_t>(it.id)), inst, nullptr);
    // The dialog's procedure may destroy it while a control is created; then creation just returns
    // null.
    if (!IsWindow(dlg)) return HWND();
    // A control that fails takes the whole dialog down with it.
    if (!c) {
      DestroyWindow(dlg);
      return HWND();
    }
    SendMessage(c, WM_SETFONT, static_cast<WPARAM>(font.v), FALSE);
    if ((it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && SameName("button", it.className.c_str()))
      if (DlgData* d = Data().Get(dlg)) d->defId = it.id;
  }
  HWND first = GetNextDlgTabItem(dlg, HWND(), FALSE);
  // wParam is the first tab stop found before WM_INITDIALOG runs; the procedure may destroy the
  // dialog in its handler.
  LRESULT focusDefault = SendMessage(dlg, WM_INITDIALOG, static_cast<WPARAM>(first.v), param);
  if (!IsWindow(dlg)) return HWND();
  // The first tab stop is looked up again because WM_INITDIALOG may have changed the controls.
  // Child dialogs never take the focus here. When the reply is FALSE, the focus the procedure set
  // inside the dialog is recorded instead.
  if (focusDefault && !child) {
    first = GetNextDlgTabItem(dlg, HWND(), FALSE);
    if (first) FocusControl(dlg, first, true);
  } else if (HWND f = GetFocus(); f && IsChild(dlg, f)) {
    if (DlgData* d = Data().Get(dlg)) d->lastFocus = f;
    UpdateDefault(dlg, f);
  }
  // A modal dialog shows once its owner is disabled (its loop shows it), so
  // that the desktop sees it modal.
  if ((tpl->style & WS_VISIBLE) && !modal) ShowWindow(dlg, SW_SHOW);
  return dlg;
}

}  // namespace user::ctl

using namespace user;

HWND CreateDialogIndirectParam(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc, LPARAM param) {
  return ctl::MakeDialog(inst, tpl, owner, proc, param, false);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc, LPARAM param) {
  // A modal dialog is always owned by the top-level window of owner.
  HWND top = owner && IsWindow(owner) ? TopLevelOf(owner) : HWND();
  HWND dlg = ctl::MakeDialog(inst, tpl, top, proc, param, true);
  if (!dlg) return -1;
  // The owner is re-enabled afterwards only if it was enabled now, so a nested dialog does not
  // re-enable an owner that an outer dialog disabled.
  bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (ownerWasEnabled) EnableWindow(top, FALSE);
  INT_PTR result = 0;
  // If EndDialog ran during WM_INITDIALOG, the loop is skipped and the dialog is never shown.
  if (!ctl::DialogEnded(dlg, &result)) {
    ShowWindow(dlg, SW_SHOW);
    SetActiveWindow(dlg);
    ctl::RunningModal().push_back(dlg);
    MSG m;
    while (IsWindow(dlg) && !ctl::DialogEnded(dlg, &result)) {
      BOOL r = GetMessage(&m, HWND(), 0, 0);
      // WM_QUIT is posted again so that the outer loop also ends.
      if (r == 0) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (r < 0) break;
      // The innermost modal dialog gets the message first, then this one. IsDialogMessage
      // dispatches every message of its dialog itself, so only messages for other windows reach
      // the code below.
      if (!ctl::ModalDialogMessage(&m) && !IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  }
  // Reads the result once more; if the dialog's data is gone, result keeps its last value.
  ctl::DialogEnded(dlg, &result);
  auto& running = ctl::RunningModal();
  running.erase(std::remove(running.begin(), running.end(), dlg), running.end());
  // The owner is enabled before the dialog is destroyed, so activation can return to it.
  if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(dlg)) DestroyWindow(dlg);
  if (top && IsWindow(top)) SetActiveWindow(top);
  return result;
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
  if (!WinArg(dlg, Desk::Refused)) return FALSE;
  ctl::DlgData* d = ctl::Data().Get(dlg);
  if (!d) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  d->ended = true;
  d->result = result;
  // A modal dialog goes when its loop ends (the message wakes the loop); a
  // modeless one is hidden and left to its owner.
  auto& running = ctl::RunningModal();
  // Only a modeless dialog is hidden here. The posted WM_NULL wakes the modal loop's GetMessage so
  // that it checks DialogEnded again.
  if (std::find(running.begin(), running.end(), dlg) == running.end()) ShowWindow(dlg, SW_HIDE);
  PostMessage(dlg, WM_NULL, 0, 0);
  return TRUE;
}

HWND GetDlgItem(HWND dlg, int id) {
  if (!WinArg(dlg)) return HWND();
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (static_cast<int>(GetWindowLong(c, GWL_ID)) == id) return c;
  return Fail(ERROR_INVALID_PARAMETER, HWND());  // ERROR_CONTROL_ID_NOT_FOUND in spirit
}

int GetDlgCtrlID(HWND hwnd) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return 0;
  // Top-level windows have no control id.
  return (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dlg, int id, std::string* out, int limit) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (out) out->clear();
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, out, limit));
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned) {
  if (ok) *ok = FALSE;
  HWND c = GetDlgItem(dlg, id);
  if (!c) return 0;
  std::string t = GetWindowText(c);
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool neg = false;
  // The sign is read only when isSigned; for unsigned conversion a '+' fails the digit test below.
  if (isSigned && i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return 0;
  long long v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = v * 10 + (t[i++] - '0');
    // Stops as soon as the value passes 32 bits, so a long run of digits cannot overflow v.
    if (v > 0xFFFFFFFFLL) return 0;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  // Anything but spaces after the digits fails the parse.
  if (i != t.size()) return 0;
  if (neg) v = -v;
  // Example: "-5" parses when isSigned and returns 0xFFFFFFFB, the same bits as int -5.
  if (isSigned && (v < INT32_MIN || v > INT32_MAX)) return 0;
  if (ok) *ok = TRUE;
  return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  // Signed values reinterpret the bits as int, so 0xFFFFFFFF is written as "-1".
  std::string t = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dlg, id, t.c_str());
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM w, LPARAM l) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, w, l) : 0;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!WinArg(dlg)) return FALSE;
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dlg, id)) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  if (!WinArg(dlg)) return HWND();
  std::vector<HWND> all = ctl::Controls(dlg);
  if (all.empty()) return HWND();
  // The control is reduced to the dialog's own control that contains it.
  ctl = ctl ? ctl::DirectChild(dlg, ctl) : HWND();
  int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<size_t>(i)] == ctl) at = i;
  // Not found (or null): starting after the last control (forward) or before the first (backward)
  // makes the first step land on index 0 or n-1.
  if (at < 0) at = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    // Wraps both ways; with n 4, at 0 and previous set, ((0-1) % 4 + 4) % 4 gives 3.
    int i = ((at + (previous ? -k : k)) % n + n) % n;
    HWND c = all[static_cast<size_t>(i)];
    if ((ctl::StyleOf(c) & WS_TABSTOP) && ctl::Usable(c)) return c;
  }
  // When no control has WS_TABSTOP and is usable, ctl itself is returned, which may be null.
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  if (!WinArg(dlg)) return HWND();
  std::vector<HWND> all = ctl::Controls(dlg);
  ctl = ctl::DirectChild(dlg, ctl);
  int n = static_cast<int>(all.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<size_t>(i)] == ctl) at = i;
  // The loops below stop at index 0 and n-1 even without a WS_GROUP there. Example: A(WS_GROUP),
  // B, C, D(WS_GROUP) with ctl C gives the group A–C.
  if (at < 0) return HWND();
  // The group: from the last WS_GROUP control at or before ctl to the
  // control before the next WS_GROUP one.
  int first = at;
  while (first > 0 && !(ctl::StyleOf(all[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(ctl::StyleOf(all[static_cast<size_t>(last + 1)]) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k <= size; ++k) {
    // Wraps within the group and needs no WS_TABSTOP. A group of one returns ctl itself if it is
    // usable.
    int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
    HWND c = all[static_cast<size_t>(i)];
    if (ctl::Usable(c)) return c;
  }
  return ctl;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !IsWindow(dlg)) return FALSE;
  // Messages for other windows return FALSE, so the caller dispatches them itself.
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  HWND target = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      LRESULT code = ctl::DlgCode(target, msg);
      if (code & DLGC_WANTALLKEYS) break;
      switch (static_cast<int>(msg->wParam)) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) break;
          // Shift held down, read from the key state, reverses the direction.
          HWND next = GetNextDlgTabItem(dlg, GetFocus(), GetKeyState(VK_SHIFT) < 0);
          if (next) ctl::FocusControl(dlg, next, true);
          return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          // Left and Up move backward through the group. An auto radio button is clicked when it
          // gets the focus, so the selection follows the arrows.
          bool back = msg->wParam == static_cast<WPARAM>(VK_LEFT) || msg->wParam == static_cast<WPARAM>(VK_UP);
          HWND next = GetNextDlgGroupItem(dlg, GetFocus(), back);
          if (next && next != ctl::DirectChild(dlg, GetFocus())) {
            ctl::FocusControl(dlg, next, true);
            if ((ctl::DlgCode(next, nullptr) & DLGC_RADIOBUTTON) &&
                (ctl::StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
              SendMessage(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          HWND f = GetFocus();
          int id;
          if (f && IsChild(dlg, f) && ctl::IsPushButton(f)) {
            id = static_cast<int>(GetWindowLong(f, GWL_ID));
          } else {
            LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
            // A focused push button wins. Otherwise the default id is used, or IDOK when the reply
            // lacks the DC_HASDEFID marker.
            id = HIWORD(static_cast<uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<uintptr_t>(def)) : IDOK;
          }
          ctl::ClickButton(dlg, id);
          return TRUE;
        }
        case VK_ESCAPE: ctl::ClickButton(dlg, IDCANCEL); return TRUE;
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = ctl::DlgCode(target, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      // Tab, Enter and Esc characters are taken here and never reach a control that did not ask
      // for characters.
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
      // Printable characters act as mnemonics even without Alt; a character that matches nothing
      // falls through to the control.
      if (msg->wParam >= 0x20 && ctl::DoMnemonic(dlg, static_cast<char32_t>(msg->wParam))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (ctl::DoMnemonic(dlg, static_cast<char32_t>(msg->wParam))) return TRUE;
      break;
  }
  // Everything not used for navigation is translated and dispatched here and still reported
  // handled, so callers must not dispatch it again.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

// Runs the whole class procedure, the same path a message sent to the dialog takes.
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) { return ctl::CALLBACK_Dialog(dlg, msg, w, l); }

}  // namespace plat
