// Keyboard preview, mouse pointers, MsgBox, the Clipboard object and
// resource pictures.
#include "platform/runtime/core/clipboard_object.h"
#include "platform/user/clipboard/clipboard.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

using testsupport::ErrorOf;

// With KeyPreview on, the form's key handlers run before pic's. pic's pointer 2 and img's pointer
// 11 are checked against the cross and wait cursors.
class KeyForm : public Form {
 public:
  PictureBox pic;
  rt::Image img;
  Log log;
  KeyForm() : Form("frmKeys", "KeyPreview = True  ScaleMode = 3  BorderStyle = 0") {
    Layout(px(200, 100), {
        Row("pic", pic, px(0, 0, 50, 50), "MousePointer = 2"),
        Row("img", img, px(100, 0, 50, 50), "MousePointer = 11"),
    });
    // code is a reference. Setting it to 0 keeps the control's KeyDown from running.
    Events.KeyDown = [this](int16_t& code, int16_t) {
      log.push_back("form.KeyDown " + std::to_string(code));
      if (code == 'X') code = 0;  // cancelled for the control
    };
    // The changed ascii is what the control's KeyPress receives, so 'a' (97) arrives at pic as 98.
    Events.KeyPress = [this](int16_t& ascii) {
      log.push_back("form.KeyPress " + std::to_string(ascii));
      if (ascii == 'a') ascii = 'b';
    };
    pic.Events.KeyDown = [this](int16_t& code, int16_t) { log.push_back("pic.KeyDown " + std::to_string(code)); };
    pic.Events.KeyPress = [this](int16_t& ascii) { log.push_back("pic.KeyPress " + std::to_string(ascii)); };
  }
};

TEST_F(RuntimeTest, KeyPreviewRunsFirstAndCanCancelOrChangeTheKey) {
  KeyForm f;
  f.Show();
  test::Pump();
  ASSERT_EQ(GetFocus(), f.pic.hWnd());
  test::KeyPress('X');
  // For "a", KeyDown sees 65 and passes it on unchanged, while KeyPress sees 97 and pic gets 98.
  test::Type("a");
  // KeyCode 0 stops the key's KeyDown for the control; its character still comes.
  EXPECT_EQ(f.log, (Log{"form.KeyDown 88", "form.KeyPress 120", "pic.KeyPress 120", "form.KeyDown 65", "pic.KeyDown 65",
                        "form.KeyPress 97", "pic.KeyPress 98"}));
}

TEST_F(RuntimeTest, MousePointersOfWindowedAndWindowlessControlsAndTheScreen) {
  KeyForm f;
  f.Show();
  test::Pump();
  // Over pic, the cursor is pic's own pointer.
  test::MouseMove(f.pic.hWnd(), 10, 10);
  EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_CROSS));
  test::MouseMove(f.hWnd(), 120, 10);  // over the windowless image
  EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_WAIT));
  // A non-zero Screen pointer overrides pic's own pointer as well.
  Screen().MousePointer(12);
  test::MouseMove(f.pic.hWnd(), 12, 12);
  EXPECT_EQ(GetCursor(), LoadCursor(HINSTANCE(), IDC_NO));
  // Setting it back to 0 lets the controls' own pointers apply again.
  Screen().MousePointer(0);
  // The value 4 is rejected for a control with 380.
  EXPECT_EQ(ErrorOf([&] { f.pic.MousePointer(4); }), 380);
}

// picB comes right after lblName in layout order. It is the control that the label's &N mnemonic
// should focus.
class MnemonicForm : public Form {
 public:
  PictureBox picA;
  rt::Label lblName;
  PictureBox picB;
  MnemonicForm() : Form("frmMnemonic", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(200, 100), {
        Row("picA", picA, px(0, 0, 30, 30), ""),
        Row("lblName", lblName, px(40, 0), R"(Caption = "名称(&N):"  AutoSize = True)"),
        Row("picB", picB, px(100, 0, 30, 30), ""),
    });
  }
};

