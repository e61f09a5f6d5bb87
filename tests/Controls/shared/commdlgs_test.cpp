// The common dialog wrappers, the INI reader, the control frame and the
// colour dialog that mirrors into a palette pad, driven through
// WhenDialogOpens on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/mDialogColorEx.h"
#include "Controls/shared/mdlINI.h"
#include "Controls/shared/qMacDraw.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/base/handles.h"
#include "platform/comdlg/comdlg.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Each test gets a started backend and its own empty folder under /tmp, which TearDown removes
// after pumping the messages still queued.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable char array and
    // not a string literal.
    char tpl[] = "/tmp/app_dlgXXXXXX";
    root = mkdtemp(tpl);
  }
  void TearDown() override {
    test::Pump();
    fs::remove_all(root);
  }
  std::string root;
};

// BM_CLICK makes the button post its command, and the pump lets the dialog handle it before the
// caller's next step.
void Press(HWND dlg, int id) {
  SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
  test::Pump();
}

// The file list is not a direct child of the dialog: it is found by kFileListId inside the lst2
// control.
HWND List(HWND dlg) { return GetDlgItem(GetDlgItem(dlg, lst2), kFileListId); }

}  // namespace

// Each name is 12 Chinese characters, 36 bytes in UTF-8, plus "_", two digits and ".png", which
// makes 43 bytes; twelve of them are well past 255 bytes even before the folder is added.
TEST_F(Shell, FileDialogReturnsEveryChosenNameAndTheFilterIndex) {
  using namespace std::string_literals;
  // More names than the old 255-character buffer held: all of them come back.
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("一个相当长的图片文件名字_" + std::to_string(10 + i) + ".png");
    std::ofstream(root + "/" + names.back()) << "x";
  }
  // The s suffix keeps the embedded NULs that separate each description from its pattern; a plain
  // char pointer would end at the first one.
  std::string filter = "位图文件(*.BMP)\0*.BMP\0PNG文件(*.PNG)\0*.PNG\0"s;
  // The filter index is 1-based. Choosing combo entry 1, the second filter, has to come back as 2.
  int32_t index = 1;
  test::WhenDialogOpens([&](HWND dlg) {
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand to make the dialog
    // switch to the PNG filter.
    SendMessage(GetDlgItem(dlg, cmb1), CB_SETCURSEL, 1, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, cmb1).v));
    LVITEM it;
    it.state = it.stateMask = LVIS_SELECTED;
    // Index -1 applies the selected state to every item in the list view, so all twelve files are
    // chosen.
    SendMessage(List(dlg), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&it));
    test::Pump();
    Press(dlg, IDOK);
  });
  // With the last argument true, the result is the folder and then each name, each ending in NUL,
  // with one more NUL at the end, which is what want builds below.
  std::string r = CommDlgs::ShowFileDialog(HWND(), 1, "选择", "", filter, root, "", index, true);
  std::string want = root + '\0';
  for (const auto& n : names) want += n + '\0';
  want += '\0';
  EXPECT_GT(r.size(), 255u);
  EXPECT_EQ(r, want);
  EXPECT_EQ(index, 2);

  // Cancelled: "" and the index unchanged.
  test::WhenDialogOpens([](HWND dlg) {
    // The filter is changed before the cancel, so the index staying at 2 shows that it is written
    // back only on OK.
    SendMessage(GetDlgItem(dlg, cmb1), CB_SETCURSEL, 0, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, cmb1).v));
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(CommDlgs::ShowFileDialog(HWND(), 1, "选择", "", filter, root, "", index, false), "");
  EXPECT_EQ(index, 2);

  // Save, one name: the path up to its NUL.
  test::WhenDialogOpens([](HWND dlg) {
    // The typed name has no extension, and the "bmp" passed to the call is added to it, giving
    // root/新.bmp.
    SetDlgItemText(dlg, edt1, "新");
    Press(dlg, IDOK);
  });
  EXPECT_EQ(CommDlgs::ShowFileDialog(HWND(), 2, "保存", "", filter, root, "bmp", index, false), root + "/新.bmp");
}

