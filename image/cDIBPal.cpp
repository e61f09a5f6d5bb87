/*
 * Keeps an image palette as a vector of colour-table entries plus a logical palette built from
 * them, fills it with fixed sets of colours or with an optimal set found by colour-tree reduction,
 * and answers nearest-colour queries through the logical palette. Every Create method first sizes
 * the entries (InitializePalette or assign), then writes them with pvSet, then calls
 * pvBuildLogicalPalette; pvSet does not check its index, so the sizing must come first.
 * CreateOptimal drives the tree: pvPaths once, pvAddColour per pixel, pvReduceTree whenever the
 * leaves grow past the limit, then a sort by pixel count and the averaging of the leaves into
 * entries.
 */
#include "image/cDIBPal.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "image/cDIB.h"
#include "image/mDataPtr.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"

using plat::RGBQUAD;

// Clear deletes the logical palette handle; UnmapDataPointers pairs with the MapDataPointers call
// in CreateOptimal.
cDIBPal::~cDIBPal() {
  Clear();
  mDataPtr::UnmapDataPointers();
}

// Bounded by the vector's size, not by Count_: after CreateWebsafe the vector holds 256 entries
// while Count_ is 216, so Entry(230) still returns an entry.
RGBQUAD* cDIBPal::Entry(uint8_t i) { return i < entries_.size() ? &entries_[i] : nullptr; }
const RGBQUAD* cDIBPal::Entry(uint8_t i) const {
  return i < entries_.size() ? &entries_[i] : nullptr;
}

// Self-clone is a no-op. Otherwise pal gets Count_ zeroed entries and at most Count_ of ours are
// copied; for a websafe palette that is 216 of the 256 held.
void cDIBPal::ClonePal(cDIBPal& pal) const {
  if (&pal == this) return;
  if (Count_ <= 0) {
    pal.Clear();
    return;
  }
  RGBQUAD* dst = pal.InitializePalette(static_cast<int16_t>(Count_));
  size_t n = std::min({entries_.size(), pal.entries_.size(), static_cast<size_t>(Count_)});
  if (dst && n) std::memcpy(dst, entries_.data(), n * sizeof(RGBQUAD));
}

void cDIBPal::SwapPal(cDIBPal& pal) noexcept {
  using std::swap;
  swap(Count_, pal.Count_);
  swap(hPal_, pal.hPal_);
  swap(entries_, pal.entries_);
  swap(nodes_, pal.nodes_);
  swap(nodeCount_, pal.nodeCount_);
  swap(nLevels_, pal.nLevels_);
  swap(freeHead_, pal.freeHead_);
  swap(leafCount_, pal.leafCount_);
  swap(reducible_, pal.reducible_);
  swap(weightR_, pal.weightR_);
  swap(weightG_, pal.weightG_);
  swap(weightB_, pal.weightB_);
  swap(pathR_, pal.pathR_);
  swap(pathG_, pal.pathG_);
  swap(pathB_, pal.pathB_);
}

// Count_ below 0 counts as 0; with nothing to send, the DC's existing colour table stays as it
// was.
void cDIBPal::SetToHDC(plat::HDC& hdc) const {
  size_t n = std::min(entries_.size(), static_cast<size_t>(std::max(Count_, 0)));
  if (n == 0) return;
  plat::SetDIBColorTable(hdc, 0, static_cast<plat::UINT>(n), entries_.data());
}

// Swapping with an empty vector releases the capacity too, not just the size.
void cDIBPal::Clear() {
  std::vector<RGBQUAD>().swap(entries_);
  Count_ = 0;
  if (hPal_) plat::DeleteObject(hPal_);
  hPal_ = plat::HPALETTE();
}

// A CLR_INVALID answer leaves all outputs untouched. An index the entries do not hold still sets
// PalEntry but leaves the colour outputs as they were.
void cDIBPal::ClosestColor(uint8_t R, uint8_t G, uint8_t B, uint8_t& cR, uint8_t& cG,
                           uint8_t& cB, uint8_t& PalEntry) const {
  // The logical palette holds red and blue exchanged.
  plat::UINT i = plat::GetNearestPaletteIndex(hPal_, plat::RGB(B, G, R));
  if (i == plat::CLR_INVALID) return;
  PalEntry = static_cast<uint8_t>(i);
  if (const RGBQUAD* e = Entry(PalEntry)) {
    cR = e->rgbRed;
    cG = e->rgbGreen;
    cB = e->rgbBlue;
  }
}

