/*
 * Holds the path, file and value helpers; none of them keeps state of its own.
 */
#include "Controls/shared/MdlMain.h"

#include <filesystem>
#include <system_error>

#include "platform/gdi/gdi_core.h"
#include "platform/kernel/process.h"

namespace MdlMain {

std::string MakeAppTitle(int major, int minor, int revision) {
  return "Lumora " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision) + " Beta";
}

// Passing -1 for both sizes asks the system to trim the working set.
void TrimWorkingSet() { plat::SetProcessWorkingSetSize(-1, -1); }

void GetBitmapSize(plat::HDC dc, int32_t& width, int32_t& height, plat::HBITMAP hBitmap) {
  // An explicit bitmap wins. width and height stay unchanged when no bitmap can be read.
  plat::HGDIOBJ obj = hBitmap ? static_cast<plat::HGDIOBJ>(hBitmap) : plat::GetCurrentObject(dc, plat::OBJ_BITMAP);
  plat::BITMAP bm{};
  if (obj && plat::GetObject(obj, sizeof bm, &bm) != 0) {
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
}

float WrapValue(float value, float min, float max) {
  // Only one step is taken: with min 0 and max 360, -30 becomes 330, but 800 becomes 440, which is
  // still above max.
  if (value < min) return value + max - min;
  if (value > max) return value + min - max;
  return value;
}

namespace {
size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
}  // namespace

std::string GetPathPart(std::string_view path) {
  size_t at = LastSeparator(path);
  // The separator is kept: "a/b/c.txt" gives "a/b/".
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string GetFileNamePart(std::string_view path) {
  size_t at = LastSeparator(path);
  // A bare name is all name.
  return at == std::string_view::npos ? std::string(path) : std::string(path.substr(at + 1));
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  std::filesystem::path p(plat::NormalizePath(path));
  // A missing path, a folder, or an error while checking all give false.
  if (path.empty() || !std::filesystem::is_regular_file(p, ec) || ec) return false;
  (void)std::filesystem::file_size(p, ec);
  // The last test is that the file's size can be read.
  return !ec;
}

std::string AddBackslash(std::string_view path) {
  if (path.empty()) return {};
  if (path.back() == '\\' || path.back() == '/') return std::string(path);
  return std::string(path) + "/";
}

}  // namespace MdlMain
