// A form holding one control of each kind the run time draws itself, shown
// on a real X server (xcb under Xvfb), grabbed back through the backend and
// saved as a screenshot. Exit code 0 when the probes match.
#include <cstdio>
#include <string>

#include "platform/backend/backend.h"
#include "tests/support/runtime/screen_probe.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"
#include "platform/runtime/usercontrol.h"

using namespace plat;
using namespace plat::rt;

namespace {

// A small user control: a framed swatch drawn on its own surface.
class Swatch : public UserControl {
 public:
  // AutoRedraw keeps what Resize draws on the control's own surface, so the drawing stays there
  // for the screenshot rather than being drawn only once.
  Swatch() { AutoRedraw(true); }
  // The form's row gives "Colour = &H80FF80". Read as &HBBGGRR, that is red 0x80, green 0xFF, blue
  // 0x80, which is the RGB(128, 255, 128) the swatch probe expects. Without the property, colour
  // stays 0.
  void ReadProperties(PropertyBag& b) override { colour = static_cast<uint32_t>(b.ReadProperty("Colour", Variant(int32_t(0))).ToLong()); }
  void Resize() override {
    Cls();
    // A box in colour, with its right and bottom edges 15 units short of the control's scale size.
    // A black outline is then drawn over the same rectangle.
    Line(0, 0, ScaleWidth() - 15, ScaleHeight() - 15, colour, 2);
    Line(0, 0, ScaleWidth() - 15, ScaleHeight() - 15, 0, 1);
    // Print starts at CurrentX and CurrentY, so both must be set before the text is printed.
    CurrentX(90);
    CurrentY(60);
    Print("用户控件");
  }
  uint32_t colour = 0;
};

class frmShowcase : public Form {
 public:
  PictureBox picCanvas;
  rt::Label lblTitle;
  rt::Label lblWrap;
  rt::Image imgIcon;
  Shape shpBox;
  rt::Line linDiag;
  rt::Timer tmrTick;
  Frame fraGroup;
  rt::Label lblInFrame;
  Swatch ucSwatch;
  TextBox txtName;
  CheckBox chkShow;
  OptionButton optA, optB;
  CommandButton cmdOK;
  ListBox lstItems;
  ComboBox cmbMode;
  HScrollBar hsbLevel;
  VScrollBar vsbLevel;

  // The form's property text uses ScaleMode = 3, so Layout's px rectangles and the probe offsets
  // in main share the same pixel coordinates.
  frmShowcase()
      : Form("frmShowcase", R"(Caption = "运行时控件"  BorderStyle = 1  ScaleMode = 3  BackColor = &H80000005
                               StartUpPosition = 2)") {
    // Each Row binds a member control to its name, rectangle and property text. lblInFrame is
    // placed inside fraGroup by In, at a position given in twips.
    Layout(px(620, 260), {
        Row("picCanvas",  picCanvas,  px(10, 10, 160, 110), "AutoRedraw = True  ScaleMode = 3  BackColor = &HFFFFFF"),
        Row("lblTitle",   lblTitle,   px(185, 12),          R"(Caption = "标签：宋体 9 点"  AutoSize = True  BackStyle = 0)"),
        Row("lblWrap",    lblWrap,    px(185, 36, 120, 40), R"(Caption = "不透明的标签会在宽度处换行。"  BackColor = &HE0F0FF  BorderStyle = 1)"),
        Row("imgIcon",    imgIcon,    px(320, 12, 48, 48),  "Stretch = True  BorderStyle = 1"),
        Row("shpBox",     shpBox,     px(185, 90, 90, 40),  "FillStyle = 0  FillColor = &H00C0FF  BorderColor = &H0000C0  BorderWidth = 2"),
        Row("linDiag",    linDiag,    line(px(290, 90, 400, 130)), "BorderColor = &HC00000  BorderWidth = 3"),
        Row("tmrTick",    tmrTick,    px(0, 0),             "Interval = 1000  Enabled = False"),
        Row("fraGroup",   fraGroup,   px(10, 135, 190, 110), R"(Caption = "框架")"),
        Row("lblInFrame", lblInFrame, tw(300, 450),         R"(Caption = "框架里的标签"  AutoSize = True)").In(fraGroup),
        Row("ucSwatch",   ucSwatch,   px(215, 145, 190, 100), "Colour = &H80FF80"),
        Row("txtName",    txtName,    px(425, 10, 140, 21), R"(Text = "文本框")"),
        Row("chkShow",    chkShow,    px(425, 40, 140, 17), R"x(Caption = "复选框(&C)"  Value = 1)x"),
        Row("optA",       optA,       px(425, 62, 70, 17),  R"(Caption = "选项 A"  Value = True)"),
        Row("optB",       optB,       px(500, 62, 70, 17),  R"(Caption = "选项 B")"),
        Row("lstItems",   lstItems,   px(425, 88, 140, 70), ""),
        Row("cmbMode",    cmbMode,    px(425, 165, 140, 21), "Style = 2"),
        Row("hsbLevel",   hsbLevel,   px(425, 195, 160, 17), "Max = 100  Value = 30"),
        Row("vsbLevel",   vsbLevel,   px(592, 10, 17, 176), "Max = 10  Value = 7"),
        Row("cmdOK",      cmdOK,      px(515, 225, 75, 25), R"(Caption = "确定"  Default = True)"),
    });
    // The load handler does the drawing and list filling, so it runs after Layout has created the
    // controls.
    Events.Load = [this] { Form_Load(); };
  }

