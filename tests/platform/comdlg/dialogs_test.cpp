// The common dialogs driven through WhenDialogOpens on the offscreen
// platform: the open dialog's hook order and CDM answers over a fixture
// folder, multi-select, typed names and the overwrite question, the colour
// dialog's repaint sequence, the font round trip, the print dialog, and
// every dialog's labels holding their text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "platform/kernel/global.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Each test starts the backend and works in a fresh temporary folder; TearDown pumps pending
// messages once more and then deletes the folder with everything in it.
class ComDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    char tpl[] = "/tmp/comdlg_dlgXXXXXX";
    // mkdtemp fills in the Xs inside tpl and returns tpl, so root must copy the name before tpl
    // goes out of scope.
    root = mkdtemp(tpl);
  }
  void TearDown() override {
    test::Pump();
    fs::remove_all(root);
  }
  // Folders are created first, so names such as sub/inner.png have a parent; each file holds a
  // single byte.
  void Files(const std::vector<std::string>& names, const std::vector<std::string>& folders = {}) {
    for (const auto& f : folders) fs::create_directories(root + "/" + f);
    for (const auto& n : names) std::ofstream(root + "/" + n) << "x";
  }
  std::string root;
};

// The file list is a child of the lst2 view, not of the dialog itself, so two lookups are needed.
HWND List(HWND dlg) { return GetDlgItem(GetDlgItem(dlg, lst2), kFileListId); }

