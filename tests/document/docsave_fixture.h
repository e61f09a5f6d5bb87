// Shared pieces of the document tests: the form driver's fixture with a
// scratch folder and the program-wide save settings reset, and ImageMagick
// reads of written files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

namespace docsavetest {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Output of a shell command (stderr dropped unless keepErrors).
inline std::string Shell(const std::string& cmd, bool keepErrors = false) {
  std::string out;
  if (FILE* p = popen((keepErrors ? cmd : cmd + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// ImageMagick's reading of a file: its pixels as 0xRRGGBB, top row first.
inline std::vector<uint32_t> MagickRGB(const std::string& path) {
  std::string raw = Shell("convert '" + path + "' -depth 8 rgb:-");
  std::vector<uint32_t> px;
  for (size_t i = 0; i + 2 < raw.size(); i += 3)
    px.push_back(static_cast<uint32_t>(static_cast<uint8_t>(raw[i])) << 16 |
                 static_cast<uint32_t>(static_cast<uint8_t>(raw[i + 1])) << 8 | static_cast<uint8_t>(raw[i + 2]));
  return px;
}

// ImageMagick's count of differing pixels ("0" for equal pictures).
inline std::string DifferentPixels(const std::string& a, const std::string& b, const std::string& fuzz = "") {
  return Shell("compare -metric AE " + (fuzz.empty() ? "" : "-fuzz " + fuzz + " ") + "'" + a + "' '" + b +
                   "' null: 2>&1",
               true);
}

inline std::string Identify(const std::string& path, const std::string& format) {
  return Shell("identify -format '" + format + "' '" + path + "'");
}

// Bits per pixel in a BMP file's header.
inline int BmpBits(const std::string& path) {
  Bytes b = ReadFile(path);
  return b.size() > 29 ? b[28] | b[29] << 8 : -1;
}

class SaveDocTest : public formtest::FormTest {
 protected:
  SaveDocTest() : FormTest(false) {}
  void SetUp() override;
  std::string root;  // a fresh folder, removed afterwards
};

}  // namespace docsavetest
