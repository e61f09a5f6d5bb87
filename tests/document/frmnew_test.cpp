// The new-image dialog: its defaults with and without a clipboard picture,
// the background list following the colour mode, the images OK builds (blank
// in each mode and background, the clipboard picture itself, copied and
// scaled), preset sizes, and an impossible size reported with the dialog
// left open.
#include "Controls/shared/MdlMain.h"
#include "document/frmNew.h"
#include "platform/user/sysparams.h"
#include "tests/document/doc_fixture.h"

namespace doctest {
namespace {

class NewTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Host();
    // A null handle only empties the clipboard, so each test starts with no picture there unless
    // it puts one.
    PutOnClipboard(CF_TEXT, HCLIPDATA());
  }
  // Pumped after Show so the dialog's load and defaults have run before a test reads its controls.
  std::unique_ptr<frmNew> Open() {
    auto f = std::make_unique<frmNew>();
    f->Show();
    test::Pump();
    return f;
  }
  void ClickButton(QButtonXP& b) { drive.Click(b); }
  cDIB& CanvasImage() { return *formtest::DocumentOf(Host()); }
  static uint32_t PixelAt(const cDIB& d, int x, int y) { return formtest::PixelOf(d, x, y); }
  // A w x h picture in four quadrants: red, green / blue, white (B, G, R bytes).
  static void Quadrants(cDIB& d, int w, int h, int bits) {
    ASSERT_TRUE(d.Create(w, h, bits, 0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // DIB rows are stored bottom-up, so picture row y sits at stored row h-1-y; each pixel
        // takes bits/8 bytes, 3 or 4.
        uint8_t* p = d.lpBits() + (h - 1 - y) * d.widthBytes() + x * (bits / 8);
        // Integer halves: for w = 30, columns 15 to 29 are the right half; for h = 20, rows 10 to
        // 19 the bottom.
        const bool right = x >= w / 2, bottom = y >= h / 2;
        // c holds blue in its high byte and red in its low, so the top-left 0x0000FF is written as
        // bytes 0, 0, FF, which is red.
        const uint32_t c = !bottom ? (!right ? 0x0000FF : 0x00FF00) : (!right ? 0xFF0000 : 0xFFFFFF);
        p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
        // 32-bit pixels get alpha 255 so the picture is opaque.
        if (bits == 32) p[3] = 255;
      }
  }
  std::vector<std::string> BackItems(frmNew& f) {
    std::vector<std::string> v;
    for (int i = 0; i < f.cmbBackMode.ListCount(); ++i) v.push_back(f.cmbBackMode.List(i));
    return v;
  }
};

TEST_F(NewTest, WithoutClipboardPictureTheScreenSizeAndWhiteRgb) {
  auto f = Open();
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(f->txtName.Text(), "新建");
  EXPECT_EQ(f->txtWidth.Text(), std::to_string(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(f->txtHeight.Text(), std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(f->cmbColorMode.Text(), "RGB颜色");
  EXPECT_EQ(f->cmbBackMode.Text(), "白色");
  EXPECT_EQ(BackItems(*f), (std::vector<std::string>{"白色", "背景色"}));
  EXPECT_FALSE(f->lblClip.Enabled());
  for (int16_t i = 0; i < 3; ++i) EXPECT_FALSE(f->optClipboard(i).Enabled());
  EXPECT_FALSE(IsWindowEnabled(Host().hWnd()));  // until the dialog unloads
  formtest::FormDriver::Capture(*f, "new_dialog.png");
  // Choosing 32 bits adds the transparent background; back to RGB removes it and selects white.
  f->cmbColorMode.ListIndex(1);
  EXPECT_EQ(BackItems(*f), (std::vector<std::string>{"白色", "背景色", "透明色"}));
  f->cmbBackMode.ListIndex(2);
  // Transparent, then back to RGB: the transparent entry goes and white is selected instead.
  f->cmbColorMode.ListIndex(0);
  EXPECT_EQ(f->cmbBackMode.Text(), "白色");
  f->cmbColorMode.ListIndex(1);
  f->cmbBackMode.ListIndex(1);
  // The background-colour entry exists in both modes, so it stays selected across the same round
  // trip.
  f->cmbColorMode.ListIndex(0);
  EXPECT_EQ(f->cmbBackMode.Text(), "背景色");
  ClickButton(f->cmdCancel);
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_TRUE(IsWindowEnabled(Host().hWnd()));
}

TEST_F(NewTest, ThirtyTwoBitClipboardPictureStartsOnItselfTransparent) {
  cDIB pic;
  Quadrants(pic, 30, 20, 32);
  PutOnClipboard(CF_DIB, PackedDIB(pic));
  auto f = Open();
  EXPECT_EQ(f->ClipBits(), 32);
  EXPECT_TRUE(f->optClipboard(0).Value());
  EXPECT_TRUE(f->optClipboard(0).Enabled());
  EXPECT_EQ(f->txtWidth.Text(), "30");
  EXPECT_EQ(f->txtHeight.Text(), "20");
  EXPECT_EQ(f->cmbColorMode.Text(), "32位颜色");
  EXPECT_EQ(f->cmbBackMode.Text(), "透明色");
  EXPECT_FALSE(f->txtWidth.Enabled());
  EXPECT_FALSE(f->cmbColorMode.Enabled());
  EXPECT_FALSE(f->cmbBackMode.Enabled());
  EXPECT_FALSE(f->cmdSize.Enabled());
  formtest::FormDriver::Capture(*f, "new_dialog_clipboard.png");
  f->txtName.Text("剪贴板");
  ClickButton(f->cmdOK);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(Host().lastFilename, "剪贴板");
  cDIB& d = CanvasImage();
  EXPECT_EQ(d.Width(), 30);
  EXPECT_EQ(d.Height(), 20);
  EXPECT_EQ(d.ColorBit(), 32);
  EXPECT_EQ(d.picType(), 1);
  // The bottom-right quadrant is white and opaque; 29, 19 is its last pixel.
  EXPECT_EQ(PixelAt(d, 29, 19), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(d, 0, 0), 0xFFFF0000u);  // red
}

TEST_F(NewTest, BlankImagesInEveryModeAndBackground) {
  Host().background = 0x00336699;
  const struct {
    int mode, back;
    int bits;
    uint32_t pixel;
  } cases[] = {{0, 0, 24, 0xFFFFFF}, {0, 1, 24, 0x996633}, {1, 0, 32, 0x00FFFFFF}, {1, 2, 32, 0x00000000}};
  for (const auto& c : cases) {
    auto f = Open();
    f->txtWidth.Text("40");
    f->txtHeight.Text("30");
    f->cmbColorMode.ListIndex(c.mode);
    f->cmbBackMode.ListIndex(c.back);
    ClickButton(f->cmdOK);
    ASSERT_TRUE(MdlMain::DialogAccepted);
    cDIB& d = CanvasImage();
    EXPECT_EQ(d.Width(), 40);
    EXPECT_EQ(d.Height(), 30);
    EXPECT_EQ(d.ColorBit(), c.bits);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) wrong += (PixelAt(d, x, y) & (c.bits == 32 && c.back == 2 ? 0xFFFFFFFFu : 0xFFFFFFu)) != c.pixel;
    EXPECT_EQ(wrong, 0) << c.mode << " " << c.back;
  }
}

// A 300 x 200 clipboard picture on a 100 x 100 image: copied, its top left
// 100 x 100 stays; scaled, the whole picture shrinks onto it.
TEST_F(NewTest, ClipboardPictureCopiedAndScaled) {
  cDIB pic;
  Quadrants(pic, 300, 200, 24);
  PutOnClipboard(CF_DIB, PackedDIB(pic));
  for (int16_t option : {1, 2}) {
    auto f = Open();
    // Any option other than the picture itself makes the size controls usable again.
    f->optClipboard(option).Value(true);
    EXPECT_TRUE(f->txtWidth.Enabled());
    EXPECT_TRUE(f->cmdSize.Enabled());
    f->txtWidth.Text("100");
    f->txtHeight.Text("100");
    ClickButton(f->cmdOK);
    cDIB& d = CanvasImage();
    ASSERT_EQ(d.Width(), 100);
    if (option == 1) {
      int wrong = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) wrong += PixelAt(d, x, y) != 0xFF0000u;  // all red: the top left quadrant
      EXPECT_EQ(wrong, 0);
    } else {
      // Scaled to 100 x 100, both quadrant borders fall at 50, so 25 and 75 sample the middle of
      // each quadrant.
      EXPECT_EQ(PixelAt(d, 25, 25), 0xFF0000u);
      EXPECT_EQ(PixelAt(d, 75, 25), 0x00FF00u);
      EXPECT_EQ(PixelAt(d, 25, 75), 0x0000FFu);
      EXPECT_EQ(PixelAt(d, 75, 75), 0xFFFFFFu);
    }
  }
}

TEST_F(NewTest, ImpossibleSizeIsReportedAndTheDialogStays) {
  auto f = Open();
  // Too large to create, so OK reports it in a message box.
  f->txtWidth.Text("99999");
  f->txtHeight.Text("99999");
  formtest::BoxSeen box;
  // Armed before the click because the box is modal and OK's handler does not return until it is
  // answered.
  drive.AnswerBox(IDOK, &box);
  ClickButton(f->cmdOK);
  EXPECT_NE(box.text.find("无法创建"), std::string::npos) << box.text;
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_TRUE(f->Visible());
  EXPECT_FALSE(MdlMain::DialogAccepted);
  ClickButton(f->cmdCancel);
  EXPECT_FALSE(MdlMain::DialogAccepted);
}

// The preset size button opens the menu under itself; the icon entry "64 * 64"
// (mnemonics I, then 3) fills both boxes.
TEST_F(NewTest, PresetSizeAndReset) {
  auto f = Open();
  // The size menu is modal once the click opens it, so both keys are queued on timers first; the
  // second comes 50 ms after the first, once the submenu is open.
  SetTimer(HWND(), 0, 50, [](HWND, UINT, uintptr_t id, DWORD) {
    KillTimer(HWND(), id);
    test::KeyPress('I');
    SetTimer(HWND(), 0, 50, [](HWND, UINT, uintptr_t id2, DWORD) {
      KillTimer(HWND(), id2);
      test::KeyPress('3');
    });
  });
  ClickButton(f->cmdSize);
  test::Pump();
  EXPECT_EQ(f->txtWidth.Text(), "64");
  EXPECT_EQ(f->txtHeight.Text(), "64");
  // Raises the menu's size event directly, as picking an entry does.
  f->qSizeMenu1.Events.PhotoSize(1280, 1024);
  EXPECT_EQ(f->txtWidth.Text(), "1280");
  EXPECT_EQ(f->txtHeight.Text(), "1024");
  f->txtName.Text("abc");
  // Reset puts back the name and the screen-sized defaults.
  ClickButton(f->cmdReset);
  EXPECT_EQ(f->txtName.Text(), "新建");
  EXPECT_EQ(f->txtWidth.Text(), std::to_string(GetSystemMetrics(SM_CXSCREEN)));
}

}  // namespace
}  // namespace doctest
