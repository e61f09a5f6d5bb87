// Arbitrary bytes as a clipboard CF_DIB block: the packed-DIB check, the
// conversions of clip_image and of the system clipboard (backend) and
// cDIB::CreateFromClipboardDIB; the same bytes as CF_TEXT and CF_UNICODETEXT
// blocks. Whatever the block holds, nothing may
// read past it, what is accepted must agree with the header, and every
// handle made on the way is freed again.
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "image/cDIB.h"
#include "platform/backend/system_clipboard.h"
#include "platform/base/handles.h"
#include "platform/base/text.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clip_image.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/clipboard/packed_dib.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr int kKinds = static_cast<int>(plat::ObjKind::Other) + 1;

// Live handles by kind.
std::array<size_t, kKinds> Live() {
  std::array<size_t, kKinds> n{};
  for (int k = 0; k < kKinds; ++k) n[k] = plat::registry::LiveCount(static_cast<plat::ObjKind>(k));
  return n;
}

void CheckNoneLeft(const std::array<size_t, kKinds>& before) {
  const auto after = Live();
  bool same = true;
  for (int k = 0; k < kKinds; ++k) {
    if (after[k] == before[k]) continue;
    std::fprintf(stderr, "handles of kind %d: %zu before, %zu after\n", k, before[k], after[k]);
    same = false;
  }
  Check(same);
}

void Run(const uint8_t* data, size_t size) {
  plat::HGLOBAL g = plat::GlobalAlloc(plat::GMEM_MOVEABLE, size);
  if (!g) return;
  void* p = plat::GlobalLock(g);
  std::memcpy(p, data, size);
  plat::GlobalUnlock(g);

  plat::clip::PackedDIBLayout l;
  const bool valid = plat::clip::ParsePackedDIB(data, size, l);
  if (valid) {
    Check(l.width > 0 && l.height > 0);
    Check(l.tableOffset >= l.headerSize && l.tableOffset + size_t{l.tableEntries} * 4 <= l.bitsOffset);
    Check(l.bitsOffset + l.bitsSize <= size);
    Check(l.bitsSize == l.stride * static_cast<size_t>(l.height));
  }

  {
    cDIB d;
    const bool made = d.CreateFromClipboardDIB(g);
    Check(!made || (valid && !l.topDown));
    if (made) {
      Check(d.Width() == l.width && d.Height() == l.height && d.ColorBit() == l.bpp);
      Check(static_cast<size_t>(d.widthBytes()) == l.stride);
      Check(std::memcmp(d.lpBits(), data + l.bitsOffset, l.bitsSize) == 0);
    }
  }

  plat::clip::Picture picture;
  const bool pictured = plat::clip::PictureFromDIB(g, picture);
  Check(!pictured || (valid && picture.width == l.width && picture.height == l.height &&
                      picture.pixels.size() == size_t{static_cast<uint32_t>(l.width)} * static_cast<uint32_t>(l.height)));
  // What other programs would get: PNG bytes exactly when there is a picture.
  if (size < 4096) Check(plat::backend::EncodeDIB(g, "image/png").empty() != pictured);

  plat::HBITMAP bmp = plat::clip::BitmapFromDIB(g);
  Check(!bmp || valid);
  if (bmp) plat::DeleteObject(bmp);

  // Other programs' text blocks: GBK bytes or UTF-16 units, ended by a zero
  // or by the block.
  std::string text;
  Check(plat::clip::TextFromGlobal(g, plat::CF_TEXT, text) && plat::IsValidUTF8(text));
  Check(plat::clip::TextFromGlobal(g, plat::CF_UNICODETEXT, text) && plat::IsValidUTF8(text));

  plat::GlobalFree(g);

  // The same block in a BMP file offered by another program. It comes back
  // canonical: 40-byte header, bottom-up, the same rows in BI_RGB's layout,
  // the colours the picture has at 24 bits in another.
  if (valid) {
    std::string file("BM");
    file.append(12, '\0');
    file.append(reinterpret_cast<const char*>(data), size);
    plat::HGLOBAL c = plat::clip::DIBFromImageFile(file.data(), file.size());
    Check(static_cast<bool>(c) == (l.rgbLayout || pictured));
    if (c) {
      const auto bytes = plat::GlobalBytes(c);
      plat::clip::PackedDIBLayout cl;
      Check(plat::clip::ParsePackedDIB(bytes.data(), bytes.size(), cl));
      Check(cl.headerSize == 40 && !cl.topDown && cl.width == l.width && cl.height == l.height);
      Check(cl.bpp == (l.rgbLayout ? l.bpp : 24));
      for (int32_t y = 0; y < l.height; ++y) {
        const uint8_t* row = bytes.data() + cl.bitsOffset + static_cast<size_t>(y) * cl.stride;
        if (l.rgbLayout) {
          const int32_t from = l.topDown ? l.height - 1 - y : y;
          Check(std::memcmp(row, data + l.bitsOffset + static_cast<size_t>(from) * l.stride, l.stride) == 0);
          continue;
        }
        const uint32_t* want = picture.pixels.data() + static_cast<size_t>(l.height - 1 - y) * static_cast<size_t>(l.width);
        for (int32_t x = 0; x < l.width; ++x)
          Check((row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16) == (want[x] & 0xFFFFFFu));
      }
      plat::GlobalFree(c);
    }
  }
}

}  // namespace

// The stock objects are made on first use: one valid block first, so the
// handle counts compared below include them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  uint8_t block[40 + 8 + 4] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0};
  Run(block, sizeof block);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto live = Live();
  Run(data, size);
  CheckNoneLeft(live);
  return 0;
}
