/*
 * Implements FileSource on top of the platform file calls. Three helpers read a handle's position,
 * read its length, and set its position, each joining two 32-bit halves into one 64-bit value. The
 * constructors fix base_ and size_. ReadAt checks the range, seeks only when the cached pos_
 * differs, and reads in chunks of at most 2^30 bytes. The destructor closes an owned handle, or
 * puts a borrowed one back at base_ once it has moved.
 */
#include "codecs/FileSource.h"

#include <algorithm>

#include "platform/base/trace.h"
#include "platform/kernel/files.h"

namespace {

int64_t FilePosition(plat::HANDLE h) {
  plat::LONG high = 0;
  plat::DWORD low = plat::SetFilePointer(h, 0, &high, plat::FILE_CURRENT);
  // The invalid-result marker is also a legal low half of a large position, so it means failure
  // only when the last error is set.
  if (low == plat::INVALID_SET_FILE_POINTER && plat::GetLastError() != plat::ERROR_SUCCESS) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
}

int64_t FileLength(plat::HANDLE h) {
  plat::DWORD high = 0;
  plat::DWORD low = plat::GetFileSize(h, &high);
  if (low == plat::INVALID_FILE_SIZE && plat::GetLastError() != plat::ERROR_SUCCESS) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool SetPosition(plat::HANDLE h, int64_t at) {
  plat::LONG high = static_cast<plat::LONG>(static_cast<uint64_t>(at) >> 32);
  plat::DWORD low = plat::SetFilePointer(h, static_cast<plat::LONG>(static_cast<uint32_t>(at)), &high,
                                         plat::FILE_BEGIN);
  return !(low == plat::INVALID_SET_FILE_POINTER && plat::GetLastError() != plat::ERROR_SUCCESS);
}

}  // namespace

FileSource::FileSource(const std::string& path) {
  if (path.empty()) return;
  h_ = plat::CreateFile(path, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING, 0);
  if (h_ == plat::INVALID_HANDLE_VALUE || !h_) {
    h_ = plat::HANDLE();
    return;
  }
  owned_ = true;
  size_ = FileLength(h_);
  ok_ = size_ >= 0;
  pos_ = 0;
}

FileSource::FileSource(plat::HANDLE h) : h_(h) {
  if (!h_ || h_ == plat::INVALID_HANDLE_VALUE) return;
  base_ = FilePosition(h_);
  const int64_t len = FileLength(h_);
  if (base_ < 0 || len < 0) return;
  // A borrowed handle already positioned past the end gives size 0 rather than a negative size.
  size_ = std::max<int64_t>(len - base_, 0);
  pos_ = 0;
  ok_ = true;
}

FileSource::~FileSource() {
  if (owned_) {
    plat::CloseHandle(h_);
  } else if (ok_ && pos_ != 0) {
    SetPosition(h_, base_);
  }
}

bool FileSource::Seek(int64_t offset) {
  if (pos_ == offset) return true;
  if (!SetPosition(h_, base_ + offset)) {
    // -1 matches no offset, so the next Seek always repositions the handle instead of trusting a
    // position left unknown by the failure.
    pos_ = -1;
    return false;
  }
  pos_ = offset;
  return true;
}

bool FileSource::ReadAt(int64_t offset, void* dst, size_t n) {
  if (!ok_ || !Holds(offset, static_cast<int64_t>(n))) return false;
  if (n == 0) return true;
  if (!Seek(offset)) return false;
  auto* p = static_cast<uint8_t*>(dst);
  size_t left = n;
  while (left > 0) {
    const plat::DWORD chunk = static_cast<plat::DWORD>(std::min<size_t>(left, size_t{1} << 30));
    plat::DWORD got = 0;
    if (!plat::ReadFile(h_, p, chunk, &got)) {
      pos_ = -1;
      return false;
    }
    pos_ += got;
    p += got;
    left -= got;
    // A short read still advances pos_ by the bytes that did arrive, so the cached position stays
    // true even though the call reports failure.
    if (got < chunk) return false;
  }
  return true;
}
