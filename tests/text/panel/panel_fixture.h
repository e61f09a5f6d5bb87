// The text tool panel's tests: a main window with a 240 x 160 grey picture
// and red / blue drawing colours, the panel opened by a click on tool button 8.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "image/cGDIplus_Draw.h"
#include "platform/backend/test_input.h"
#include "tests/app/frmmain_fixture.h"
#include "text/panel/frmTextNew.h"

namespace paneltest {

using namespace plat;
using namespace plat::rt;

class TextPanelTest : public mwtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const std::string path = TempFile("doc.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(W, H, 24));
    const PixelRows r = d.Rows();
    std::memset(r.bits, 200, static_cast<size_t>(r.stride) * static_cast<size_t>(H));
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
    f->picColor(0).Color(0x0000FF);  // red
    f->picColor(1).Color(0xFF0000);  // blue
  }
  // Tool button 8 by a click, as the user opens the panel.
  frmTextNew& OpenPanel() {
    QButtonXP& b = f->btnTool(8);
    RECT rc = b.PixelRect();
    test::Click(b.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    drive.Pump();
    return Default<frmTextNew>();
  }
  std::vector<uint8_t> Pixels() {
    const PixelRows r = Document()->Rows();
    return std::vector<uint8_t>(r.bits, r.bits + r.stride * r.height);
  }
  void TypeText(frmTextNew& p, const std::string& s) {
    drive.Click(p.txtMain);
    drive.Type(s);
    drive.Pump();
  }
  cGDIplus_Draw& Draw() { return *f->qCanvas1.uc_Draw; }
  static constexpr int W = 240, H = 160;
};

}  // namespace paneltest
