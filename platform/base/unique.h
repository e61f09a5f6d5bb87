// plat::Unique<H>: the owner of one handle of our own code, which closes it
// with the call that frees its kind when the owner goes (or is reset), for
// early returns and error paths. The library that declares a handle kind
// names that call by specialising Closer<H> beside it: gdi_core.h
// (DeleteObject for bitmaps, pens, brushes, fonts, regions and palettes,
// DeleteDC for memory DCs, DestroyIcon), kernel/global.h (GlobalFree),
// gdiplus.h (the GdipDelete calls and GdipDisposeImage).
//
//   plat::Unique<plat::HBITMAP> copy(CreateDIBSection(...));
//   if (!copy) return false;          // nothing to free
//   ...                               // DeleteObject runs on every way out
//   return Keep(copy.release());      // unless ownership is handed on
#pragma once

namespace plat {

// Closer<H>::Close(h) frees a live handle of kind H.
template <class H>
struct Closer;

template <class H>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H h) noexcept : h_(h) {}
  ~Unique() { reset(); }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : h_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    reset(other.release());
    return *this;
  }

  H get() const noexcept { return h_; }
  explicit operator bool() const noexcept { return static_cast<bool>(h_); }
  // Gives the handle up without closing it.
  H release() noexcept {
    H h = h_;
    h_ = H();
    return h;
  }
  // Closes the handle held (if any and not h) and holds h instead.
  void reset(H h = H()) noexcept {
    if (h_ && h_ != h) Closer<H>::Close(h_);
    h_ = h;
  }

 private:
  H h_{};
};

}  // namespace plat
