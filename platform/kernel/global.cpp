/*
 * Keeps memory blocks as registered handles of kind Global and puts a seekable stream over such a
 * block. Each block is a GlobalBlock whose bytes past its logical size always read zero. Every
 * call, the stream's included, looks the handle up again, so after GlobalFree the later calls
 * return an invalid-handle result. Locks are only counted: GlobalReAlloc may move data while a
 * block is locked, so a pointer from GlobalLock holds only until the next resize.
 */
#include "platform/kernel/global.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/handles.h"
#include "platform/base/memory.h"
#include "platform/base/trace.h"

namespace plat {
namespace {

// The largest size GlobalAlloc and GlobalReAlloc accept. It also caps the growth step in
// GlobalReAlloc.
constexpr size_t kMaxBlock = 0x7FFFFFFF;
// From this size on, zero memory is had as pixel memory is (PixelBuffer):
// the pages of a reused heap block that the system took back stay unbacked
// until written, where calloc would write every page of such a block.
constexpr size_t kLarge = size_t{4} << 20;

// Large runs are zeroed through ZeroBacked, small ones through memset; n of 0 does nothing.
void ZeroBytes(uint8_t* p, size_t n) {
  if (n >= kLarge) {
    ZeroBacked(p, n);
  } else if (n) {
    std::memset(p, 0, n);
  }
}

struct GlobalBlock : Object {
  ~GlobalBlock() override { std::free(data); }
  // capacity bytes, at least one (a lock always gives an address); those
  // past size read zero.
  uint8_t* data = nullptr;
  size_t capacity = 0;
  size_t size = 0;
  uint32_t locks = 0;

