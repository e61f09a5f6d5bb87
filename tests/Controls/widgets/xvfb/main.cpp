// A dialog holding every widget of the kit, shown on a real X server (xcb
// under Xvfb), grabbed back and saved as a screenshot. Exit code 0 when the
// probes match.
#include <cstdio>
#include <string>

#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QColorAdjust.h"
#include "Controls/widgets/QColorList.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacButton.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacSliderNormal3.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "Controls/widgets/QPalPad.h"
#include "platform/backend/backend.h"
#include "tests/support/runtime/screen_probe.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

// A single form lays out one of each widget of the kit in pixels (ScaleMode 3), with each Row's
// property string setting its starting values. The Load handler then fills the palette pad, the
// colour list, the colour adjuster and the button picture. main starts the backend, shows the form
// and turns the form's client origin into a screen point. It then passes three client-pixel probes
// to ProbeScreen and returns that call's result after unloading the form.
class frmWidgets : public Form {
 public:
  QHead QHead1;
  QMacTextBox txtValue, txtName;
  QMacTextBoxMultiLine txtNotes;
  QMacSliderNormal sldValue;
  QMacSliderNormal1 sldThin;
  QMacSliderNormal3 sldLevels;
  QColorAdjust qcaColour;
  QPalPad qppPalette;
  ColorPad cpFore, cpBack;
  QColorList qclColours;
  QMacButton qmbOK;

  frmWidgets()
      : Form("frmWidgets", R"(BorderStyle = 0  ScaleMode = 3  BackColor = &H80000005  StartUpPosition = 2)") {
    Layout(px(560, 330), {
        Row("QHead1", QHead1, px(0, 0, 32, 32), R"(Caption = "控件一览"  ScanLine = True)"),
        Row("txtValue", txtValue, px(10, 10, 60, 21), R"(IsNumText = True  Max = 255  Text = "128")"),
        Row("txtName", txtName, px(80, 10, 120, 21), R"(Text = "文字 Text 123")"),
        Row("sldValue", sldValue, px(10, 45, 190, 10), "Max = 255  Value = 128"),
        Row("sldThin", sldThin, px(10, 65, 190, 8), "Max = 255  Value = 64  BackColor = &HFFFFFF"),
        Row("sldLevels", sldLevels, px(10, 85, 190, 8), "Max = 255  ValueLeft = 20  ValueRight = 230  BackColor = &HFCFCFC"),
        Row("txtNotes", txtNotes, px(10, 105, 190, 60), R"(Text = "多行文本\r\nsecond line"  ScrollBars = 2)"),
        Row("qcaColour", qcaColour, px(10, 175, 200, 70), "BackColor = &HFFFFFF"),
        Row("qppPalette", qppPalette, px(220, 10, 151, 151), ""),
        Row("cpFore", cpFore, px(220, 170, 36, 36), R"(Color = &H0000FF  Focus = True)"),
        Row("cpBack", cpBack, px(262, 170, 36, 36), R"(Color = &HFF8000  Alpha = 128)"),
        Row("qclColours", qclColours, px(385, 10, 150, 130), ""),
        Row("qmbOK", qmbOK, px(310, 175, 60, 24), R"(Text = "确定")"),
    });
    Events.Load = [this] { Form_Load(); };
  }

 private:
  void Form_Load() {
    std::vector<PadEntry> pal;
    // Entry i is red 2i, green 255 - 2i and blue 37i kept to its low byte (i = 7: 259 & 0xFF = 3).
    // Entry 0 is therefore (0, 255, 0), the pure green that the palette-pad probe in main expects.
    for (int i = 0; i < 100; ++i)
      pal.push_back(PadEntry{static_cast<uint8_t>(i * 2), static_cast<uint8_t>(255 - i * 2),
                             static_cast<uint8_t>((i * 37) & 0xFF), 0});
    qppPalette.SetPalData(pal, static_cast<int32_t>(pal.size()));
    // The 0x8000000F entry has its high bit set, which marks a system colour (the kit's
    // TranslateColor maps it to button face); the other values are plain BGR.
    const std::pair<const char*, uint32_t> items[] = {{"红色", 0x0000FF},  {"绿色", 0x00FF00},  {"蓝色", 0xFF0000},
                                                      {"黄色", 0x00FFFF},  {"按钮表面", 0x8000000F}, {"橙色", 0x0080FF},
                                                      {"紫色", 0x800080}};
    for (const auto& it : items) qclColours.AddItem(it.first, it.second);
    qclColours.Refresh();
    // The value is BGR, so this is red 200, green 100 and blue 50.
    qcaColour.Color(0x003264C8);
    // This is a 60 x 24 row-major pixel buffer; row 0 (index x) and row 23 (23 * 60 + x) are
    // overwritten in the darker colour, giving a top and a bottom line.
    std::vector<uint32_t> px(60 * 24, 0xFF4A7EBB);
    for (int x = 0; x < 60; ++x) px[x] = px[23 * 60 + x] = 0xFF2A4E8B;
    qmbOK.PictureMain(StdPicture::FromPixels(60, 24, px.data()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A start failure returns 2, which keeps it apart from the value that ProbeScreen returns.
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  frmWidgets f;
  f.Show();
  POINT origin{0, 0};
  // The probes are in client pixels, and this screen origin is what ProbeScreen offsets them by.
  ClientToScreen(f.hWnd(), &origin);
  // The swatch probe lies inside cpFore, whose Color &H0000FF is BGR pure red.
  const testsupport::ScreenProbe probes[] = {
      {300, 322, RGB(250, 250, 250), "caption bar body"},
      {220 + 3 + 3 + 4, 10 + 24 + 1 + 3 + 4, RGB(0, 255, 0), "palette pad cell 0"},
      {220 + 3 + 10, 170 + 24 + 1 + 10, RGB(255, 0, 0), "swatch"},
  };
  // The screenshot path is the first argument when one is given.
  const int rc = testsupport::ProbeScreen(origin, probes, argc > 1 ? argv[1] : "/tmp/lumora_widgets.png");
  Unload(f);
  return rc;
}
