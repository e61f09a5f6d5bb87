// Global memory blocks and streams over them. An HGLOBAL is a checked handle
// (registry kind Global), not an address; GlobalLock gives the address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "platform/base/guid.h"
#include "platform/base/types.h"
#include "platform/base/unique.h"

namespace plat {

inline constexpr UINT GMEM_FIXED = 0x0;
inline constexpr UINT GMEM_MOVEABLE = 0x2;
inline constexpr UINT GMEM_ZEROINIT = 0x40;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Blocks are always zero-filled. 0 (ERROR_NOT_ENOUGH_MEMORY) when the size is
// beyond 2 GB or memory runs out.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's address (counts a lock); nullptr for a stale handle.
void* GlobalLock(HGLOBAL h);
// TRUE while locks remain; FALSE when the last lock went (or the handle is stale).
BOOL GlobalUnlock(HGLOBAL h);
// The requested size; 0 for a stale handle.
size_t GlobalSize(HGLOBAL h);
// Frees the block: 0 on success, h when h is not a live block.
HGLOBAL GlobalFree(HGLOBAL h);
// Resizes (new bytes zeroed); 0 on failure, the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags);
// Our own code's view of a block (empty for a stale handle).
std::span<uint8_t> GlobalBytes(HGLOBAL h);
// A new block holding a copy of bytes (0 on failure).
HGLOBAL GlobalFromBytes(std::span<const uint8_t> bytes);

// Overlapping blocks are fine for both.
inline void CopyMemory(void* dst, const void* src, size_t n) {
  if (n) std::memmove(dst, src, n);
}
inline void MoveMemory(void* dst, const void* src, size_t n) {
  if (n) std::memmove(dst, src, n);
}

// ---- streams ---------------------------------------------------------------------
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_INVALIDHANDLE = static_cast<HRESULT>(0x80030006u);
inline constexpr HRESULT S_FALSE = 1;

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

struct STATSTG {
  uint64_t cbSize = 0;
};

class IStream {
 public:
  virtual ~IStream() = default;
  // Reads up to cb bytes; *read (when given) gets the count. S_OK, or
  // S_FALSE when fewer bytes than asked were left.
  virtual HRESULT Read(void* dst, ULONG_PTR cb, ULONG_PTR* read) = 0;
  // Writes at the position, growing the block.
  virtual HRESULT Write(const void* src, ULONG_PTR cb, ULONG_PTR* written) = 0;
  virtual HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPos) = 0;
  virtual HRESULT SetSize(uint64_t size) = 0;
  virtual HRESULT Stat(STATSTG* st) = 0;
  // The block under the stream.
  virtual HGLOBAL Block() const = 0;
};

// A stream over hGlobal (0: a new block); the block is freed with the last
// reference to the stream only when deleteOnRelease is TRUE.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL deleteOnRelease, std::shared_ptr<IStream>* out);
// The block under a stream made by CreateStreamOnHGlobal.
HRESULT GetHGlobalFromStream(const std::shared_ptr<IStream>& stream, HGLOBAL* out);

// Unique<HGLOBAL> frees its block.
template <>
struct Closer<HGLOBAL> {
  static void Close(HGLOBAL h) { GlobalFree(h); }
};

}  // namespace plat