// Sets or clears the selected and focused state together, then pumps so the dialog's reaction has
// run before the caller goes on.
void Select(HWND dlg, int item, bool on = true) {
  LVITEM it;
  it.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(List(dlg), LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  test::Pump();
}

// pszText carries a TextOutBuf that points at buf, and the item text is read back from buf.
std::string ItemText(HWND dlg, int i) {
  char buf[256];
  TextOutBuf out{buf, sizeof buf};
  LVITEM it;
  it.iItem = i;
  it.pszText = reinterpret_cast<const char*>(&out);
  it.cchTextMax = sizeof buf;
  SendMessage(List(dlg), LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return buf;
}

std::vector<std::string> Items(HWND dlg) {
  std::vector<std::string> v;
  int n = static_cast<int>(SendMessage(List(dlg), LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) v.push_back(ItemText(dlg, i));
  return v;
}

// The click is followed by a pump, so anything it posted is handled before the next step.
void Press(HWND dlg, int id) {
  SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
  test::Pump();
}

void TypeName(HWND dlg, const std::string& text) { SetDlgItemText(dlg, edt1, text.c_str()); }

// The texts of a message box's statics.
std::string BoxText(HWND box) {
  // Joins the texts of the Static children in window order; buttons and other controls are
  // skipped.
  std::string t;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = {};
    GetClassName(c, cls, sizeof cls);
    if (std::string(cls) == "Static") t += GetWindowText(c);
  }
  return t;
}

// Answers the next message box with id, keeping its text.
void AnswerBox(int id, std::string* text) {
  // The handler applies only to the next dialog that opens, so it must be set just before the
  // action that opens the box; the click is posted, so it waits in the queue until the box's loop
  // reads it.
  test::WhenDialogOpens([id, text](HWND box) {
    if (text) *text = BoxText(box);
    PostMessage(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  });
}

std::string CdmText(HWND dlg, UINT msg) {
  char buf[512];
  TextOutBuf out{buf, sizeof buf};
  LRESULT n = SendMessage(dlg, msg, sizeof buf, reinterpret_cast<LPARAM>(&out));
  return n < 0 ? "<none>" : std::string(buf);
}

struct HookLog {
  std::vector<std::string> events;
};
HookLog* g_hook = nullptr;

// Records the hook's traffic as text: whether its dialog has a parent at INITDIALOG, each
// notification together with what the CDM messages answer at that moment, and whether the parent
// still exists at WM_DESTROY. The file dialog is the hook dialog's parent, and a notification from
// any other sender is marked.
UINT_PTR FileHook(HWND h, UINT m, WPARAM, LPARAM l) {
  if (!g_hook) return 0;
  if (m == WM_INITDIALOG) {
    g_hook->events.push_back(std::string("INITDIALOG ") + (GetParent(h) ? "child" : "top"));
  } else if (m == WM_NOTIFY) {
    auto* n = reinterpret_cast<const OFNOTIFY*>(l);
    HWND dlg = GetParent(h);
    std::string e;
    switch (n->hdr.code) {
      case CDN_INITDONE: e = "INITDONE"; break;
      case CDN_FOLDERCHANGE: e = "FOLDERCHANGE " + CdmText(dlg, CDM_GETFOLDERPATH); break;
      case CDN_SELCHANGE: e = "SELCHANGE " + CdmText(dlg, CDM_GETSPEC) + " | " + CdmText(dlg, CDM_GETFILEPATH); break;
      case CDN_TYPECHANGE: e = "TYPECHANGE " + std::to_string(n->lpOFN->nFilterIndex); break;
      default: e = "NOTIFY " + std::to_string(static_cast<int>(n->hdr.code));
    }
    if (n->hdr.hwndFrom != dlg) e += " (wrong sender)";
    g_hook->events.push_back(e);
  } else if (m == WM_DESTROY) {
    g_hook->events.push_back(IsWindow(GetParent(h)) ? "DESTROY (dialog alive)" : "DESTROY");
  }
  return 0;
}

}  // namespace

TEST_F(ComDlg, OpenDialogHookOrderAndAnswers) {
  using namespace std::string_literals;
  Files({"a.bmp", "b.png", "c.jpg", "sub/inner.png"}, {"sub", "gone"});
  HookLog log;
  g_hook = &log;
  OPENFILENAME ofn;
  // The filter is label and pattern pairs separated by NULs; the s suffix makes a std::string that
  // keeps the embedded zeros.
  ofn.lpstrFilter = "图片(*.bmp;*.png)\0*.BMP;*.PNG\0所有文件\0*\0"s;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = "start.bmp";
  ofn.lpstrInitialDir = root;
  ofn.Flags = 0x881824;
  ofn.lpfnHook = FileHook;
  std::vector<std::string> listed, afterType;
  std::string boxText;
  std::vector<std::string> children;
  bool followed = false;
  // The whole interaction runs inside this handler while GetOpenFileName is in its modal loop; the
  // final Cancel ends that call.
  test::WhenDialogOpens([&](HWND dlg) {
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[40] = {};
      GetClassName(c, cls, sizeof cls);
      children.push_back(std::string(cls) + ":" + std::to_string(GetDlgCtrlID(c)));
    }
    // Listed before anything changes folder: folders first, then the files matching the first
    // filter, so c.jpg is absent.
    listed = Items(dlg);
    // The list covers the placeholder wherever it goes.
    MoveWindow(GetDlgItem(dlg, lst1), 20, 70, 300, 100, FALSE);
    RECT v;
    GetWindowRect(GetDlgItem(dlg, lst2), &v);
    POINT o{v.left, v.top};
    ScreenToClient(dlg, &o);
    // lst1 is the placeholder; lst2, the visible view, must take on its new position and size.
    followed = o.x == 20 && o.y == 70 && v.right - v.left == 300 && v.bottom - v.top == 100;
    // Index 2 because the two folders come first; selecting the folder next sends a second
    // SELCHANGE that still reports a.bmp.
    Select(dlg, 2);  // a.bmp
    Select(dlg, 1);  // sub: a folder leaves the name box alone
    TypeName(dlg, "sub");
    Press(dlg, IDOK);  // a typed folder is entered
    // CB_SETCURSEL alone sends no notification, so CBN_SELCHANGE is sent by hand; switching to the
    // second filter reports TYPECHANGE 2 and relists sub with all its files, which is only
    // inner.png.
    SendMessage(GetDlgItem(dlg, cmb1), CB_SETCURSEL, 1, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, cmb1).v));
    test::Pump();
    afterType = Items(dlg);
    // 0x4A0 is 1184, the toolbar's id in the child list below; going up reports FOLDERCHANGE back
    // to root.
    SendMessage(GetDlgItem(GetDlgItem(dlg, 0x4A0), 0xA001), BM_CLICK, 0, 0);  // 向上一级
    test::Pump();
    // The folder is located by name, then deleted from disk while it is still listed, so trying to
    // enter it fails with a message box.
    int gone = -1;
    for (int i = 0; i < static_cast<int>(Items(dlg).size()); ++i)
      if (ItemText(dlg, i) == "gone") gone = i;
    fs::remove(root + "/gone");
    Select(dlg, gone);
    TypeName(dlg, "");
    AnswerBox(IDOK, &boxText);
    Press(dlg, IDOK);  // the folder selected in the list cannot be read
    Press(dlg, IDCANCEL);
  });
  // A cancel returns false with extended error 0, which distinguishes it from a failure.
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(ofn.lpstrFile, "start.bmp");  // cancelled: untouched
  g_hook = nullptr;
  EXPECT_EQ(listed, (std::vector<std::string>{"gone", "sub", "a.bmp", "b.png"}));
  EXPECT_EQ(afterType, (std::vector<std::string>{"inner.png"}));
  EXPECT_EQ(boxText, "无法访问该文件夹。");
  EXPECT_TRUE(followed);
  // INITDIALOG comes first and from a child dialog, then INITDONE and the first FOLDERCHANGE; the
  // hook's WM_DESTROY arrives while the file dialog still exists.
  std::vector<std::string> want = {
      "INITDIALOG child",
      "INITDONE",
      "FOLDERCHANGE " + root,
      "SELCHANGE a.bmp | " + root + "/a.bmp",
      "SELCHANGE a.bmp | " + root + "/a.bmp",
      "FOLDERCHANGE " + root + "/sub",
      "TYPECHANGE 2",
      "FOLDERCHANGE " + root,
      "SELCHANGE  | " + root,
      "DESTROY (dialog alive)",
  };
  EXPECT_EQ(log.events, want);
  // The dialog's children in window order with their control ids, ending with a dialog-class child
  // whose id is 0.
  std::vector<std::string> wantChildren = {"ToolbarWindow32:1184", "Static:1091", "ComboBox:1137", "ListBox:1120",
                                           "SHELLDLL_DefView:1121", "Static:1090", "Edit:1152", "Static:1089",
                                           "ComboBox:1136", "Button:1", "Button:2", "#32770:0"};
  EXPECT_EQ(children, wantChildren);
}