// Each case sets its dialog script through WhenDialogOpens before the call that opens the dialog.
TEST_F(Shell, ColourDialogKeepsOrReturnsTheColourAndStartsWithBlackCustomColours) {
  uint32_t colour = RGB(1, 2, 3);
  test::WhenDialogOpens([](HWND dlg) {
    Press(dlg, IDCANCEL);
  });
  EXPECT_FALSE(CommDlgs::ShowColorDialog(HWND(), colour));
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // Confirmed: a colour typed into the red box; a custom colour added here is gone next time.
  test::WhenDialogOpens([](HWND dlg) {
    // Only red is typed: green and blue come from the colour passed in, so the result is RGB(200,
    // 2, 3).
    SetDlgItemText(dlg, COLOR_RED, "200");
    Press(dlg, COLOR_ADD);
    Press(dlg, IDOK);
  });
  EXPECT_TRUE(CommDlgs::ShowColorDialog(HWND(), colour));
  EXPECT_EQ(colour, RGB(200, 2, 3));
  // It starts at 1, so a 0 read later proves that the cell was really clicked and read.
  COLORREF firstCell = 1;
  test::WhenDialogOpens([&](HWND dlg) {
    // Clicking the first custom cell loads its colour into the boxes. Red reads 0, although a
    // colour was added in the call before, so each call starts with its custom colours black.
    test::Click(GetDlgItem(dlg, COLOR_CUSTOM1), 10, 8);  // the first custom cell
    firstCell = static_cast<COLORREF>(GetDlgItemInt(dlg, COLOR_RED, nullptr, FALSE));
    Press(dlg, IDOK);
  });
  EXPECT_TRUE(CommDlgs::ShowColorDialog(HWND(), colour));
  EXPECT_EQ(firstCell, 0u);
  EXPECT_EQ(colour, RGB(0, 0, 0));
}

