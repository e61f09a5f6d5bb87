// Palette pad: a colour table of up to 256 entries shown as a 16 x 16 grid.
// Pick mode reports the colour under a dragging pointer; edit mode selects a
// run of cells and edits its first and last colour in the colour dialog,
// grading the cells between.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Controls/shared/mDialogColorEx.h"
#include "image/cDIB.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// One table entry: blue, green, red and the state (255 = empty cell).
struct PadEntry {
  uint8_t blue = 0, green = 0, red = 0, state = 0;
  uint32_t Colour() const { return red + green * 256u + blue * 65536u; }
  bool operator==(const PadEntry&) const = default;
};
using PadPalette = std::array<PadEntry, 256>;

class QPalPad : public plat::rt::UserControl, public mDialogColorEx::PadTarget {
 public:
  struct EventsT {
    std::function<void(uint32_t& csColor, int16_t& Button)> ChooseColor;
    std::function<void(const PadPalette& PalPtr)> ColorChanged;
  } Events;

  plat::rt::PictureBox picPad;

  QPalPad();
  ~QPalPad() override;

  // The pad's table (what PalPtr addresses).
  const PadPalette& PalPtr() const { return pal_; }
  int32_t PalCountChange() const { return Count(work_); }
  int32_t PalCountCurrent() const { return Count(pal_); }
  plat::HDC hdc() const { return hDC(); }
  void Refresh() override;
  // Empties the pad's table. (Also the run time's creation event, which
  // leaves the table as it is.)
  void Initialize() override;
  // Copies the first PalCount entries (at most 256 and at most the array's size).
  void SetPalData(const std::vector<PadEntry>& Pal, int32_t PalCount);
  // The first PalCountCurrent entries of the pad's table.
  void GetPalData(std::vector<PadEntry>& Pal) const;
  int32_t PadWidth() const { return padWidth_; }
  void PadWidth(int32_t v);
  int32_t PadMode() const { return padMode_; }
  void PadMode(int32_t v);

  void SetSelectionColor(uint32_t& Color) override;

  const PadPalette& WorkingTable() const { return work_; }

 protected:
  void InitProperties() override;
  void Terminate() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  static int32_t Count(const PadPalette& t);
  void Fit();
  void PlacePad();
  void DrawPad(PadPalette& t, plat::HDC dc);
  void DrawCellMark(const PadPalette& t, int32_t c, int32_t r, plat::HDC dc);
  void DrawSelection(const PadPalette& t, plat::HDC dc);
  void Cell(float x, float y, int32_t& c, int32_t& r) const;
  void PadDown(int16_t button, float x, float y);
  void PadMove(int16_t button, float x, float y);
  void PadUp(int16_t button, float x, float y);
  void RaiseColorChanged(const PadPalette& t);
  void ShowOffscreen();

  PadPalette pal_{}, work_{};
  int32_t padWidth_ = 9, padMode_ = 0;
  int32_t firstC_ = 0, firstR_ = 0, lastC_ = 0, lastR_ = 0;
  int32_t phase_ = 0;
  bool held_ = false;
  int16_t button_ = -1;
  cDIB off_;
  bool offLive_ = false;
  bool sited_ = false;
  plat::HBRUSH emptyBrush_{};
  plat::LONG_PTR handle_ = 0;
};
