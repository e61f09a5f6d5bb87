// What the text tool panel needs of the window that opens it: the canvas
// the text goes on, the two drawing colours, and a call when the panel has
// unloaded (the opener then gives back its frames and menus).
#pragma once

#include <cstdint>

class qCanvas;

class TextToolHost {
 public:
  virtual ~TextToolHost() = default;
  virtual qCanvas& Canvas() = 0;
  // The colour pad i: 0 foreground, 1 background (0x00BBGGRR).
  virtual uint32_t PadColor(int16_t i) = 0;
  virtual void TextToolClosed() = 0;
};