// No bounds check: i must be below entries_.size(), which the callers ensure by sizing the entries
// first.
void cDIBPal::pvSet(int i, int r, int g, int b) {
  RGBQUAD& e = entries_[i];
  e.rgbRed = static_cast<uint8_t>(r);
  e.rgbGreen = static_cast<uint8_t>(g);
  e.rgbBlue = static_cast<uint8_t>(b);
  e.rgbReserved = 0;
}

void cDIBPal::pvSetDarkColours(int s) {
  pvSet(s + 0, 0, 0, 0);
  pvSet(s + 1, 128, 0, 0);
  pvSet(s + 2, 0, 128, 0);
  pvSet(s + 3, 128, 128, 0);
  pvSet(s + 4, 0, 0, 128);
  pvSet(s + 5, 128, 0, 128);
  pvSet(s + 6, 0, 128, 128);
  pvSet(s + 7, 192, 192, 192);
}

void cDIBPal::pvSetBrightColours(int s) {
  pvSet(s + 0, 128, 128, 128);
  pvSet(s + 1, 255, 0, 0);
  pvSet(s + 2, 0, 255, 0);
  pvSet(s + 3, 255, 255, 0);
  pvSet(s + 4, 0, 0, 255);
  pvSet(s + 5, 255, 0, 255);
  pvSet(s + 6, 0, 255, 255);
  pvSet(s + 7, 255, 255, 255);
}

void cDIBPal::CreateBlackAndWhite() {
  InitializePalette(2);
  pvSet(0, 0, 0, 0);
  pvSet(1, 255, 255, 255);
  pvBuildLogicalPalette();
}

// Entries 0..7 get the dark set and 8..15 the bright set.
void cDIBPal::CreateEGA() {
  InitializePalette(16);
  pvSetDarkColours(0);
  pvSetBrightColours(8);
  pvBuildLogicalPalette();
}

void cDIBPal::CreateGreys_016() {
  InitializePalette(16);
  // Steps of 17 span the full range: i = 15 gives 255.
  for (int i = 0; i < 16; ++i) pvSet(i, i * 17, i * 17, i * 17);
  pvBuildLogicalPalette();
}

void cDIBPal::CreateGreys_256() {
  InitializePalette(256);
  for (int i = 0; i < 256; ++i) pvSet(i, i, i, i);
  pvBuildLogicalPalette();
}

void cDIBPal::CreateHalftone() {
  static constexpr int kLevel[5] = {0, 64, 128, 192, 255};
  InitializePalette(125);
  // Red varies fastest: r = 2, g = 0, b = 1 lands at 25 + 0 + 2 = 27 with colour (128, 0, 64).
  for (int b = 0; b < 5; ++b)
    for (int g = 0; g < 5; ++g)
      for (int r = 0; r < 5; ++r) pvSet(25 * b + 5 * g + r, kLevel[r], kLevel[g], kLevel[b]);
  pvBuildLogicalPalette();
}

void cDIBPal::CreateWebsafe() {
  // The vector holds 256 entries while Count_ says 216, so pvBuildLogicalPalette makes 256 slots
  // and entries above 215 stay reachable.
  entries_.assign(256, RGBQUAD{});
  Count_ = 216;
  pvSetDarkColours(0);
  pvSetBrightColours(208);
  int k = 8;
  for (int b = 0; b <= 255; b += 51)
    for (int g = 0; g <= 255; g += 51)
      for (int r = 0; r <= 255; r += 51) {
        int full = (r == 255) + (g == 255) + (b == 255);
        int zero = (r == 0) + (g == 0) + (b == 0);
        // Black, white, the primaries and the two-channel secondaries are
        // in the standard groups already.
        if (zero == 3 || full == 3 || (full == 1 && zero == 2) || (full == 2 && zero == 1)) continue;
        pvSet(k++, r, g, b);
      }
  // A grey ramp above the counted range: i = 217 gives 8, and i = 247 gives 248.
  for (int i = 217; i <= 247; ++i) {
    int v = (i - 216) * 8;
    pvSet(i, v, v, v);
  }
  pvBuildLogicalPalette();
}

