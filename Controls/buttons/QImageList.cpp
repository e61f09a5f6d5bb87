/*
 * Keeps a list of cDIB images alongside a parallel list of text keys, and looks an image up either
 * by exact key text or by a number used directly as a position. ImageCount_ is a recorded count
 * kept apart from Held(), the number of images actually in images_; every lookup checks a position
 * against both, and Add and RemoveImage set the count back to Held(). Add converts each loaded
 * image to 32 bits, applies the alpha and size modes, and appends it. WriteProperties and
 * ReadProperties store each image's size, bit depth, scrambled pixel bytes and key under names
 * ending in its position.
 */
#include "Controls/buttons/QImageList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "image/mCopyMemory.h"
#include "image/mdlRes.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"
#include "platform/kernel/global.h"

using namespace plat;
using plat::rt::Variant;

namespace {

// The number a key reads as, if any.
bool AsNumber(const Variant& k, double& out) {
  // A numeric variant passes straight through. Text must parse completely as a finite number, with
  // only spaces or tabs after it: "3" reads as 3, but "3a", "inf" and an empty string do not.
  if (k.IsNumeric()) {
    out = k.ToDouble();
    return true;
  }
  const std::string s = k.ToString();
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Writes the low 16 bits of v little-endian at b[at]; b must already hold at + 2 bytes.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes v as 4 little-endian bytes; b must already hold at + 4 bytes.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Draws src stretched over the whole of dst.
void StretchInto(cDIB& src, cDIB& dst) {
  // The source is all of src and the target is all of dst, so proportions are not kept: a 32x16
  // image drawn into 16x16 is squeezed horizontally.
  src.Stretch(dst.hdc(), 0, 0, 0, 0, src.Width(), src.Height(), dst.Width(), dst.Height());
}

}  // namespace

QImageList::QImageList() { ScaleMode(3); }

void QImageList::InitProperties() {
  // These values match the defaults WriteProperties passes for the same names; ImageCount_ and
  // ImageAlphaColor_ keep their member initializers.
  ImageSizeMode_ = 0, ImageSizeX_ = 16, ImageSizeY_ = 16, ImageAlphaMode_ = 0;
}

// Each generated setter stores the raw value and notifies the host, with no check, resize or
// repaint. ImageCount(100) on a list holding 3 images changes only the recorded number.
#define QIL_SETTER(name)                  \
  void QImageList::name(int32_t v) {      \
    name##_ = v;                          \
    PropertyChanged(#name);               \
  }
QIL_SETTER(ImageCount)
QIL_SETTER(ImageSizeMode)
QIL_SETTER(ImageSizeX)
QIL_SETTER(ImageSizeY)
QIL_SETTER(ImageAlphaMode)
QIL_SETTER(ImageAlphaColor)
#undef QIL_SETTER

std::string QImageList::ImageKey(int16_t Index) const {
  // A position counts only when it is below both the recorded count and Held(); any other
  // position, negatives included, gives an empty string.
  return Index >= 0 && Index < ImageCount_ && Index < Held() ? keys_[static_cast<size_t>(Index)] : std::string();
}

void QImageList::ImageKey(int16_t Index, const std::string& v) {
  if (Index < 0 || Index >= ImageCount_ || Index >= Held()) return;
  keys_[static_cast<size_t>(Index)] = v;
  PropertyChanged("ImageKey");
}

int32_t QImageList::ImageIndex(const Variant& Key) const {
  if (ImageCount_ <= 0) return -1;
  double n;
  // A numeric key is rounded to the nearest integer and returned without a range check against the
  // list, so 2.6 gives 3 even when two images are held. Found applies the bounds.
  if (AsNumber(Key, n)) {
    const double r = std::nearbyint(n);
    // Values outside the int32 range give -1, so the cast never overflows.
    return r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<int32_t>(r) : -1;
  }
  // Text keys are compared exactly and the first match wins, so a duplicate key hides every later
  // entry with that key.
  const std::string k = Key.ToString();
  for (int32_t i = 0; i < Held() && i < ImageCount_; ++i)
    if (keys_[static_cast<size_t>(i)] == k) return i;
  return -1;
}

const cDIB* QImageList::Found(const Variant& Key) const {
  const int32_t i = ImageIndex(Key);
  if (i < 0 || i >= ImageCount_ || i >= Held()) return nullptr;
  return images_[static_cast<size_t>(i)].get();
}

bool QImageList::ImageExist(const Variant& Key) const { return Found(Key) != nullptr; }

const cDIB* QImageList::ImagePtr(const Variant& Key) const { return Found(Key); }

std::vector<uint8_t> QImageList::ImageByte(const Variant& Key) const {
  const cDIB* d = Found(Key);
  if (!d) return {};
  // The pixel byte count is row stride times height, or 0 when there is no pixel memory. A
  // negative height counts as 0.
  const size_t n = d->lpBits() ? static_cast<size_t>(d->widthBytes()) * static_cast<size_t>(std::max(0, d->Height())) : 0;
  // The result is a BMP file: a 14-byte file header and a 40-byte info header, then the rows as
  // stored. Offset 2 holds the total size, 10 the data offset 54, 14 the header size, 18 and 22
  // the width and height, 26 the planes, 28 the bits and 34 the data size; compression and the
  // remaining fields stay zero. With widthBytes() 64 and height 16, n is 1024 and the file is 1078
  // bytes.
  std::vector<uint8_t> b(54 + n, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(54 + n));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(d->Width()));
  Put32(b, 22, static_cast<uint32_t>(d->Height()));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(d->ColorBit()));
  Put32(b, 34, static_cast<uint32_t>(n));
  if (n) std::memcpy(b.data() + 54, d->lpBits(), n);
  return b;
}

