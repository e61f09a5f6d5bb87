// Arbitrary bytes as an INI file read by GetPrivateProfileString: the first
// byte picks the caller's buffer size, the rest is the file. Values must fit
// the buffer, end in NUL and be cut at a character boundary; name lists end
// in a double NUL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"
#include "platform/kernel/profile.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const std::string& FilePath() {
  static const std::string path = "/tmp/lumora_fuzz_profile_" + std::to_string(getpid()) + ".ini";
  return path;
}

void Query(const char* section, const char* key, plat::DWORD size) {
  std::unique_ptr<char[]> buf(new char[size]);
  std::memset(buf.get(), 0xAA, size);
  plat::DWORD n = plat::GetPrivateProfileString(section, key, "default value ", buf.get(), size, FilePath().c_str());
  if (section && key) {
    Check(n < size && buf[n] == '\0');
    Check(plat::IsValidUTF8(std::string_view(buf.get(), n)));
  } else if (size >= 2) {
    // Names end in a double NUL: the count stops before the second one,
    // or is size - 2 with both after it when the list was cut.
    Check(n < size && buf[n] == '\0');
    Check(n == 0 || buf[n - 1] == '\0' || (n == size - 2 && buf[n + 1] == '\0'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // 1..64 bytes, or a roomy 4096 for 0.
  const plat::DWORD bufSize = data[0] % 65 ? data[0] % 65 : 4096;
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  static const char* const kPairs[][2] = {
      {"General", "Name"}, {"general", "PATH"}, {"设置", "语言"}, {"", ""}, {"a", "b"}};
  for (const auto& p : kPairs) Query(p[0], p[1], bufSize);
  Query("General", nullptr, bufSize);
  Query(nullptr, nullptr, bufSize);

  // The file's own names: the first sections, their first keys.
  std::vector<char> sections(4096), keys(4096);
  plat::DWORD n = plat::GetPrivateProfileString(nullptr, nullptr, "", sections.data(), 4096, FilePath().c_str());
  int count = 0;
  for (plat::DWORD at = 0; at < n && count < 3; ++count) {
    const char* section = sections.data() + at;
    at += static_cast<plat::DWORD>(std::strlen(section)) + 1;
    Query(section, nullptr, bufSize);
    if (plat::GetPrivateProfileString(section, nullptr, "", keys.data(), 4096, FilePath().c_str()) > 0)
      Query(section, keys.data(), bufSize);
  }
  plat::ReadProfileString(FilePath(), "设置", "语言", "x");
  return 0;
}
