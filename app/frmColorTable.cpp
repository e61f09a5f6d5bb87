/*
 * Edits the document image's colour table in a palette pad. Form_Load clears DialogAccepted, fills
 * the palette list and copies the image's palette into the pad. Picking a list entry loads a
 * built-in palette into the pad, and each pad change is previewed by putting a temporary palette
 * on the image's DC. OK copies the pad into the image's palette and sets DialogAccepted; Cancel
 * puts the image's own palette back on the DC. Form_Activate hooks the combo for owner drawing
 * once per load, and Form_Unload unhooks it.
 */
#include "app/frmColorTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmColor256.h"
#include "app/mdlColorPad.h"
#include "canvas/qCanvas.h"
#include "document/DocumentHost.h"
#include "image/cDIB.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr const char* kCaption = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010)";

// Null when there is no main host; every handler then skips its canvas work.
qCanvas* DocumentCanvas() {
  DocumentHost* host = MainHost();
  return host ? &host->Canvas() : nullptr;
}

// The first n entries of a table into a palette, with its logical palette.
void CopyInto(cDIBPal& pal, const PadPalette& entries, int32_t n) {
  // Entries go in as blue, green and red with a reserved 0, so a PadEntry and an RGBQUAD agree
  // channel by channel. If no buffer comes back, nothing is copied but the logical palette is
  // still built.
  RGBQUAD* q = pal.InitializePalette(static_cast<int16_t>(n));
  for (int32_t i = 0; q && i < n; ++i)
    q[i] = RGBQUAD{entries[static_cast<size_t>(i)].blue, entries[static_cast<size_t>(i)].green,
                   entries[static_cast<size_t>(i)].red, 0};
  pal.pvBuildLogicalPalette();
}

// The palette goes onto the image's DC first, so the canvas refresh draws with it.
void ShowPalette(const cDIBPal& pal, cDIB& image, qCanvas& canvas) {
  HDC dc = image.hdc();
  pal.SetToHDC(dc);
  canvas.Refresh();
}
}  // namespace

frmColorTable::frmColorTable()
    : Form("frmColorTable", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                               BackColor = &HFFFFFF)") {
  Layout(px(246, 340), {
      Row("QHead1", QHead1, px(0, 0, 246, 24), R"(Caption = "颜色表"  ScanLine = True)"),
      Row("lblName", lblName, px(12, 14), std::string(R"(Caption = "颜色表:"  )") + kCaption),
      Row("cmbColorTable", cmbColorTable, px(64, 10, 168, 200), "Style = 2"),
      Row("QColorTable", QColorTable, px(12, 40, 227, 227), "PadWidth = 14  PadMode = 1"),
      Row("cmdOK", cmdOK, px(92, 280, 66, 24), R"(Text = "确定"  Default = True)"),
      Row("cmdCancel", cmdCancel, px(166, 280, 66, 24), R"(Text = "取消"  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Activate = [this] { Form_Activate(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmbColorTable.Events.Click = [this] { cmbColorTable_Click(); };
  QColorTable.Events.ColorChanged = [this](const PadPalette& p) { QColorTable_ColorChanged(p); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

int32_t frmColorTable::TableSize(const cDIB& image) {
  const int32_t bits = image.PixelBit();
  // 1 to 8 bits give 2 to 256 entries, e.g. 4 bits gives 16; any other depth, such as 24, counts
  // as 256.
  return bits >= 1 && bits <= 8 ? 1 << bits : 256;
}

void frmColorTable::Form_Load() {
  MdlMain::DialogAccepted = false;
  FillPaletteList(cmbColorTable);
  cmbColorTable.ListIndex(0);
  qCanvas* canvas = DocumentCanvas();
  if (!canvas) return;
  cDIBPal& pal = canvas->uc_DIB->PAL;
  // A negative count gives an empty table.
  std::vector<PadEntry> entries(static_cast<size_t>(std::max(pal.Count(), 0)));
  const RGBQUAD* q = pal.PalettePtr();
  for (size_t i = 0; q && i < entries.size(); ++i) entries[i] = PadEntry{q[i].rgbBlue, q[i].rgbGreen, q[i].rgbRed, 0};
  QColorTable.SetPalData(entries, pal.Count());
}

void frmColorTable::Form_Activate() {
  // The flag keeps later activations from hooking again; Form_Unload clears it for the next load.
  if (combosHooked_) return;
  combosHooked_ = true;
  m_OwnerDrawCombo.HookCombo(cmbColorTable.hWnd());
}

void frmColorTable::Form_Unload(int16_t&) {
  m_OwnerDrawCombo.UnHookCombo();
  combosHooked_ = false;
}

// "实际" loads nothing: the pad keeps what it shows.
void frmColorTable::cmbColorTable_Click() {
  // Entry 1 cannot stay chosen: coming from 0 it moves on to 2, and from anywhere else it goes
  // back to 0, without recording the index.
  const int32_t a = cmbColorTable.ListIndex();
  if (a == 1) {
    cmbColorTable.ListIndex(m_LastIndex == 0 ? 2 : 0);
    return;
  }
  if (a >= 2) {
    // Entry a maps to palette a - 1, e.g. 2 to 1. The bytes are red, green, blue triples; fewer
    // than 768 (256 x 3) leave the pad as it was.
    const std::vector<uint8_t> rgb = mdlColorPad::PaletteBytes(a - 1);
    if (rgb.size() >= 768) {
      std::vector<PadEntry> entries(256);
      for (size_t i = 0; i < 256; ++i) entries[i] = PadEntry{rgb[i * 3 + 2], rgb[i * 3 + 1], rgb[i * 3], 0};
      QColorTable.SetPalData(entries, 256);
    }
  }
  m_LastIndex = a;
}

// A live preview: the bitmap's colour table takes the pad's colours; the
// image's palette object stays as it is until OK.
void frmColorTable::QColorTable_ColorChanged(const PadPalette& entries) {
  qCanvas* canvas = DocumentCanvas();
  if (!canvas) return;
  cDIB& image = *canvas->uc_DIB;
  cDIBPal preview;
  // E.g. a 4-bit image with 256 pad entries previews 16.
  CopyInto(preview, entries, std::min(QColorTable.PalCountCurrent(), TableSize(image)));
  ShowPalette(preview, image, *canvas);
}

void frmColorTable::cmdOK_Click() {
  if (qCanvas* canvas = DocumentCanvas()) {
    cDIB& image = *canvas->uc_DIB;
    CopyInto(image.PAL, QColorTable.PalPtr(), std::min(QColorTable.PalCountCurrent(), TableSize(image)));
    ShowPalette(image.PAL, image, *canvas);
  }
  // Set even when there is no canvas to write to.
  MdlMain::DialogAccepted = true;
  rt::Unload(*this);
}

void frmColorTable::cmdCancel_Click() {
  // Reapplying the unchanged palette undoes any preview.
  if (qCanvas* canvas = DocumentCanvas()) ShowPalette(canvas->uc_DIB->PAL, *canvas->uc_DIB, *canvas);
  rt::Unload(*this);
}