// BACKorFORWARD true swaps the image with the previous entry, false with the next. At either end,
// or for an invalid position, nothing moves. Keys move with their images.
void QImageList::MoveImg(int32_t Index, bool BACKorFORWARD) {
  if (Index < 0 || Index >= ImageCount_ || Index >= Held()) return;
  const int32_t other = BACKorFORWARD ? Index - 1 : Index + 1;
  if (other < 0 || other >= ImageCount_ || other >= Held()) return;
  std::swap(images_[static_cast<size_t>(Index)], images_[static_cast<size_t>(other)]);
  std::swap(keys_[static_cast<size_t>(Index)], keys_[static_cast<size_t>(other)]);
}

// Acts only in size mode 1; a negative argument keeps that dimension. Each image is re-stretched
// from its current pixels, so shrinking and then growing again loses detail.
void QImageList::SetImageSize(int32_t iSizeX, int32_t iSizeY) {
  if (ImageSizeMode_ != 1) return;
  if (iSizeX >= 0) ImageSizeX_ = iSizeX;
  if (iSizeY >= 0) ImageSizeY_ = iSizeY;
  for (auto& img : images_) {
    auto fresh = std::make_unique<cDIB>();
    // An entry with no DIB handle, or whose replacement cannot be created, keeps its old image.
    if (img->hDib() && fresh->Create(ImageSizeX_, ImageSizeY_, 32)) {
      StretchInto(*img, *fresh);
      img = std::move(fresh);
    }
  }
}

bool QImageList::AddImage(const std::string& fName, const std::string& Key) {
  cDIB tmp;
  // The load result is passed on so that Add still raises AddFinish, with false, when the file
  // cannot be read.
  return Add(tmp, tmp.CreateFromFile(fName, true), Key);
}

bool QImageList::AddImageBytes(std::span<const uint8_t> file, const std::string& Key) {
  cDIB tmp;
  bool loaded = false;
  if (!file.empty()) {
    // The bytes are copied into a global block for CreateFromPtr, and the block is freed whether
    // or not decoding worked.
    plat::HGLOBAL block = plat::GlobalFromBytes(file);
    loaded = block && tmp.CreateFromPtr(block);
    if (block) plat::GlobalFree(block);
  }
  return Add(tmp, loaded, Key);
}

