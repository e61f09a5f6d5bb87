// The run time's Clipboard object over the clipboard (formats 1 text,
// 2 bitmap, 8 DIB). A clipboard that cannot be opened raises error 521.
#pragma once

#include <string>

#include "platform/runtime/core/stdpicture.h"

namespace plat::rt {

class ClipboardObject {
 public:
  void Clear();
  void SetText(const std::string& text, int32_t format = 1);
  std::string GetText(int32_t format = 1);
  // A copy of a bitmap picture as CF_BITMAP (2) or a packed CF_DIB (8);
  // other pictures raise 380.
  void SetData(const Picture& picture, int32_t format = 2);
  // A new bitmap picture owning a copy; an empty picture when absent.
  Picture GetData(int32_t format = 2);
  bool GetFormat(int32_t format);
};
ClipboardObject& Clipboard();

}  // namespace plat::rt