// The logical palette is not touched, so until pvBuildLogicalPalette runs, ClosestColor answers
// from the old colours.
RGBQUAD* cDIBPal::InitializePalette(int16_t nEntries) {
  if (nEntries <= 0) {
    std::vector<RGBQUAD>().swap(entries_);
    Count_ = 0;
    return nullptr;
  }
  Count_ = nEntries;
  entries_.assign(static_cast<size_t>(nEntries), RGBQUAD{});
  return entries_.data();
}

// Only the first Count_ entries are checked; an empty palette is not grey.
bool cDIBPal::IsGreyScale() const {
  if (Count_ < 1) return false;
  size_t n = std::min(entries_.size(), static_cast<size_t>(Count_));
  for (size_t i = 0; i < n; ++i) {
    const RGBQUAD& e = entries_[i];
    if (e.rgbRed != e.rgbGreen || e.rgbGreen != e.rgbBlue) return false;
  }
  return n > 0;
}

RGBQUAD* cDIBPal::PalettePtr() { return entries_.empty() ? nullptr : entries_.data(); }
const RGBQUAD* cDIBPal::PalettePtr() const { return entries_.empty() ? nullptr : entries_.data(); }

void cDIBPal::pvBuildLogicalPalette() {
  if (hPal_) {
    plat::DeleteObject(hPal_);
    hPal_ = plat::HPALETTE();
  }
  plat::LOGPALETTE256 rec{};
  rec.palVersion = 0x300;
  // Any count other than 2 or 16 gets 256 slots: the halftone's 125 entries fill slots 0..124, and
  // slots 125..255 repeat entry 0. With no entries at all, every slot stays zero.
  rec.palNumEntries = static_cast<plat::WORD>(Count_ == 2 ? 2 : Count_ == 16 ? 16 : 256);
  // Byte for byte: blue lands in the red field and red in the blue field.
  // Slots beyond the entries held repeat entry 0, so a nearest-colour match
  // (lowest index on ties) never picks an index the palette does not hold.
  if (!entries_.empty()) {
    for (size_t i = 0; i < rec.palNumEntries; ++i) {
      const RGBQUAD& e = entries_[i < entries_.size() ? i : 0];
      rec.palPalEntry[i].peRed = e.rgbBlue;
      rec.palPalEntry[i].peGreen = e.rgbGreen;
      rec.palPalEntry[i].peBlue = e.rgbRed;
      rec.palPalEntry[i].peFlags = e.rgbReserved;
    }
  }
  hPal_ = plat::CreatePalette(reinterpret_cast<const plat::LOGPALETTE*>(&rec));
}

uint8_t cDIBPal::rgbB(uint8_t i) const { const RGBQUAD* e = Entry(i); return e ? e->rgbBlue : 0; }
uint8_t cDIBPal::rgbG(uint8_t i) const { const RGBQUAD* e = Entry(i); return e ? e->rgbGreen : 0; }
uint8_t cDIBPal::rgbR(uint8_t i) const { const RGBQUAD* e = Entry(i); return e ? e->rgbRed : 0; }
uint8_t cDIBPal::rgbA(uint8_t i) const { const RGBQUAD* e = Entry(i); return e ? e->rgbReserved : 0; }
void cDIBPal::rgbB(uint8_t i, uint8_t v) { if (RGBQUAD* e = Entry(i)) e->rgbBlue = v; }
void cDIBPal::rgbG(uint8_t i, uint8_t v) { if (RGBQUAD* e = Entry(i)) e->rgbGreen = v; }
void cDIBPal::rgbR(uint8_t i, uint8_t v) { if (RGBQUAD* e = Entry(i)) e->rgbRed = v; }
void cDIBPal::rgbA(uint8_t i, uint8_t v) { if (RGBQUAD* e = Entry(i)) e->rgbReserved = v; }

// The low byte is red: 0x0000FF gives red 255, green 0, blue 0. The logical palette is not
// rebuilt.
void cDIBPal::SetRGB(uint8_t PalEntry, int32_t inColor) {
  RGBQUAD* e = Entry(PalEntry);
  if (!e) return;
  uint32_t c = static_cast<uint32_t>(inColor);
  e->rgbRed = static_cast<uint8_t>(c & 0xFF);
  e->rgbGreen = static_cast<uint8_t>((c >> 8) & 0xFF);
  e->rgbBlue = static_cast<uint8_t>((c >> 16) & 0xFF);
  e->rgbReserved = 0;
}

