// The palette list: fixed palettes, colour-tree reduction, nearest entry and
// palette files.
#include "image/cPalette.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/errors.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/core/resources.h"

namespace {

constexpr const char* kSource = "lumora.cPalette";
constexpr int32_t kFileNotFound = 53, kFileAccess = 75;

// Throws a RuntimeError carrying the number, this module's source name and the standard
// description.
[[noreturn]] void Raise(int32_t number) { throw plat::RuntimeError(number, kSource, plat::ErrorDescription(number)); }

// The byte a text part stands for: a number from 0 to 255 (halves to even),
// else type mismatch (13) or overflow (6).
uint8_t ToByte(const std::string& part) {
  const char* s = part.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // The whole text must parse as a finite number: "12" passes, while "12x" and "" raise type
  // mismatch.
  if (part.empty() || end != s + part.size() || !std::isfinite(v)) Raise(plat::err::TypeMismatch);
  // Example: "2.5" rounds to 2, while "255.5" rounds to 256 and raises overflow.
  const double r = std::nearbyint(v);
  if (r < 0 || r > 255) Raise(plat::err::Overflow);
  return static_cast<uint8_t>(r);
}

}  // namespace

// Out-of-range indexes are ignored. Entries are stored in RGBQUAD (blue, green, red) order so they
// can serve directly as a DIB colour table.
void cPalette::SetEntry(size_t index, uint8_t r, uint8_t g, uint8_t b) {
  if (index >= entries_.size()) return;
  entries_[index] = plat::RGBQUAD{b, g, r, 0};
}

// The palette is 1-based, with slot 0 of entries_ unused. After Clear, the first Add makes Count_
// 1 and entries_ size 2, and the colour is stored at index 1.
void cPalette::Add(uint8_t Red, uint8_t Green, uint8_t Blue) {
  ++Count_;
  if (entries_.size() < static_cast<size_t>(Count_) + 1) entries_.resize(static_cast<size_t>(Count_) + 1);
  SetEntry(static_cast<size_t>(Count_), Red, Green, Blue);
}

// Index 0 and indexes past the stored entries read as 0, as do Green and Red.
uint8_t cPalette::Blue(int32_t Index) const {
  return Index >= 1 && static_cast<size_t>(Index) < entries_.size() ? entries_[static_cast<size_t>(Index)].rgbBlue : 0;
}
uint8_t cPalette::Green(int32_t Index) const {
  return Index >= 1 && static_cast<size_t>(Index) < entries_.size() ? entries_[static_cast<size_t>(Index)].rgbGreen
                                                                     : 0;
}
uint8_t cPalette::Red(int32_t Index) const {
  return Index >= 1 && static_cast<size_t>(Index) < entries_.size() ? entries_[static_cast<size_t>(Index)].rgbRed : 0;
}

void cPalette::Clear() {
  entries_.clear();
  Count_ = 0;
}

// Uses the sum of absolute channel differences, and an exact match returns at once. Because the
// comparison is strict, the earlier index wins ties. A distance of exactly 765 (black against a
// palette of only white) is never chosen, so 0 is returned, as it is for an empty palette.
int32_t cPalette::ClosestIndex(uint8_t Red, uint8_t Green, uint8_t Blue) const {
  int32_t best = 0, smallest = 765;
  for (int32_t i = 1; i <= Count_ && static_cast<size_t>(i) < entries_.size(); ++i) {
    const plat::RGBQUAD& e = entries_[static_cast<size_t>(i)];
    if (e.rgbRed == Red && e.rgbGreen == Green && e.rgbBlue == Blue) return i;
    const int32_t d = std::abs(Red - e.rgbRed) + std::abs(Green - e.rgbGreen) + std::abs(Blue - e.rgbBlue);
    if (d < smallest) {
      best = i;
      smallest = d;
    }
  }
  return best;
}

// ---- fixed palettes -----------------------------------------------------------------------

void cPalette::pvSetDarkColours(size_t s) {
  // Writes eight entries from index s. Callers size entries_ first, since SetEntry drops writes
  // past the end.
  static constexpr uint8_t k[8][3] = {{0, 0, 0},   {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192}};
  for (size_t i = 0; i < 8; ++i) SetEntry(s + i, k[i][0], k[i][1], k[i][2]);
}

