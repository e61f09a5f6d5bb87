/*
 * Lays out three colour rows and keeps the colour only in the three sliders: each getter reads a
 * slider's low byte and each setter writes one. A slider change copies its value into its box,
 * repaints the other two bars and raises RGBChange. A box change parses the text and sets the
 * slider. Resize keeps the control 70 pixels high and sizes the rows before repainting every bar.
 */
#include "Controls/widgets/QColorAdjust.h"

#include <cmath>

#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

QColorAdjust::QColorAdjust() {
  ScaleMode(3);
  const char* box = R"(Text = "0"  Max = 255  IsNumText = True  FixNumber = True  MaxLength = 0
                       Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";
  const char* bar = "AutoRedraw = True  BorderStyle = 0  ScaleMode = 3";
  const char* lbl = R"(AutoSize = True  Font = Font(Name = "Verdana", Size = Currency(9), Weight = 700, Charset = 0))";
  Layout({
      Row("lblR", lblR, px(5, 5), std::string(R"(Caption = "R"  )") + lbl),
      Row("lblG", lblG, px(4, 25), std::string(R"(Caption = "G"  )") + lbl),
      Row("lblB", lblB, px(5, 45), std::string(R"(Caption = "B"  )") + lbl),
      Row("picRGB(0)", picRGB[0], px(25, 10, 100, 6), bar),
      Row("picRGB(1)", picRGB[1], px(25, 30, 100, 6), bar),
      Row("picRGB(2)", picRGB[2], px(25, 50, 100, 6), bar),
      Row("qmsRGB(0)", qmsRGB[0], px(21, 15, 108, 8), "Max = 255"),
      Row("qmsRGB(1)", qmsRGB[1], px(21, 35, 108, 8), "Max = 255"),
      Row("qmsRGB(2)", qmsRGB[2], px(21, 55, 108, 8), "Max = 255"),
      Row("txtRGB(0)", txtRGB[0], px(130, 5, 36, 16), box),
      Row("txtRGB(1)", txtRGB[1], px(130, 25, 36, 16), box),
      Row("txtRGB(2)", txtRGB[2], px(130, 45, 36, 16), box),
  });
  for (int k = 0; k < 3; ++k) {
    // Both the live change and the final change of a slider go through SliderChanged.
    qmsRGB[k].Events.ValueChange = [this, k] { SliderChanged(k); };
    qmsRGB[k].Events.ValueChangeDone = [this, k] { SliderChanged(k); };
    txtRGB[k].Events.Change = [this, k] { BoxChanged(k); };
  }
}

void QColorAdjust::Initialize() { PaintBars(); }

uint32_t QColorAdjust::Color() const {
  // Packed as 0x00BBGGRR: R 255, G 128 and B 0 give 255 + 32768 = 33023.
  return static_cast<uint32_t>(ColorR() + 256 * ColorG() + 65536 * ColorB());
}

void QColorAdjust::Color(int32_t c) {
  // Out-of-range colours are clamped before splitting, so -5 becomes black and anything above
  // 0xFFFFFF becomes white.
  if (c < 0) c = 0;
  if (c > 0x00FFFFFF) c = 0x00FFFFFF;
  qmsRGB[0].Value(c & 0xFF);
  qmsRGB[1].Value((c >> 8) & 0xFF);
  qmsRGB[2].Value((c >> 16) & 0xFF);
  PropertyChanged("Color");
}

void QColorAdjust::ColorR(int32_t v) {
  // Only the low byte is used, so 300 sets 44.
  qmsRGB[0].Value(v & 0xFF);
  PropertyChanged("ColorR");
}
void QColorAdjust::ColorG(int32_t v) {
  qmsRGB[1].Value(v & 0xFF);
  PropertyChanged("ColorG");
}
void QColorAdjust::ColorB(int32_t v) {
  qmsRGB[2].Value(v & 0xFF);
  PropertyChanged("ColorB");
}

void QColorAdjust::BackColor(uint32_t v) {
  for (int k = 0; k < 3; ++k) qmsRGB[k].BackColor(v);
  lblR.BackColor(v);
  lblG.BackColor(v);
  lblB.BackColor(v);
  PropertyChanged("BackColor");
}

