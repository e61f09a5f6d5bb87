// The parameter dialogs opened the way the main window's menu will open
// them: a real main window with a photo as its document, the dialog's opener
// (preview SetDIB with the document image and the main engine, modal show)
// run under the form driver, and a record of what each preview rendered.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "canvas/preview_filters.h"
#include "canvas/qCanvasSimple.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/runtime/form_driver.h"

namespace dlgtest {

class DialogTest : public mwtest::MainWindowTest {
 protected:
  // The clock is faked before the main window is made, so its timers and
  // the dialogs' run on it.
  DialogTest() : clock(std::make_unique<plat::test::FakeClock>(100000)) {}
  void TearDown() override {
    drive.ExpectNoPendingSteps();
    mwtest::MainWindowTest::TearDown();
    for (plat::rt::Form* g : std::vector<plat::rt::Form*>(plat::rt::Form::Loaded())) g->Unload(5);
    plat::test::Pump();
  }

  // The built-in photograph of ImageMagick, resized to w x h, as the document.
  bool OpenPhoto(int w, int h) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) return false;
    const std::string path = TempFile("photo_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    const std::string cmd =
        "convert rose: -resize " + std::to_string(w) + "x" + std::to_string(h) + "! -type TrueColor PNG24:" + path;
    if (std::system(cmd.c_str()) != 0) return false;
    return f->OpenFile(path);
  }
  cDIB& Document() { return *f->qCanvas1.uc_DIB; }
  cDIBFilter& Engine() { return *f->qCanvas1.uc_DIBFilter; }

  // Opens the dialog through its opener with the steps queued before.
  void Open(ParamDialog& d) {
    drive.Run([&] { d.Open(*f, f->qCanvas1); });
  }

  // Every rendering of a dialog's preview with an effect (SetFilter, zoom,
  // panning, resizing): the member and arguments it ran ("-" when the stored
  // values did not fit).
  void Record(ParamDialog& d) {
    d.qCanvasSimple1.Dispatch = [this](qCanvasSimple& c, cDIB& work) {
      const PreviewCall call = PreparePreviewFilter(c.Filter(), c.Params());
      renders.push_back(call.kind == PreviewCall::Run ? call.text : "-");
      return ApplyPreviewFilter(c.Filter(), c.Params(), c.Engine(), work);
    };
  }
  std::vector<std::string> Renders() { return std::exchange(renders, {}); }

  std::unique_ptr<plat::test::FakeClock> clock;
  formtest::FormDriver drive;
  std::vector<std::string> renders;
};

// A dialog that also notes each preview it asks for (one SetFilter each):
// the member and arguments the preview filter runs for those values.
template <class D>
class Logged : public D {
 public:
  std::vector<plat::rt::Variant> PreviewValues() override {
    std::vector<plat::rt::Variant> v = D::PreviewValues();
    const PreviewCall call = PreparePreviewFilter(this->qCanvasSimple1.Filter(), v);
    previews.push_back(call.kind == PreviewCall::Run ? call.text : "-");
    return v;
  }
  std::vector<std::string> Take() { return std::exchange(previews, {}); }
  std::vector<std::string> previews;
};

// What the screen picture (a PNG of FormDriver::Capture of the form) shows
// where the preview canvas lies: that part of the picture, read back; false
// when the file cannot be read or the canvas lies outside it.
inline bool PreviewInPicture(plat::rt::Form& form, qCanvasSimple& canvas, const std::string& png, cDIB& out) {
  cDIB shot;
  if (png.empty() || !shot.CreateFromFile(png, false)) return false;
  plat::RECT f{}, c{};
  if (!plat::GetWindowRect(form.hWnd(), &f) || !plat::GetWindowRect(canvas.picPaint.hWnd(), &c)) return false;
  const int x0 = c.left - f.left, y0 = c.top - f.top, w = c.right - c.left, h = c.bottom - c.top;
  if (x0 < 0 || y0 < 0 || x0 + w > shot.Width() || y0 + h > shot.Height()) return false;
  if (!out.Create(w, h, 24)) return false;
  return plat::BitBlt(out.hdc(), 0, 0, w, h, shot.hdc(), x0, y0, plat::SRCCOPY) != 0;
}

// The preview canvas's own surface (what it painted last).
inline bool PreviewSurface(qCanvasSimple& canvas, cDIB& out) { return out.CreateFromHdc(canvas.picPaint.hDC(), 24); }

// Whole-image byte comparison of two images of one size and depth.
inline bool SameBytes(const cDIB& a, const cDIB& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.ColorBit() != b.ColorBit()) return false;
  const size_t n = static_cast<size_t>(a.widthBytes()) * static_cast<size_t>(a.Height());
  return std::equal(a.lpBits(), a.lpBits() + n, b.lpBits());
}

}  // namespace dlgtest
