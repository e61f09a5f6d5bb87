// QButtonXP: composing a state's face (surface, frame, picture, text,
// outline), the hover fade, the shape mask and the content layout.
#include <algorithm>
#include <cmath>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/mColor.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

// std::nearbyint uses the current rounding mode, which by default sends halves to the even
// neighbour. So (75 - 40) / 2 = 17.5 becomes 18, and 11.5 becomes 12, while 2.5 becomes 2.
inline int32_t RoundI(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
// Shifts colour c by the offset k through mColor::BrightenColor, after narrowing k to int16_t. The
// callers pass pairs such as +40 and -40 around the same base to get a lighter and a darker edge.
inline uint32_t L(uint32_t c, int k) { return mColor::BrightenColor(c, static_cast<int16_t>(k)); }
// Entry i (from 1) of a ramp; 0 when the ramp has no such entry.
inline uint32_t At(const std::vector<uint32_t>& r, int64_t i) {
  // Indices are 1-based to match the drawing loops. An index of 0, a negative index or one past
  // the end yields 0 instead of reading outside the vector, so a ramp shorter than its loop paints
  // black rather than failing.
  return i >= 1 && i <= static_cast<int64_t>(r.size()) ? r[static_cast<size_t>(i - 1)] : 0;
}

// A 1-pixel line from (x0, y) to (x1, y), the end excluded.
void HLine(HDC dc, uint32_t c, int x0, int x1, int y) {
  // A pen is made and deleted for each line, and the previous object is selected back before
  // DeleteObject so the pen is not still selected when it is freed.
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y, nullptr);
  LineTo(dc, x1, y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

void QButtonXP::PictureSize(int32_t& pw, int32_t& ph) const {
  if (ManualPicSize_) {
    // A manual size wins even when no picture is decoded, so layout and AutoSize still reserve
    // ManualPicW by ManualPicH pixels.
    pw = ManualPicW_, ph = ManualPicH_;
  } else {
    pw = m_PicDIB.Width(), ph = m_PicDIB.Height();
  }
}

bool QButtonXP::GetContentPosition(int what, int32_t& x, int32_t& y) const {
  const double W = m_FaceWidth, H = m_FaceHeight, tw = m_TextW, th = m_TextH;
  int32_t ipw, iph;
  PictureSize(ipw, iph);
  const double pw = ipw, ph = iph;
  const bool hasPic = m_PicDIB.hDib() != HBITMAP();
  int dx = 0, dy = 0;
  // TextPosition 0 puts the text right of the picture, 1 below it, 2 left of it and 3 above it.
  // Any other value leaves dx and dy at 0, so both items are centred on top of each other.
  switch (TextPosition_) {
    case 0: dx = 1; break;
    case 1: dy = 1; break;
    case 2: dx = -1; break;
    case 3: dy = -1; break;
    default: break;
  }
  auto centre = [&](double w, double h) {
    x = RoundI((W - w) / 2), y = RoundI((H - h) / 2);
    return true;
  };
  // Text-only (1) and picture-only (2) styles centre their single item and give no place to the
  // other; any style other than 1 to 3 places nothing.
  if (ButtonStyle_ == 1) return what == 1 && centre(tw, th);
  if (ButtonStyle_ == 2) return what == 0 && centre(pw, ph);
  if (ButtonStyle_ != 3) return false;
  if (what == 0) {
    if (Text_.empty()) return centre(pw, ph);
    // The picture moves half the text size plus 2 px against the text direction. For W 100, text
    // 40 wide, picture 16 wide and dx 1: x = (100 - 40 - 16) / 2 - 2 = 20.
    x = RoundI((W - tw * dx - pw) / 2 - 2 * dx), y = RoundI((H - th * dy - ph) / 2 - 2 * dy);
    return true;
  }
  if (!hasPic) return centre(tw, th);
  // This mirrors the picture placement. With the same numbers the text x is (100 + 16 - 40) / 2 +
  // 2 = 40, leaving a 4 px gap after the picture, which ends at 36.
  x = RoundI((W + pw * dx - tw) / 2 + 2 * dx), y = RoundI((H + ph * dy - th) / 2 + 2 * dy);
  return true;
}

void QButtonXP::FitButtonSize() {
  // Without AutoSize the size is left alone. m_Ready is false only while this method runs with
  // AutoSize on.
  if (!AutoSize_) {
    m_Ready = true;
    return;
  }
  m_Ready = false;
  int32_t pw, ph;
  PictureSize(pw, ph);
  const bool pic = m_PicDIB.hDib() != HBITMAP(), txt = !Text_.empty();
  const int32_t tw = m_TextW, th = m_TextH;
  int32_t c = 0, b = 0;
  bool stop = false;
  switch (ButtonStyle_) {
    case 1: stop = !txt, c = tw + 10, b = th + 10; break;
    case 2: stop = !pic, c = pw + 10, b = ph + 10; break;
    case 3:
      if (!pic && !txt) {
        stop = true;
      } else if (!pic) {
        c = tw + 10, b = th + 10;
      } else if (!txt) {
        c = pw + 10, b = ph + 10;
      } else if (TextPosition_ == 1 || TextPosition_ == 3) {
        // Each size is the content plus a 10 px margin, plus 4 px between picture and text when
        // they are stacked or side by side. For a 16x16 picture beside 40x13 text this gives 70 x
        // 26.
        c = std::max(pw, tw) + 10, b = ph + th + 14;
      } else if (TextPosition_ == 0 || TextPosition_ == 2) {
        c = pw + tw + 14, b = std::max(ph, th) + 10;
      }
      break;
    default: break;
  }
  if (!stop && Shape_ >= 0 && Shape_ <= 3) {
    // Shapes 1 and 3 become square on the larger side, so 70 x 26 becomes 70 x 70. Pixels are
    // multiplied by 15 for Size, which gives 1050 x 1050 here.
    if (Shape_ == 1 || Shape_ == 3) c = b = std::max(c, b);
    Size(static_cast<float>(c) * 15.0f, static_cast<float>(b) * 15.0f);
  }
  m_Ready = true;
}

// ---- states ------------------------------------------------------------------------

void QButtonXP::SetButtonState(int32_t state, bool force) {
  // Before the window exists nothing is drawn and m_State keeps its old value.
  if (!hWnd()) return;
  // A disabled button keeps its disabled look whatever the mouse did (a
  // click handler that disables its own button, the cursor leaving it).
  if (!IsWindowEnabled(hWnd())) state = 3;
  // Repeating the current state does nothing unless force is set, which redraws it anyway, for
  // example after a property change.
  if (state == m_State && !force) return;
  // Only normal-to-hover and hover-to-normal fade. The old state is painted to the control, the
  // new one is rendered into m_FadeDIB, and the fade timer takes over from step 0.
  if (Fade_ && ((m_State == 0 && state == 1) || (m_State == 1 && state == 0))) {
    DrawButtonState(m_State, HDC());
    int32_t w, h;
    FaceSize(w, h);
    m_FadeDIB.Create(w, h, 24, 0xFFFFFF);
    DrawButtonState(state, m_FadeDIB.hdc());
    m_FadeStep = 0;
    tmrFade.Enabled(true);
  } else {
    // Any other change cancels a running fade, so a click during a hover fade shows the down face
    // at once.
    m_FadeDIB.Destroy();
    tmrFade.Enabled(false);
    DrawButtonState(state, HDC());
    // This qualified call reaches the base Refresh, not this class's override.
    plat::rt::Control::Refresh();
  }
  // m_State takes the target at once, even while the fade is still running, so later calls compare
  // against where the fade is heading.
  m_State = state;
}

void QButtonXP::ComposeFace(int32_t state, cDIB_ButtonXP& face) {
  const int32_t W = m_FaceWidth, H = m_FaceHeight;
  // F is the face, R the frame, T the text and S the shadow colour. The surface step may change F,
  // and the frame then uses the changed value.
  auto [F, R, T, S] = GetStateColors(state);
  face.Create(W, H, 24, F);
  if (!face.hdc()) return;
  // Layers are drawn in a fixed order: surface, frame, picture, text, then the shape outline. Each
  // layer overwrites the ones before it where they overlap.
  if (ButtonXPStyle_ != 0) DrawButtonSurface(state, face, F, S);
  DrawButtonFrame(state, face.hdc(), F);
  if (m_PicDIB.hDib() && (ButtonStyle_ == 2 || ButtonStyle_ == 3)) DrawPictureLayer(state, face, S);
  if (!Text_.empty() && (ButtonStyle_ == 1 || ButtonStyle_ == 3)) DrawTextLayer(state, face, F, T, S);
  if (Button3DStyle_ == 1 || Button3DStyle_ == 2) DrawFaceOutline(face.hdc(), R, 0, 0, W, H);
  // Stock objects are left selected in the face DC, so no object created here stays selected in
  // it.
  SelectObject(face.hdc(), GetStockObject(BLACK_PEN));
  SelectObject(face.hdc(), GetStockObject(WHITE_BRUSH));
}

void QButtonXP::DrawButtonState(int32_t state, HDC hdc) {
  // A face with no area paints nothing, including the focus cue.
  if (m_FaceWidth < 1 || m_FaceHeight < 1) return;
  cDIB_ButtonXP face;
  ComposeFace(state, face);
  // A null hdc means the control's own DC. The fade passes its own DIB's DC instead.
  if (!hdc) hdc = hDC();
  int32_t xs = 0, ys = 0, w = m_FaceWidth, h = m_FaceHeight;
  face.Paint(hdc, m_FaceLeft, m_FaceTop, xs, ys, w, h, 100);
  if (FocusCueShown() && m_FaceWidth > 6 && m_FaceHeight > 6) {
    // Inside the frame, black and white dashes that show on any face (an
    // inverted dotted line all but vanishes on the mid blues of the skins).
    const int32_t in = std::min(m_FaceWidth, m_FaceHeight) < 24 ? 2 : 3;
    // The inset is 2 px when the shorter side is under 24 px and 3 px otherwise. A 75x23 face gets
    // a dotted rectangle from (left+2, top+2) to (left+73, top+21), exclusive.
    const int32_t x = m_FaceLeft, y = m_FaceTop;
    HPEN pen = CreatePen(PS_DOT, 1, 0x000000);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    const int oldMode = SetBkMode(hdc, OPAQUE);
    const COLORREF oldBk = SetBkColor(hdc, 0xFFFFFF);
    Rectangle(hdc, x + in, y + in, x + m_FaceWidth - in, y + m_FaceHeight - in);
    SetBkColor(hdc, oldBk);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
}

// ---- outline, frame and surface ----------------------------------------------------

void QButtonXP::DrawFaceOutline(HDC hdc, uint32_t colour, int32_t left, int32_t top, int32_t width,
                                int32_t height, bool fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(hdc, pen);
  // Frames are outlines only; the mask fills with the brush it selected.
  HGDIOBJ oldBrush = fill ? HGDIOBJ() : SelectObject(hdc, GetStockObject(NULL_BRUSH));
  // Shapes 0 and 1 are square-cornered and 2 and 3 use RoundX and RoundY corners. Any other Shape
  // value draws nothing here.
  if (Shape_ == 0 || Shape_ == 1) {
    Rectangle(hdc, left, top, left + width, top + height);
  } else if (Shape_ == 2 || Shape_ == 3) {
    RoundRect(hdc, left, top, left + width, top + height, RoundX_, RoundY_);
  }
  if (oldBrush) SelectObject(hdc, oldBrush);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void QButtonXP::DrawButtonFrame(int32_t state, HDC hdc, uint32_t F) {
  const int32_t W = m_FaceWidth, H = m_FaceHeight;
  // Outlines only: a hollow brush for every figure below.
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  // A checked check box or option button uses the pressed look whatever the mouse state, and hover
  // applies only when the button is not pressed.
  const bool pressed = Checked() || state == 2;
  const bool hover = !pressed && state == 1;
  auto o = [&](uint32_t c, int l, int t, int r, int b) { DrawFaceOutline(hdc, c, l, t, r - l, b - t); };
  const int D = Button3DDrawWidth_;
  switch (Button3DStyle_) {
    case 1: {
      const auto A = mColor::MakeColorRamp(L(F, 40), F, D), B = mColor::MakeColorRamp(L(F, -40), F, D);
      // Layer i draws one outline shifted by +i and one by -i. The parts outside the face are
      // clipped, so each layer shows on one pair of sides, and pressing swaps the ramps. A width
      // of 0 draws no layers.
      for (int i = 1; i <= D; ++i) {
        if (!pressed) {
          o(At(A, i), i, i, W, H);
          o(At(B, i), -i, -i, W - i, H - i);
        } else {
          o(At(A, i), -i, -i, W - i, H - i);
          o(At(B, i), i, i, W, H);
        }
      }
      break;
    }
    case 2: {
      const auto A = mColor::MakeColorRamp(L(F, 40), F, D), B = mColor::MakeColorRamp(L(F, -40), F, D);
      // Each layer is a nested outline i pixels in, taken from the lighter ramp when raised and
      // the darker one when pressed.
      for (int i = 1; i <= D; ++i) o(At(pressed ? B : A, i), i, i, W - i, H - i);
      break;
    }
    case 3:
      if (pressed) {
        // The fixed styles 3 to 7 stack one-pixel outlines at offsets -1 to +2. Rectangles
        // reaching past W or H, or starting at -1, only show their inner edges.
        o(L(F, 40), 1, 1, W, H), o(L(F, -40), 0, 0, W - 1, H - 1), o(L(F, -120), 1, 1, W - 1, H - 1);
      } else if (hover) {
        o(L(F, 40), 2, 2, W, H), o(L(F, -40), 0, 0, W - 2, H - 2), o(L(F, 40), 1, 1, W, H);
        o(L(F, -120), 0, 0, W - 1, H - 1), o(L(F, -40), 0, 0, W + 1, H + 1), o(L(F, 40), -1, -1, W, H);
      } else {
        o(L(F, 40), 1, 1, W, H), o(L(F, -40), 0, 0, W - 1, H - 1);
      }
      break;
    case 4:
      if (pressed) {
        o(L(F, -120), 1, 1, W - 1, H - 1), o(L(F, 60), 0, 0, W - 1, H - 1), o(L(F, -60), 0, 0, W, H);
        o(L(F, 120), -1, -1, W, H);
      } else if (hover) {
        o(L(F, 60), 1, 1, W - 1, H - 1), o(L(F, -60), 0, 0, W - 1, H - 1), o(L(F, 160), 0, 0, W, H);
        o(L(F, -160), -1, -1, W, H);
      } else {
        o(L(F, 40), 1, 1, W - 1, H - 1), o(L(F, -40), 0, 0, W - 1, H - 1), o(L(F, 80), 0, 0, W, H);
        o(L(F, -80), -1, -1, W, H);
      }
      break;
    case 5:
      if (pressed) {
        o(L(F, -120), 0, 0, W, H);
      } else if (hover) {
        o(L(F, 60), 1, 1, W - 1, H - 1), o(L(F, -60), 0, 0, W - 1, H - 1), o(L(F, 120), 0, 0, W, H);
        o(L(F, -120), -1, -1, W, H);
      } else {
        o(L(F, 60), 0, 0, W + 1, H + 1), o(L(F, -60), -1, -1, W, H);
      }
      break;
    case 6:
    case 7:
      if (pressed) {
        o(L(F, 40), 1, 1, W, H), o(L(F, -40), 0, 0, W - 1, H - 1), o(L(F, -80), 1, 1, W - 1, H - 1);
      } else if (hover) {
        o(L(F, 40), 2, 2, W, H), o(L(F, -40), 0, 0, W - 2, H - 2), o(L(F, 40), 1, 1, W, H);
        o(L(F, -80), 0, 0, W - 1, H - 1), o(L(F, -40), 0, 0, W + 1, H + 1), o(L(F, 40), -1, -1, W, H);
      } else if (Button3DStyle_ == 6) {
        o(L(F, 120), 1, 1, W, H), o(L(F, -120), 0, 0, W - 1, H - 1), o(L(F, -40), 0, 0, W, H);
        o(L(F, 80), -1, -1, W, H), o(L(F, 40), 2, 2, W - 2, H - 2);
      } else {
        o(L(F, -40), 1, 1, W, H), o(L(F, -40), 0, 0, W, H), o(L(F, 80), 0, 0, W - 1, H - 1);
      }
      break;
    default: break;
  }
  SelectObject(hdc, oldBrush);
}

void QButtonXP::GetSurfaceInsets(int32_t state, int32_t& top, int32_t& bottom) const {
  // Out-of-range shapes or 3D styles leave top and bottom untouched, so callers must set them
  // first; DrawButtonSurface starts them at 0.
  if (Shape_ < 0 || Shape_ > 3) return;
  const bool pressed = Checked() || state == 2;
  const bool hover = !pressed && state == 1;
  static constexpr int32_t t[8][3][2] = {{{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}},
                                         {{2, 2}, {3, 2}, {2, 2}}, {{2, 2}, {2, 2}, {2, 2}}, {{1, 1}, {2, 2}, {1, 1}},
                                         {{3, 3}, {3, 3}, {2, 2}}, {{2, 2}, {3, 3}, {2, 2}}};
  if (Button3DStyle_ < 3 || Button3DStyle_ > 7) return;
  // The table row is the 3D style and the column is the look: 0 normal, 1 hover, 2 pressed. Style
  // 3 on hover, for example, gives top 3 and bottom 2.
  const int look = pressed ? 2 : hover ? 1 : 0;
  top = t[Button3DStyle_][look][0], bottom = t[Button3DStyle_][look][1];
}

void QButtonXP::DrawButtonSurface(int32_t state, cDIB_ButtonXP& face, uint32_t& F, uint32_t S) {
  const int32_t W = m_FaceWidth, H = m_FaceHeight;
  HDC dc = face.hdc();
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const bool pressed = Checked() || state == 2;
  int32_t t = 0, b = 0;
  GetSurfaceInsets(state, t, b);
  switch (ButtonXPStyle_) {
    case 1: {
      // One line per row: lighter at the top and darker at the bottom, reversed when pressed.
      const auto G = pressed ? mColor::MakeColorRamp(L(F, -50), L(F, 50), H + 1)
                             : mColor::MakeColorRamp(L(F, 50), L(F, -50), H + 1);
      for (int i = 1; i <= H + 1; ++i) HLine(dc, At(G, i), 0, W, i - 1);
      break;
    }
    case 2: {
      // F is passed by reference, so this disabled colour also reaches the frame drawn after the
      // surface.
      if (state == 3) F = L(S, 40);
      // For H = 23, the integer steps give T0 = 23 / 5 * 2 = 8, and M rounds 11.5 to 12. The upper
      // band covers rows 1 to 8 and the lower band the rest, each inset 1 px from the sides.
      const int32_t T0 = H / 5 * 2;
      const int32_t M = RoundI(H / 2.0);
      std::vector<uint32_t> upper, lower;
      if (!pressed) {
        upper = mColor::MakeColorRamp(L(F, 30), F, T0);
        lower = mColor::MakeColorRamp(L(F, -30), L(F, -80), H - T0 - 1);
        for (int i = 1; i <= T0; ++i) HLine(dc, At(upper, i), 1, W - 1, i);
        for (int y = T0 + 1; y <= H - 1; ++y) HLine(dc, At(lower, y - T0), 1, W - 1, y);
      } else {
        upper = mColor::MakeColorRamp(L(F, -80), L(F, -30), T0);
        lower = mColor::MakeColorRamp(F, L(F, 30), H - T0 - 1);
        for (int i = 1; i <= T0; ++i) HLine(dc, At(upper, i), 1, W - 1, i);
        for (int y = T0 + 1; y <= H - 2; ++y) HLine(dc, At(lower, y - T0), 1, W - 1, y);
      }
      // The glow and highlight tables follow Value or the pressed state.
      const bool down = Value_ || state == 2;
      const std::vector<uint32_t>& glowFrom = down ? upper : lower;
      // The glow starts from entry M - T0 (4 for H = 23) of one band. E = RoundI(14 / 2) = 7
      // ellipses are stacked from row T0 + k downward.
      const uint32_t C = At(glowFrom, M - T0);
      const int32_t E = RoundI((H - T0 - 1) / 2.0);
      const auto glow = mColor::MakeColorRamp(C, L(C, 128), E);
      cDIB_ButtonXP scratch;
      // The glow and highlight go onto a copy of the face, which is blended back at 128 of 255. If
      // the 32-bit scratch cannot be made, the plain bands remain.
      scratch.Create(W, H, 32, 0xFFFFFF);
      if (scratch.hdc()) {
        HDC sc = scratch.hdc();
        BitBlt(sc, 0, 0, W, H, dc, 0, 0, SRCCOPY);
        HGDIOBJ oldPen = SelectObject(sc, GetStockObject(NULL_PEN));
        HGDIOBJ old = SelectObject(sc, GetStockObject(NULL_BRUSH));
        for (int k = 1; k <= E; ++k) {
          HBRUSH br = CreateSolidBrush(At(glow, k));
          SelectObject(sc, br);
          Ellipse(sc, -3, T0 + k, W + 2, H + 2 * k - 3);
          SelectObject(sc, GetStockObject(NULL_BRUSH));
          DeleteObject(br);
        }
        const uint32_t Hc = down ? At(lower, 1) : At(upper, T0);
        const auto hl = mColor::MakeColorRamp(L(Hc, 128), Hc, T0);
        const int32_t r = RoundI(T0 / 2.0);
        for (int i = 1; i <= T0; ++i) {
          HBRUSH br = CreateSolidBrush(At(hl, T0 - i + 1));
          SelectObject(sc, br);
          // Each highlight rectangle starts above the face (i - M is negative) and ends near row
          // T0. The ramp is read from its far end, so the innermost rectangle is the lightest.
          RoundRect(sc, 1, i - M, W, RoundI(T0 - i / 2.0), r, r);
          SelectObject(sc, GetStockObject(NULL_BRUSH));
          DeleteObject(br);
        }
        SelectObject(sc, old);
        SelectObject(sc, oldPen);
        scratch.DoAlphablend(dc, 0, 0, W, H, 128);
      }
      break;
    }
    case 3: {
      const auto R3 = mColor::MakeColorRamp(pressed ? L(F, -40) : L(F, 40), F, 3);
      // Three lines start at the top inset t from the table, so the band sits below the frame
      // drawn for that 3D style.
      for (int i = 1; i <= 3; ++i) HLine(dc, At(R3, i), 0, W, t + i - 1);
      break;
    }
    case 4: {
      const auto top = mColor::MakeColorRamp(L(F, 40), F, 3);
      for (int i = 1; i <= 3; ++i) HLine(dc, At(top, i), 0, W, t + i - 1);
      const auto bot = mColor::MakeColorRamp(L(F, 40), F, pressed ? 3 : 2);
      // Two lines sit above the bottom inset. With style 4 at rest (b = 2) and H = 23 they are
      // rows 20 and 19. When pressed, only two of the three ramp entries are used.
      HLine(dc, At(bot, 1), 0, W, H - b - 1);
      HLine(dc, At(bot, 2), 0, W, H - b - 2);
      break;
    }
    case 5: {
      const auto top = mColor::MakeColorRamp(L(F, -20), F, 3);
      for (int i = 1; i <= 3; ++i) HLine(dc, At(top, i), 0, W, t + i - 1);
      const auto bot = mColor::MakeColorRamp(L(F, -20), F, 2);
      HLine(dc, At(bot, 1), 0, W, H - b - 1);
      HLine(dc, At(bot, 2), 0, W, H - b - 2);
      break;
    }
    case 6: {
      const auto r1 = mColor::MakeColorRamp(L(F, -40), F, H - 3);
      // H - 3 lines run from row t down, then three lines climb from row H - b - 1.
      for (int i = 1; i <= H - 3; ++i) HLine(dc, At(r1, i), 0, W, t + i - 1);
      const auto r2 = mColor::MakeColorRamp(L(F, -40), F, 3);
      for (int i = 1; i <= 3; ++i) HLine(dc, At(r2, i), 0, W, H - b - i);
      break;
    }
    case 7: {
      const auto r1 = mColor::MakeColorRamp(L(F, 10), F, 2);
      HLine(dc, At(r1, 1), 0, W, t);
      HLine(dc, At(r1, 2), 0, W, t + 1);
      const auto r2 = mColor::MakeColorRamp(L(F, -40), F, H - 3);
      for (int i = 1; i <= H - 3; ++i) HLine(dc, At(r2, i), 0, W, t + i + 1);
      break;
    }
    default: break;
  }
  SelectObject(dc, oldBrush);
}

// ---- picture and text --------------------------------------------------------------

void QButtonXP::DrawPictureLayer(int32_t state, cDIB_ButtonXP& face, uint32_t S) {
  // With AutoMaskColor on, the mask colour is the picture's top-left pixel; otherwise it is
  // ColorMask.
  const uint32_t K = AutoMaskColor_ ? GetPixel(m_PicDIB.hdc(), 0, 0) : ColorMask_;
  cDIB_ButtonXP P;
  if (ManualPicSize_) {
    // A manual size of zero or less leaves P empty, and the picture is skipped.
    if (ManualPicW_ > 0 && ManualPicH_ > 0) {
      P.Create(ManualPicW_, ManualPicH_, 32, 0);
      int32_t xs = 0, ys = 0, sw = 0, sh = 0, dw = ManualPicW_, dh = ManualPicH_;
      const_cast<cDIB_ButtonXP&>(m_PicDIB).Stretch(P.hdc(), 0, 0, xs, ys, sw, sh, dw, dh);
    }
  } else {
    P.CreateFromDIB(m_PicDIB);
  }
  if (!P.hDib()) return;
  // Transparency and contrast act on the copy P, so the decoded picture stays unchanged between
  // states.
  if (UseMaskColor_) P.SetColourTransparentTolerance(K, 32, 255);
  int32_t x = 0, y = 0;
  // If the style gives the picture no place, the result is ignored and x and y stay 0.
  GetContentPosition(0, x, y);
  HDC dc = face.hdc();
  auto put = [&](cDIB_ButtonXP& d, int32_t px, int32_t py) { d.AlphaPaintPicture(dc, px, py); };
  switch (state) {
    case 0: put(P, x, y); break;
    case 1:
      if (PicContrast_) P.亮度_对比度(0.0f, 1.5f);
      // On a plain push button with Text3DStyle 3, a greyed copy stays in place and the picture is
      // drawn 1 px up and left, so it appears lifted.
      if (Text3DStyle_ == 3 && !Value_ && Mode_ == 0) {
        cDIB_ButtonXP G;
        G.CreateFromDIB(P);
        G.GreyIt(S, K, 10);
        put(G, x, y);
        put(P, x - 1, y - 1);
      } else {
        put(P, x, y);
      }
      break;
    // Text3DStyle 2 pushes the picture 1 px down and right while the button is down.
    case 2: put(P, Text3DStyle_ == 2 ? x + 1 : x, Text3DStyle_ == 2 ? y + 1 : y); break;
    case 3: {
      cDIB_ButtonXP G;
      G.CreateFromDIB(P);
      G.GreyIt(S, K, 5);
      put(G, x, y);
      break;
    }
    default: break;
  }
}

void QButtonXP::DrawTextLayer(int32_t state, cDIB_ButtonXP& face, uint32_t F, uint32_t T, uint32_t S) {
  int32_t tx = 0, ty = 0;
  GetContentPosition(1, tx, ty);
  HDC dc = face.hdc();
  SetBkMode(dc, TRANSPARENT);
  // The control font is selected only when one exists and is restored at the end. Otherwise the
  // DC's current font is used.
  HGDIOBJ oldFont = m_hFont ? SelectObject(dc, m_hFont) : HGDIOBJ();
  const uint32_t X = L(F, 40);
  auto text = [&](HDC d, uint32_t c, uint8_t a, int32_t u, int32_t v) {
    m_Draw.TextColor(m_Draw.GdiColor(c, a));
    m_Draw.gDrawText(d, u, v, Text_, 0, 0);
  };
  // An unchecked check box or option button moves the 3D copy of the text up and left; every other
  // button moves it down and right.
  const int o = (!Value_ && Mode_ != 0) ? -1 : 1;
  auto shine = [&] {
    cDIB_ButtonXP Lb;
    // The shine layer is filled with the inverse of the text colour, so black text starts on
    // white. Any picture is copied in, then the text; Shine is applied and the layer is composited
    // onto the face.
    const uint32_t back = 0xFFFFFF - (T & 0xFFFFFF);
    Lb.Create(m_FaceWidth, m_FaceHeight, 32, back);
    if (!Lb.hdc()) return;
    if (m_PicDIB.hDib() && (ButtonStyle_ == 2 || ButtonStyle_ == 3)) {
      int32_t px = 0, py = 0, pw, ph;
      GetContentPosition(0, px, py);
      PictureSize(pw, ph);
      int32_t xs = 0, ys = 0, sw = 0, sh = 0;
      m_PicDIB.AlphaPaintPicture(Lb.hdc(), px, py, pw, ph, xs, ys, sw - 1, sh - 1);
    }
    SetBkMode(Lb.hdc(), TRANSPARENT);
    text(Lb.hdc(), T, 255, tx, ty);
    Lb.Shine(-1, T, ColorShine_, 3, 3);
    Lb.AlphaPaintPicture(dc, 0, 0);
  };
  switch (state) {
    case 0:
      if (Text3DStyle_ == 1) text(dc, X, 200, tx + o, ty + o);
      text(dc, T, 255, tx, ty);
      break;
    case 1:
      switch (Text3DStyle_) {
        case 0: case 2: text(dc, T, 255, tx, ty); break;
        case 1: text(dc, X, 200, tx + o, ty + o), text(dc, T, 255, tx, ty); break;
        case 3:
          if (!Value_ && Mode_ != 0) {
            // Text3DStyle 3 draws the shadow under the text only for an unchecked check box or
            // option button. The text goes 2 px up and left of the shadow.
            text(dc, S, 200, tx, ty);
            text(dc, T, 255, tx - 2, ty - 2);
          } else {
            text(dc, T, 255, tx, ty);
          }
          break;
        case 4:
          shine();
          // ShineShowText draws the sharp text again over the shine layer. Without it only the
          // shined copy shows.
          if (ShineShowText_) text(dc, T, 255, tx, ty);
          break;
        default: break;
      }
      break;
    case 2:
      if (Text3DStyle_ == 1) {
        text(dc, X, 200, tx + 1, ty + 1), text(dc, T, 255, tx, ty);
      } else if (Text3DStyle_ == 2) {
        text(dc, T, 255, tx + 1, ty + 1);
      } else if (Text3DStyle_ == 4) {
        shine();
        if (ShineShowText_) text(dc, T, 255, tx, ty);
      } else {
        text(dc, T, 255, tx, ty);
      }
      break;
    case 3:
      if (Text3DStyle_ == 1) text(dc, X, 200, tx + 1, ty + 1);
      // Disabled text uses the shadow colour S, with the optional highlight copy 1 px down and
      // right.
      text(dc, S, 255, tx, ty);
      break;
    default: break;
  }
  if (oldFont) SelectObject(dc, oldFont);
}

// ---- mask --------------------------------------------------------------------------

void QButtonXP::BuildButtonMask() {
  int32_t w, h;
  FaceSize(w, h);
  if (w < 1 || h < 1) return;
  cDIB_ButtonXP m;
  // The mask starts filled with 0xFF00FF. The face shape is then drawn filled in white with the
  // pen and brush selected here, because DrawFaceOutline fills with the brush already in the DC.
  m.Create(w, h, 32, 0xFF00FF);
  if (!m.hdc()) return;
  HDC dc = m.hdc();
  HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
  HBRUSH br = CreateSolidBrush(0xFFFFFF);
  HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, br);
  DrawFaceOutline(dc, 0xFFFFFF, m_FaceLeft, m_FaceTop, m_FaceWidth, m_FaceHeight, true);
  ExtFloodFill(dc, RoundI(m_FaceLeft + m_FaceWidth / 2.0), RoundI(m_FaceTop + m_FaceHeight / 2.0), 0xFF00FF,
               FLOODFILLSURFACE);
  SelectObject(dc, op), SelectObject(dc, ob);
  DeleteObject(pen), DeleteObject(br);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // DIB rows are stored bottom-up, so row y is read from h - 1 - y, with widthBytes as the
    // stride.
    const uint8_t* row = m.lpBits() + (h - 1 - y) * m.widthBytes();
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] = 0xFF000000u | row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x];
  }
  MaskPicture(plat::rt::StdPicture::FromPixels(w, h, px.data()));
}
