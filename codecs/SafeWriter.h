// Writes a file without ever losing the old one: the bytes go to a new
// temporary file made exclusively in the target's folder (".~" + 12 hex
// digits + ".tmp", whatever the target's name); Commit flushes it (to the disk
// too, unless asked not to), closes it and renames it over the target. A
// failed write, flush, close or rename removes the temporary file, leaves the
// target as it was and makes Commit return false; so does a writer that ends
// without Commit. A target that is a symbolic link is written where the link
// points (a link to no file yet makes that file; the link stays), and a
// replaced file keeps its permission bits. A file the user may not write is
// never replaced (see MayReplace).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/types.h"

class SafeWriter {
 public:
  explicit SafeWriter(const std::string& target, bool writeThrough = true);
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter();

  // Whether a file at path may be replaced: true when there is none; false
  // when it carries no write permission bit at all (read-only, even for the
  // superuser) or the effective user may not write it.
  static bool MayReplace(const std::string& path);

  // False once anything failed (also when the temporary file could not be made).
  bool ok() const { return ok_; }
  // Appends n bytes (buffered; large blocks go straight to the file).
  bool Write(const void* p, size_t n);
  bool WriteU8(uint8_t v) { return Write(&v, 1); }
  bool WriteU16(uint16_t v);
  bool WriteU32(uint32_t v);
  bool WriteZeros(size_t n);
  // Overwrites n bytes at offset, which must lie inside what was written.
  bool WriteAt(int64_t offset, const void* p, size_t n);
  // Bytes written so far.
  int64_t Size() const { return size_; }
  bool Commit();

 private:
  bool Flush();
  bool Put(const void* p, size_t n);
  void Abandon();

  std::string target_, temp_;
  plat::HANDLE h_;
  bool ok_ = false;
  bool done_ = false;
  std::unique_ptr<uint8_t[]> buf_;
  size_t used_ = 0;
  int64_t size_ = 0;
  int64_t filePos_ = 0;  // the handle's position (bytes that reached the file)
};
