// The geometry dialogs opened from the main window's menus over a small
// document whose pixels a test chooses, and driven by scripted input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/menu.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/runtime/form_driver.h"

namespace geotest {

class GeometryTest : public mwtest::MainWindowTest {
 protected:
  void TearDown() override {
    drive.ExpectNoPendingSteps();
    mwtest::MainWindowTest::TearDown();
    for (plat::rt::Form* g : std::vector<plat::rt::Form*>(plat::rt::Form::Loaded())) g->Unload(5);
    plat::test::Pump();
    mGeometryHost::BackgroundColor = nullptr;
    mGeometryHost::LastFilename = nullptr;
    mGeometryHost::ShowOpenDialog = nullptr;
  }

  // A w x h document of the given depth whose pixel (x, y) counted from the
  // top is pixel(x, y) (0xRRGGBB), saved as name and opened.
  std::string OpenDocument(int w, int h, const std::function<uint32_t(int, int)>& pixel, int bits = 24,
                           const std::string& name = "doc.bmp") {
    const std::string path = TempFile(name);
    cDIB d;
    EXPECT_TRUE(d.Create(w, h, bits));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(d, x, y, pixel(x, y));
    EXPECT_TRUE(d.SaveBMP(path));
    EXPECT_TRUE(f->OpenFile(path));
    return path;
  }
  // Distinct colours: red from x, green from y.
  static uint32_t Ramp(int x, int y) { return static_cast<uint32_t>((20 + 20 * (x % 11)) << 16 | (10 + 40 * (y % 6)) << 8 | 77); }

  static uint32_t Pixel(const cDIB& d, int x, int y) {
    const PixelRows r = d.Rows();
    const uint8_t* p = r.bits + static_cast<ptrdiff_t>(d.Height() - 1 - y) * r.stride + x * (d.ColorBit() / 8);
    if (d.ColorBit() == 8) return p[0];
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
  static uint8_t Alpha(const cDIB& d, int x, int y) {
    const PixelRows r = d.Rows();
    return r.bits[static_cast<ptrdiff_t>(d.Height() - 1 - y) * r.stride + x * 4 + 3];
  }
  static void SetPixel(cDIB& d, int x, int y, uint32_t rgb) {
    const PixelRows r = d.Rows();
    uint8_t* p = r.bits + static_cast<ptrdiff_t>(d.Height() - 1 - y) * r.stride + x * (d.ColorBit() / 8);
    if (d.ColorBit() == 8) {
      p[0] = rgb & 0xFF;  // a palette index
      return;
    }
    p[0] = rgb & 0xFF;
    p[1] = rgb >> 8 & 0xFF;
    p[2] = rgb >> 16 & 0xFF;
    if (d.ColorBit() == 32) p[3] = 255;
  }
  cDIB& Doc() { return *f->qCanvas1.uc_DIB; }
  std::vector<uint32_t> AllPixels() {
    std::vector<uint32_t> v;
    for (int y = 0; y < Doc().Height(); ++y)
      for (int x = 0; x < Doc().Width(); ++x) v.push_back(Pixel(Doc(), x, y));
    return v;
  }
  // The selection as the canvas hands it to the engine: inclusive pixels.
  void Select(int l, int t, int r, int b) { f->qCanvas1.uc_DIBFilter->SetProcessArea(l, r, t, b); }

  plat::rt::Menu& Item(const char* name, int16_t index = -1) {
    return static_cast<plat::rt::Menu&>(formtest::FormDriver::Find(*f, name, index));
  }
  // Clicks a menu item as its menu does; returns when its command has ended.
  void Click(plat::rt::Menu& m) {
    drive.Run([&] { m.RaiseClick(); });
  }
  // Selects all of a box's text and types over it.
  void TypeInto(plat::rt::Control& box, const std::string& text) {
    drive.Click(box);
    drive.Chord({plat::VK_CONTROL, 'A'});
    drive.Type(text);
  }

  formtest::FormDriver drive;
};

}  // namespace geotest