 private:
  void Form_Load() {
    // Colour 0x0000FF is red in &HBBGGRR. The probe at client (30, 30) is (20, 20) in picCanvas,
    // inside the 10..60 by 10..50 rectangle, and expects RGB(255, 0, 0).
    picCanvas.Line(10, 10, 60, 50, 0x0000FF, 2);
    picCanvas.FillStyle(0);
    picCanvas.FillColor(0xFFC080);
    picCanvas.Line(70, 10, 150, 50, 0x000000, 1);
    picCanvas.Line(10, 100, 150, 60, 0x008000);
    picCanvas.CurrentX(12);
    picCanvas.CurrentY(70);
    picCanvas.Print("Print 文本");
    // A 16 x 16 checkerboard of 4-pixel cells. For example, x = 5, y = 1 gives 1 + 0 = 1, which
    // picks 0xFF8000. Stretch shows it at 48 x 48.
    uint32_t px[16 * 16];
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) px[y * 16 + x] = ((x / 4 + y / 4) & 1) ? 0xFF8000 : 0x2040C0;
    imgIcon.Picture(StdPicture::FromPixels(16, 16, px));
    for (const char* t : {"列表项一", "列表项二", "列表项三"}) lstItems.AddItem(t);
    lstItems.ListIndex(1);
    for (const char* t : {"RGB", "红", "绿", "蓝"}) cmbMode.AddItem(t);
    cmbMode.ListIndex(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 keeps a failed start apart from whatever ProbeScreen returns.
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  frmShowcase f;
  f.Show();
  RECT wr;
  GetWindowRect(f.hWnd(), &wr);
  POINT origin{0, 0};
  // The client area's top-left on screen is the origin the probe offsets are measured from. For
  // example, the shape probe (225, 110) is (40, 20) inside shpBox, whose fill &H00C0FF is RGB(255,
  // 192, 0).
  ClientToScreen(f.hWnd(), &origin);
  const testsupport::ScreenProbe probes[] = {
      {30, 30, RGB(255, 0, 0), "picture box filled box"},
      {185 + 40, 90 + 20, RGB(255, 192, 0), "shape fill"},
      {15 + 10, 140 + 50, RGB(236, 233, 216), "frame inside"},
      {215 + 30, 145 + 50, RGB(128, 255, 128), "user control swatch"},
  };
  // The screenshot goes to argv[1] if it is given, otherwise to the default path.
  const int rc = testsupport::ProbeScreen(origin, probes, argc > 1 ? argv[1] : "/tmp/lumora_runtime_form.png");
  Unload(f);
  return rc;
}