void QColorAdjust::SliderChanged(int k) {
  txtRGB[k].Text(std::to_string(qmsRGB[k].Value()));
  cGDIplus_Draw d;
  d.LineType(1);
  d.SmoothMode(4);
  d.LineDashStyle(0);
  d.DrawWidth(CLng(static_cast<double>(Screen().TwipsPerPixelY()) + picRGB[k].Height()));
  int32_t w = static_cast<int32_t>(picRGB[k].Width());
  uint8_t ch[3] = {static_cast<uint8_t>(ColorR()), static_cast<uint8_t>(ColorG()), static_cast<uint8_t>(ColorB())};
  // Bar j shows channel j running from 0 to 255 with the other two channels at their current
  // values. A change to channel k therefore alters every bar except its own.
  for (int j = 0; j < 3; ++j) {
    if (j == k) continue;
    uint8_t a[3] = {ch[0], ch[1], ch[2]}, b[3] = {ch[0], ch[1], ch[2]};
    a[j] = 0;
    b[j] = 255;
    d.DrawColor1(cGDIplus_Draw::GdiRGB(a[0], a[1], a[2], 255));
    d.DrawColor2(cGDIplus_Draw::GdiRGB(b[0], b[1], b[2], 255));
    d.gDrawLine(picRGB[j].hDC(), 0, 0, w, 0);
    picRGB[j].Refresh();
  }
  // The handler gets copies, so values it stores are not read back.
  uint8_t R = ch[0], G = ch[1], B = ch[2];
  int32_t c = R + 256 * G + 65536 * B;
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.RGBChange; }, R, G, B, c);
}

void QColorAdjust::BoxChanged(int k) {
  double v = mNumText::Value(txtRGB[k].Text());
  // Clamped to ±2e9 so that the conversion to a 32-bit long stays in range.
  if (std::fabs(v) > 2e9) v = v < 0 ? -2e9 : 2e9;
  qmsRGB[k].Value(CLng(v));
}

void QColorAdjust::PaintBars() {
  int32_t w = static_cast<int32_t>(picRGB[0].Width()), h = static_cast<int32_t>(picRGB[0].Height());
  cDIB d;
  // Without a DIB, the bars keep their old paint.
  if (!d.Create(w, h, 32, -1)) return;
  for (int k = 0; k < 3; ++k) {
    // Bar k gets the two channels other than k: bar 0 uses G and B, bar 1 uses R and B, and bar 2
    // uses R and G.
    uint8_t c1 = static_cast<uint8_t>(k == 0 ? ColorG() : ColorR());
    uint8_t c2 = static_cast<uint8_t>(k == 2 ? ColorG() : ColorB());
    d.LineRGB(k, c1, c2);
    d.Paint(picRGB[k].hDC(), 0, 0);
    picRGB[k].Refresh();
  }
}

void QColorAdjust::Resize() {
  float tw = Screen().TwipsPerPixelY();
  int w = static_cast<int>(InnerWidth() / tw);
  // A height other than 70 pixels, or a width under 75, is corrected first; Size raises Resize
  // again, and that second call does the layout.
  if (static_cast<int>(InnerHeight() / tw) != 70 || w < 75) {
    Size((w < 75 ? 75 : w) * tw, 70 * tw);
    return;  // the nested resize lays out
  }
  // Widths follow w: at w 170 the bars are 100 wide, the sliders 108, and the boxes start at 130,
  // which is the constructor's layout.
  for (int k = 0; k < 3; ++k) {
    picRGB[k].Move(picRGB[0].Left(), picRGB[k].Top(), static_cast<float>(w - 70), picRGB[k].Height());
    qmsRGB[k].Move(qmsRGB[0].Left(), qmsRGB[k].Top(), static_cast<float>(w - 62));
    txtRGB[k].Move(static_cast<float>(w - 40), txtRGB[k].Top());
  }
  PaintBars();
}

void QColorAdjust::InitProperties() {
  for (int k = 0; k < 3; ++k) qmsRGB[k].Value(0);
}

void QColorAdjust::ReadProperties(PropertyBag& b) {
  // Only BackColor is read; the colour itself is not persisted, and InitProperties starts all
  // three channels at 0.
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t(0x8000000F))).ToLong()));
}

void QColorAdjust::WriteProperties(PropertyBag& b) {
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor())), Variant(int32_t(0x8000000F)));
}