// The same three files are selected with nMaxFile 0 and 10: with 0 the result is the folder, then
// each name, separated by NULs and ending in two NULs; with 10 the call fails with
// FNERR_BUFFERTOOSMALL and lpstrFile keeps its old text.
TEST_F(ComDlg, MultiSelectWithAndWithoutRoom) {
  using namespace std::string_literals;
  Files({"a.png", "b.png", "c.png"});
  for (DWORD room : {0u, 10u}) {
    OPENFILENAME ofn;
    ofn.lpstrFilter = "PNG\0*.png\0"s;
    ofn.lpstrInitialDir = root;
    ofn.lpstrFile = "init";
    ofn.nMaxFile = room;
    ofn.Flags = 0x81A04;
    std::string shown;
    test::WhenDialogOpens([&](HWND dlg) {
      for (int i = 0; i < 3; ++i) {
        LVITEM it;
        it.state = it.stateMask = LVIS_SELECTED;
        // Only the selected bit is set, with no pump between items; the single pump afterwards
        // lets the name box show all three quoted names.
        SendMessage(List(dlg), LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
      }
      test::Pump();
      shown = GetWindowText(GetDlgItem(dlg, edt1));
      Press(dlg, IDOK);
    });
    BOOL ok = GetOpenFileName(&ofn);
    EXPECT_EQ(shown, R"("a.png" "b.png" "c.png")");
    if (room == 0) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(ofn.lpstrFile, root + "\0a.png\0b.png\0c.png\0\0"s);
      EXPECT_EQ(ofn.nFilterIndex, 1u);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
      EXPECT_EQ(ofn.lpstrFile, "init");
    }
  }
}

