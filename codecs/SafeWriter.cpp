/*
 * Implements SafeWriter. The constructor resolves links, checks MayReplace, and creates the
 * temporary file with CREATE_NEW under a generated name, retrying only while that name already
 * exists. Write gathers bytes in a 64 KB buffer, and Put passes them to the file in pieces of at
 * most 2^30 bytes while tracking the handle's position in filePos_. WriteAt patches buffered bytes
 * in place; otherwise it flushes, seeks back, writes, and returns to the end. Commit flushes,
 * closes, copies the target's permission bits and renames, while failures and the destructor go
 * through Abandon, which closes and deletes the temporary file.
 */
#include "codecs/SafeWriter.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/trace.h"
#include "platform/kernel/files.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBufferSize = size_t{64} << 10;

std::atomic<uint32_t> g_counter{0};

// The file to replace: the target itself, or where a symbolic link points,
// link after link (also when the last one points at no file yet). Empty for
// a chain of links that does not end, as opening it would fail.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  fs::path p(path);
  // At most 40 links are followed. A relative link target is taken from the folder of the link
  // itself.
  for (int hops = 0; hops < 40; ++hops) {
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return std::string();
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return std::string();
}

}  // namespace

bool SafeWriter::MayReplace(const std::string& path) {
  std::error_code ec;
  const auto st = fs::status(path, ec);
  // A status error is treated like a missing file, so replacement is allowed.
  if (ec || !fs::exists(st)) return true;
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // No write bit at all refuses replacement even where access would succeed.
  if ((st.permissions() & write) == fs::perms::none) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

SafeWriter::SafeWriter(const std::string& target, bool writeThrough) {
  if (target.empty()) return;
  std::string path = target;
  for (char& c : path)
    if (c == '\\') c = '/';
  target_ = ResolveTarget(path);
  if (target_.empty()) return;
  std::error_code ec;
  if (fs::is_directory(target_, ec)) return;
  if (!MayReplace(target_)) {
    plat::SetLastError(plat::ERROR_ACCESS_DENIED);
    return;
  }
  const fs::path t(target_);
  const fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
  const uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const plat::DWORD flags = writeThrough ? plat::FILE_FLAG_WRITE_THROUGH : 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Mixes the start time, the process id and a per-process counter, so each retry and each
    // concurrent writer tries a different name. Only the low 48 bits are printed as 12 hex digits.
    const uint64_t n = seed ^ (static_cast<uint64_t>(::getpid()) << 32) ^ (g_counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // The same length whatever the target's name, so that a name as long as
    // the system allows can still be written.
    char temp[24];
    std::snprintf(temp, sizeof temp, ".~%012llx.tmp", static_cast<unsigned long long>(n & 0xFFFFFFFFFFFFull));
    const std::string name = (dir / temp).string();
    plat::HANDLE h = plat::CreateFile(name, plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_NEW, flags);
    if (h && h != plat::INVALID_HANDLE_VALUE) {
      h_ = h;
      temp_ = name;
      break;
    }
    // Any failure other than an existing name ends construction with no handle, leaving ok_ false.
    if (plat::GetLastError() != plat::ERROR_FILE_EXISTS) return;
  }
  if (!h_) return;
  buf_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
  ok_ = true;
}

SafeWriter::~SafeWriter() {
  if (!done_) Abandon();
}

void SafeWriter::Abandon() {
  // Abandon clears h_ and temp_, so a second call does nothing more. done_ keeps the destructor
  // from calling it again.
  done_ = true;
  ok_ = false;
  if (h_) {
    plat::CloseHandle(h_);
    h_ = plat::HANDLE();
  }
  if (!temp_.empty()) {
    plat::DeleteFile(temp_);
    temp_.clear();
  }
}

bool SafeWriter::Put(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  while (n > 0) {
    const plat::DWORD chunk = static_cast<plat::DWORD>(std::min<size_t>(n, size_t{1} << 30));
    plat::DWORD done = 0;
    // A short write counts as failure. ok_ false then makes every later Write, Flush and Commit
    // fail.
    if (!plat::WriteFile(h_, b, chunk, &done) || done != chunk) {
      ok_ = false;
      return false;
    }
    filePos_ += chunk;
    b += chunk;
    n -= chunk;
  }
  return true;
}

bool SafeWriter::Flush() {
  if (!ok_) return false;
  if (used_ == 0) return true;
  const size_t n = used_;
  // used_ is reset before Put, so a failed Put discards the buffered bytes; ok_ is false by then
  // anyway.
  used_ = 0;
  return Put(buf_.get(), n);
}

bool SafeWriter::Write(const void* p, size_t n) {
  if (!ok_ || done_) return false;
  if (n == 0) return true;
  if (used_ + n <= kBufferSize) {
    std::memcpy(buf_.get() + used_, p, n);
    used_ += n;
  } else if (n >= kBufferSize) {
    if (!Flush() || !Put(p, n)) return false;
  } else {
    // The buffer is topped up, flushed, and the rest starts a new buffer. With used_ 60000 and n
    // 10000, 5536 bytes fill it and 4464 remain buffered.
    const size_t first = kBufferSize - used_;
    std::memcpy(buf_.get() + used_, p, first);
    used_ = kBufferSize;
    if (!Flush()) return false;
    std::memcpy(buf_.get(), static_cast<const uint8_t*>(p) + first, n - first);
    used_ = n - first;
  }
  // size_ counts every byte accepted, whether buffered or already in the file.
  size_ += static_cast<int64_t>(n);
  return true;
}

bool SafeWriter::WriteU16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return Write(b, 2);
}