int32_t cDIBPal::GetRGB(uint8_t PalEntry) const {
  // With Count_ 0 the limit is -1, so every index returns -1.
  if (PalEntry > Count_ - 1) return -1;
  const RGBQUAD* e = Entry(PalEntry);
  if (!e) return -1;
  return e->rgbRed + 256 * e->rgbGreen + 65536 * e->rgbBlue;
}

// ---- optimal palette --------------------------------------------------------

int32_t cDIBPal::pvNewNode() {
  // Freed nodes are reused first, with only their children cleared; pvAddColour sets the other
  // fields. With the free list empty, indices 1..nodeCount_-1 are all in use, so nodeCount_ is the
  // next free index. The array grows by about a tenth: 51 slots (upper index 50) become CLng(56.1)
  // + 1 when nodeCount_ reaches 51.
  ++nodeCount_;
  if (freeHead_ != 0) {
    int32_t n = freeHead_;
    freeHead_ = nodes_[n].Next;
    std::fill(std::begin(nodes_[n].Children), std::end(nodes_[n].Children), 0);
    return n;
  }
  int32_t upper = static_cast<int32_t>(nodes_.size()) - 1;
  if (upper < nodeCount_) nodes_.resize(static_cast<size_t>(plat::CLng(nodeCount_ * 1.1)) + 1);
  return nodeCount_;
}

// Pushes the node onto the free list linked through Next and clears both flags, so a reused slot
// starts as a non-leaf outside any list.
void cDIBPal::pvFreeNode(int32_t n) {
  OctreeNode& node = nodes_[n];
  node.Next = freeHead_;
  freeHead_ = n;
  node.IsLeaf = false;
  node.InReducibleList = false;
  --nodeCount_;
}

// Each bit records whether the weighted value lies above the midpoint of the range still open at
// that level, narrowing the range to that half; v = 0 is never above a midpoint, so its path is 0
// and it always takes the lower half.
void cDIBPal::pvPaths() {
  // The halving of each channel's range depends only on the value, so the
  // child bit of every level is worked out once per value and weight.
  auto fill = [](uint8_t* path, float w) {
    for (int v = 0; v < 256; ++v) {
      int lo = 0, hi = 255;
      uint8_t bits = 0;
      for (int level = 1; level <= 8; ++level) {
        int mid = plat::CLng(lo / 2.0 + hi / 2.0);
        float scaled = static_cast<float>(v) * w;
        if (static_cast<double>(mid) < static_cast<double>(scaled)) {
          bits |= static_cast<uint8_t>(1u << (level - 1));
          lo = mid;
        } else {
          hi = mid;
        }
      }
      path[v] = bits;
    }
  };
  fill(pathR_, weightR_);
  fill(pathG_, weightG_);
  fill(pathB_, weightB_);
}

void cDIBPal::pvAddColour(uint8_t r, uint8_t g, uint8_t b) {
  const unsigned pr = pathR_[r], pg = pathG_[g], pb = pathB_[b];
  int32_t node = 1;
  for (int level = 1;; ++level) {
    const int sh = level - 1;
    // Red's bit gives child bit 0, green's bit 1 and blue's bit 2, so the child index is 0..7.
    const int child = static_cast<int>(((pr >> sh) & 1) | (((pg >> sh) & 1) << 1) | (((pb >> sh) & 1) << 2));
    int32_t c = nodes_[node].Children[child];
    if (c == 0) {
      c = pvNewNode();  // may move the node array
      nodes_[node].Children[child] = c;
      // For an inner node PixelCount counts the children created under it, not pixels.
      nodes_[node].PixelCount += 1;
      OctreeNode& n = nodes_[c];
      // Nodes at depth nLevels_ are leaves, so the walk always ends there or at a shallower leaf
      // made by pvReduceTree.
      n.IsLeaf = (level == nLevels_);
      n.RedSum = n.GreenSum = n.BlueSum = 0;
      n.PixelCount = 0;
      n.Next = 0;
    }
    OctreeNode& n = nodes_[c];
    if (n.IsLeaf) {
      // leafCount_ counts only leaves holding at least one pixel.
      if (n.PixelCount == 0) ++leafCount_;
      n.RedSum += r;
      n.GreenSum += g;
      n.BlueSum += b;
      n.PixelCount += 1;
      return;
    }
    // Each inner node is listed once in the reducible list of its own depth; leaves return before
    // this, so reducible_[nLevels_] stays empty.
    if (!n.InReducibleList) {
      n.Next = reducible_[level];
      reducible_[level] = c;
      n.InReducibleList = true;
    }
    node = c;
  }
}