TEST_F(RuntimeTest, AltAndALabelsMnemonicFocusTheNextControl) {
  MnemonicForm f;
  f.Show();
  test::Pump();
  ASSERT_EQ(GetFocus(), f.picA.hWnd());
  test::KeyDown(VK_MENU);
  test::KeyPress('N');
  test::KeyUp(VK_MENU);
  EXPECT_EQ(GetFocus(), f.picB.hWnd());
}

// The timer callback receives no pointer to the test, so it reaches the form and reports back
// through these globals.
HWND g_main;
bool g_mainDisabledDuringBox = false;
// Runs while MsgBox is open. It records whether the main form was disabled at that moment, then
// answers with Esc.
void AnswerBox(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  g_mainDisabledDuringBox = !IsWindowEnabled(g_main);
  test::KeyPress(VK_ESCAPE);
}

TEST_F(RuntimeTest, MsgBoxDisablesTheFormsWhileItShows) {
  KeyForm main;
  main.Show();
  test::Pump();
  g_main = main.hWnd();
  // The timer is set first because MsgBox blocks until it is answered.
  SetTimer(HWND(), 0, 50, AnswerBox);
  EXPECT_EQ(MsgBox("要保存吗？", 3 + 32, ""), 2);  // Yes/No/Cancel; Esc answers Cancel
  EXPECT_TRUE(g_mainDisabledDuringBox);
  // Once the box closes, the form is enabled again.
  EXPECT_TRUE(IsWindowEnabled(main.hWnd()));
}

TEST_F(RuntimeTest, ClipboardObjectCopiesTextAndPictures) {
  Clipboard().SetText("剪贴板 text");
  // After SetText, format 1 is present.
  EXPECT_TRUE(Clipboard().GetFormat(1));
  EXPECT_EQ(Clipboard().GetText(), "剪贴板 text");
  // Pixels are 0x00RRGGBB in row-major order, top row first. (0, 1) is px[2] = 0xFF0000, which
  // reads back as red.
  const uint32_t px[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
  auto pic = StdPicture::FromPixels(2, 2, px);
  Clipboard().SetData(pic, 8);
  // Setting format 8 data replaces the text on the clipboard.
  EXPECT_FALSE(Clipboard().GetFormat(1));
  EXPECT_TRUE(Clipboard().GetFormat(8));
  auto back = Clipboard().GetData(2);  // the bitmap synthesised from the DIB
  ASSERT_EQ(back->Type(), 1);
  HDC dc = CreateCompatibleDC(HDC());
  // The bitmap is selected into a memory DC so its pixels can be read with GetPixel.
  HGDIOBJ old = SelectObject(dc, HBITMAP(back->Handle()));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  // The old object is restored before the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // An empty StdPicture is rejected with 380.
  EXPECT_EQ(ErrorOf([] { Clipboard().SetData(std::make_shared<StdPicture>()); }), 380);
  Clipboard().Clear();
  EXPECT_EQ(Clipboard().GetText(), "");
  // After Clear, GetData returns a picture of type 0 and not a null pointer.
  EXPECT_EQ(Clipboard().GetData(8)->Type(), 0);
  // A clipboard held open by a window cannot be opened: error 521.
  KeyForm f;
  // Load creates the window without showing it, which is enough for it to hold the clipboard.
  f.Load();
  ASSERT_TRUE(OpenClipboard(f.hWnd()));
  EXPECT_EQ(ErrorOf([] { Clipboard().SetText("x"); }), 521);
  // The clipboard is released so that later tests can open it.
  CloseClipboard();
}

TEST_F(RuntimeTest, MissingResourcePicturesRaise326) {
  EXPECT_EQ(ErrorOf([] { LoadResPicture(9999, 0); }), 326);
  EXPECT_EQ(ErrorOf([] { LoadResPicture(9999, 1); }), 326);
  // With type 7 the error is 5, not 326.
  EXPECT_EQ(ErrorOf([] { LoadResPicture(100, 7); }), 5);
}

}  // namespace
}  // namespace rttest