bool SafeWriter::WriteU32(uint32_t v) {
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  return Write(b, 4);
}

bool SafeWriter::WriteZeros(size_t n) {
  static const uint8_t zeros[4096] = {};
  while (n > 0) {
    const size_t k = std::min(n, sizeof zeros);
    if (!Write(zeros, k)) return false;
    n -= k;
  }
  return true;
}

bool SafeWriter::WriteAt(int64_t offset, const void* p, size_t n) {
  if (!ok_ || done_) return false;
  // A range outside what was written poisons the writer, so Commit will abandon.
  if (offset < 0 || offset > size_ - static_cast<int64_t>(n)) {
    ok_ = false;
    return false;
  }
  // Bytes still in the buffer are patched there.
  const int64_t bufStart = size_ - static_cast<int64_t>(used_);
  // With size_ 100000 and used_ 3000, bufStart is 97000, so offset 97500 patches buffer bytes 500
  // onward. The range check keeps the patch within used_.
  if (offset >= bufStart) {
    std::memcpy(buf_.get() + (offset - bufStart), p, n);
    return true;
  }
  if (!Flush()) return false;
  auto seek = [&](int64_t at) {
    plat::LONG high = static_cast<plat::LONG>(static_cast<uint64_t>(at) >> 32);
    plat::DWORD low = plat::SetFilePointer(h_, static_cast<plat::LONG>(static_cast<uint32_t>(at)), &high,
                                           plat::FILE_BEGIN);
    return !(low == plat::INVALID_SET_FILE_POINTER && plat::GetLastError() != plat::ERROR_SUCCESS);
  };
  const int64_t end = filePos_;
  if (!seek(offset)) {
    ok_ = false;
    return false;
  }
  filePos_ = offset;
  const bool wrote = Put(p, n);
  // The handle returns to the end even after a failed Put, so later appends land after the last
  // byte. A failed return seek poisons the writer.
  if (!seek(end)) ok_ = false;
  filePos_ = end;
  return wrote && ok_;
}

bool SafeWriter::Commit() {
  if (done_) return false;
  if (!ok_ || !Flush()) {
    Abandon();
    return false;
  }
  // Closing a write-through file flushes it to the disk and reports failure.
  const bool closed = plat::CloseHandle(h_);
  h_ = plat::HANDLE();
  if (!closed) {
    Abandon();
    return false;
  }
  std::error_code ec;
  const auto st = fs::status(target_, ec);
  // A failure to copy permissions is ignored; the rename goes ahead.
  if (!ec && fs::is_regular_file(st)) fs::permissions(temp_, st.permissions(), fs::perm_options::replace, ec);
  if (!plat::MoveFileEx(temp_, target_, plat::MOVEFILE_REPLACE_EXISTING)) {
    Abandon();
    return false;
  }
  // temp_ is cleared so no later cleanup can delete the file now renamed to the target.
  temp_.clear();
  done_ = true;
  return true;
}