bool QImageList::Add(cDIB& tmp, bool loaded, const std::string& Key) {
  bool ok = false;
  if (loaded) {
    // The image is converted first, so the alpha and stretch steps below always work on 32-bit
    // pixels.
    tmp.ChangeBitMode(32);
    // Modes 1 and 2 both call Set32Alpha; mode 2 passes ImageAlphaColor_ where mode 1 passes -1.
    // Any other mode leaves alpha unchanged.
    if (ImageAlphaMode_ == 1) {
      tmp.Set32Alpha(99, 255, -1);
    } else if (ImageAlphaMode_ == 2) {
      tmp.Set32Alpha(99, 255, ImageAlphaColor_);
    }
    auto entry = std::make_unique<cDIB>();
    // Mode 0 keeps the image's own size and mode 1 stretches it to ImageSizeX_ by ImageSizeY_.
    // With any other mode, or when Create fails, an empty cDIB is still appended.
    if (ImageSizeMode_ == 0) {
      tmp.CloneDIB(*entry);
    } else if (ImageSizeMode_ == 1 && entry->Create(ImageSizeX_, ImageSizeY_, 32)) {
      StretchInto(tmp, *entry);
    }
    // Entries beyond a count written by hand are dropped first.
    images_.resize(static_cast<size_t>(std::clamp(ImageCount_, 0, Held())));
    // Keys are cut to the same length so the two vectors stay parallel. For example, recorded
    // count 2 with 3 images held drops the third image; after the append the count is 3.
    keys_.resize(images_.size());
    images_.push_back(std::move(entry));
    keys_.push_back(Key);
    ImageCount_ = Held();
    Face();
    ok = true;
  }
  // The handler gets ok by reference, so it can change the value returned. It is raised on failure
  // too.
  if (Events.AddFinish) Events.AddFinish(ok);
  return ok;
}

bool QImageList::RemoveImage(const Variant& Key) {
  bool ok = false;
  // A numeric key is a position, so RemoveImage(0) removes the first image whatever its key text.
  const int32_t p = ImageIndex(Key);
  // Only positions of images held: nothing outside the list is touched.
  if (p >= 0 && p < ImageCount_ && p < Held()) {
    images_.erase(images_.begin() + p);
    keys_.erase(keys_.begin() + p);
    ImageCount_ = Held();
    Face();
    ok = true;
  }
  if (Events.RemoveFinish) Events.RemoveFinish(ok);
  return ok;
}

void QImageList::Clear() {
  // Returns without clearing when the recorded count is 0 or less.
  if (ImageCount_ <= 0) return;
  images_.clear();
  keys_.clear();
  ImageCount_ = 0;
  Face();
}

void QImageList::DrawImage(const Variant& Key, HDC hdc, int32_t X, int32_t Y, int32_t dWidth, int32_t dHeight) {
  const cDIB* d = Found(Key);
  if (!d || !d->hDib()) return;
  // Found returns a const pointer, and Stretch is non-const, so the constness is cast away here. A
  // zero dWidth or dHeight is passed to Stretch as given.
  const_cast<cDIB*>(d)->Stretch(hdc, X, Y, 0, 0, 0, 0, dWidth, dHeight);
}

// ---- stored properties --------------------------------------------------------------

void QImageList::WriteProperties(plat::rt::PropertyBag& b) {
  // Scalar settings are written first. Then min(recorded count, Held()) images are stored under
  // names such as ImageWidth0, ImageData0 and ImageKey0, which ReadProperties reads back in the
  // same order.
  b.WriteProperty("ImageCount", Variant(ImageCount_), Variant(int32_t{0}));
  b.WriteProperty("ImageSizeMode", Variant(ImageSizeMode_), Variant(int32_t{0}));
  b.WriteProperty("ImageSizeX", Variant(ImageSizeX_), Variant(int32_t{16}));
  b.WriteProperty("ImageSizeY", Variant(ImageSizeY_), Variant(int32_t{16}));
  b.WriteProperty("ImageAlphaMode", Variant(ImageAlphaMode_), Variant(int32_t{0}));
  b.WriteProperty("ImageAlphaColor", Variant(ImageAlphaColor_), Variant(int32_t{0}));
  const int32_t n = std::min(ImageCount_, Held());
  for (int32_t i = 0; i < n; ++i) {
    const cDIB& d = *images_[static_cast<size_t>(i)];
    const std::string s = std::to_string(i);
    b.WriteProperty("ImageWidth" + s, Variant(d.Width()), Variant(int32_t{0}));
    b.WriteProperty("ImageHeight" + s, Variant(d.Height()), Variant(int32_t{0}));
    b.WriteProperty("ImageBit" + s, Variant(d.ColorBit()), Variant(int32_t{0}));
    std::vector<uint8_t> data;
    if (d.lpBits()) {
      // The stored bytes are a copy of the pixel memory, stride times height, scrambled in the
      // copy only; the image's own pixels are unchanged.
      data.resize(static_cast<size_t>(d.widthBytes()) * static_cast<size_t>(d.Height()));
      mCopyMemory::CopyMemoryFast(data.data(), d.lpBits(), data.size());
      mdlRes::ScrambleBytes(data);
    }
    b.WriteProperty("ImageData" + s, Variant(std::move(data)));
    b.WriteProperty("ImageKey" + s, Variant(keys_[static_cast<size_t>(i)]), Variant(""));
  }
}

