// The about window: a borderless per-pixel translucent window the size of its
// background picture. It fades in, twinkles ten stars and scrolls the
// program's text up every 30 ms, and fades out on a double click or Esc.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controls/widgets/clsStar.h"
#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/gdi/gdi_core.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmAbout : public plat::rt::Form {
 public:
  plat::rt::Timer tmrText;

  struct Star {
    int32_t x = 0, y = 0;  // pixels in the frame
    float size = 0;        // outer radius
    int16_t alpha = 0;
    int32_t colour = 0;  // red in the low byte
    float angle = 0;     // degrees
  };
  std::array<Star, 10> stars{};

  // Whether the display shows the window's translucency; where it does not,
  // the window composes its frame over what lay behind it when it loaded and
  // shows that opaque. Tests may replace the query.
  static inline bool (*DisplayTranslucent)() = nullptr;

  frmAbout();
  ~frmAbout() override;

  // Presents the current frame with that constant alpha.
  void RefreshWindow(uint8_t alpha);

  // What a test reads.
  const std::string& Text() const { return text_; }
  int32_t ScrollOffset() const { return scroll_; }
  // Where the scroll stops: the first line 5 pixels below the top, or for a
  // text taller than the window, its last line 5 pixels above the bottom.
  int32_t ScrollStop() const { return scrollStop_; }
  int32_t PictureWidth() const { return W_; }
  int32_t PictureHeight() const { return H_; }
  const cDIB& Frame() const { return frame_; }
  // The constant alpha of every presentation, in order.
  const std::vector<uint8_t>& Presented() const { return presented_; }
  bool ComposesItself() const { return !translucent_; }
  int32_t StarType() const { return star_.StarType(); }

 private:
  void Form_Load();
  void Form_Activate();
  void Form_Click();
  void Form_KeyPress(int16_t& KeyAscii);
  void Form_Unload(int16_t& Cancel);
  void tmrText_Timer();
  void NewStar(Star& s);
  bool Alive() const;

  cDIB background_, frame_, picture_, backdrop_, shown_, textLayer_;
  std::unique_ptr<cGDIplus_Draw> draw_;
  clsStar star_;
  std::string text_;
  int32_t scroll_ = 0;
  int32_t scrollStop_ = 0;
  int32_t W_ = 0, H_ = 0;
  plat::BLENDFUNCTION blend_{};
  bool translucent_ = true;
  bool closing_ = false;
  plat::HWND hwnd_;
  std::vector<uint8_t> presented_;
};
