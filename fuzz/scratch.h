// A private scratch folder for a fuzz target's files, in memory when the
// system has one, removed when the program ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace codecfuzz {

inline std::string MakeScratchFolder(const char* tag) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string t = (base / (std::string(tag) + "_XXXXXX")).string();
  if (!::mkdtemp(t.data())) return std::string();
  static struct Cleanup {
    std::string dirs[4];
    ~Cleanup() {
      for (const std::string& d : dirs) {
        std::error_code e;
        if (!d.empty()) fs::remove_all(d, e);
      }
    }
  } cleanup;
  for (std::string& d : cleanup.dirs)
    if (d.empty()) {
      d = t;
      break;
    }
  return t;
}

}  // namespace codecfuzz
