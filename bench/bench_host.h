// The main window's part in a dialog's life for the benchmarks: a form
// holding the editing canvas, with the photo, whose image and engine the
// openers hand over.
#pragma once

#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace benchhost {

class HostForm : public plat::rt::Form {
 public:
  qCanvas qCanvas1;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(plat::rt::px(900, 700), {plat::rt::Row("qCanvas1", qCanvas1, plat::rt::px(0, 0, 900, 700), "")});
  }
};

inline HostForm& Host() {
  static HostForm* h = nullptr;  // kept to the end: the backend goes first
  if (!h) {
    plat::backend::Start();
    h = new HostForm;
    h->Show();
    plat::test::Pump();
    benchphoto::Reset(*h->qCanvas1.uc_DIB);
  }
  return *h;
}

}  // namespace benchhost
