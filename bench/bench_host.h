// The main window's part in a dialog's life for the benchmarks: a form
// holding the editing canvas, with the photo, whose image and engine the
// openers hand over; a parameter dialog shown with a preview of it.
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

// The one form of type F of a benchmark program (F holds the editing canvas
// qCanvas1): made and shown on first use, the photo put on its canvas, and
// kept to the end (the backend goes first).
template <class F>
F& HostOf() {
  static F* h = nullptr;
  if (!h) {
    plat::backend::Start();
    h = new F;
    h->Show();
    plat::test::Pump();
    benchphoto::Reset(*h->qCanvas1.uc_DIB);
  }
  return *h;
}

inline HostForm& Host() { return HostOf<HostForm>(); }

// Loads the parameter dialog d as formW x formH pixels, gives its preview a
// viewW x viewH view at (8, 24) of the image of canvas (with its engine) and
// shows it.
template <class Dialog>
void ShowDialog(Dialog& d, qCanvas& canvas, int viewW, int viewH, int formW, int formH) {
  plat::rt::Load(d);
  d.Move(0, 0, static_cast<float>(formW * 15), static_cast<float>(formH * 15));
  d.qCanvasSimple1.Move(8, 24, static_cast<float>(viewW), static_cast<float>(viewH));
  d.qCanvasSimple1.SetDIB(*canvas.uc_DIB, canvas.uc_DIBFilter.get());
  d.Show();
  plat::test::Pump();
}

}  // namespace benchhost