TEST_F(ComDlg, TypedNamesExtensionsAndTheOverwriteQuestion) {
  using namespace std::string_literals;
  Files({"exists.png", "b.png"});
  // Save: no extension gets the default one; an existing file asks, No stays, Yes returns.
  OPENFILENAME save;
  save.lpstrFilter = "PNG\0*.png\0"s;
  save.lpstrInitialDir = root;
  save.lpstrDefExt = "png";
  save.Flags = 0x806;
  std::string asked;
  bool stayed = false;
  test::WhenDialogOpens([&](HWND dlg) {
    TypeName(dlg, "exists");
    // Each AnswerBox is armed just before the press that opens its box, because it handles only
    // the next dialog to open.
    AnswerBox(IDNO, &asked);
    Press(dlg, IDOK);
    stayed = IsWindow(dlg);
    AnswerBox(IDYES, nullptr);
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(GetSaveFileName(&save));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(asked, "exists.png 已存在。\n要替换它吗？");
  EXPECT_EQ(save.lpstrFile, root + "/exists.png");
  EXPECT_EQ(save.lpstrFileTitle, "exists.png");
  // nFileOffset is where the name begins, just past root and its slash; nFileExtension points past
  // the dot, and "exists." is 7 bytes.
  EXPECT_EQ(save.nFileOffset, root.size() + 1);
  EXPECT_EQ(save.nFileExtension, root.size() + 1 + 7);

  // Copies the finished save struct, so the folder, filter, default extension and flags carry
  // over; only the file name is cleared.
  OPENFILENAME fresh = save;
  fresh.lpstrFile.clear();
  test::WhenDialogOpens([&](HWND dlg) {
    TypeName(dlg, "新图");
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(GetSaveFileName(&fresh));
  EXPECT_EQ(fresh.lpstrFile, root + "/新图.png");
  EXPECT_EQ(fresh.nFileExtension, root.size() + 1 + 5);  // "新图." is 5 GBK bytes

  // Open: "b" finds b.png through the default extension; a missing file is refused.
  OPENFILENAME open;
  open.lpstrInitialDir = root;
  open.lpstrDefExt = "png";
  open.Flags = 0x1804;
  std::string missing;
  test::WhenDialogOpens([&](HWND dlg) {
    // The missing name brings up a box and the dialog stays open, so the second typed name is
    // still accepted by the same dialog.
    TypeName(dlg, "nothing.png");
    AnswerBox(IDOK, &missing);
    Press(dlg, IDOK);
    TypeName(dlg, "b");
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(GetOpenFileName(&open));
  EXPECT_EQ(missing, "nothing.png\n找不到文件。请检查文件名是否正确。");
  EXPECT_EQ(open.lpstrFile, root + "/b.png");
  EXPECT_EQ(open.nFilterIndex, 0u);  // no filter: unchanged
}

TEST_F(ComDlg, AnOwnerThatIsNoWindowFails) {
  OPENFILENAME ofn;
  // A handle value that names no window makes the call fail with CDERR_DIALOGFAILURE.
  ofn.hwndOwner = HWND(0x7FFFFFF0u);
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
}

namespace {
struct PaintSeen {
  std::string what;  // "S709 #rrggbb" or "E706 255"
};
std::vector<std::string>* g_paints = nullptr;

// Logs what the colour dialog's hook sees during repaints: for the sample, S, its id and the pixel
// read from the DC in wParam; for each edit box in lParam, E, its id and its text. The pixel is
// printed as the raw COLORREF, so 8080FF means blue 0x80, green 0x80, red 0xFF.
UINT_PTR ColourHook(HWND dlg, UINT m, WPARAM w, LPARAM l) {
  if (!g_paints) return 0;
  HWND c(static_cast<uint32_t>(l));
  if (m == WM_CTLCOLORSTATIC && GetDlgCtrlID(c) == COLOR_CURRENT) {
    char buf[32];
    snprintf(buf, sizeof buf, "S%d %06X", GetDlgCtrlID(c), GetPixel(HDC(static_cast<uint32_t>(w)), 1, 1));
    g_paints->push_back(buf);
  } else if (m == WM_CTLCOLOREDIT) {
    g_paints->push_back("E" + std::to_string(GetDlgCtrlID(c)) + " " + GetWindowText(c));
  }
  (void)dlg;
  return 0;
}
}  // namespace

TEST_F(ComDlg, ColourHookSeesTheRepaintSequence) {
  COLORREF custom[16] = {};
  CHOOSECOLOR cc;
  cc.rgbResult = RGB(10, 20, 30);
  cc.lpCustColors = custom;
  cc.Flags = 0x97;
  cc.lpfnHook = ColourHook;
  std::vector<std::string> paints;
  RECT sample{}, red{};
  bool mixDisabled = false;
  test::WhenDialogOpens([&](HWND dlg) {
    // Converts a control's screen rectangle to the dialog's client coordinates.
    auto rel = [dlg](int id) {
      RECT r;
      GetWindowRect(GetDlgItem(dlg, id), &r);
      POINT a{r.left, r.top}, b{r.right, r.bottom};
      ScreenToClient(dlg, &a);
      ScreenToClient(dlg, &b);
      return RECT{a.x, a.y, b.x, b.y};
    };
    sample = rel(COLOR_CURRENT);
    red = rel(COLOR_RED);
    mixDisabled = !IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX));
    // g_paints is set only around the click, so only the repaints the click causes are logged.
    g_paints = &paints;
    test::Click(GetDlgItem(dlg, COLOR_BOX1), 10, 8);  // the first basic colour: 255, 128, 128
    g_paints = nullptr;
    // Adding stores the current colour in the first custom slot, which custom[0] checks
    // afterwards.
    Press(dlg, COLOR_ADD);
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 128));
  EXPECT_EQ(custom[0], RGB(255, 128, 128));
  EXPECT_TRUE(mixDisabled);
  EXPECT_EQ(sample.left, 228);
  EXPECT_EQ(sample.top, 186);
  EXPECT_EQ(sample.right, 288);
  EXPECT_EQ(sample.bottom, 225);
  EXPECT_EQ(red.left, 441);
  EXPECT_EQ(red.bottom, 204);
  // 255, 128, 128 on the 0..240 scale (worked by hand): hue 0, saturation 240, luminosity 180.
  std::vector<std::string> want = {"S709 8080FF", "E703 0", "E704 240", "E705 180", "E706 255", "E707 128", "E708 128"};
  // The sample comes first, then the edits in id order: 703 to 705 hold hue, saturation and
  // luminosity, and 706 to 708 hold red, green and blue.
  EXPECT_EQ(paints, want);
}

TEST_F(ComDlg, FontRoundTripTenAndAHalfPointsToWuHao) {
  LOGFONT lf{};
  std::string face = "宋体";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  lf.lfHeight = 14;  // 10.5 points as a cell height: opens at 10 (halves to even)
  CHOOSEFONT cf;
  cf.lpLogFont = &lf;
  cf.Flags = 0x10043;
  std::string shownSize, shownFace, missing;
  test::WhenDialogOpens([&](HWND dlg) {
    shownSize = GetWindowText(GetDlgItem(dlg, edtSize));
    shownFace = GetWindowText(GetDlgItem(dlg, edtFont));
    // An unknown face brings up a box and the dialog stays open; the style list's LB_SETCURSEL
    // sends no notification, so LBN_SELCHANGE is sent by hand.
    SetWindowText(GetDlgItem(dlg, edtFont), "no such face at all");
    AnswerBox(IDOK, &missing);
    Press(dlg, IDOK);
    SetWindowText(GetDlgItem(dlg, edtFont), "宋体");
    SetWindowText(GetDlgItem(dlg, edtSize), "五号");
    SendMessage(GetDlgItem(dlg, lstStyle), LB_SETCURSEL, 2, 0);  // 粗体
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(lstStyle, LBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, lstStyle).v));
    Press(dlg, IDOK);
  });
  // The size typed as a Chinese size name comes back as 105 tenths of a point with a negative
  // lfHeight, and the bold style sets weight 700 and BOLD_FONTTYPE.
  ASSERT_EQ(ChooseFont(&cf), 1);
  EXPECT_EQ(shownSize, "10");
  EXPECT_EQ(shownFace, "宋体");
  EXPECT_EQ(missing, "没有该名称的字体。");
  EXPECT_EQ(cf.iPointSize, 105);
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(std::string(lf.lfFaceName), "宋体");
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

// The dialog opens with the selection radio checked; the test switches to page numbers and enters
// 6 to 5, which is refused with a box, then 2 to 5 with 3 collated copies.
TEST_F(ComDlg, PrintDialogRangeCheckAndDeviceBlocks) {
  PRINTDLG pd;
  pd.Flags = 2051;
  pd.nMaxPage = 65534;
  std::string outOfRange;
  bool selectionFirst = false;
  test::WhenDialogOpens([&](HWND dlg) {
    selectionFirst = IsDlgButtonChecked(dlg, kPdSelection) == BST_CHECKED;
    CheckRadioButton(dlg, kPdAll, kPdPages, kPdPages);
    SetDlgItemInt(dlg, kPdFrom, 6, FALSE);
    SetDlgItemInt(dlg, kPdTo, 5, FALSE);
    AnswerBox(IDOK, &outOfRange);
    Press(dlg, IDOK);
    SetDlgItemInt(dlg, kPdFrom, 2, FALSE);
    SetDlgItemInt(dlg, kPdCopies, 3, FALSE);
    CheckDlgButton(dlg, kPdCollate, BST_CHECKED);
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(selectionFirst);
  EXPECT_EQ(outOfRange, "页码超出范围。");
  // Only the page-numbers and collate flags remain among these three, and nCopies stays 1 because
  // the copies go into the DEVMODE block.
  EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE), PD_PAGENUMS | PD_COLLATE);
  EXPECT_EQ(pd.nFromPage, 2);
  EXPECT_EQ(pd.nToPage, 5);
  EXPECT_EQ(pd.nCopies, 1);
  auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->dmCopies, 3);
  EXPECT_EQ(dm->dmCollate, 1);
  // dmDeviceName holds at most 31 characters plus a terminator, so the first printer's name is cut
  // to 31.
  EXPECT_EQ(std::string(dm->dmDeviceName), comdlg::Printers().front().name.substr(0, 31));
  GlobalUnlock(pd.hDevMode);
  // Both blocks belong to the caller; GlobalFree returns a null handle when it frees them.
  EXPECT_EQ(GlobalFree(pd.hDevMode), HGLOBAL());
  EXPECT_EQ(GlobalFree(pd.hDevNames), HGLOBAL());

  PRINTDLG cancelled;
  test::WhenDialogOpens([](HWND dlg) { Press(dlg, IDCANCEL); });
  EXPECT_FALSE(PrintDlg(&cancelled));
  EXPECT_FALSE(cancelled.hDevMode);  // nothing allocated
}

namespace {
// Runs a shell command and returns its output with trailing newlines and spaces removed; returns
// an empty string when the pipe cannot be opened.
std::string Sh(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}
}  // namespace

TEST_F(ComDlg, PrintPictureAsksForAPdfFileAndFitsThePicture) {
  // A 24-bit picture of 30 x 60: the top half green, the bottom half black.
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 30;
  // A negative height makes the DIB top-down, so row 0 is the top of the picture.
  bi.bmiHeader.biHeight = -60;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, 0, &bits, HANDLE(), 0);
  ASSERT_TRUE(bmp);
  auto* px = static_cast<uint8_t*>(bits);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) px[y * 92 + x * 3 + 1] = 255;  // stride (30*24+31)/32*4 = 92
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bmp);
  DEVMODE dm;
  std::string pdfName = "PDF 文件";
  // This device name makes PrintPicture ask for a file through a dialog titled 打印到文件, and the
  // typed name gets .pdf added.
  std::copy(pdfName.begin(), pdfName.end(), dm.dmDeviceName);
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmCopies = 1;
  std::string file = root + "/打印";
  std::string title;
  test::WhenDialogOpens([&](HWND dlg) {
    title = GetWindowText(dlg);
    TypeName(dlg, file);
    Press(dlg, IDOK);
  });
  // The source rect 0,0,30,60 covers the whole bitmap selected into dc; the typed path has no
  // extension.
  EXPECT_EQ(PrintPicture(HWND(), &dm, false, dc, RECT{0, 0, 30, 60}, "图片"), PrintOutcome::printed);
  EXPECT_EQ(title, "打印到文件");
  ASSERT_TRUE(fs::exists(file + ".pdf"));  // the default extension
  test::WhenDialogOpens([&](HWND dlg) { Press(dlg, IDCANCEL); });
  // Cancelling the file dialog gives cancelled, and a device name that no printer has gives
  // failed.
  EXPECT_EQ(PrintPicture(HWND(), &dm, true, dc, RECT{0, 0, 30, 60}, "图片"), PrintOutcome::cancelled);
  DEVMODE gone = dm;
  std::string none = "no such printer";
  // The array is zeroed first, so nothing of the longer old name is left after the shorter one is
  // copied in.
  std::fill(std::begin(gone.dmDeviceName), std::end(gone.dmDeviceName), '\0');
  std::copy(none.begin(), none.end(), gone.dmDeviceName);
  EXPECT_EQ(PrintPicture(HWND(), &gone, false, dc, RECT{0, 0, 30, 60}, "x"), PrintOutcome::failed);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
  // The PDF content is checked only where ghostscript is installed: the page is rendered at 36
  // dpi, convert trims the white margin and reports the bounding box, and two pixels are sampled.
  if (Sh("command -v gs").empty()) GTEST_SKIP() << "ghostscript missing";
  // At 36 dpi the A4 page is 297.6 x 421; the 1:2 picture fills the height: 210.5 wide, left 43.6.
  std::string png = root + "/page.png";
  Sh("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r36 -o " + png + " '" + file + ".pdf'");
  std::string box = Sh("convert " + png + " -fuzz 10% -trim -format '%w %h %X %Y' info:");
  int w = 0, h = 0, x = 0, y = 0;
  ASSERT_EQ(sscanf(box.c_str(), "%d %d %d %d", &w, &h, &x, &y), 4) << box;
  EXPECT_NEAR(w, 210, 1);
  EXPECT_NEAR(h, 421, 1);
  EXPECT_NEAR(x, 44, 1);
  EXPECT_NEAR(y, 0, 1);
  // Row 100 lies in the green half and row 320 in the black half of the 421-pixel-high page; the
  // green check compares only the first 9 characters, so small colour shifts still pass.
  EXPECT_EQ(Sh("convert " + png + " -format '%[pixel:p{149,100}]' info:").substr(0, 9), "srgb(0,25");  // green
  EXPECT_EQ(Sh("convert " + png + " -format '%[pixel:p{149,320}]' info:"), "srgb(0,0,0)");    // black
}

