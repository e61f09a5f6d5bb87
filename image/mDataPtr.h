// Pixel-array views over image memory.
//
// A view is a typed window whose base address (its address cell) is set to a
// pixel and moved on by a byte count: Point() stores an address in the cell,
// Step(n) adds n bytes, and [k] reads element k from the base. While a view
// is not in use its cell points at the view's own few elements, so a stray
// access touches no image memory.
//
// Pixel loops are faster with a local row pointer than with a shared view:
// take PixelRows (below) of the image and walk Row<Bgr24>(j) with a plain
// pointer. The shared views serve code that follows the Point/Step walk.
#pragma once

#include <cstddef>
#include <cstdint>

// One stored pixel of 24 and 32-bit images.
struct Bgr24 {
  uint8_t b, g, r;
};
struct Bgra32 {
  uint8_t b, g, r, a;
};
static_assert(sizeof(Bgr24) == 3 && alignof(Bgr24) == 1);
static_assert(sizeof(Bgra32) == 4 && alignof(Bgra32) == 1);

// Rows of a bottom-up pixel buffer. Row(j) is stored row j (0 = the bottom row
// of the picture, the first row in memory); PicRow(y) is picture row y
// counted from the top. No bounds are tested.
struct PixelRows {
  uint8_t* bits = nullptr;
  int64_t stride = 0;  // bytes per row, padded to 4
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitCount = 0;

  explicit operator bool() const { return bits != nullptr; }
  uint8_t* Row(int32_t j) const { return bits + j * stride; }
  template <class T>
  T* Row(int32_t j) const {
    return reinterpret_cast<T*>(bits + j * stride);
  }
  uint8_t* PicRow(int32_t y) const { return Row(height - 1 - y); }
  template <class T>
  T* PicRow(int32_t y) const {
    return Row<T>(height - 1 - y);
  }
  // Pixel x of stored row j (24 and 32-bit pixels, 16-bit words, bytes).
  template <class T>
  T* At(int32_t x, int32_t j) const {
    return Row<T>(j) + x;
  }
  // Bytes per pixel of 8 bits and more (0 below 8 bits).
  int32_t BytesPerPixel() const { return bitCount >= 8 ? bitCount / 8 : 0; }
};

// The address cell and base of one view, independent of the element type.
class ViewCell {
 public:
  ViewCell(const ViewCell&) = delete;
  ViewCell& operator=(const ViewCell&) = delete;

  uint8_t* Address() const { return p_; }
  void Point(void* address) { p_ = static_cast<uint8_t*>(address); }
  void Step(ptrdiff_t bytes) { p_ += bytes; }
  // Back to the view's own storage.
  void Home() { p_ = own_; }
  bool AtHome() const { return p_ == own_; }

 protected:
  explicit ViewCell(uint8_t* own) : p_(own), own_(own) {}
  uint8_t* p_;
  uint8_t* own_;
};

// A view of N elements of type T (N says how many a user reads at one
// position; indexes are not bounded by it).
template <class T, int N>
class View : public ViewCell {
 public:
  View() : ViewCell(reinterpret_cast<uint8_t*>(own_)) {}
  T& operator[](ptrdiff_t k) const { return reinterpret_cast<T*>(p_)[k]; }
  // The element at the base as a pixel struct (View<uint8_t, 3>.Px<Bgr24>()).
  template <class P>
  P& Px() const {
    return *reinterpret_cast<P*>(p_);
  }

 private:
  alignas(8) T own_[N] = {};
};

// The process-wide views. Bind them with MapDataPointers at the start of a
// routine that uses them (a single test when they are bound already); any
// UnmapDataPointers anywhere returns them all to their own storage.
namespace mDataPtr {

void MapDataPointers();
void UnmapDataPointers();
bool ViewsMapped();

extern View<int32_t, 1> PeekLong;
extern View<int32_t, 1> LongA;
extern View<int32_t, 1> LongB;
extern View<int16_t, 1> WordA;
extern View<int16_t, 1> WordB;
extern View<uint8_t, 1> ByteA;
extern View<uint8_t, 1> ByteB;
extern View<uint8_t, 3> Bgr24A;
extern View<uint8_t, 3> Bgr24B;
extern View<uint8_t, 3> Bgr24C;
extern View<uint8_t, 3> Bgr24D;
extern View<uint8_t, 4> Bgra32A;
extern View<uint8_t, 4> Bgra32B;
extern View<uint8_t, 4> Bgra32C;
extern View<uint8_t, 6> Bgr24PairA;
extern View<uint8_t, 6> Bgr24PairB;
extern View<uint8_t, 8> Bgra32PairA;
extern View<uint8_t, 8> Bgra32PairB;

// The 18 views in binding order (PeekLong first).
inline constexpr int ViewCount = 18;
ViewCell* const* AllViews();

}  // namespace mDataPtr

// A two-dimensional view: element (i, j) lies at pvData + (j x Columns + i) x
// cbElements; over pixel memory i is the column and j the stored row.
struct SafeArray2D {
  int16_t cDims = 0;
  uint16_t fFeatures = 0;
  int32_t cbElements = 0;
  int32_t cLocks = 0;
  uint8_t* pvData = nullptr;
  int32_t Rows = 0;  // element count of the second index
  int32_t RowsLBound = 0;
  int32_t Columns = 0;  // element count of the first index
  int32_t ColumnsLBound = 0;
};

// The variable a two-dimensional view is read through. Without a descriptor
// it has no elements.
class Array2DVar {
 public:
  SafeArray2D* Descriptor() const { return sa_; }
  void SetDescriptor(SafeArray2D* sa) { sa_ = sa; }

 protected:
  SafeArray2D* sa_ = nullptr;
};

template <class T>
class Array2D : public Array2DVar {
 public:
  T& operator()(int32_t i, int32_t j) const {
    return *reinterpret_cast<T*>(sa_->pvData + (static_cast<int64_t>(j) * sa_->Columns + i) *
                                                   sa_->cbElements);
  }
  explicit operator bool() const { return sa_ != nullptr && sa_->pvData != nullptr; }
};

// The cDataPtr class binds one caller-supplied view for its lifetime; the
// view and its address cell are one object here, so one argument names both.
class cDataPtr {
 public:
  cDataPtr() = default;
  cDataPtr(const cDataPtr&) = delete;
  cDataPtr& operator=(const cDataPtr&) = delete;
  ~cDataPtr();
  void Make(ViewCell* lMapArr);
  void Free();

 private:
  ViewCell* view_ = nullptr;
  uint8_t* saved_ = nullptr;
};
