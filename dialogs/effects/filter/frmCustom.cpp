#include "dialogs/effects/filter/frmCustom.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace plat::rt;

namespace {
const char* const kBox = R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0
                            Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";

// The leading number of a text rounded half to even and held in [lo, hi].
double Whole(const std::string& text, double lo, double hi) {
  return std::clamp(std::nearbyint(mNumText::Value(text)), lo, hi);
}
}  // namespace

const frmCustom::Kernel frmCustom::kDefaultKernel = {0, 0, 0,  0, 0, 0, 0, -1, 0, 0, 0, -1, 5,
                                                    -1, 0, 0, 0, -1, 0, 0, 0, 0,  0, 0, 0};

// The frame's controls stand where this dialog puts them; the kernel boxes
// come first in the tab order, row by row.
frmCustom::frmCustom()
    : ParamSliders("frmCustom", "BackColor = &H80000005  ShowInTaskbar = True  ") {
  Rows frame = FrameRows(561, "自定", 158);
  // The zoom buttons take no focus: the first kernel box has it at the
  // start, and Enter there is OK.
  auto place = [&](const char* name, Place p) -> Row {
    for (const Row& r : frame)
      if (r.name == name) {
        Row c = r;
        c.place = p;
        if (c.name == "cmdZoomOut" || c.name == "cmdZoomIn") c.text += "  TabStop = False";
        return c;
      }
    return frame.front();
  };
  Rows rows = {place("QHead1", px(0, 0, 561, 24)),
               place("qCanvasSimple1", px(9, 9, 280, 210)),
               place("shpStyle", px(8, 8, 282, 212)),
               place("cmdZoomOut", px(73, 225, 16, 16)),
               place("lblZoom", px(89, 227, 104, 12)),
               place("cmdZoomIn", px(193, 225, 16, 16))};
  for (int16_t i = 0; i < 25; ++i) {
    const std::string w = std::to_string(kDefaultKernel[static_cast<size_t>(i)]);
    rows.push_back(Row("txtCustom", txtCustom, i, px(303 + 50 * (i % 5), 24 + 32 * (i / 5), 38, 20),
                       std::string(kBox) + "Min = -999  Max = 999  Text = \"" + w + "\""));
  }
  const std::string label(framedesign::kLabel);
  rows.push_back(Row("Label1", Label1, px(335, 188), label + R"(Caption = "缩放:")"));
  rows.push_back(Row("txtScale", txtScale, px(375, 184, 38, 20), std::string(kBox) + R"(Min = 1  Max = 9999  Text = "1")"));
  rows.push_back(Row("Label2", Label2, px(447, 188), label + R"(Caption = "位移:")"));
  rows.push_back(
      Row("txtOffset", txtOffset, px(479, 184, 38, 20), std::string(kBox) + R"(Min = -9999  Max = 9999  Text = "0")"));
  rows.push_back(place("cmdReset", px(344, 228, 56, 24)));
  rows.push_back(place("cmdOK", px(424, 228, 56, 24)));
  rows.push_back(place("cmdCancel", px(488, 228, 56, 24)));
  rows.push_back(place("Label3", px(311, 32)));
  Layout(px(561, 295), rows);
  txtCustom.Events.Change = [this](int16_t i) { txtCustom_Change(i); };
  txtScale.Events.Change = [this] { Param_Change(); };
  txtOffset.Events.Change = [this] { Param_Change(); };
}

void frmCustom::Defaults() {
  CustomKernel = kDefaultKernel;
  for (int16_t i = 0; i < 25; ++i) txtCustom(i).Text(std::to_string(CustomKernel[static_cast<size_t>(i)]));
  txtScale.Text("1");
  txtOffset.Text("0");
}

std::vector<uint8_t> frmCustom::KernelBytes() const {
  std::vector<uint8_t> b;
  b.reserve(50);
  for (int16_t w : CustomKernel) {
    const auto u = static_cast<uint16_t>(w);
    b.push_back(static_cast<uint8_t>(u & 0xFF));
    b.push_back(static_cast<uint8_t>(u >> 8));
  }
  return b;
}

// The kernel by value, then scale and offset as numbers (OK runs the same:
// the boxes hold their limits once they lose the focus or take Enter).
std::vector<Variant> frmCustom::PreviewValues() {
  return {Variant(KernelBytes()), mNumText::Value(txtScale.Text()), mNumText::Value(txtOffset.Text())};
}

// A box's own correction raises Change again, so weight and preview end on
// the corrected value.
void frmCustom::txtCustom_Change(int16_t i) {
  if (Loading) return;
  CustomKernel[static_cast<size_t>(i)] = static_cast<int16_t>(Whole(txtCustom(i).Text(), -32768, 32767));
  Preview();
}

void frmCustom::Param_Change() {
  if (!Loading) Preview();
}