// Runs a separate screenshot program, whose path comes from a build definition, under a virtual X
// display with leak detection off; the test is skipped when xvfb-run is missing.
TEST(ComDlgDisplay, OpenDialogOnADisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::string png = "/tmp/lumora_open_dialog_" + std::to_string(getpid()) + ".png";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_COMDLG_XVFB_SHOT + " " + LUMORA_SOURCE_DIR + "/platform " + png;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(fs::exists(png));
  std::printf("screenshot: %s\n", png.c_str());
}

namespace {
// The labels of a dialog (statics, check boxes, radio buttons, group boxes and
// push buttons, nested ones included) whose text, measured in the label's own
// font as the label draws it, needs more room than the label has: a
// static's text wraps at its width and must fit its height; a button's is one
// line beside its box or inside its frame. "text: needs WxH, has WxH" a label.
std::vector<std::string> CutLabels(HWND parent) {
  std::vector<std::string> cut;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Children are checked before the visibility test, so labels inside a hidden parent are
    // checked too.
    for (const std::string& inner : CutLabels(c)) cut.push_back(inner);
    const std::string text = GetWindowText(c);
    if (!IsWindowVisible(c) || text.empty()) continue;
    char cls[32] = {};
    GetClassName(c, cls, sizeof cls);
    const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
    RECT rc;
    GetClientRect(c, &rc);
    LONG room = rc.right;
    UINT fmt = DT_SINGLELINE;
    if (std::string(cls) == "Static") {
      // Only the text kinds, values up to SS_RIGHT in the low five style bits, are measured;
      // SS_NOPREFIX becomes DT_NOPREFIX, so an & is measured as it is drawn.
      if ((style & 0x1F) > SS_RIGHT) continue;  // pictures and lines
      fmt = DT_WORDBREAK | DT_EXPANDTABS | DT_EDITCONTROL | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0u);
    } else if (std::string(cls) == "Button") {
      const DWORD kind = style & 0xF;
      if (kind == BS_GROUPBOX) room -= 12;  // the caption starts 10 pixels in, with a gap each side
      else if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) room -= 17;  // beside the box
    } else {
      continue;
    }
    HDC dc = GetDC(c);
    // WM_GETFONT gives the control's own font, which is selected for measuring and swapped back
    // out before ReleaseDC.
    HGDIOBJ old = SelectObject(dc, HFONT(static_cast<uint32_t>(SendMessage(c, WM_GETFONT, 0, 0))));
    RECT need{0, 0, room, 0};
    // With DT_CALCRECT, DrawText draws nothing: it wraps at need.right and writes the size the
    // text needs back into need.
    DrawText(dc, text.c_str(), -1, &need, fmt | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    // The width is compared with room, which already excludes the check box or frame margin, and
    // the height with the client height.
    if (need.right > room || need.bottom > rc.bottom)
      cut.push_back(text + ": needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) + ", has " +
                    std::to_string(room) + "x" + std::to_string(rc.bottom));
  }
  return cut;
}
}  // namespace

