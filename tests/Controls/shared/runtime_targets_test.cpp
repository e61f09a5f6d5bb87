// The wrappers on the run time's own objects: the three-ring frame on a
// picture box, the font dialog on a StdFont.
#include <gtest/gtest.h>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/qMacDraw.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/form.h"

using namespace plat;
using namespace plat::rt;

namespace {

class FrameForm : public Form {
 public:
  PictureBox pic;
  FrameForm() : Form("frmFrame", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(60, 40), {
        Row("pic", pic, px(5, 5, 20, 10), "AutoRedraw = True  ScaleMode = 3  BorderStyle = 0  BackColor = &H000000"),
    });
  }
};

}  // namespace

TEST(RuntimeTargets, MacFrameOnAPictureBox) {
  ASSERT_TRUE(backend::Start());
  FrameForm f;
  f.Show();
  test::Pump();
  qMacDraw::DrawMacFrame(f.pic, 0xFFFFFF);
  HDC dc = f.pic.hDC();
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(235, 235, 235));
  EXPECT_EQ(GetPixel(dc, 19, 9), RGB(235, 235, 235));
  EXPECT_EQ(GetPixel(dc, 1, 8), RGB(222, 222, 222));
  EXPECT_EQ(GetPixel(dc, 17, 2), RGB(205, 203, 203));
  EXPECT_EQ(GetPixel(dc, 10, 5), RGB(0, 0, 0));
  f.Unload(1);
  test::Pump();
}

TEST(RuntimeTargets, FontDialogOnAStdFont) {
  ASSERT_TRUE(backend::Start());
  StdFont font;
  font.Name("宋体");
  font.Size(10.5);
  std::string shown;
  test::WhenDialogOpens([&](HWND dlg) {
    shown = GetWindowText(GetDlgItem(dlg, edtSize));
    SetWindowText(GetDlgItem(dlg, edtSize), "五号");
    SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  });
  ASSERT_TRUE(CommDlgs::ShowFontDialog(HWND(), font, 0));
  EXPECT_EQ(shown, "10");                  // 10.5 opens at 10 (halves to even)
  EXPECT_EQ(font.Size().ToDouble(), 10.0);  // 五号 is 10.5 points, kept as a whole point: 10
  EXPECT_EQ(font.Name(), "宋体");
}
