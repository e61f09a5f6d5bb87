/*
 * Paints a header strip and a 3-pixel frame from a skin image onto the control on every Resize,
 * and passes Enabled on to every contained control. Initialize loads three skin images; Resize
 * draws from the first one only once it has loaded.
 */
#include "Controls/widgets/QTabHeadSimple.h"

#include "Controls/widgets/mSkinRes.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

QTabHeadSimple::QTabHeadSimple() {
  ScaleMode(3);
  AutoRedraw(true);
  BackColor(0xF8F8F8u);
  ControlContainer(true);
}

void QTabHeadSimple::Initialize() {
  for (int i = 0; i < 3; ++i) lumora::widgets::LoadSkin(m_Skin[i], 101 + i, "QTABHEAD");
}

void QTabHeadSimple::Enabled(bool v) {
  UserControl::Enabled(v);
  for (Control* c : ContainedControls()) c->Enabled(v);
}

void QTabHeadSimple::Resize() {
  Cls();
  int32_t W = CLng(ScaleWidth()), H = CLng(ScaleHeight());
  cDIB& s = m_Skin[0];
  if (s.hDib()) {
    HDC dc = hDC();
    auto piece = [&](int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
      // Pieces of the same size are copied and others stretched; a piece whose target width or
      // height is not positive, as on a very small control, is skipped.
      if (dw == sw && dh == sh)
        s.Paint(dc, dx, dy, sx, sy, sw, sh);
      else if (dw > 0 && dh > 0)
        s.Stretch(dc, dx, dy, sx, sy, sw, sh, dw, dh);
    };
    piece(0, 0, 14, 18, 0, 0, 14, 18);
    piece(14, 0, 1, 18, 14, 0, W - 18, 18);
    piece(24, 0, 6, 18, W - 6, 0, 6, 18);
    piece(0, 18, 3, 1, 0, 18, 3, H - 21);
    piece(0, 18, 3, 3, 0, H - 3, 3, 3);
    piece(27, 18, 3, 3, W - 3, H - 3, 3, 3);
    piece(27, 18, 3, 1, W - 3, 18, 3, H - 21);
    piece(3, 18, 24, 3, 3, H - 3, W - 6, 3);
  }
  UserControl::Refresh();
}