// Pictures of the colour, font and print dialogs, to look at; and every
// label of the open, save, colour, font and print dialogs shows its whole
// text in the interface font, whose lines are 16 pixels high.
TEST_F(ComDlg, DialogPicturesAndTheirLabels) {
  using namespace std::string_literals;
  std::vector<std::string> cut;
  // The dialog's cut labels, and its picture into file (none: nullptr).
  auto look = [&cut](HWND dlg, const char* dialog, const char* file) {
    // Several pumps let queued layout and paint messages run before anything is measured or
    // grabbed.
    for (int i = 0; i < 5; ++i) test::Pump();
    for (const std::string& c : CutLabels(dlg)) cut.push_back(std::string(dialog) + " " + c);
    if (!file) return;
    backend::Screenshot shot;
    ASSERT_TRUE(backend::GrabScreen(&shot));
    RECT r;
    GetWindowRect(dlg, &r);
    backend::Screenshot crop;
    crop.width = r.right - r.left;
    crop.height = r.bottom - r.top;
    // The grab is stored row by row, shot.width pixels per row; the dialog's screen rectangle is
    // copied out of it one row at a time.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) crop.pixels.push_back(shot.pixels[static_cast<size_t>(y) * shot.width + x]);
    std::string path = std::string(LUMORA_TEST_OUT) + "/" + file;  // beside the test
    ASSERT_TRUE(backend::SaveScreenshot(crop, path));
    std::printf("screenshot: %s\n", path.c_str());
  };
  // Arms the next dialog to be checked, optionally photographed, and then cancelled, so each
  // dialog call below ends after one look.
  auto when = [&look](const char* dialog, const char* shot) {
    test::WhenDialogOpens([&look, dialog, shot](HWND dlg) {
      look(dlg, dialog, shot);
      Press(dlg, IDCANCEL);
    });
  };
  Files({"a.png"});
  OPENFILENAME ofn;
  ofn.lpstrInitialDir = root;
  ofn.lpstrFilter = "图片(*.png)\0*.png\0"s;
  when("open", nullptr);
  GetOpenFileName(&ofn);
  when("save", nullptr);
  GetSaveFileName(&ofn);
  CHOOSECOLOR cc;
  cc.rgbResult = RGB(40, 120, 200);
  cc.Flags = 0x87;  // the custom colours' half open
  when("colour", "comdlg_colour.png");
  ChooseColor(&cc);
  LOGFONT lf{};
  lf.lfHeight = -16;
  CHOOSEFONT cf;
  cf.lpLogFont = &lf;
  cf.Flags = 0x10043;
  when("font", "comdlg_font.png");
  ChooseFont(&cf);
  PRINTDLG pd;
  pd.Flags = 2051;
  pd.nMaxPage = 65534;
  when("print", "comdlg_print.png");
  PrintDlg(&pd);
  // The cut labels of all five dialogs are collected first and printed together, so one failure
  // lists every label that is too small.
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

namespace {
HWND g_panel, g_oldParent;
bool g_panelWorked = false;

// Records that a WM_COMMAND from control 77, the panel's button, reached the panel's own
// procedure.
LRESULT PanelProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && LOWORD(w) == 77) g_panelWorked = true;
  return DefWindowProc(h, m, w, l);
}

