// GetOpenFileName and GetSaveFileName: the dialog, its list of the current
// folder, the name and type boxes, the hook with its notifications and the
// CDM_* messages.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/base/text.h"
#include "platform/comdlg/comdlg_internal.h"
#include "platform/comdlg/file_list.h"
#include "platform/kernel/process.h"

namespace plat {
namespace comdlg {
namespace {

// kUpId and kHomeId are the toolbar buttons' command ids; they reach FileDlgProc because the
// toolbar forwards WM_COMMAND to its parent. kToolbarId is the toolbar's own item id.
constexpr int kUpId = 0xA001, kHomeId = 0xA002, kToolbarId = 0x4A0;
constexpr UINT kSelMsg = 0xB3F1;  // posted after list selection changes

// State of one running dialog. It lives on RunFileDialog's stack for the length of the modal call
// and is found from the window handle through Dialogs(). dlg is set at WM_INITDIALOG. list is the
// list view created inside lst2. hook is the hook's child window and stays empty without
// OFN_ENABLEHOOK. type indexes filters. multi is set only for open with OFN_ALLOWMULTISELECT.
// notifyFile holds the text that notifications point to.
struct FileDlg {
  OPENFILENAME* ofn = nullptr;
  bool save = false, multi = false;
  HWND dlg, list, hook;
  std::string folder;
  std::vector<FilterEntry> filters;
  int type = 0;
  std::vector<std::string> typedPatterns;  // a typed "*.x" filter, while it lasts
  std::vector<ListEntry> entries;
  std::string defExt;
  bool selPending = false;
  BOOL result = FALSE;
  std::string notifyFile;
};

// Keyed by the handle's value. Entries are added at WM_INITDIALOG and removed at WM_NCDESTROY, so
// Of returns null outside that span.
std::map<uint32_t, FileDlg*>& Dialogs() {
  static std::map<uint32_t, FileDlg*> m;
  return m;
}
FileDlg* Of(HWND h) {
  auto it = Dialogs().find(h.v);
  return it == Dialogs().end() ? nullptr : it->second;
}

// The hook's child dialog: the hook sees every message from WM_INITDIALOG on.
std::map<uint32_t, CommDlgHook>& Hooks() {
  static std::map<uint32_t, CommDlgHook> m;
  return m;
}
// Points at the caller's hook only while CreateDialogIndirectParam runs, so the new hook window's
// WM_INITDIALOG can copy it into Hooks().
CommDlgHook* g_bindingHook = nullptr;

INT_PTR HookTrampoline(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto it = Hooks().find(h.v);
  if (it == Hooks().end()) {
    // Messages that arrive before WM_INITDIALOG, or for a window created with no hook bound, get
    // 0.
    if (m != WM_INITDIALOG || !g_bindingHook) return 0;
    it = Hooks().emplace(h.v, *g_bindingHook).first;
  }
  CommDlgHook hook = it->second;  // the map may change inside the call
  // The entry is erased at WM_NCDESTROY, yet the hook still receives that message through the
  // local copy.
  if (m == WM_NCDESTROY) Hooks().erase(h.v);
  return hook ? static_cast<INT_PTR>(hook(h, m, w, l)) : 0;
}

// Sent only while a hook window exists. pszFile points into notifyFile, so it is valid only during
// the send and until notifyFile next changes.
void Notify(FileDlg* d, UINT code) {
  if (!d->hook || !IsWindow(d->hook)) return;
  OFNOTIFY n;
  n.hdr.hwndFrom = d->dlg;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lpOFN = d->ofn;
  n.pszFile = d->notifyFile.c_str();
  SendMessage(d->hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

std::string NameBox(FileDlg* d) { return GetWindowText(GetDlgItem(d->dlg, edt1)); }

std::vector<int> Selected(FileDlg* d) {
  std::vector<int> v;
  // LVM_GETNEXTITEM starts from -1 and continues from each found index until it returns a negative
  // value, giving the selected indices in list order.
  for (int i = static_cast<int>(SendMessage(d->list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); i >= 0;
       i = static_cast<int>(SendMessage(d->list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED)))
    v.push_back(i);
  return v;
}

// A typed wildcard filter overrides the chosen type. A type outside the filter list gives the
// empty list, which matches every file.
const std::vector<std::string>& Patterns(FileDlg* d) {
  static const std::vector<std::string> none;
  if (!d->typedPatterns.empty()) return d->typedPatterns;
  if (d->type >= 0 && d->type < static_cast<int>(d->filters.size())) return d->filters[static_cast<size_t>(d->type)].patterns;
  return none;
}

// Items are inserted in the same order as entries, so list indices equal entries indices, which
// Selected, OnSelection and OnActivate rely on. lParam and iImage are 1 for folders and 0 for
// files.
void FillList(FileDlg* d) {
  SendMessage(d->list, LVM_DELETEALLITEMS, 0, 0);
  LVITEM it;
  it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  for (size_t i = 0; i < d->entries.size(); ++i) {
    it.iItem = static_cast<int>(i);
    it.pszText = d->entries[i].name.c_str();
    it.lParam = d->entries[i].folder ? 1 : 0;
    it.iImage = d->entries[i].folder ? 1 : 0;
    SendMessage(d->list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
  }
}

void FillLookIn(FileDlg* d) {
  HWND cmb = GetDlgItem(d->dlg, cmb2);
  SendMessage(cmb, CB_RESETCONTENT, 0, 0);
  std::vector<std::string> items = Ancestors(d->folder);
  // The selection is the current folder, which is the last ancestor. HOME is appended after it, so
  // choosing HOME goes through the cmb2 handler like any other row.
  int sel = static_cast<int>(items.size()) - 1;
  const char* home = getenv("HOME");
  if (home && *home) items.push_back(NormalisePath(home));
  for (const std::string& s : items) SendMessage(cmb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  SendMessage(cmb, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
}

// Lists path; false (and nothing changed) when it cannot be read.
bool Relist(FileDlg* d, const std::string& path) {
  std::vector<ListEntry> e;
  if (!ListFolder(path, Patterns(d), &e)) return false;
  d->entries = std::move(e);
  d->folder = NormalisePath(path);
  FillList(d);
  return true;
}

bool ChangeFolder(FileDlg* d, const std::string& path, bool tell = true) {
  // Typed patterns are dropped first, so the new folder is listed with the chosen type. On
  // failure, folder and list stay as they were, and tell decides whether a message box appears. On
  // success the look-in box is rebuilt and the hook receives CDN_FOLDERCHANGE.
  std::string p = NormalisePath(path);
  d->typedPatterns.clear();
  if (!Relist(d, p)) {
    if (tell) Ask(d->dlg, "无法访问该文件夹。", GetWindowText(d->dlg), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  FillLookIn(d);
  Notify(d, CDN_FOLDERCHANGE);
  return true;
}

void OnSelection(FileDlg* d) {
  // Clearing selPending here pairs with the single kSelMsg post, so a burst of item changes
  // produces one update. Only files go into the name box, cut to the first one in single
  // selection. If only folders are selected, the box is left alone, but the hook is still notified
  // with an empty file.
  d->selPending = false;
  std::vector<int> sel = Selected(d);
  std::vector<std::string> files;
  for (int i : sel)
    if (i < static_cast<int>(d->entries.size()) && !d->entries[static_cast<size_t>(i)].folder)
      files.push_back(d->entries[static_cast<size_t>(i)].name);
  if (!files.empty()) {
    if (!d->multi) files.resize(1);
    SetDlgItemText(d->dlg, edt1, JoinNames(files).c_str());
  }
  d->notifyFile = files.empty() ? "" : files[0];
  Notify(d, CDN_SELCHANGE);
}

void OnType(FileDlg* d) {
  int sel = static_cast<int>(SendDlgItemMessage(d->dlg, cmb1, CB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  d->type = sel;
  // nFilterIndex is 1-based, so combo row 0 stores 1.
  d->ofn->nFilterIndex = static_cast<DWORD>(sel + 1);  // what the hook reads at CDN_TYPECHANGE
  d->typedPatterns.clear();
  Relist(d, d->folder);
  Notify(d, CDN_TYPECHANGE);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Ends the dialog with result text r (or fails when it does not fit).
void Finish(FileDlg* d, const std::string& r, const std::string& single) {
  OPENFILENAME* o = d->ofn;
  // A single result needs one more byte for its NUL, while MultiResult text already ends in NULs.
  // Example: nMaxFile 10 with "/d/abc.txt", 10 bytes, fails because the NUL makes 11. On failure
  // lpstrFile is left unchanged, but the dialog still closes.
  if (o->nMaxFile != 0 && GbkSize(r) + (d->multi ? 0 : 1) > o->nMaxFile) {
    SetError(FNERR_BUFFERTOOSMALL);
    d->result = FALSE;
  } else {
    o->lpstrFile = r;
    if (!single.empty()) {
      PathOffsets off = OffsetsOf(single);
      o->nFileOffset = off.fileOffset;
      o->nFileExtension = off.fileExtension;
      o->lpstrFileTitle = NamePart(single);
    } else {
      // With several names, lpstrFile starts with the folder and its NUL, so the first name begins
      // one past the folder's GBK length.
      o->nFileOffset = static_cast<WORD>(GbkSize(d->folder) + 1);
      o->nFileExtension = 0;
      o->lpstrFileTitle.clear();
    }
    if (!d->filters.empty()) o->nFilterIndex = static_cast<DWORD>(d->type + 1);
    SetError(0);
    d->result = TRUE;
  }
  // Whether the result fits or not, the hook window goes first and the dialog ends with 1.
  // d->result decides RunFileDialog's answer.
  if (IsWindow(d->hook)) DestroyWindow(d->hook);
  EndDialog(d->dlg, 1);
}

void OnOk(FileDlg* d) {
  OPENFILENAME* o = d->ofn;
  const std::string title = GetWindowText(d->dlg);
  // The checks run in this order: Enter on a folder in the list, an empty name box, several names
  // in multi mode, then a single name.
  std::string text = NameBox(d);
  std::vector<std::string> names = SplitNames(text);
  if (GetFocus() == d->list) {
    // Enter on a folder in the list opens it whatever the name box holds.
    std::vector<int> sel = Selected(d);
    if (sel.size() == 1 && sel[0] < static_cast<int>(d->entries.size()) && d->entries[static_cast<size_t>(sel[0])].folder) {
      ChangeFolder(d, JoinPath(d->folder, d->entries[static_cast<size_t>(sel[0])].name));
      return;
    }
  }
  // With an empty name box, exactly one selected folder is opened; anything else does nothing.
  if (names.empty()) {
    std::vector<int> sel = Selected(d);
    if (sel.size() == 1 && sel[0] < static_cast<int>(d->entries.size()) && d->entries[static_cast<size_t>(sel[0])].folder)
      ChangeFolder(d, JoinPath(d->folder, d->entries[static_cast<size_t>(sel[0])].name));
    return;
  }
  // Several names in multi mode are checked only against OFN_FILEMUSTEXIST, and the first missing
  // one stops with a message. In single mode, several names fall through to the code below, which
  // uses only the first.
  if (names.size() > 1 && d->multi) {
    for (const std::string& n : names) {
      std::string p = JoinPath(d->folder, n);
      if ((o->Flags & OFN_FILEMUSTEXIST) && !IsFile(p)) {
        Ask(d->dlg, n + "\n找不到文件。请检查文件名是否正确。", title, MB_OK | MB_ICONEXCLAMATION);
        return;
      }
    }
    Finish(d, MultiResult(d->folder, names), "");
    return;
  }
  std::string name = names[0];
  std::string path = JoinPath(d->folder, name);
  // A name that denotes a folder opens it and clears the name box. If opening fails, the typed
  // text stays.
  if (IsFolder(path)) {
    if (ChangeFolder(d, path)) SetDlgItemText(d->dlg, edt1, "");
    return;
  }
  if (HasWildcard(name)) {
    d->typedPatterns = {NamePart(name)};
    std::string f = FolderPart(path);
    if (!Relist(d, f.empty() ? d->folder : f)) d->typedPatterns.clear();
    return;
  }
  std::string folder = FolderPart(path);
  // A path with no folder part is checked against the root.
  if ((o->Flags & OFN_PATHMUSTEXIST) && !IsFolder(folder.empty() ? "/" : folder)) {
    Ask(d->dlg, "路径不存在。", title, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  bool hasDot = NamePart(path).find('.') != std::string::npos;
  // Save always adds the default extension to a name without a dot. Open adds it only when the
  // bare name is not a file but the extended one is. Example: with defExt "txt", opening "notes"
  // picks "notes.txt" when only that file exists.
  if (!hasDot && !d->defExt.empty()) {
    std::string withExt = path + "." + d->defExt;
    if (d->save || (!IsFile(path) && IsFile(withExt))) path = withExt;
  }
  if (!d->save && (o->Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
    Ask(d->dlg, name + "\n找不到文件。请检查文件名是否正确。", title, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (d->save && (o->Flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
    if (Ask(d->dlg, NamePart(path) + " 已存在。\n要替换它吗？", title, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  // In multi mode a single chosen file still uses MultiResult form, which is the full path and one
  // NUL. The offsets come from path.
  if (d->multi) Finish(d, MultiResult(FolderPart(path), {NamePart(path)}), path);
  else Finish(d, path, path);
}

void OnActivate(FileDlg* d, int i) {
  // Activating a file goes through OnOk, which reads the name box. The pending selection has
  // already put the file there at LVN_ITEMACTIVATE.
  if (i < 0 || i >= static_cast<int>(d->entries.size())) return;
  const ListEntry& e = d->entries[static_cast<size_t>(i)];
  if (e.folder) ChangeFolder(d, JoinPath(d->folder, e.name));
  else OnOk(d);
}

void GoUp(FileDlg* d) {
  // At the root nothing happens.
  if (d->folder != "/") ChangeFolder(d, FolderPart(d->folder));
}

// lst2 covers lst1 wherever lst1 goes.
LRESULT Placeholder(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  // Moving or resizing the hidden lst1 moves the view over the same rectangle, in dialog client
  // coordinates.
  if (m == WM_WINDOWPOSCHANGED) {
    HWND dlg = GetParent(h);
    RECT r;
    GetWindowRect(h, &r);
    POINT a{r.left, r.top};
    ScreenToClient(dlg, &a);
    if (HWND view = GetDlgItem(dlg, lst2)) MoveWindow(view, a.x, a.y, r.right - r.left, r.bottom - r.top, FALSE);
  }
  return DefSubclassProc(h, m, w, l);
}

// Backspace in the list goes up a folder.
LRESULT ListKeys(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  if (m == WM_KEYDOWN && w == VK_BACK) {
    // ref is the dialog handle given at subclassing. Backspace is consumed even when no dialog is
    // found for it.
    if (FileDlg* d = Of(HWND(static_cast<uint32_t>(ref)))) GoUp(d);
    return 0;
  }
  return DefSubclassProc(h, m, w, l);
}

LRESULT Answer(HWND dlg, LRESULT r) {
  // The CDM_* results go back through DWL_MSGRESULT, and returning TRUE marks the message as
  // handled.
  SetWindowLong(dlg, DWL_MSGRESULT, r);
  return TRUE;
}

INT_PTR FileDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The test message is handled before everything else, including in the hook-less case.
  if (RunTestIfAsked(h, m)) return TRUE;
  if (m == WM_INITDIALOG) {
    // l is the FileDlg passed by RunFileDialog. Registering it here lets Of find it for every
    // later message.
    auto* d = reinterpret_cast<FileDlg*>(l);
    d->dlg = h;
    Dialogs()[h.v] = d;
    OPENFILENAME* o = d->ofn;
    HWND view = GetDlgItem(h, lst2);
    // The list is a child of lst2's view window, so its notices reach this dialog as WM_NOTIFY
    // through DefView's forwarding.
    d->list = CreateWindowEx(0, "SysListView32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | (d->multi ? 0 : LVS_SINGLESEL) |
                                                      LVS_LIST | LVS_SHOWSELALWAYS,
                             0, 0, 0, 0, view, HMENU(static_cast<uint32_t>(kFileListId)), HINSTANCE(), nullptr);
    RECT vr;
    GetClientRect(view, &vr);
    MoveWindow(d->list, 0, 0, vr.right, vr.bottom, FALSE);
    SendMessage(d->list, WM_SETFONT, static_cast<WPARAM>(SendMessage(h, WM_GETFONT, 0, 0)), FALSE);
    SetWindowSubclass(GetDlgItem(h, lst1), Placeholder, 1, 0);
    SetWindowSubclass(d->list, ListKeys, 1, h.v);
    for (const FilterEntry& f : d->filters)
      SendDlgItemMessage(h, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    if (!d->filters.empty()) SendDlgItemMessage(h, cmb1, CB_SETCURSEL, static_cast<WPARAM>(d->type), 0);
    // Only the text before the first NUL counts as the initial name.
    std::string initial = o->lpstrFile.substr(0, o->lpstrFile.find('\0'));
    std::string start = StartFolder(initial, o->lpstrInitialDir, NormalisePath(GetCurrentDirectory()));
    // A start folder that cannot be read still becomes the current folder, with an empty list.
    if (!Relist(d, start)) d->folder = start;
    FillLookIn(d);
    SetDlgItemText(h, edt1, NamePart(initial).c_str());
    if (o->Flags & OFN_ENABLEHOOK) {
      DlgTemplate t;
      t.style = WS_CHILD;
      t.cx = t.cy = 0;
      // The hook window is created invisible and zero-sized as a child. The hook may destroy the
      // dialog during its own WM_INITDIALOG, which the IsWindow check below catches.
      g_bindingHook = &o->lpfnHook;
      d->hook = CreateDialogIndirectParam(HINSTANCE(), &t, h, HookTrampoline, reinterpret_cast<LPARAM>(o));
      g_bindingHook = nullptr;
      if (!IsWindow(h)) return FALSE;
      Notify(d, CDN_INITDONE);
      Notify(d, CDN_FOLDERCHANGE);
    }
    // Posted last, so a waiting test runs only once the modal loop dispatches it, after all
    // initialisation.
    OnDialogInit(h);
    SetFocus(GetDlgItem(h, edt1));
    // Returning FALSE keeps the focus that SetFocus gave the name box.
    return FALSE;
  }
  FileDlg* d = Of(h);
  if (!d) return FALSE;
  switch (m) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<const NMLISTVIEW*>(l);
      if (!nm || nm->hdr.hwndFrom != d->list) return FALSE;
      // Only changes to the selected state count. kSelMsg is posted only when nothing is pending,
      // which merges many item changes into one OnSelection.
      if (nm->hdr.code == LVN_ITEMCHANGED && ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED)) {
        if (!d->selPending) {
          d->selPending = true;
          PostMessage(h, kSelMsg, 0, 0);
        }
      } else if (nm->hdr.code == LVN_ITEMACTIVATE) {
        // A pending selection is handled first, so the name box holds the activated file before
        // OnOk reads it.
        if (d->selPending) OnSelection(d);
        OnActivate(d, nm->iItem);
      }
      return TRUE;
    }
    case kSelMsg:
      if (d->selPending) OnSelection(d);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case IDOK: OnOk(d); return TRUE;
        case IDCANCEL:
          // Cancel clears the error, so CommDlgExtendedError gives 0 after Cancel.
          SetError(0);
          d->result = FALSE;
          if (IsWindow(d->hook)) DestroyWindow(d->hook);
          EndDialog(h, 0);
          return TRUE;
        case kUpId: GoUp(d); return TRUE;
        case kHomeId:
          if (const char* home = getenv("HOME")) ChangeFolder(d, home);
          return TRUE;
        case cmb1:
          if (HIWORD(w) == CBN_SELCHANGE) OnType(d);
          return TRUE;
        case cmb2:
          if (HIWORD(w) == CBN_SELCHANGE) {
            HWND cmb = GetDlgItem(h, cmb2);
            int i = static_cast<int>(SendMessage(cmb, CB_GETCURSEL, 0, 0));
            char buf[4096];
            TextOutBuf out{buf, sizeof buf};
            if (i >= 0 && SendMessage(cmb, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&out)) > 0) {
              std::string target = buf;
              // If the chosen folder cannot be opened, the box is rebuilt so it shows the current
              // folder again.
              if (!ChangeFolder(d, target)) FillLookIn(d);
            }
          }
          return TRUE;
      }
      return FALSE;
    case CDM_GETSPEC: return Answer(h, CopyOut(NameBox(d), w, l));
    case CDM_GETFILEPATH: {
      std::vector<std::string> names = SplitNames(NameBox(d));
      // Several names, or none at all, give the folder alone.
      std::string p = names.size() > 1 ? d->folder : names.empty() ? d->folder : JoinPath(d->folder, names[0]);
      return Answer(h, CopyOut(p, w, l));
    }
    case CDM_GETFOLDERPATH: return Answer(h, CopyOut(d->folder, w, l));
    case CDM_SETCONTROLTEXT:
      SetDlgItemText(h, static_cast<int>(w), reinterpret_cast<const char*>(l));
      return Answer(h, 0);
    case CDM_SETDEFEXT:
      // A null lParam clears the default extension.
      d->defExt = l ? reinterpret_cast<const char*>(l) : "";
      return Answer(h, 0);
    case WM_DESTROY:
      // The hook's window goes first, while the dialog and its children exist.
      if (IsWindow(d->hook)) DestroyWindow(d->hook);
      return FALSE;
    case WM_NCDESTROY: Dialogs().erase(h.v); return FALSE;
  }
  return FALSE;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  // The error is cleared first, so a null ofn returns FALSE with error 0.
  SetError(0);
  if (!ofn) return FALSE;
  if (!OwnerOk(ofn->hwndOwner)) return FALSE;
  RegisterClasses();
  FileDlg d;
  d.ofn = ofn;
  d.save = save;
  d.multi = !save && (ofn->Flags & OFN_ALLOWMULTISELECT);
  d.filters = ParseFilter(ofn->lpstrFilter);
  // nFilterIndex is 1-based. Example: index 2 with three filters gives type 1, and 0 or 4 give
  // type 0.
  d.type = (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= d.filters.size()) ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
  d.defExt = ofn->lpstrDefExt;

  DlgTemplate t;
  t.title = !ofn->lpstrTitle.empty() ? ofn->lpstrTitle : save ? "另存为" : "打开";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = 430;
  t.cy = 320;
  const DWORD ts = WS_TABSTOP;
  t.items = {
      {"ToolbarWindow32", "", 0, 0, 0, 0, 430, 28, kToolbarId},
      {"Static", "查找范围(&I):", SS_LEFT, 0, 8, 38, 80, 18, stc4},
      {"ComboBox", "", CBS_DROPDOWNLIST | ts, 0, 90, 34, 332, 200, cmb2},
      {"ListBox", "", LBS_NOTIFY, 0, 8, 62, 414, 168, lst1},
      {"SHELLDLL_DefView", "", WS_TABSTOP, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, 8, 62, 414, 168, lst2},
      {"Static", "文件名(&N):", SS_LEFT, 0, 8, 244, 80, 18, stc3},
      {"Edit", "", ES_AUTOHSCROLL | WS_BORDER | ts, 0, 90, 240, 240, 22, edt1},
      {"Static", "文件类型(&T):", SS_LEFT, 0, 8, 276, 80, 18, stc2},
      {"ComboBox", "", CBS_DROPDOWNLIST | ts, 0, 90, 272, 240, 200, cmb1},
      {"Button", save ? "保存(&S)" : "打开(&O)", BS_DEFPUSHBUTTON | ts, 0, 342, 240, 80, 24, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | ts, 0, 342, 272, 80, 24, IDCANCEL},
  };
  // The placeholder list is hidden (the template shows every item).
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &t, ofn->hwndOwner, [](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
    // This wrapper hides lst1 and builds the toolbar buttons before FileDlgProc does its own
    // initialisation for the same message.
    if (m == WM_INITDIALOG) {
      ShowWindow(GetDlgItem(h, lst1), SW_HIDE);
      // The toolbar's two buttons at its left end.
      HWND tb = GetDlgItem(h, kToolbarId);
      HFONT f(static_cast<uint32_t>(SendMessage(h, WM_GETFONT, 0, 0)));
      HWND up = CreateWindowEx(0, "Button", "向上一级", WS_CHILD | WS_VISIBLE, 2, 2, 72, 24, tb,
                               HMENU(static_cast<uint32_t>(kUpId)), HINSTANCE(), nullptr);
      HWND home = CreateWindowEx(0, "Button", "主文件夹", WS_CHILD | WS_VISIBLE, 76, 2, 72, 24, tb,
                                 HMENU(static_cast<uint32_t>(kHomeId)), HINSTANCE(), nullptr);
      SendMessage(up, WM_SETFONT, static_cast<WPARAM>(f.v), FALSE);
      SendMessage(home, WM_SETFONT, static_cast<WPARAM>(f.v), FALSE);
    }
    return FileDlgProc(h, m, w, l);
  }, reinterpret_cast<LPARAM>(&d));
  // A negative return means the dialog could not run. Otherwise d.result, as set by Finish or
  // Cancel, is the answer.
  if (r < 0) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  return d.result;
}

}  // namespace
}  // namespace comdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return comdlg::RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return comdlg::RunFileDialog(ofn, true); }

}  // namespace plat
