// Small steps the dialogs of this folder share on top of the frame.
#pragma once

#include <string>
#include <vector>

#include "dialogs/effects/frame/ParamDialog.h"

namespace mDialogSteps {

// The frame's fit zoom step, shown and written to the preview.
inline void ShowFitStep(ParamDialog& d) {
  d.ZoomIndex = d.ZoomUBound();
  d.cmdZoomIn.Enabled(d.ZoomIndex > -7);
  d.cmdZoomOut.Enabled(d.ZoomIndex < d.ZoomUBound());
  d.lblZoom.Caption(ParamDialog::ZoomText(d.ZoomStep()));
  d.qCanvasSimple1.ZoomScale(d.ZoomStep());
}

// Rows moved by (dx, dy) pixels.
inline std::vector<plat::rt::Row> Shifted(std::vector<plat::rt::Row> rows, double dx, double dy) {
  for (plat::rt::Row& r : rows) {
    r.place.x += dx;
    r.place.y += dy;
  }
  return rows;
}

// The timer of each row made stopped (it runs once a change starts it).
inline std::vector<plat::rt::Row> TimersStopped(std::vector<plat::rt::Row> rows) {
  for (plat::rt::Row& r : rows)
    if (r.name == "tmrFilter") r.text = "Interval = 200  Enabled = False";
  return rows;
}

// Each row placed inside a container control.
inline std::vector<plat::rt::Row> Inside(std::vector<plat::rt::Row> rows, plat::rt::Control& container) {
  for (plat::rt::Row& r : rows) r = r.In(container);
  return rows;
}

}  // namespace mDialogSteps