void QImageList::ReadProperties(plat::rt::PropertyBag& b) {
  // Reads an integer setting and returns d when the bag throws, so one bad value does not stop
  // loading.
  auto num = [&](const std::string& k, int32_t d) {
    try {
      return b.ReadProperty(k, Variant(d)).ToLong();
    } catch (...) {
      return d;
    }
  };
  ImageCount_ = num("ImageCount", 0);
  ImageSizeMode_ = num("ImageSizeMode", 0);
  ImageSizeX_ = num("ImageSizeX", 16);
  ImageSizeY_ = num("ImageSizeY", 16);
  ImageAlphaMode_ = num("ImageAlphaMode", 0);
  ImageAlphaColor_ = num("ImageAlphaColor", 0);
  // Images are rebuilt from scratch, and a negative stored count is treated as 0.
  images_.clear();
  keys_.clear();
  if (ImageCount_ < 0) ImageCount_ = 0;
  for (int32_t i = 0; i < ImageCount_; ++i) {
    const std::string s = std::to_string(i);
    auto d = std::make_unique<cDIB>();
    const int32_t w = num("ImageWidth" + s, 0), h = num("ImageHeight" + s, 0), bits = num("ImageBit" + s, 0);
    // Without a positive width and height and a bit depth that Create accepts, an empty cDIB is
    // still pushed, so later positions keep matching their stored names.
    if (w > 0 && h > 0 && d->Create(w, h, bits)) {
      std::memset(d->lpBits(), 0, d->Size());
      try {
        std::vector<uint8_t> data = b.ReadProperty("ImageData" + s, Variant()).ToBytes();
        // This must mirror the ScrambleBytes call in WriteProperties. If the read fails, the image
        // stays zeroed.
        mdlRes::UnscrambleBytes(data);
        // Only the bytes present; the rest of the image stays blank.
        const size_t n = std::min(data.size(), static_cast<size_t>(d->widthBytes()) * static_cast<size_t>(h));
        if (n) mCopyMemory::CopyMemoryFast(d->lpBits(), data.data(), n);
      } catch (...) {
      }
    }
    images_.push_back(std::move(d));
    std::string key;
    try {
      key = b.ReadProperty("ImageKey" + s, Variant("")).ToString();
    } catch (...) {
    }
    keys_.push_back(key);
  }
}

// ---- face ------------------------------------------------------------------------

void QImageList::Resize() {
  RECT r{};
  GetClientRect(hWnd(), &r);
  // Keeps the design-time face at 36 by 36 client pixels. Size is given 15 units per pixel, the
  // same factor QTab uses.
  if (r.right != 36 || r.bottom != 36) Size(36 * 15.0f, 36 * 15.0f);
}

void QImageList::Face() {
  // Repaints only when a window exists, so changes made while loading do not draw.
  if (hWnd()) plat::rt::Control::Refresh();
}

void QImageList::Paint() {
  HDC dc = hDC();
  if (!dc) return;
  // Draws a raised 36-pixel square in a system colour, and the recorded count at its lower left
  // when the count is positive.
  RECT r{0, 0, 36, 36};
  HBRUSH br = CreateSolidBrush(GetSysColor(15));
  FillRect(dc, &r, br);
  DeleteObject(br);
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  if (ImageCount_ > 0) {
    RECT t{3, 22, 34, 34};
    const std::string s = std::to_string(ImageCount_);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &t, DT_LEFT | DT_TOP);
  }
}
