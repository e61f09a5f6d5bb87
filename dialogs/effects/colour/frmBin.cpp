#include "dialogs/effects/colour/frmBin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/mEngine.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
const char* const kPaleOption = "BackColor = &HFCFCFC  ForeColor = &HF01010  ";

std::string PreviewText(int32_t filter) { return "EnableFilter = True  Filter = " + std::to_string(filter) + "  TabStop = False"; }
}  // namespace

// The dialog window on the system window colour, with a taskbar button.
frmBin::frmBin() : ModalDialog("frmBin", R"(BackColor = &H80000005  ShowInTaskbar = True  Caption = "")") {
  const std::string o(kPaleOption);
  const int32_t cx[3] = {8, 201, 393};
  std::vector<Row> rows = {
      CaptionRow(598, "转换到二值图"),
      Row("Opt", Opt, 0, px(8, 10, 73, 15), o + R"(Caption = "自动阈值"  Value = True)"),
      Row("Opt", Opt, 1, px(200, 10, 73, 15), o + R"(Caption = "手设阈值")"),
      Row("qsBin", qsBin, px(272, 12, 73, 10), "Min = 0  Max = 255"),
      Row("txtBin", txtBin, px(352, 10, 30, 14),
          R"(Alignment = 2  IsNumText = True  FixNumber = True  Max = 255  Text = "0"
             Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))"),
      Row("Opt", Opt, 2, px(392, 10, 177, 15), o + R"x(Caption = "最佳阀值法(Best Threshold)")x"),
  };
  const int32_t filters[6] = {69, 68, 70, 71, 72, 73};
  for (int16_t k = 0; k < 3; ++k) {
    rows.push_back(Row("shpBin", shpBin, k, px(cx[k] - 1, 29, 182, 137), "BorderColor = &H707070"));
    rows.push_back(Row("cvBin" + std::to_string(k), cvBins[static_cast<size_t>(k)], px(cx[k], 30, 180, 135), PreviewText(filters[k])));
  }
  rows.push_back(Row("Opt", Opt, 3, px(8, 175, 161, 15), o + R"x(Caption = "一维最大熵(Max Entropy)")x"));
  rows.push_back(Row("Opt", Opt, 4, px(200, 175, 97, 15), o + R"x(Caption = "大津法(Otsu)")x"));
  rows.push_back(Row("Opt", Opt, 5, px(392, 175, 129, 15), o + R"x(Caption = "P分位数法(P Tile)")x"));
  for (int16_t k = 3; k < 6; ++k) {
    const int32_t x = k == 3 ? 9 : cx[k - 3];
    rows.push_back(Row("shpBin", shpBin, k, px(x - 1, 194, 182, 137), "BorderColor = &H707070"));
    rows.push_back(Row("cvBin" + std::to_string(k), cvBins[static_cast<size_t>(k)], px(x, 195, 180, 135), PreviewText(filters[k])));
  }
  rows.push_back(OkRow(456, 340));
  rows.push_back(CancelRow(520, 340));
  Layout(px(598, 404), rows);
  // The six whole-image previews render one after another: one working
  // image of the photo's size serves them all.
  for (size_t k = 1; k < cvBins.size(); ++k) cvBins[k].ShareWorkImage(cvBins[0]);
  qsBin.Events.ValueChange = [this] { qsBin_ValueChange(); };
  txtBin.Events.Change = [this] { txtBin_Change(); };
}

void frmBin::DialogLoad() { qsBin.Value(128); }

void frmBin::SetDIB(cDIB& dib, cDIBFilter& filter) {
  document_ = &dib;
  for (int16_t k = 0; k < 6; ++k) cvBin(k).SetDIB(dib, &filter);
  // The slider's handler: the manual preview rendered with the value set at
  // load as it took the image, so only a different value renders again.
  txtBin.Text(std::to_string(qsBin.Value()));
  const auto& p = cvBin(1).Params();
  if (p.size() != 1 || p[0].ToLong() != qsBin.Value()) cvBin(1).SetFilter({qsBin.Value()});
  DisableMainWindow();
}

void frmBin::Open(Form& mainWindow, cDIB& document) {
  const mEngine::Ptr engine = mEngine::New();
  OpenOver(mainWindow, [&] { SetDIB(document, *engine); });
}

// Every step renders the manual preview: no debounce.
void frmBin::qsBin_ValueChange() {
  txtBin.Text(std::to_string(qsBin.Value()));
  cvBin(1).SetFilter({qsBin.Value()});
}

// No typing guard: the box shows the slider's value after each change.
void frmBin::txtBin_Change() {
  const double v = std::nearbyint(std::clamp(mNumText::Value(txtBin.Text()), -1e9, 1e9));
  if (v != qsBin.Value()) qsBin.Value(static_cast<int32_t>(std::clamp(v, 0.0, 255.0)));
}

int32_t frmBin::Method() {
  for (int16_t k = 0; k < 6; ++k)
    if (Opt(k).Value()) return k;
  return 0;
}

void frmBin::cmdOK_Click() {
  DisableMainWindow();
  if (document_) document_->ChangeColorMode(1, Method(), qsBin.Value(), 256);
  Hide();
  plat::rt::Unload(*this);
}
