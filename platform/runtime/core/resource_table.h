// The embedded resources as the build step lays them out (the data are
// generated from resources/manifest.txt and resources/strings.txt into the
// `resources` library). Scrambled entries hold the bytes as stored, through
// kScrambleTable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::res {

struct ResData {
  const char* type;  // as written in the manifest; looked up without regard to ASCII case
  int32_t id;
  bool scrambled;
  const unsigned char* bytes;
  size_t size;
};

struct ResString {
  int32_t id;
  const char* text;  // UTF-8
};

extern const ResData kResData[];
extern const size_t kResDataCount;
extern const ResString kResStrings[];
extern const size_t kResStringCount;

}  // namespace plat::res
