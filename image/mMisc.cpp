/*
 * Implements the view save-and-restore helpers, the two-dimensional descriptor binding, the
 * PokeLong overloads, the depth tables and a file test. MapArrayPair records a view's address and
 * UnmapArrayPair points the view back at it; MapArray2D and PokeLong(Array2DVar*) form the
 * matching pair for descriptors. FileExists tests a plain path directly and matches a wildcard
 * name against the entries of its folder.
 */
#include "image/mMisc.h"

#include <cstring>
#include <filesystem>

namespace mMisc {

void MapArrayPair(ViewCell* DataArray, uint8_t*& SavedData) {
  if (!DataArray) return;
  // Only the address is recorded; the view keeps pointing where it did until the caller moves it.
  SavedData = DataArray->Address();
}

void UnmapArrayPair(ViewCell* DataArray, uint8_t*& SavedData) {
  if (!DataArray || !SavedData) return;
  DataArray->Point(SavedData);
}

SafeArray2D* MapArray2D(Array2DVar* ArrayVariable, SafeArray2D& Descriptor, void* DataAddress,
                        int32_t& Rows, int32_t& Columns, int32_t& ElementSize) {
  if (!ArrayVariable) return nullptr;
  if (ElementSize == 0) ElementSize = 4;
  Descriptor.cDims = 2;
  Descriptor.cbElements = ElementSize;
  Descriptor.pvData = static_cast<uint8_t*>(DataAddress);
  Descriptor.Rows = Rows;
  Descriptor.RowsLBound = 0;
  Descriptor.Columns = Columns;
  Descriptor.ColumnsLBound = 0;
  // The previous descriptor is read before the new one is set, so nested bindings unwind correctly
  // when each caller restores the one it got.
  SafeArray2D* previous = ArrayVariable->Descriptor();
  ArrayVariable->SetDescriptor(&Descriptor);
  return previous;
}

void PokeLong(Array2DVar* ArrayVariable, SafeArray2D* Value) {
  if (ArrayVariable) ArrayVariable->SetDescriptor(Value);
}

void PokeLong(void* Address, int32_t Value) {
  // Copying through memcpy avoids an int32_t store that would need an aligned address.
  if (Address) std::memcpy(Address, &Value, sizeof Value);
}

std::string ColorDepthName(int32_t Bits) {
  switch (Bits) {
    case 1: return "双色调";
    case 4: return "16色";
    case 8: return "256色";
    case 16: return "65K色";
    case 24: return "24位真彩色";
    case 32: return "32位真彩色";
    default: return {};
  }
}

int32_t PixelFormatBits(int32_t Format) {
  switch (static_cast<uint32_t>(Format)) {
    case 0x30101: return 1;     // PixelFormat1bppIndexed
    case 0x30402: return 4;     // PixelFormat4bppIndexed
    case 0x30803: return 8;     // PixelFormat8bppIndexed
    case 0x101004: return 16;   // PixelFormat16bppGrayScale
    case 0x21005: return 16;    // PixelFormat16bppRGB555
    case 0x21006: return 16;    // PixelFormat16bppRGB565
    case 0x61007: return 16;    // PixelFormat16bppARGB1555
    case 0x21808: return 24;    // PixelFormat24bppRGB
    case 0x22009: return 32;    // PixelFormat32bppRGB
    case 0x26200A: return 32;   // PixelFormat32bppARGB
    case 0xE200B: return 32;    // PixelFormat32bppPARGB
    case 0x10300C: return 48;   // PixelFormat48bppRGB
    case 0x34400D: return 64;   // PixelFormat64bppARGB
    case 0x1C400E: return 64;   // PixelFormat64bppPARGB
    default: return -1;
  }
}

}  // namespace mMisc

// ---- file test ----------------------------------------------------------------

namespace mMisc {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' and '?' against a name, ASCII case-insensitively.
bool Match(const char* p, const char* n) {
  for (; *p; ++p, ++n) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      if (!p[1]) return true;
      for (; *n; ++n)
        if (Match(p + 1, n)) return true;
      return false;
    }
    if (!*n) return false;
    if (*p != '?' && Lower(*p) != Lower(*n)) return false;
  }
  // The pattern is used up, so the match holds only when the name is used up too.
  return *n == 0;
}

}  // namespace

bool FileExists(const std::string& Path) {
  namespace fs = std::filesystem;
  if (Path.empty()) return false;
  std::string path = Path;
  // Backslashes become slashes so either separator splits folder from name, and trailing slashes
  // are trimmed (a lone "/" kept) so the last part is a name.
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::error_code ec;
  // Without a wildcard the path is tested as given; an error is reported through ec and counts as
  // not found.
  if (name.find_first_of("*?") == std::string::npos) return fs::exists(fs::path(path), ec);
  // The folder part is the current folder when there is no slash and the root for a name directly
  // under "/".
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  fs::directory_iterator it(dir, ec), end;
  // A folder that cannot be opened or read ends the search, and the result is false unless an
  // earlier entry matched.
  for (; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (Match(name.c_str(), entry.c_str())) return true;
  }
  return false;
}

}  // namespace mMisc