  // Grows the allocation to at least bytes (minimum 1) and zeroes the new tail from the old
  // capacity on, which keeps the zero-past-size rule. It never shrinks. On failure realloc leaves
  // the old data in place, so the block is unchanged. Example: growing capacity 100 to 150 zeroes
  // bytes 100 to 149.
  bool Reserve(size_t bytes) {
    // The data check makes the first call allocate even for 0 bytes, since capacity then starts at
    // 0.
    if (bytes <= capacity && data) return true;
    const size_t want = std::max<size_t>(bytes, 1);
    auto* p = static_cast<uint8_t*>(data ? std::realloc(data, want) : std::malloc(want));
    if (!p) return false;
    // 2 MB pages where the system allows, as for pixel memory: a picture
    // decoded into the block faults once per 2 MB.
    if (want >= kLarge) AdviseHugePages(p, want);
    ZeroBytes(p + capacity, want - capacity);
    data = p;
    capacity = want;
    return true;
  }
};

GlobalBlock* Find(HGLOBAL h) { return registry::Get<GlobalBlock>(h.v, ObjKind::Global); }

}  // namespace

// Flags are ignored, and the block always starts zeroed. A 0-byte request still gets a 1-byte
// allocation, so GlobalLock has an address to return.
HGLOBAL GlobalAlloc(UINT /*flags*/, size_t bytes) {
  if (bytes > kMaxBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HGLOBAL();
  }
  try {
    auto b = std::make_unique<GlobalBlock>();
    if (!b->Reserve(bytes)) throw std::bad_alloc();
    b->size = bytes;
    return HGLOBAL(registry::Add(ObjKind::Global, std::move(b)));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HGLOBAL();
  }
}

void* GlobalLock(HGLOBAL h) {
  GlobalBlock* b = Find(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Counts the lock and returns the current data pointer. Nothing pins that pointer, so a later
  // GlobalReAlloc can still move it.
  ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  GlobalBlock* b = Find(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // An extra unlock does not underflow. TRUE means the block is still locked. FALSE with
  // ERROR_SUCCESS means the count reached zero; FALSE otherwise means a bad handle.
  if (b->locks > 0) --b->locks;
  if (b->locks == 0) SetLastError(ERROR_SUCCESS);
  return b->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL h) {
  GlobalBlock* b = Find(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Returns the logical size, not the capacity, which can be larger after growth or shrinking.
  return b->size;
}

// Returns h on failure and a null handle on success.
HGLOBAL GlobalFree(HGLOBAL h) {
  if (!Find(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  registry::Remove(h.v);
  return HGLOBAL();
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT /*flags*/) {
  GlobalBlock* b = Find(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HGLOBAL();
  }
  if (bytes > kMaxBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HGLOBAL();
  }
  // Shrinking keeps the allocation. Growing within capacity only moves size, because those bytes
  // are already zero.
  if (bytes < b->size) {
    // The bytes given up read zero again, as those past the end always do.
    ZeroBytes(b->data + bytes, b->size - bytes);
  } else if (bytes > b->capacity) {
    // Growing by half again at least: a stream written a piece at a time
    // moves its block a few times, not at every write.
    const size_t more = std::min(kMaxBlock, std::max(bytes, b->capacity + b->capacity / 2));
    // If the larger size cannot be had, the exact size is tried. Example: capacity 100 asked for
    // 120 tries max(120, 150) = 150, then 120.
    if (!b->Reserve(more) && !b->Reserve(bytes)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return HGLOBAL();
    }
  }
  b->size = bytes;
  return h;
}

// Returns an empty span for an unknown handle. The span is not updated by a later resize, which
// may move data.
std::span<uint8_t> GlobalBytes(HGLOBAL h) {
  GlobalBlock* b = Find(h);
  if (!b) return {};
  return std::span<uint8_t>(b->data, b->size);
}

// The handle is null on failure. An empty input gives a live 0-byte block.
HGLOBAL GlobalFromBytes(std::span<const uint8_t> bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (h && !bytes.empty()) std::memcpy(GlobalBytes(h).data(), bytes.data(), bytes.size());
  return h;
}

// ---- streams ---------------------------------------------------------------------
namespace {

// A stream over a block, with its own position pos_, which may run past the block's size. With
// del_, the destructor frees the block when the stream is destroyed.
class HGlobalStream : public IStream {
 public:
  HGlobalStream(HGLOBAL h, bool del) : h_(h), del_(del) {}
  ~HGlobalStream() override {
    if (del_) GlobalFree(h_);
  }

  HRESULT Read(void* dst, ULONG_PTR cb, ULONG_PTR* read) override {
    if (read) *read = 0;
    GlobalBlock* b = Find(h_);
    if (!b) return STG_E_INVALIDHANDLE;
    if (!dst && cb) return E_POINTER;
    // A position at or past size reads nothing. A short read returns S_FALSE: asking for 10 bytes
    // with 4 left gives 4 and S_FALSE.
    uint64_t avail = pos_ < b->size ? b->size - pos_ : 0;
    uint64_t n = cb < avail ? cb : avail;
    if (n) std::memcpy(dst, b->data + pos_, n);
    pos_ += n;
    if (read) *read = static_cast<ULONG_PTR>(n);
    return n < cb ? S_FALSE : S_OK;
  }

  HRESULT Write(const void* src, ULONG_PTR cb, ULONG_PTR* written) override {
    if (written) *written = 0;
    GlobalBlock* b = Find(h_);
    if (!b) return STG_E_INVALIDHANDLE;
    if (!src && cb) return E_POINTER;
    // Writing past size grows the block first. b stays valid, since GlobalReAlloc changes only
    // b->data. Example: size 10, pos_ 20, writing 5 bytes gives size 25, and bytes 10 to 19 read
    // zero.
    uint64_t end = pos_ + cb;
    if (end > b->size && !GlobalReAlloc(h_, end, 0)) return E_OUTOFMEMORY;
    if (cb) std::memcpy(b->data + pos_, src, cb);
    pos_ = end;
    if (written) *written = cb;
    return S_OK;
  }

  HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPos) override {
    GlobalBlock* b = Find(h_);
    if (!b) return STG_E_INVALIDHANDLE;
    // An unknown origin yields -1 and fails. Positions past the end are allowed; only a negative
    // result is refused.
    int64_t base = origin == STREAM_SEEK_SET ? 0
                   : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(pos_)
                   : origin == STREAM_SEEK_END ? static_cast<int64_t>(b->size)
                                               : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    int64_t p = base + move;
    if (p < 0) return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<uint64_t>(p);
    if (newPos) *newPos = pos_;
    return S_OK;
  }

  // Shrinking zeroes the dropped bytes. pos_ is not moved, so a later Write at that position grows
  // the block again.
  HRESULT SetSize(uint64_t size) override {
    if (!Find(h_)) return STG_E_INVALIDHANDLE;
    return GlobalReAlloc(h_, size, 0) ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT Stat(STATSTG* st) override {
    if (!st) return E_POINTER;
    GlobalBlock* b = Find(h_);
    if (!b) return STG_E_INVALIDHANDLE;
    st->cbSize = b->size;
    return S_OK;
  }

  HGLOBAL Block() const override { return h_; }

 private:
  HGLOBAL h_;
  bool del_;
  uint64_t pos_ = 0;
};

}  // namespace

// A null hGlobal gets a fresh 0-byte block, and an unknown handle is refused. With
// deleteOnRelease, the block is freed when the last shared_ptr to the stream goes.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL deleteOnRelease, std::shared_ptr<IStream>* out) {
  if (!out) return E_INVALIDARG;
  out->reset();
  if (!hGlobal) {
    hGlobal = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!hGlobal) return E_OUTOFMEMORY;
  } else if (!Find(hGlobal)) {
    return E_INVALIDARG;
  }
  *out = std::make_shared<HGlobalStream>(hGlobal, deleteOnRelease != FALSE);
  return S_OK;
}

// *out is cleared first, so every failure leaves a null handle.
HRESULT GetHGlobalFromStream(const std::shared_ptr<IStream>& stream, HGLOBAL* out) {
  if (!out) return E_INVALIDARG;
  *out = HGLOBAL();
  if (!stream) return E_INVALIDARG;
  *out = stream->Block();
  return S_OK;
}

}  // namespace plat