TEST_F(Shell, FontDialogRoundsTheSizeBothWays) {
  // 10.5 points open at 10 (the half goes to the even neighbour): 13 pixels, shown as 10.
  EXPECT_EQ(CommDlgs::PointSizeToPixels(10), 13);
  EXPECT_EQ(CommDlgs::PointSizeToPixels(12), 16);
  // Opening with 10.5 points, bold off, italic and underline on, as the later checks read back.
  CommDlgs::FontChoice f{"宋体", 10.5, false, true, true};
  std::string shown;
  test::WhenDialogOpens([&](HWND dlg) {
    shown = GetWindowText(GetDlgItem(dlg, edtSize));
    SetWindowText(GetDlgItem(dlg, edtSize), "12");
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(CommDlgs::ShowFontDialog(HWND(), f, 0));
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(f.Size, 12);
  EXPECT_TRUE(f.Italic);
  EXPECT_TRUE(f.Underline);  // no effects part: underline comes back as it went in
  EXPECT_EQ(f.Name, "宋体");
  // 五号 comes back as 10.5 points, 105 tenths; the wrapper rounds it to 10.
  test::WhenDialogOpens([&](HWND dlg) {
    // A named size typed into the size box; the dialog turns it into points, as the comment above
    // says.
    SetWindowText(GetDlgItem(dlg, edtSize), "五号");
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(CommDlgs::ShowFontDialog(HWND(), f, 0));
  // 10.5 rounds to the even neighbour, 10, in the same way as the size shown on opening.
  EXPECT_EQ(f.Size, 10);
  CommDlgs::FontChoice kept = f;
  // A cancel must leave the whole choice as it was; the size is the field checked here.
  test::WhenDialogOpens([](HWND dlg) { Press(dlg, IDCANCEL); });
  EXPECT_FALSE(CommDlgs::ShowFontDialog(HWND(), f, 0));
  EXPECT_EQ(f.Size, kept.Size);
}

namespace {
// A font object whose size is a currency value (four decimals), as the run time's.
struct CurrencyFont {
  // A fixed-point value scaled by 10000, so the 120000 below is 12 points.
  struct Cur {
    int64_t v;
    double ToDouble() const { return v / 10000.0; }
  };
  std::string name = "宋体";
  Cur size{120000};
  bool bold = false, italic = false, underline = false;
  const std::string& Name() const { return name; }
  void Name(const std::string& n) { name = n; }
  Cur Size() const { return size; }
  // The cast truncates after scaling: 42 points stores 420000.
  void Size(double p) { size.v = static_cast<int64_t>(p * 10000); }
  bool Bold() const { return bold; }
  void Bold(bool b) { bold = b; }
  bool Italic() const { return italic; }
  void Italic(bool b) { italic = b; }
  bool Underline() const { return underline; }
  void Underline(bool b) { underline = b; }
};
}  // namespace

// The same wrapper call takes this object, reads its size through Size() and writes the result
// back through the setters.
TEST_F(Shell, FontDialogOnAFontObject) {
  CurrencyFont font;
  std::string shown;
  test::WhenDialogOpens([&](HWND dlg) {
    shown = GetWindowText(GetDlgItem(dlg, edtSize));
    // As with the filter combo, LB_SETCURSEL does not notify, so LBN_SELCHANGE is sent by hand.
    SendMessage(GetDlgItem(dlg, lstStyle), LB_SETCURSEL, 3, 0);  // 粗偏斜体
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(lstStyle, LBN_SELCHANGE), static_cast<LPARAM>(GetDlgItem(dlg, lstStyle).v));
    SetWindowText(GetDlgItem(dlg, edtSize), "初号");
    Press(dlg, IDOK);
  });
  ASSERT_TRUE(CommDlgs::ShowFontDialog(HWND(), font, 0));
  EXPECT_EQ(shown, "12");
  EXPECT_EQ(font.size.v, 420000);  // 初号: 42 points
  EXPECT_TRUE(font.bold);
  EXPECT_TRUE(font.italic);
}

// The count of live Global objects is taken first; the wrapper must free every block the dialog
// allocates, so the count is the same after the call.
TEST_F(Shell, PrintDialogPageRangeAndItsBlocksReleased) {
  size_t blocks = registry::LiveCount(ObjKind::Global);
  test::WhenDialogOpens([](HWND dlg) {
    // CheckRadioButton checks kPdPages and clears the other buttons in the range kPdAll to
    // kPdPages, switching the dialog to a page range.
    CheckRadioButton(dlg, kPdAll, kPdPages, kPdPages);
    SetDlgItemInt(dlg, kPdFrom, 2, FALSE);
    SetDlgItemInt(dlg, kPdTo, 5, FALSE);
    SetDlgItemInt(dlg, kPdCopies, 2, FALSE);
    Press(dlg, IDOK);
  });
  CommDlgs::PrintDialogResult r = CommDlgs::ShowPrintDialog(HWND(), -1, 2051);
  EXPECT_FALSE(r.cancelled);
  EXPECT_TRUE(r.pageRange);
  EXPECT_FALSE(r.allPages);
  EXPECT_FALSE(r.selection);
  EXPECT_EQ(r.fromPage, 2);
  EXPECT_EQ(r.toPage, 5);
  EXPECT_EQ(r.copies, 2);
  // The result keeps at most the first 31 characters of the printer's name.
  EXPECT_EQ(r.deviceName, comdlg::Printers().front().name.substr(0, 31));
  EXPECT_EQ(registry::LiveCount(ObjKind::Global), blocks);  // device mode and names released
  test::WhenDialogOpens([](HWND dlg) { Press(dlg, IDCANCEL); });
  CommDlgs::PrintDialogResult c = CommDlgs::ShowPrintDialog(HWND(), -1, 2051);
  EXPECT_TRUE(c.cancelled);
  // On cancel the device name comes back empty and the device-mode buffer starts with a zero byte.
  EXPECT_TRUE(c.deviceName.empty());
  EXPECT_EQ(c.devMode[0], 0);
}

TEST_F(Shell, IniValuesAndTrimming) {
  std::string ini = root + "/u.ini";
  std::ofstream(ini) << "[version]\nmajor = 3 \nminor=\n";
  // Section and key match without regard to case, and the value "3 " is trimmed to "3".
  EXPECT_EQ(mdlINI::ReadIniValue(ini, "VERSION", "Major", "x"), "3");
  // A missing key returns the default as a string: the integer 0 becomes "0".
  EXPECT_EQ(mdlINI::ReadIniValue(ini, "version", "revision", 0), "0");
  EXPECT_EQ(mdlINI::ReadIniValue(root + "/none.ini", "version", "major", "def"), "def");
  // The explicit length 12 keeps the NUL and "rest"; TrimAtNull cuts at the NUL and then trims
  // both ends, so "  ab c " becomes "ab c".
  EXPECT_EQ(mdlINI::TrimAtNull(std::string("  ab c \0rest", 12)), "ab c");
  EXPECT_EQ(mdlINI::TrimAtNull("   "), "");
}

TEST_F(Shell, MacFrameThreeGreyRings) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 20;
  bi.bmiHeader.biHeight = 10;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, 0, &bits, HANDLE(), 0);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bmp);
  // DrawMacFrame needs only Width, Height, hDC and Refresh from its target, so this small struct
  // stands in for a control.
  struct Target {
    HDC dc;
    int refreshed = 0;
    double Width() const { return 20; }
    double Height() const { return 10; }
    HDC hDC() const { return dc; }
    void Refresh() { ++refreshed; }
  } t{dc};
  // The frame is three one-pixel rings, 235, then 222, then (205, 203, 203) working inward.
  // Opposite corners and a top middle pixel are checked so that whole rings are covered, and
  // Refresh runs once.
  qMacDraw::DrawMacFrame(t, 0x123456);
  EXPECT_EQ(t.refreshed, 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(235, 235, 235));
  EXPECT_EQ(GetPixel(dc, 19, 9), RGB(235, 235, 235));
  EXPECT_EQ(GetPixel(dc, 10, 0), RGB(235, 235, 235));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(222, 222, 222));
  EXPECT_EQ(GetPixel(dc, 18, 8), RGB(222, 222, 222));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(205, 203, 203));
  EXPECT_EQ(GetPixel(dc, 17, 7), RGB(205, 203, 203));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0));  // inside: untouched
  // The old bitmap is selected back before the DC and the bitmap are deleted, because a bitmap
  // still selected into a DC must not be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
}

