#include "batch/mBatchPanels.h"

#include <cstddef>
#include <vector>

#include "canvas/mOperations.h"

namespace mBatchPanels {

namespace {

constexpr uint32_t kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000;

Panel AtOnce() { return Panel{Kind::AtOnce}; }
Panel NoPanel() { return Panel{Kind::NoPanel}; }
Panel Colour() { return Panel{Kind::Colour}; }

// One-row slider panel, 240 x 100, OK and Cancel under the row.
Panel Slider1(const char* title, SliderRow row) {
  Panel p{Kind::Slider, 240, 100, title};
  p.rows[0] = row;
  p.okX = 104, p.okY = 68, p.cancelX = 168, p.cancelY = 68;
  return p;
}

Panel Slider3(const char* title, SliderRow a, SliderRow b, SliderRow c) {
  Panel p{Kind::Slider, 240, 200, title, {a, b, c}};
  p.okX = 104, p.okY = 168, p.cancelX = 168, p.cancelY = 168;
  return p;
}

// The small panels with OK and Cancel at the right.
Panel Side(Kind k, int32_t h, const char* title) {
  Panel p{k, 205, h, title};
  p.okX = 136, p.okY = 24, p.cancelX = 136, p.cancelY = 53;
  return p;
}

Panel Size(const char* title, int32_t h, bool anchor, int32_t okX, int32_t okY, int32_t cancelX, int32_t cancelY) {
  Panel p{Kind::Size, 240, h, title};
  p.anchor = anchor;
  p.okX = okX, p.okY = okY, p.cancelX = cancelX, p.cancelY = cancelY;
  return p;
}

SliderRow R(const char* caption, int32_t min, int32_t max, int32_t value, const char* unit, uint32_t color = 0) {
  return SliderRow{caption, color, min, max, value, unit};
}

// The row of an operation's value, with the caption's colour.
SliderRow R(const mOperations::Param& v, uint32_t color = 0) {
  return R(v.name ? v.name : "", v.min, v.max, v.start, v.unit ? v.unit : "", color);
}

// The panel of the operation of batch id whose values three sliders show.
Panel Slider3(int32_t id, std::array<uint32_t, 3> colors = {}) {
  const mOperations::Operation& op = *mOperations::FindBatch(id);
  return Slider3(op.title, R(*op.Shown(0), colors[0]), R(*op.Shown(1), colors[1]), R(*op.Shown(2), colors[2]));
}

std::vector<Panel> Build() {
  std::vector<Panel> t(76);
  t[0] = Size("图像大小", 110, false, 104, 80, 168, 80);
  t[1] = Size("画布大小", 160, true, 168, 100, 168, 128);
  t[4] = Side(Kind::Angle, 120, "旋转");
  t[9] = Side(Kind::Channel, 88, "单色");
  t[10] = Side(Kind::Channel, 88, "反色");
  for (int id : {2, 3, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                 36, 38, 51, 52, 53, 66, 70, 72, 73, 74, 75})
    t[static_cast<size_t>(id)] = AtOnce();
  for (int id : {33, 34, 35}) t[static_cast<size_t>(id)] = Colour();
  for (int id : {37, 45, 60, 61, 64, 69}) t[static_cast<size_t>(id)] = NoPanel();
  t[23] = Slider3(23, {kRed, kGreen, kBlue});
  t[41] = Slider3(41);
  t[62] = Slider3("重影", R("数量", 2, 50, 4, "%"), R("半径", 0, 100, 8, "像素"), R("阈值", 0, 360, 0, "色阶"));
  t[63] = Slider3(63);
  t[65] = Side(Kind::Option, 105, "视频");
  // The one-slider panels: the limits and start value of the operation's
  // value, its title, name and unit unless the panel names its own.
  for (const mOperations::Operation& op : mOperations::All()) {
    if (op.batch.id < 0 || op.ShownCount() != 1) continue;
    const mOperations::Batch& b = op.batch;
    const mOperations::Param& v = op.values[0];
    t[static_cast<size_t>(b.id)] =
        Slider1(b.title ? b.title : op.title,
                R(b.label ? b.label : v.name, v.min, v.max, v.start, b.unit ? b.unit : v.unit ? v.unit : ""));
  }
  return t;
}

}  // namespace

const Panel& PanelOf(int32_t id) {
  static const std::vector<Panel> table = Build();
  static const Panel none{};
  if (id < 0 || id >= static_cast<int32_t>(table.size())) return none;
  return table[static_cast<size_t>(id)];
}

}  // namespace mBatchPanels