// Merges the most recently listed node at the deepest level that has one. leafCount_ drops by one
// per child and rises once, a net loss of children minus 1. False when no list holds a node.
bool cDIBPal::pvReduceTree() {
  int level = nLevels_;
  while (level >= 1 && reducible_[level] == 0) --level;
  if (level < 1) return false;
  int32_t node = reducible_[level];
  reducible_[level] = nodes_[node].Next;
  int64_t rs = 0, gs = 0, bs = 0;
  int64_t count = 0;
  for (int i = 0; i < 8; ++i) {
    int32_t c = nodes_[node].Children[i];
    if (c == 0) continue;
    rs += nodes_[c].RedSum;
    gs += nodes_[c].GreenSum;
    bs += nodes_[c].BlueSum;
    count += nodes_[c].PixelCount;
    pvFreeNode(c);
    --leafCount_;
    nodes_[node].Children[i] = 0;
  }
  ++leafCount_;
  OctreeNode& n = nodes_[node];
  n.RedSum = rs;
  n.GreenSum = gs;
  n.BlueSum = bs;
  n.PixelCount = static_cast<int32_t>(count);
  n.IsLeaf = true;
  return true;
}

void cDIBPal::CreateOptimal(cDIB& image, int32_t PalSize, uint8_t nLevels, float RWeight,
                            float GWeight, float BWeight) {
  if (!image.hdc() || !image.hDib()) return;
  int bpp = image.ColorBit();
  if (bpp != 24 && bpp != 32) return;
  // Callers pass 1..256 entries and 1..8 levels (eight reducible lists).
  if (PalSize < 1 || PalSize > 256 || nLevels < 1 || nLevels > 8) return;
  PixelRows rows = image.Rows();
  if (!rows) return;

  mDataPtr::MapDataPointers();
  weightR_ = RWeight;
  weightG_ = GWeight;
  weightB_ = BWeight;
  // Slot 0 stays unused and slot 1 is the root, so nodeCount_ starts at 1.
  nodes_.assign(51, OctreeNode{});
  std::fill(std::begin(reducible_), std::end(reducible_), 0);
  nLevels_ = nLevels;
  pvPaths();
  nodeCount_ = 1;
  freeHead_ = 0;
  leafCount_ = 0;

  // Pixels are read blue, green, red; in 32-bit pixels the fourth byte is skipped.
  const int step = bpp / 8;
  for (int32_t j = 0; j < rows.height; ++j) {
    const uint8_t* p = rows.Row(j);
    for (int32_t x = 0; x < rows.width; ++x, p += step) {
      pvAddColour(p[2], p[1], p[0]);
      // Keeps the leaves at PalSize - 1 or fewer after each pixel: at most 255 for PalSize 256.
      while (leafCount_ > PalSize - 1)
        if (!pvReduceTree()) break;
    }
  }

  // Exchange sort by pixel count, descending, over the whole node array.
  const size_t upper = nodes_.size() - 1;
  // Swapping whole nodes leaves the Children indices pointing at the wrong slots; after this only
  // IsLeaf, the sums and PixelCount are read. Freed slots are not leaves and are skipped below.
  for (size_t i = 1; i < upper; ++i)
    for (size_t j = i; j <= upper; ++j)
      if (nodes_[j].PixelCount > nodes_[i].PixelCount) std::swap(nodes_[i], nodes_[j]);

  InitializePalette(static_cast<int16_t>(PalSize));
  int next = 0;
  for (size_t i = 1; i <= upper; ++i) {
    const OctreeNode& n = nodes_[i];
    if (!n.IsLeaf) continue;
    if (next > Count_ - 1) break;
    // A leaf with no pixels still uses a slot, which stays zero (black).
    if (n.PixelCount > 0) {
      double pc = n.PixelCount;
      pvSet(next, plat::CLng(n.RedSum / pc), plat::CLng(n.GreenSum / pc), plat::CLng(n.BlueSum / pc));
    }
    ++next;
  }
  pvBuildLogicalPalette();
}
