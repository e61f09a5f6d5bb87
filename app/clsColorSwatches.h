// The main window's two drawing colours: the foreground and background
// swatches, the colour adjuster every choice goes through, and the canvas's
// pen and background colours that follow them. Every way of choosing a
// colour (a swatch, swap and reset, the adjuster's sliders, the spectrum,
// the palette pad, the colour lists) sets the adjuster's colour; the
// adjuster's report writes the current swatch and the canvas colour.
//
// Header only: the controls live in the widget library, which itself uses
// the shell's modules.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QColorAdjust.h"
#include "Controls/widgets/QColorList.h"
#include "Controls/widgets/QPalPad.h"
#include "app/mdlColorPad.h"
#include "canvas/qCanvas.h"
#include "platform/gdi/gdi.h"

class clsColorSwatches {
 public:
  // fillSettings: the fill settings of the drawing tools, run after every
  // stored colour so that the fill colour follows the background swatch.
  // spectrumButton: where the button held on the spectrum is remembered
  // (the object's own when null).
  clsColorSwatches(ColorPad& fore, ColorPad& back, QColorAdjust& adjuster, qCanvas& canvas,
                   std::function<void()> fillSettings, int16_t* spectrumButton = nullptr)
      : fore_(fore),
        back_(back),
        qca_(adjuster),
        canvas_(canvas),
        fillSettings_(std::move(fillSettings)),
        spectrumButton_(spectrumButton ? *spectrumButton : ownButton_) {}

  // Binds the swatches' Click and ColorChange and the adjuster's report.
  void Bind() {
    fore_.Events.Click = [this] { SwatchClick(0); };
    back_.Events.Click = [this] { SwatchClick(1); };
    fore_.Events.ColorChange = [this] { SwatchColorChange(0); };
    back_.Events.ColorChange = [this] { SwatchColorChange(1); };
    qca_.Events.RGBChange = [this](uint8_t&, uint8_t&, uint8_t&, int32_t& Color) { AdjusterColor(Color); };
  }

  ColorPad& Swatch(int i) { return i == 0 ? fore_ : back_; }

  // Swatch i becomes the current one: its Focus on, the other's off.
  void MakeCurrent(int i) {
    Swatch(i).Focus(true);
    Swatch(1 - i).Focus(false);
  }

  void SwatchClick(int i) {
    MakeCurrent(i);
    qca_.Color(static_cast<int32_t>(Swatch(i).Color()));
  }

  // After the swatch's own colour dialog was confirmed.
  void SwatchColorChange(int i) {
    qca_.Color(static_cast<int32_t>(Swatch(i).Color()));
    if (fillSettings_) fillSettings_();
  }

  // imgColor(0): swap the two colours.
  void Swap() {
    const uint32_t f = fore_.Color();
    fore_.Color(back_.Color());
    back_.Color(f);
    qca_.Color(static_cast<int32_t>(CurrentColor()));
    CanvasColorsFromSwatches();
  }

  // imgColor(1): black and white.
  void Reset() {
    fore_.Color(0);
    back_.Color(0xFFFFFF);
    qca_.Color(static_cast<int32_t>(CurrentColor()));
    CanvasColorsFromSwatches();
  }

  // The adjuster reported a colour: store it into the current swatch.
  void AdjusterColor(int32_t colour) {
    ColorPad* target = &fore_;
    if (fore_.Focus()) {
      canvas_.DrawForeColor(colour);
    } else if (back_.Focus()) {
      canvas_.DrawBackColor(colour);
      target = &back_;
    }
    target->Color(static_cast<uint32_t>(colour));
    if (fillSettings_) fillSettings_();
  }

  // A colour chosen on the palette pad with a button: 1 the foreground,
  // 2 the background, any other the current swatch.
  void PadChooseColor(uint32_t colour, int16_t button) {
    if (button == 1) MakeCurrent(0);
    else if (button == 2) MakeCurrent(1);
    qca_.Color(static_cast<int32_t>(colour));
  }

  // A colour-list item released: the current swatch takes it, whatever the button.
  void ListItemColor(uint32_t colour) { qca_.Color(static_cast<int32_t>(colour)); }

  // Spectrum picking on a picture box whose DC is dc (pixel coordinates).
  void SpectrumDown(int16_t button, plat::HDC dc, int x, int y) {
    spectrumButton_ = button;
    SpectrumMove(button, dc, x, y);
  }
  void SpectrumMove(int16_t state, plat::HDC dc, int x, int y) {
    if (spectrumButton_ == 0 || state != spectrumButton_) return;
    const plat::COLORREF c = plat::GetPixel(dc, x, y);
    if (static_cast<int32_t>(c) < 0) return;  // no colour there
    if (spectrumButton_ == 1) MakeCurrent(0);
    else if (spectrumButton_ == 2) MakeCurrent(1);
    qca_.Color(static_cast<int32_t>(c));
  }
  void SpectrumUp(int16_t state, plat::HDC dc, int x, int y) {
    SpectrumMove(state, dc, x, y);
    spectrumButton_ = 0;
  }

  void CanvasColorsFromSwatches() {
    canvas_.DrawForeColor(static_cast<int32_t>(fore_.Color()));
    canvas_.DrawBackColor(static_cast<int32_t>(back_.Color()));
  }

  // The current swatch's colour (the foreground's when none is current).
  uint32_t CurrentColor() const { return back_.Focus() && !fore_.Focus() ? back_.Color() : fore_.Color(); }

  // Palette n into the pad, every cell in use (state 0); colour k in cell k.
  static void LoadPadPalette(QPalPad& pad, int32_t n) {
    const std::vector<uint8_t> bytes = mdlColorPad::PaletteBytes(n);
    std::vector<PadEntry> pal(256);
    for (size_t k = 0; k < 256 && 3 * k + 2 < bytes.size(); ++k)
      pal[k] = PadEntry{bytes[3 * k + 2], bytes[3 * k + 1], bytes[3 * k], 0};
    pad.SetPalData(pal, 256);
  }

  // Colour list n into the list: emptied, its entries added in order, redrawn.
  static void LoadColorList(QColorList& list, int32_t n) {
    list.Clear();
    for (const mdlColorPad::ColorListItem& it : mdlColorPad::ColorListItems(n)) list.AddItem(it.Name, it.Color);
    list.Refresh();
  }

 private:
  ColorPad& fore_;
  ColorPad& back_;
  QColorAdjust& qca_;
  qCanvas& canvas_;
  std::function<void()> fillSettings_;
  int16_t ownButton_ = 0;
  int16_t& spectrumButton_;
};