// At INITDIALOG the panel turns from a popup into a child, is moved into the file dialog, and the
// dialog widens by 150 pixels to hold it at x 430; SetParent returns the old parent, which
// WM_DESTROY restores together with the popup style, so the panel outlives the dialog.
UINT_PTR EmbedHook(HWND h, UINT m, WPARAM, LPARAM) {
  if (m == WM_INITDIALOG) {
    // The hook takes a window of the program into the dialog and lays the dialog out around it.
    HWND dlg = GetParent(h);
    SetWindowLong(g_panel, GWL_STYLE, (GetWindowLong(g_panel, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    g_oldParent = SetParent(g_panel, dlg);
    RECT r;
    GetWindowRect(dlg, &r);
    MoveWindow(dlg, r.left, r.top, r.right - r.left + 150, r.bottom - r.top, FALSE);
    MoveWindow(g_panel, 430, 0, 150, 320, FALSE);
    ShowWindow(g_panel, SW_SHOW);
  } else if (m == WM_DESTROY) {
    SetParent(g_panel, g_oldParent);
    SetWindowLong(g_panel, GWL_STYLE, (GetWindowLong(g_panel, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CHILD)) | WS_POPUP);
  }
  return 0;
}
}  // namespace

TEST_F(ComDlg, AnEmbeddedWindowWorksAndSurvivesTheDialog) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = "EmbeddedPanel";
  RegisterClassEx(&wc);
  // Created as a top-level popup, whose parent the hook later finds to be the desktop window.
  g_panel = CreateWindowEx(0, "EmbeddedPanel", "", WS_POPUP, 0, 0, 150, 320, HWND(), HMENU(), HINSTANCE(), nullptr);
  HWND button = CreateWindowEx(0, "Button", "预览", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, g_panel, HMENU(77u),
                               HINSTANCE(), nullptr);
  OPENFILENAME ofn;
  ofn.lpstrInitialDir = root;
  ofn.Flags = 0x881824;
  ofn.lpfnHook = EmbedHook;
  bool inside = false;
  test::WhenDialogOpens([&](HWND dlg) {
    inside = IsChild(dlg, g_panel);
    test::Click(button, 5, 5);  // the embedded window's controls work while the dialog is modal
    Press(dlg, IDCANCEL);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_TRUE(inside);
  EXPECT_TRUE(g_panelWorked);
  // The parent the panel had before being moved in, returned by SetParent in the hook.
  EXPECT_EQ(g_oldParent, GetDesktopWindow());
  ASSERT_TRUE(IsWindow(g_panel));  // handed back in the hook's WM_DESTROY
  EXPECT_TRUE(IsWindow(button));
  DestroyWindow(g_panel);
}
