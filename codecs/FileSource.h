// Read access to a picture file for the own readers. A path is opened here
// (read only, existing files only) and closed when the source ends; an open
// handle is read from its current position, which counts as offset 0, and is
// left open at that position. Reads are checked against the file's size, so a
// caller can refuse a field that points outside before it allocates anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/types.h"

class FileSource {
 public:
  explicit FileSource(const std::string& path);
  explicit FileSource(plat::HANDLE h);
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource();

  bool ok() const { return ok_; }
  // Bytes from offset 0 to the end of the file.
  int64_t Size() const { return size_; }
  // Whether [offset, offset + n) lies inside the file.
  bool Holds(int64_t offset, int64_t n) const { return offset >= 0 && n >= 0 && offset <= size_ - n; }
  // Reads n bytes at offset; false unless all of them arrive.
  bool ReadAt(int64_t offset, void* dst, size_t n);

 private:
  bool Seek(int64_t offset);

  plat::HANDLE h_;
  bool owned_ = false;
  bool ok_ = false;
  int64_t base_ = 0;  // the handle's position at the start
  int64_t size_ = 0;
  int64_t pos_ = -1;  // current position relative to base_, -1 unknown
};
