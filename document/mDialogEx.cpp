/*
 * Extends the common open and save dialogs with a preview panel. ShowFileDialogEx turns the filter
 * into the dialog's NUL-separated form, fills the OPENFILENAME record and installs FileDialogHook.
 * On CDN_INITDONE the hook grows the dialog and docks the fDialogEx panel into it through
 * EmbedPreview; on each selection it fills the name box and decodes the file into the shared
 * preview DIB; on WM_DESTROY it gives the panel back to its old parent. The calls share module
 * state (hDialog, PreviewForm, FilterText, TypePattern, LastPath, OpenMode), part of which
 * ShowFileDialogEx resets first. DecodeChosenFile reuses the preview decode when g_previewPath and
 * g_previewFrame match.
 */
#include "document/mDialogEx.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "document/DocumentHost.h"
#include "document/fDialogEx.h"
#include "image/mMisc.h"
#include "platform/kernel/files.h"
#include "platform/runtime/system.h"
#include "platform/user/controls/controls.h"
#include "platform/user/sysparams.h"
#include "platform/user/user.h"

namespace mDialogEx {
using namespace plat;

namespace {

// Created on first use by PreviewDIB and freed by ReleasePreviewDIB; g_previewPath and
// g_previewFrame name the file and frame it holds.
std::unique_ptr<cDIB> g_preview;
std::string g_previewPath;
int32_t g_previewFrame = 0;
// The switch and zoom choice while there is no main window.
bool g_ownPreview = true;
int32_t g_ownFitMode = 0;

// Control IDs inside the dialog, used with CDM_SETCONTROLTEXT, SendDlgItemMessage and GetDlgItem.
constexpr int kNameBox = 1152;   // edt1
constexpr int kTypeBox = 1136;   // cmb1
constexpr int kListHost = 1121;  // lst2
constexpr size_t kPathChars = 260;

// Byte length of a UTF-8 sequence from its lead byte; 0xE4 gives 3. A stray continuation byte
// (0x80..0xBF) counts as 1, so malformed text still advances.
size_t CharLen(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// Number of characters (not bytes) of a UTF-8 text.
size_t Chars(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharLen(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// The last n characters of a UTF-8 text.
std::string LastChars(const std::string& s, size_t n) {
  // Collects the byte offset where each character starts and returns the text from the nth-last
  // start; for "a中b" and n=2 the starts are 0, 1 and 4, giving "中b".
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += CharLen(static_cast<unsigned char>(s[i]))) starts.push_back(i);
  if (starts.size() <= n) return s;
  return s.substr(starts[starts.size() - n]);
}

std::string Lower(std::string s) {
  // The byte goes to tolower as unsigned so it is never negative; in the default C locale only
  // ASCII letters change.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text the dialog copies out (CDM_GETFILEPATH, CDM_GETSPEC), asked again
// with room for all of it when 260 characters are not enough.
std::string DialogText(UINT msg) {
  if (!hDialog) return {};
  size_t cap = kPathChars;
  // The message returns the length it needs, and a result above cap means the text was cut, so the
  // buffer grows to that length plus one and the text is asked for once more. A negative result or
  // a second shortfall gives an empty text.
  for (int tries = 0; tries < 2; ++tries) {
    std::vector<char> buf(cap + 1, '\0');
    TextOutBuf out{buf.data(), cap};
    LRESULT n = SendMessage(hDialog, msg, static_cast<WPARAM>(cap), reinterpret_cast<LPARAM>(&out));
    if (n < 0) return {};
    if (static_cast<size_t>(n) <= cap) return std::string(buf.data());
    cap = static_cast<size_t>(n) + 1;
  }
  return {};
}

void SetNameBox(const std::string& text) {
  SendMessage(hDialog, CDM_SETCONTROLTEXT, static_cast<WPARAM>(kNameBox), reinterpret_cast<LPARAM>(text.c_str()));
}

void ClearPanel(bool labels) {
  // Does nothing before a panel is attached; with labels false only the picture is cleared.
  if (!PreviewForm) return;
  PreviewForm->picPreview.Cls();
  if (labels) {
    PreviewForm->lblSize.Caption("大小：");
    PreviewForm->lblPal.Caption("色深：");
  }
}

std::string ClassOf(HWND h) {
  char buf[129] = {};
  GetClassName(h, buf, sizeof buf);
  // Lowercased so that EmbedPreview can compare it with fixed lowercase class names.
  return Lower(buf);
}

}  // namespace

cDIB& PreviewDIB() {
  if (!g_preview) g_preview = std::make_unique<cDIB>();
  return *g_preview;
}

// Forgets the path and frame as well, so the next DecodeChosenFile decodes again.
void ReleasePreviewDIB() {
  g_preview.reset();
  g_previewPath.clear();
  g_previewFrame = 0;
}

const std::string& PreviewPath() { return g_previewPath; }
int32_t PreviewFrame() { return g_previewFrame; }

// With a main window the setting is kept there, otherwise in the module's own copy; a value set
// while there is no window is not carried over once one exists.
bool DialogPreview() {
  DocumentHost* h = MainHost();
  return h ? h->DialogPreview() : g_ownPreview;
}
void DialogPreview(bool v) {
  if (DocumentHost* h = MainHost()) h->DialogPreview(v);
  else g_ownPreview = v;
}
int32_t DialogFitMode() {
  DocumentHost* h = MainHost();
  return h ? h->DialogFitMode() : g_ownFitMode;
}
void DialogFitMode(int32_t v) {
  if (DocumentHost* h = MainHost()) h->DialogFitMode(v);
  else g_ownFitMode = v;
}

// Cuts at the first NUL; a text without one is returned whole.
std::string TrimNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string ShowFileDialogEx(const std::string& InitFile, std::string& Filter, int32_t& FilterIndex,
                             const std::string& Title, bool openMode, fDialogEx& previewForm, HWND& OwnerWindow) {
  hOldParent = HWND();
  hDialog = HWND();
  OpenMode = openMode;
  PreviewForm = nullptr;

  // The a|b filter becomes the NUL-separated list the dialog expects; the caller's Filter is
  // changed as well.
  std::replace(Filter.begin(), Filter.end(), '|', '\0');
  FilterText = Filter;
  // NULs pad the list to 260 characters, or two are added when it is already that long, so it
  // always ends in a double NUL; a 100-character filter gets 160.
  if (Chars(FilterText) >= kPathChars) FilterText.append(2, '\0');
  else FilterText.append(kPathChars - Chars(FilterText), '\0');

  // FilterIndex 0 means none was given, so it is taken from the initial file's extension; this has
  // to follow the building of FilterText, which FilterIndexFromFile searches.
  if (!InitFile.empty() && FilterIndex == 0) FilterIndex = FilterIndexFromFile(InitFile);
  if (!OwnerWindow)
    if (DocumentHost* h = MainHost()) OwnerWindow = h->hWnd();

  OPENFILENAME ofn;
  ofn.lStructSize = 76;
  ofn.hwndOwner = OwnerWindow;
  ofn.lpstrFilter = FilterText;
  ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
  // No fixed-size name buffer: a path of any length comes back whole.
  ofn.lpstrFile = TrimNul(InitFile);
  ofn.nMaxFile = 0;
  ofn.lpstrTitle = Title;
  ofn.lpfnHook = FileDialogHook;
  // The panel must be loaded before the dialog opens, because the hook docks its window at
  // CDN_INITDONE.
  if (!previewForm.IsLoaded()) previewForm.Load();
  PreviewForm = &previewForm;
  ofn.Flags = openMode ? 0x881824 : 0x880826;
  BOOL ok = openMode ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
  // Cleared once the dialog returns, so later DialogText calls give an empty text.
  hDialog = HWND();
  if (!ok) return "";
  std::string result = TrimNul(ofn.lpstrFile);
  // A name without an extension gets the selected single pattern minus its *, so "photo" with type
  // *.png becomes photo.png.
  if (TypePattern.size() > 2 && ofn.nFileExtension == 0) result += TypePattern.substr(1);
  return result;
}

UINT_PTR FileDialogHook(HWND hWnd, UINT Msg, WPARAM, LPARAM lParam) {
  if (Msg == WM_NOTIFY) {
    const auto* n = reinterpret_cast<const OFNOTIFY*>(lParam);
    if (!n) return 0;
    const UINT code = n->hdr.code;
    if (code == CDN_INITDONE) {
      // The hook gets the child template window; the dialog that answers the CDM_ messages is its
      // parent.
      hDialog = GetParent(hWnd);
      EmbedPreview(true);
    } else if (code == CDN_SELCHANGE) {
      // GetSelectedName returns a name only when the path matches the last one recorded; the
      // preview runs only while the panel's preview box is ticked.
      std::string name = GetSelectedName();
      if (!name.empty()) SetNameBox(name);
      if (PreviewForm && PreviewForm->chkPreview.Value() == 1) PreviewFile();
    } else if (code == CDN_FOLDERCHANGE) {
      SetNameBox("");
      ClearPanel(true);
    } else if (code == CDN_TYPECHANGE && !OpenMode) {
      std::string name = DialogText(CDM_GETSPEC);
      // The dot is looked for only in the last five characters: photo.jpg gives tail "o.jpg" and
      // becomes photo, as does photo.jpeg; names of four characters or fewer are kept.
      if (Chars(name) > 4) {
        const std::string tail = LastChars(name, 5);
        const size_t dot = tail.rfind('.');
        if (dot != std::string::npos) name = name.substr(0, name.size() - tail.size() + dot);
      }
      TypePattern = GetFilterPattern();
      if (TypePattern.size() > 2) {
        // substr(2) drops the "*." so the dialog gets a bare extension such as png.
        const std::string ext = TypePattern.substr(2);
        SendMessage(hDialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(ext.c_str()));
      }
      SetNameBox(name);
    }
  } else if (Msg == WM_DESTROY) {
    // The panel goes back to its old parent as a hidden popup before the dialog is destroyed,
    // since a child window would be destroyed with it.
    if (hOldParent && PreviewForm && IsWindow(PreviewForm->hWnd())) {
      HWND panel = PreviewForm->hWnd();
      ShowWindow(panel, SW_HIDE);
      SetWindowLong(panel, GWL_STYLE,
                    (GetWindowLong(panel, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CHILD)) | static_cast<LONG_PTR>(WS_POPUP));
      SetParent(panel, hOldParent);
      hOldParent = HWND();
    }
  }
  return 0;
}

std::string GetFilterPattern() {
  // FilterText alternates description and pattern, each ending in NUL, so type i's pattern follows
  // 2i+1 NULs; for i=1 these are the ends of description 0, pattern 0 and description 1.
  const int i = static_cast<int>(SendDlgItemMessage(hDialog, kTypeBox, CB_GETCURSEL, 0, 0));
  size_t pos = 0;
  for (int k = 0; k < 2 * i + 1; ++k) {
    size_t z = FilterText.find('\0', pos);
    if (z == std::string::npos) break;
    pos = z + 1;
  }
  if (pos > FilterText.size()) return {};
  std::string p = TrimNul(FilterText.substr(std::min(pos, FilterText.size())));
  // Empty patterns and lists of several (joined with ;) give an empty result, which callers treat
  // as no single extension.
  if (p.empty() || p.find(';') != std::string::npos) return {};
  return p;
}

int32_t FilterIndexFromFile(const std::string& FileName) {
  // The last four characters minus a leading dot are taken as the extension: file.png gives png
  // and file.jpeg gives jpeg.
  std::string ext = LastChars(FileName, 4);
  if (!ext.empty() && ext[0] == '.') ext = ext.substr(1);
  // The pattern includes its closing NUL, so only an entry that is exactly *.ext matches, not
  // *.ext;*.x.
  const std::string pattern = Lower("*." + ext + std::string(1, '\0'));
  int32_t count = 0;
  // count is the number of NULs passed; a pattern follows an even count, and count/2+1 is its
  // 1-based filter index, e.g. the pattern after the third NUL (count 2) is index 2.
  for (size_t z = FilterText.find('\0'); z != std::string::npos; z = FilterText.find('\0', z + 1)) {
    if (Lower(FilterText.substr(z + 1, pattern.size())) == pattern) return count / 2 + 1;
    ++count;
  }
  // No single-pattern entry fits: the first entry.
  return 1;
}

std::string GetSelectedName() {
  // A path that differs from LastPath (case ignored) is only recorded and gives an empty name.
  // When it matches, the selected list item's text is returned and stored in LastPath instead.
  const std::string p = DialogText(CDM_GETFILEPATH);
  if (Lower(p) != Lower(LastPath)) {
    LastPath = p;
    return {};
  }
  // The file list is a list view inside the list host; its first selected item is read.
  HWND list = GetDlgItem(GetDlgItem(hDialog, kListHost), kFileListId);
  if (!list) return {};
  const int item = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (item < 0) return {};
  char buf[kPathChars + 1] = {};
  TextOutBuf out{buf, kPathChars};
  LVITEM it;
  it.iItem = item;
  it.pszText = reinterpret_cast<const char*>(&out);
  it.cchTextMax = static_cast<int>(kPathChars);
  const LRESULT n = SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  // A returned length below two counts as no name.
  std::string result = n >= 2 ? std::string(buf) : std::string();
  LastPath = result;
  return result;
}

// Widens the dialog by the panel width, makes it 150 pixels taller, docks the panel at the right
// of the old client area and centres the dialog on the screen. The list box grows by 150; controls
// below it move down 150, with buttons also moved right and combo and edit boxes widened by the
// panel width; tool bars above it shrink by that width. With Embed false the dialog is not widened
// and the panel is not docked.
void EmbedPreview(bool Embed) {
  if (!hDialog) return;
  RECT W, C;
  GetWindowRect(hDialog, &W);
  GetClientRect(hDialog, &C);
  int Sw = 0, Sh = 0;
  HWND panel;
  if (PreviewForm) {
    panel = PreviewForm->hWnd();
    RECT pr;
    GetWindowRect(panel, &pr);
    Sw = pr.right - pr.left;
    Sh = pr.bottom - pr.top;
  }
  const int extra = Embed ? Sw : 0;
  const int newW = (W.right - W.left) + extra;
  const int newH = (W.bottom - W.top) + 150;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - newW) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - newH) / 2;

  if (Embed && PreviewForm) {
    // The old parent, or the desktop when there is none, is kept so that WM_DESTROY can restore
    // it.
    hOldParent = GetParent(panel);
    if (!hOldParent) hOldParent = GetDesktopWindow();
    SetParent(panel, hDialog);
    MoveWindow(panel, C.right, C.top, Sw, Sh, TRUE);
    SetWindowLong(panel, GWL_STYLE,
                  (GetWindowLong(panel, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_POPUP)) | static_cast<LONG_PTR>(WS_CHILD));
    ShowWindow(panel, SW_SHOW);
  }

  // e is the list box's top in client coordinates once it is found; while it is 0, nothing but
  // tool bars is moved.
  int e = 0;
  // The walk starts over once it has met the list box; a tool bar it meets
  // again is not made narrower twice.
  std::vector<HWND> narrowed;
  HWND first = GetWindow(hDialog, GW_CHILD);
  for (HWND child = first; child;) {
    const std::string cls = ClassOf(child);
    RECT R;
    GetWindowRect(child, &R);
    POINT P{R.left, R.top};
    ScreenToClient(hDialog, &P);
    const int w = R.right - R.left, h = R.bottom - R.top;
    if (cls == "listbox" && e == 0) {
      e = P.y;
      MoveWindow(child, P.x, P.y, w, h + 150, FALSE);
      child = GetWindow(first, GW_HWNDNEXT);
      continue;
    }
    if (e != 0 && P.y > e) {
      if (cls == "button") MoveWindow(child, P.x + Sw, P.y + 150, w, h, FALSE);
      else if (cls == "combobox" || cls == "edit") MoveWindow(child, P.x, P.y + 150, w + Sw, h, FALSE);
      else MoveWindow(child, P.x, P.y + 150, w, h, FALSE);
    } else if (cls == "toolbarwindow32" && P.y <= e &&
               std::find(narrowed.begin(), narrowed.end(), child) == narrowed.end()) {
      narrowed.push_back(child);
      MoveWindow(child, P.x, P.y, w - Sw, h, FALSE);
    }
    child = GetWindow(child, GW_HWNDNEXT);
  }
  MoveWindow(hDialog, x, y, newW, newH, FALSE);
}

void PreviewFile() {
  if (!PreviewForm) return;
  fDialogEx& f = *PreviewForm;
  std::string p = DialogText(CDM_GETFILEPATH);
  // An empty path clears only the picture; a path that no longer exists leaves the panel as it
  // was.
  if (p.empty()) {
    f.picPreview.Cls();
    return;
  }
  if (!mMisc::FileExists(p)) return;
  const DWORD attr = GetFileAttributes(p);
  if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
    ClearPanel(true);
    f.lblWait.Visible(false);
    return;
  }
  // A name with no dot in its last five characters gets the selected type's extension.
  if (LastChars(p, 5).find('.') == std::string::npos && TypePattern.size() > 2) p += TypePattern.substr(1);
  f.lblWait.Visible(true);
  // Lets the wait label paint; the panel may be gone afterwards, hence the check that follows.
  rt::DoEvents();
  if (!PreviewForm) return;
  cDIB& dib = PreviewDIB();
  // Every newly chosen file starts at its first frame.
  dib.PicIndex = 0;
  if (dib.CreateFromFile(p, false)) {
    g_previewPath = p;
    g_previewFrame = 0;
    const int32_t type = dib.picType();
    // Frame controls are shown only for picture types 3 and 8; for these the panel keeps the path
    // and starts at frame 0 of PicFrames.
    const bool frames = type == 3 || type == 8;
    f.lblIndex.Visible(frames);
    f.cmdIndex(0).Visible(frames);
    f.cmdIndex(1).Visible(frames);
    if (frames) {
      f.FileName = p;
      f.SetPicIndex(0, dib.PicFrames);
    }
    f.picPreview.SetDIB(dib);
    f.ShowSizeAndDepth(dib);
  } else {
    ClearPanel(true);
  }
  f.lblWait.Visible(false);
}

// Decodes the chosen file into the preview DIB, reusing the existing decode when it holds this
// path and frame. The frame is the panel's current index only when the panel's file is this path,
// otherwise 0.
bool DecodeChosenFile(const std::string& path, const fDialogEx* panel) {
  if (path.empty()) return false;
  const int32_t frame = panel && !panel->FileName.empty() && panel->FileName == path ? panel->CurIndex : 0;
  cDIB& dib = PreviewDIB();
  // ColorBit 0 means the DIB holds no picture, so a matching path and frame alone are not enough.
  if (g_previewPath == path && g_previewFrame == frame && dib.ColorBit() != 0) return true;
  const int32_t was = dib.PicIndex;
  dib.PicIndex = frame;
  // On failure the previous frame index is restored and the path and frame records are left
  // unchanged.
  if (!dib.CreateFromFile(path, false)) {
    dib.PicIndex = was;
    return false;
  }
  g_previewPath = path;
  g_previewFrame = frame;
  return true;
}

// Lets code that decoded into PreviewDIB itself record what the DIB holds, so DecodeChosenFile can
// reuse it.
void NotePreviewDecode(const std::string& path, int32_t frame) {
  g_previewPath = path;
  g_previewFrame = frame;
}

}  // namespace mDialogEx
