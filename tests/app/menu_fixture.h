// The main window with a document and a selection, its menus clicked and
// the modal windows they open scripted by the form driver.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/kernel/clock.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/runtime/form_driver.h"

namespace mwtest {

class MenuTest : public MainWindowTest {
 protected:
  MenuTest() : clock(std::make_unique<plat::test::FakeClock>(100000)) {}
  void TearDown() override {
    drive.ExpectNoPendingSteps();
    MainWindowTest::TearDown();
    for (plat::rt::Form* g : std::vector<plat::rt::Form*>(plat::rt::Form::Loaded())) g->Unload(5);
    plat::test::Pump();
  }

  // A w x h document of the given depth: red rises across, green down, blue
  // in a pattern of both, all inside 40..220 so that stretches have room; or
  // of one colour (0xRRGGBB).
  void OpenDocument(int w = 40, int h = 30, int bits = 24, int64_t fill = -1) {
    const std::string path = TempFile("doc" + std::to_string(bits) + ".bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(w, h, bits));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t r = 60 + x * 3 % 160, g = 50 + y * 4 % 160, b = 90 + (x * 7 + y * 5) % 60;
        SetPixel(d, x, y, fill >= 0 ? static_cast<uint32_t>(fill) : r << 16 | g << 8 | b);
      }
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
  // A pixel counted from the top (0xRRGGBB).
  static uint32_t Pixel(const cDIB& d, int x, int y) {
    const PixelRows r = d.Rows();
    const uint8_t* p = r.bits + static_cast<ptrdiff_t>(d.Height() - 1 - y) * r.stride + x * (d.ColorBit() / 8);
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }
  static void SetPixel(cDIB& d, int x, int y, uint32_t rgb) {
    const PixelRows r = d.Rows();
    uint8_t* p = r.bits + static_cast<ptrdiff_t>(d.Height() - 1 - y) * r.stride + x * (d.ColorBit() / 8);
    p[0] = rgb & 0xFF;
    p[1] = rgb >> 8 & 0xFF;
    p[2] = rgb >> 16 & 0xFF;
    if (d.ColorBit() == 32) p[3] = 255;
  }
  cDIB& Document() { return *f->qCanvas1.uc_DIB; }
  std::vector<uint8_t> Bytes() {
    const cDIB& d = Document();
    const PixelRows r = d.Rows();
    return std::vector<uint8_t>(r.bits, r.bits + static_cast<size_t>(r.stride) * static_cast<size_t>(d.Height()));
  }
  // The selection as the canvas hands it to the engine: inclusive pixels.
  void Select(int l, int t, int r, int b) { f->qCanvas1.uc_DIBFilter->SetProcessArea(l, r, t, b); }

  // Clicks a menu item as its menu does (through the owner's command).
  void Click(plat::rt::Menu& m) {
    drive.Run([&] { m.RaiseClick(); });
  }

  std::unique_ptr<plat::test::FakeClock> clock;
  formtest::FormDriver drive;
};

}  // namespace mwtest
