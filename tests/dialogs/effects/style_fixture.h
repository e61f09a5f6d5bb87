// The one-parameter effect dialog opened by its opener over the main
// window's photo, as the menu commands open it.
#pragma once

#include <string>

#include "dialogs/effects/frmStyle.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

namespace dlgtest {

// The settings of a command with a 0 .. 255 range starting at value.
inline StyleSettings Command(int32_t filter, int32_t value) {
  StyleSettings s;
  s.info = "范围:0～255";
  s.best = "最佳:1～50";
  s.textMin = 0;
  s.textMax = 255;
  s.text = std::to_string(value);
  s.min = 0;
  s.max = 255;
  s.value = value;
  s.name = "数量";
  s.unit = "";
  s.title = "效果";
  s.filter = filter;
  return s;
}

class StyleTest : public DialogTest {
 protected:
  void OpenStyle(frmStyle& d, const StyleSettings& s) {
    drive.Run([&] { ::OpenStyle(d, *f, f->qCanvas1, s); });
  }
  // OK at once on a fresh dialog opened for the command.
  void RunOk(const StyleSettings& s) {
    frmStyle d;
    drive.When<frmStyle>([&](frmStyle& g) {
      EXPECT_FALSE(f->Enabled());
      drive.Click(g.cmdOK);
    });
    OpenStyle(d, s);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(f->Enabled());
  }
};

}  // namespace dlgtest