namespace {
// Records every colour pushed to the pad, in order.
struct FakePad : mDialogColorEx::PadTarget {
  std::vector<uint32_t> got;
  void SetSelectionColor(uint32_t& Color) override { got.push_back(Color); }
};

// The static flag registers the class once per process; each call creates a new popup window of
// that class.
HWND PadWindow() {
  static bool reg = false;
  if (!reg) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PadHost";
    RegisterClassEx(&wc);
    reg = true;
  }
  return CreateWindowEx(0, "PadHost", "", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(), HINSTANCE(), nullptr);
}
}  // namespace

TEST_F(Shell, ColourDialogMirrorsIntoALivePadOnly) {
  HWND host = PadWindow();
  FakePad pad;
  // The dialog finds the pad through the host's "ObjPtr" property, which holds the handle returned
  // by RegisterPad.
  LONG_PTR handle = mDialogColorEx::RegisterPad(&pad);
  SetProp(host, "ObjPtr", handle);
  // Both shared statics are reset so that state from earlier dialogs cannot hide or cause a push.
  mDialogColorEx::SampleColor = -1;
  mDialogColorEx::LastColor = 0;
  // The dialog's own repaint sequence after a typed red of 255 reaches the pad.
  uint32_t colour = RGB(0, 0, 0);
  test::WhenDialogOpens([&](HWND dlg) {
    SetDlgItemText(dlg, COLOR_RED, "255");
    test::Pump();
    Press(dlg, IDOK);
  });
  EXPECT_TRUE(mDialogColorEx::ShowColorDialogEx(host, colour));
  EXPECT_EQ(colour, RGB(255, 0, 0));
  ASSERT_FALSE(pad.got.empty());
  EXPECT_EQ(pad.got.back(), RGB(255, 0, 0));

  // Scripted paints on a dialog showing 255, 0, 0, from a cleared state.
  std::vector<uint32_t> afterEdits, afterRepeat, afterHls, afterSample, afterClear;
  test::WhenDialogOpens([&](HWND dlg) {
    test::Pump();
    pad.got.clear();
    mDialogColorEx::SampleColor = -1;
    mDialogColorEx::LastColor = 0;
    // The current-colour swatch is a static and the number boxes are edits, so each gets the
    // colour message the dialog's own repaint would send.
    auto paint = [dlg](int id) {
      HWND e = GetDlgItem(dlg, id);
      HDC dc = GetDC(e);
      SendMessage(dlg, id == COLOR_CURRENT ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, static_cast<WPARAM>(dc.v),
                  static_cast<LPARAM>(e.v));
      ReleaseDC(e, dc);
    };
    // The first pass over the RGB boxes pushes red once; the second adds nothing, so a colour
    // equal to the last one pushed is not sent again.
    for (int i = 0; i < 2; ++i) {
      paint(COLOR_RED);
      paint(COLOR_GREEN);
      paint(COLOR_BLUE);
      (i == 0 ? afterEdits : afterRepeat) = pad.got;
    }
    // The HLS boxes add nothing either: afterHls still equals afterEdits.
    paint(COLOR_HUE);
    paint(COLOR_SAT);
    paint(COLOR_LUM);
    afterHls = pad.got;
    pad.got.clear();
    // After the clear, two reds arrive from the redraw and the scripted paint, so the sample path
    // sends a colour that the edit path would skip as a repeat.
    RedrawWindow(GetDlgItem(dlg, COLOR_CURRENT), nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);  // pixel (1, 1) is red
    paint(COLOR_CURRENT);
    afterSample = pad.got;
    paint(COLOR_RED);  // clears the sample colour and reads nothing
    afterClear = pad.got;
    Press(dlg, IDCANCEL);
  });
  EXPECT_FALSE(mDialogColorEx::ShowColorDialogEx(host, colour));
  EXPECT_EQ(afterEdits, std::vector<uint32_t>{RGB(255, 0, 0)});
  EXPECT_EQ(afterRepeat, afterEdits);
  EXPECT_EQ(afterHls, afterEdits);
  EXPECT_EQ(afterSample, (std::vector<uint32_t>{RGB(255, 0, 0), RGB(255, 0, 0)}));
  EXPECT_EQ(afterClear, afterSample);
  // Painting an edit again has set SampleColor back to -1.
  EXPECT_EQ(mDialogColorEx::SampleColor, -1);

  // A pad that has ended is ignored; the dialog still returns the colour.
  mDialogColorEx::UnregisterPad(handle);
  pad.got.clear();
  test::WhenDialogOpens([](HWND dlg) {
    // Only green changes, so the red of 255 carried over from the earlier call gives RGB(255, 9,
    // 0).
    SetDlgItemText(dlg, COLOR_GREEN, "9");
    test::Pump();
    Press(dlg, IDOK);
  });
  EXPECT_TRUE(mDialogColorEx::ShowColorDialogEx(host, colour));
  EXPECT_EQ(colour, RGB(255, 9, 0));
  EXPECT_TRUE(pad.got.empty());
  // The host window is destroyed here because TearDown only removes the folder.
  DestroyWindow(host);
}