void cPalette::pvSetBrightColours(size_t s) {
  static constexpr uint8_t k[8][3] = {{128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (size_t i = 0; i < 8; ++i) SetEntry(s + i, k[i][0], k[i][1], k[i][2]);
}

void cPalette::Create16Colour() {
  Count_ = 16;
  // 17 slots hold 16 colours plus the unused slot 0.
  entries_.assign(17, plat::RGBQUAD{});
  // Black, then the dark group without its black, then the bright group.
  pvSetDarkColours(1);
  pvSetBrightColours(9);
}

// The 5×5×5 = 125 levels fill entries 1 to 125 with red varying fastest, so entry 2 is (64,0,0)
// and entry 6 is (0,64,0). Entries 126 to 256 stay zero.
void cPalette::CreateHalftone() {
  static constexpr uint8_t kLevel[5] = {0, 64, 128, 192, 255};
  Count_ = 256;
  entries_.assign(257, plat::RGBQUAD{});
  size_t n = 1;
  for (uint8_t b : kLevel)
    for (uint8_t g : kLevel)
      for (uint8_t r : kLevel) SetEntry(n++, r, g, b);
}

void cPalette::CreateMono() {
  Count_ = 2;
  entries_.assign(3, plat::RGBQUAD{});
  // Entry 1 stays zero (black) and entry 2 becomes white.
  SetEntry(2, 255, 255, 255);
}

// The resource is read as RGB triples in transposed order: entry 1 + 16*i + j takes triple 16*j +
// i, so entry 2 (i 0, j 1) takes bytes 48 to 50. Entries whose triple lies past the data stay
// black.
void cPalette::CreateMyPalette(int32_t& Index) {
  const std::vector<uint8_t> data = plat::LoadResData(Index, "CUSTOM");
  Count_ = 256;
  entries_.assign(257, plat::RGBQUAD{});
  size_t n = 1;
  for (size_t i = 0; i < 16; ++i)
    for (size_t j = 0; j < 16; ++j, ++n) {
      const size_t t = (16 * j + i) * 3;
      if (t + 2 < data.size()) SetEntry(n, data[t], data[t + 1], data[t + 2]);
    }
}

// The layout is: 1 to 8 the dark group; 9 to 216 the 6×6×6 cube without its 8 corners (208
// colours); 217 to 247 greys from 8 to 248; 248 to 255 the bright group; and 256 black.
void cPalette::CreateWebsafe() {
  static constexpr uint8_t kLevel[6] = {0, 51, 102, 153, 204, 255};
  Count_ = 256;
  entries_.assign(257, plat::RGBQUAD{});
  pvSetDarkColours(1);
  size_t n = 9;
  for (uint8_t b : kLevel)
    for (uint8_t g : kLevel)
      for (uint8_t r : kLevel) {
        // full + zero equals 3 only when each channel is 0 or 255.
        const int full = (r == 255) + (g == 255) + (b == 255), zero = (r == 0) + (g == 0) + (b == 0);
        // The eight corners of the cube are left out.
        if (full + zero == 3) continue;
        SetEntry(n++, r, g, b);
      }
  for (int i = 1; i <= 31; ++i) {
    const uint8_t v = static_cast<uint8_t>(8 * i);
    SetEntry(216 + static_cast<size_t>(i), v, v, v);
  }
  pvSetBrightColours(248);
  SetEntry(256, 0, 0, 0);
}

// ---- colour tree ---------------------------------------------------------------------------

void cPalette::EraseNodes() {
  nodes_.clear();
  freeHead_ = 0;
}

// Reuses a freed node first and clears its child links; the caller resets the rest. While the free
// list is empty, nodes 1 to nodeCount_ are all in use, so nodeCount_ is the next fresh index.
// Storage grows about 10% ahead: with 51 slots and nodeCount_ reaching 51, nodes_ becomes
// nearbyint(56.1)+1 = 57.
int32_t cPalette::pvNewNode() {
  ++nodeCount_;
  if (freeHead_) {
    const int32_t n = freeHead_;
    OctreeNode& node = nodes_[static_cast<size_t>(n)];
    freeHead_ = node.Next;
    for (int32_t& c : node.Children) c = 0;
    return n;
  }
  const int32_t upper = static_cast<int32_t>(nodes_.size()) - 1;
  if (upper < nodeCount_) nodes_.resize(static_cast<size_t>(std::nearbyint(nodeCount_ * 1.1)) + 1);
  return nodeCount_;
}

// Pushes the node onto the free list through Next. A freeHead_ of 0 means the list is empty, since
// index 0 is never a node.
void cPalette::pvFreeNode(int32_t n) {
  OctreeNode& node = nodes_[static_cast<size_t>(n)];
  node.Next = freeHead_;
  freeHead_ = n;
  node.IsLeaf = false;
  node.InReducibleList = false;
  --nodeCount_;
}

// Descends from root node 1. At each level it halves each channel's range around a rounded
// midpoint and sets bit c (0 red, 1 green, 2 blue) of the child index when the value lies above
// it. For (200,10,130) at level 1, each mid is nearbyint(127.5) = 128, so red sets bit 0, blue
// sets bit 2, and the child is 5.
void cPalette::pvAddColour(uint8_t r, uint8_t g, uint8_t b) {
  int32_t node = 1;
  double lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};
  const uint8_t v[3] = {r, g, b};
  for (int32_t level = 1;; ++level) {
    int child = 0;
    for (int c = 0; c < 3; ++c) {
      const double mid = std::nearbyint(lo[c] / 2 + hi[c] / 2);
      if (mid < v[c]) {
        child |= 1 << c;
        lo[c] = mid;
      } else {
        hi[c] = mid;
      }
    }
    int32_t ci = nodes_[static_cast<size_t>(node)].Children[child];
    if (!ci) {
      ci = pvNewNode();
      OctreeNode& parent = nodes_[static_cast<size_t>(node)];
      parent.Children[child] = ci;
      // For an inner node PixelCount counts the children made; only leaves count pixels.
      parent.PixelCount += 1;
      OctreeNode& nn = nodes_[static_cast<size_t>(ci)];
      nn.IsLeaf = level == depth_;
      nn.RedSum = nn.GreenSum = nn.BlueSum = nn.PixelCount = 0;
      nn.Next = 0;
    }
    OctreeNode& c = nodes_[static_cast<size_t>(ci)];
    if (c.IsLeaf) {
      // A leaf is counted in leafCount_ when its first pixel arrives.
      if (c.PixelCount == 0) ++leafCount_;
      c.RedSum += r;
      c.GreenSum += g;
      c.BlueSum += b;
      c.PixelCount += 1;
      return;
    }
    // Each inner node is chained once into the list for its level, through Next.
    if (!c.InReducibleList) {
      c.Next = reducible_[level];
      reducible_[level] = ci;
      c.InReducibleList = true;
    }
    node = ci;
  }
}

// Takes the most recently listed node at the deepest non-empty level; its children are leaves by
// then. Their sums are merged into it, they are freed, and the node becomes a leaf, so leafCount_
// falls by the number of children less one. Returns false when every list is empty.
bool cPalette::pvReduceTree() {
  int level = depth_;
  while (level >= 1 && reducible_[level] == 0) --level;
  if (level < 1) return false;
  const int32_t n = reducible_[level];
  reducible_[level] = nodes_[static_cast<size_t>(n)].Next;
  int64_t rs = 0, gs = 0, bs = 0, pc = 0;
  for (int k = 0; k < 8; ++k) {
    const int32_t c = nodes_[static_cast<size_t>(n)].Children[k];
    if (!c) continue;
    const OctreeNode& cn = nodes_[static_cast<size_t>(c)];
    rs += cn.RedSum;
    gs += cn.GreenSum;
    bs += cn.BlueSum;
    pc += cn.PixelCount;
    pvFreeNode(c);
    --leafCount_;
    nodes_[static_cast<size_t>(n)].Children[k] = 0;
  }
  ++leafCount_;
  OctreeNode& node = nodes_[static_cast<size_t>(n)];
  node.RedSum = static_cast<int32_t>(rs);
  node.GreenSum = static_cast<int32_t>(gs);
  node.BlueSum = static_cast<int32_t>(bs);
  node.PixelCount = static_cast<int32_t>(pc);
  node.IsLeaf = true;
  return true;
}

// Reads packed pixels in blue, green, red order, 3 or 4 bytes each. pos advances by bpp only, so
// rows are read without padding. The palette is then replaced with each surviving leaf's average
// colour.
void cPalette::CreateOptimal(std::span<const uint8_t> cDibPtr, int32_t Bits, int32_t pWidth, int32_t pHeight,
                             int32_t PalSize, uint8_t nLevels) {
  if (cDibPtr.empty() || (Bits != 24 && Bits != 32)) return;
  if (nLevels < 1 || nLevels > 8) return;  // the tree has eight reducible lists
  const size_t bpp = Bits == 24 ? 3 : 4;
  depth_ = nLevels;
  const plat::DWORD start = plat::timeGetTime();
  // Slot 0 is unused and node 1 is the root, so nodeCount_ starts at 1.
  nodes_.assign(51, OctreeNode{});
  freeHead_ = 0;
  nodeCount_ = 1;
  leafCount_ = 0;
  for (int32_t& h : reducible_) h = 0;
  if (events.InitProgress) events.InitProgress(PalSize);

  size_t pos = 0;
  bool inside = true;
  for (int32_t y = 0; y < pHeight && inside; ++y) {
    for (int32_t x = 0; x < pWidth; ++x) {
      // Once fewer than 3 bytes remain, both loops stop, and that row reports no progress.
      if (pos + 3 > cDibPtr.size()) {
        inside = false;
        break;
      }
      pvAddColour(cDibPtr[pos + 2], cDibPtr[pos + 1], cDibPtr[pos]);
      // A tree that cannot be reduced further keeps its leaves.
      while (leafCount_ > PalSize)
        if (!pvReduceTree()) break;
      pos += bpp;
    }
    if (inside && events.Progress) events.Progress(y);
  }

  // Colours are added in node index order; averages are rounded, so sums of 300 over 4 pixels give
  // 75. Progress is reported with node indexes here.
  Clear();
  for (size_t i = 1; i < nodes_.size(); ++i) {
    const OctreeNode& n = nodes_[i];
    if (!n.IsLeaf || n.PixelCount == 0) continue;
    const double pc = n.PixelCount;
    Add(static_cast<uint8_t>(std::nearbyint(n.RedSum / pc)), static_cast<uint8_t>(std::nearbyint(n.GreenSum / pc)),
        static_cast<uint8_t>(std::nearbyint(n.BlueSum / pc)));
    if (events.Progress) events.Progress(static_cast<int32_t>(i));
  }
  if (events.Complete) events.Complete(static_cast<int32_t>(plat::timeGetTime() - start));
}

// ---- colour tables ----------------------------------------------------------------------------

void cPalette::GetColorTable(plat::HDC& hdcSrc, int32_t Bits) {
  if (Bits < 0 || Bits > 8) return;
  // Bits from 0 to 8 give 2^Bits entries; 4 gives 16.
  const size_t n = static_cast<size_t>(std::nearbyint(std::pow(2.0, Bits)));
  std::vector<plat::RGBQUAD> table(n);
  plat::GetDIBColorTable(hdcSrc, 0, static_cast<plat::UINT>(n), table.data());
  entries_.assign(n + 1, plat::RGBQUAD{});
  for (size_t i = 0; i < n; ++i) entries_[i + 1] = table[i];
}

void cPalette::SetColorTable(plat::HDC& hdcSrc, int32_t Bits) const {
  if (entries_.empty() || Bits < 0 || Bits > 8) return;
  // Sends at most 2^Bits entries, limited to those held, starting at index 1 because slot 0 is
  // unused.
  const size_t n = std::min(static_cast<size_t>(std::nearbyint(std::pow(2.0, Bits))), entries_.size() - 1);
  plat::SetDIBColorTable(hdcSrc, 0, static_cast<plat::UINT>(n), entries_.data() + 1);
}

// ---- files -------------------------------------------------------------------------------------

bool cPalette::Load(const std::string& sFileName, int32_t& lPosition) {
  std::ifstream f(sFileName, std::ios::binary);
  if (!f) return false;
  // A non-positive position reads from the start and is set to 0.
  if (lPosition <= 0) lPosition = 0;
  else f.seekg(lPosition);
  uint8_t head[4];
  f.read(reinterpret_cast<char*>(head), 4);
  if (f.gcount() != 4) return false;
  // The record count is a little-endian 32-bit value, followed by count raw 4-byte RGBQUAD
  // entries.
  const int32_t n = static_cast<int32_t>(head[0] | (head[1] << 8) | (head[2] << 16) | (uint32_t{head[3]} << 24));
  if (n < 1 || n > kMaxRecordCount) return false;
  Count_ = n;
  entries_.assign(static_cast<size_t>(n) + 1, plat::RGBQUAD{});
  f.read(reinterpret_cast<char*>(entries_.data() + 1), static_cast<std::streamsize>(n) * 4);
  if (f.gcount() != static_cast<std::streamsize>(n) * 4) return false;
  // Advances past this record so the next one can be read: from 0 with 16 entries, lPosition
  // becomes 68.
  lPosition += 4 + 4 * n;
  return true;
}

bool cPalette::Save(const std::string& sFileName, int32_t lPosition) const {
  std::ofstream f(sFileName, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  if (lPosition > 0) f.seekp(lPosition);
  const uint32_t c = static_cast<uint32_t>(Count_);
  const char head[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                        static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
  if (!f.write(head, 4)) return false;
  // Writes the stored entries up to Count_, in the little-endian layout that Load reads.
  const size_t n = Count_ > 0 ? std::min(static_cast<size_t>(Count_), entries_.size() ? entries_.size() - 1 : 0) : 0;
  if (n) f.write(reinterpret_cast<const char*>(entries_.data() + 1), static_cast<std::streamsize>(n * 4));
  // Entries the palette does not hold are written as zeros.
  for (size_t i = n; i < static_cast<size_t>(std::max(Count_, 0)); ++i) f.write("\0\0\0\0", 4);
  f.close();
  // Checking the stream after close also catches write failures.
  return static_cast<bool>(f);
}

// An empty separator returns the whole text. Otherwise adjacent separators give empty parts, so "a
// b" split on " " yields "a", "" and "b", and a trailing separator yields a final empty part.
std::vector<std::string> cPalette::pvSplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  if (separator.empty()) return {text};
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    if (at == std::string::npos) {
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

bool cPalette::LoadFromJASCFile(const std::string& sFileName) {
  Clear();
  std::ifstream f(sFileName, std::ios::binary);
  // The error number depends on whether the file exists: access error if it does, not found
  // otherwise.
  if (!f) Raise(std::filesystem::exists(sFileName) ? kFileAccess : kFileNotFound);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  f.close();
  try {
    // Only lines with exactly three space-separated parts are read as colours, so header lines are
    // skipped, and so is a line with doubled spaces. A three-part line that is not numeric throws.
    for (const std::string& line : pvSplitText(text, "\r\n")) {
      const std::vector<std::string> p = pvSplitText(line, " ");
      if (p.size() != 3) continue;
      const uint8_t r = ToByte(p[0]), g = ToByte(p[1]), b = ToByte(p[2]);
      Add(r, g, b);
    }
  } catch (...) {
    Clear();
    throw;
  }
  return true;
}

bool cPalette::SaveToJASCFile(const std::string& sFileName) const {
  std::error_code ec;
  // The error_code form keeps a missing file from throwing.
  std::filesystem::remove(sFileName, ec);
  // The output is the header, the count and then one "r g b" line per entry, joined by CRLF with
  // no trailing line break.
  std::string text = "JASC\r\n0100\r\n" + std::to_string(Count_);
  for (int32_t i = 1; i <= Count_; ++i)
    text += "\r\n" + std::to_string(Red(i)) + " " + std::to_string(Green(i)) + " " + std::to_string(Blue(i));
  std::ofstream f(sFileName, std::ios::binary | std::ios::trunc);
  if (!f) Raise(kFileAccess);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  f.close();
  if (!f) Raise(kFileAccess);
  return true;
}
