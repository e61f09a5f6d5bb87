// Thinning of 1-bit images: the iterated parallel thinning, the two-pass
// thinning by the deletion table of resource 444, and the single sweep.
#include "filters/neighbourhood/cDIBFilter_thin.h"

#include <cstring>

#include "filters/frame/FilterFrame.h"
#include "filters/neighbourhood/BitCells.h"
#include "platform/base/errors.h"
#include "platform/runtime/core/resources.h"

namespace filt {

namespace {
// Reads resource 444 of kind CUSTOM; a run-time error from the loader becomes an empty vector,
// which LoadThinTable then rejects by its size check.
std::vector<uint8_t> ResourceTable() {
  try {
    return plat::LoadResData(444, "CUSTOM");
  } catch (const plat::RuntimeError&) {
    return {};
  }
}
}  // namespace

ThinSource g_thinSource = ResourceTable;

bool LoadThinTable(uint8_t (&table)[256]) {
  const std::vector<uint8_t> b = g_thinSource ? g_thinSource() : std::vector<uint8_t>{};
  if (b.size() != 32) return false;
  // High bit first: entry k is bit 7 - k % 8 of byte k / 8, so entry 9 is bit 6 of byte 1; any
  // size other than 32 leaves table unwritten.
  for (int k = 0; k < 256; ++k) table[k] = b[static_cast<size_t>(k / 8)] >> (7 - k % 8) & 1;
  return true;
}

}  // namespace filt

namespace {

enum class Kind { Parallel, Table, Single };

// Neighbour offsets in the working copy, as displayed (storage rows run
// upwards, so N is one row up in storage).
struct Nb {
  ptrdiff_t N, S, E, W, NE, NW, SE, SW;
  explicit Nb(ptrdiff_t s) : N(s), S(-s), E(1), W(-1), NE(s + 1), NW(s - 1), SE(-s + 1), SW(-s - 1) {}
};

// White-to-black changes going once around a closed ring of 8 cells.
inline int Rises(const bool (&blk)[8]) {
  int a = 0;
  // Counts each i where cell i is white and cell i + 1 black, with & 7 wrapping cell 7 back to
  // cell 0; black cells 0, 1 and 4 give 2.
  for (int i = 0; i < 8; ++i) a += !blk[i] & blk[(i + 1) & 7];
  return a;
}

// Tests read only the snapshot c and deletions go only into w, so a pixel removed in this sweep
// still counts as black to its neighbours; rows start at 2 because the ring of S reaches row r -
// 2.
bool SweepParallel(filt::BitCells& w, const uint8_t* c, int32_t W, int32_t H, uint8_t BI, uint8_t WI) {
  const ptrdiff_t S = static_cast<ptrdiff_t>(w.S);
  const Nb n(S);
  bool changed = false;
  for (int32_t r = 2; r <= H - 2; ++r) {
    uint8_t* o = w.Row(r);
    for (int32_t x = 2; x <= W - 2; ++x) {
      if (o[x] != BI) continue;
      const uint8_t* p = c + r * S + x;
      auto k = [&](ptrdiff_t d) { return p[d] == BI; };
      const bool ring[8] = {k(n.S), k(n.SW), k(n.W), k(n.NW), k(n.N), k(n.NE), k(n.E), k(n.SE)};
      int b = 0;
      for (bool v : ring) b += v;
      if (b < 2 || b > 6) continue;
      // Kept unless its black neighbours form one unbroken run: black at N and S alone gives 2
      // rises, so the pixel stays and the line is not cut.
      if (Rises(ring) != 1) continue;
      // With S, W and NE all black, deletion also needs the ring of S, read from the same
      // snapshot, to have a single rise.
      if (k(n.S) && k(n.W) && k(n.NE)) {
        const uint8_t* q = p + n.S;  // the ring of S
        auto m = [&](ptrdiff_t d) { return q[d] == BI; };
        const bool rs[8] = {m(n.S), m(n.SW), m(n.W), m(n.NW), m(n.N), m(n.NE), m(n.E), m(n.SE)};
        if (Rises(rs) != 1) continue;
      }
      o[x] = WI;
      changed = true;
    }
  }
  return changed;
}

// One call runs a horizontal and then a vertical sub-pass, each on a fresh snapshot of w, so the
// vertical one sees the horizontal deletions; it returns whether either deleted anything.
bool PassesTable(filt::BitCells& w, uint8_t* c, int32_t W, int32_t H, uint8_t BI, uint8_t WI,
                 const uint8_t (&tab)[256], uint8_t* mark) {
  const ptrdiff_t S = static_cast<ptrdiff_t>(w.S);
  const Nb n(S);
  // With cells of 0 and 1 the weights 1 to 128 form an 8-bit index into tab; only N and E black
  // gives 64 + 8 = 72.
  auto code = [&](const uint8_t* p) {
    return p[n.SW] * 1 + p[n.S] * 2 + p[n.SE] * 4 + p[n.E] * 8 + p[n.W] * 16 + p[n.NW] * 32 + p[n.N] * 64 +
           p[n.NE] * 128;
  };
  bool changed = false;
  // Horizontal sub-pass.
  std::memcpy(c, w.data(), w.size());
  for (int32_t r = 1; r <= H - 2; ++r) {
    uint8_t* o = w.Row(r);
    const uint8_t* row = c + r * S;
    for (int32_t x = 1; x <= W - 2; ++x) {
      if (o[x] != BI) continue;
      const uint8_t* p = row + x;
      if (p[n.W] == BI && p[n.E] == BI) continue;
      if (tab[code(p) & 255]) {
        o[x] = WI;
        changed = true;
        ++x;  // the next pixel is not tested in this sub-pass
      }
    }
  }
  // Vertical sub-pass.
  std::memcpy(c, w.data(), w.size());
  // mark[x] is 1 only when column x was deleted in the row just before; it starts cleared for each
  // vertical sub-pass.
  std::memset(mark, 0, w.S);
  for (int32_t r = 1; r <= H - 2; ++r) {
    uint8_t* o = w.Row(r);
    const uint8_t* row = c + r * S;
    for (int32_t x = 1; x <= W - 2; ++x) {
      // The pixel in the row after a deletion in the same column is skipped, so no two vertically
      // adjacent pixels go in one sub-pass; the mark is cleared either way.
      if (o[x] != BI || mark[x]) {
        mark[x] = 0;
        continue;
      }
      const uint8_t* p = row + x;
      if (p[n.N] == BI && p[n.S] == BI) continue;
      if (tab[code(p) & 255]) {
        o[x] = WI;
        changed = true;
        mark[x] = 1;
      } else {
        mark[x] = 0;
      }
    }
  }
  return changed;
}

void SweepSingle(filt::BitCells& w, const uint8_t* c, int32_t W, int32_t H, uint8_t BI, uint8_t WI) {
  const ptrdiff_t S = static_cast<ptrdiff_t>(w.S);
  const Nb n(S);
  for (int32_t r = 2; r <= H - 2; ++r) {
    uint8_t* o = w.Row(r);
    for (int32_t x = 2; x <= W - 2; ++x) {
      const uint8_t* p = c + r * S + x;
      auto k = [&](ptrdiff_t d) { return p[d] == BI; };
      const bool ring[8] = {k(n.NE), k(n.E), k(n.SE), k(n.S), k(n.SW), k(n.W), k(n.NW), k(n.N)};
      // ch counts changes going once around the ring, so it is always even; pixels with 6 or 8
      // changes, no black neighbour, or black at S, W, N or at W, E, N stay. Black at E alone
      // gives ch 2 and b 1, so that end turns white.
      int b = 0, ch = 0;
      for (int i = 0; i < 8; ++i) {
        b += ring[i];
        ch += ring[i] != ring[(i + 1) & 7];
      }
      if (ch != 0 && ch != 2 && ch != 4) continue;
      if (b < 1) continue;
      if (k(n.S) && k(n.W) && k(n.N)) continue;
      if (k(n.W) && k(n.E) && k(n.N)) continue;
      o[x] = WI;
    }
  }
}

bool Thin(cDIBFilterBase& f, cDIB& DIB, uint8_t BI, Kind kind) {
  if (!filt::HasBits(DIB) || DIB.ColorBit() != 1) return false;
  cDIBFilterBase::Run run(f);
  run.Begin(0, 0);
  const PixelRows rows = DIB.Rows();
  filt::BitCells work(rows);
  if (!work) return false;  // image untouched; the run raises ProgressEnd
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[work.size()]);
  if (!copy) return false;
  // WI is the other index of the 1-bit image: BlackIndex 1 gives 0, and 0 gives 1.
  const uint8_t WI = static_cast<uint8_t>(BI >= 1 ? BI - 1 : 1);
  const int32_t W = DIB.Width(), H = DIB.Height();
  switch (kind) {
    case Kind::Parallel:
      do std::memcpy(copy.get(), work.data(), work.size());
      while (SweepParallel(work, copy.get(), W, H, BI, WI));
      break;
    case Kind::Table: {
      uint8_t tab[256];
      if (!filt::LoadThinTable(tab)) return false;  // image untouched
      std::unique_ptr<uint8_t[]> mark(new (std::nothrow) uint8_t[work.S]);
      if (!mark) return false;
      // PassesTable takes its own snapshots, so the loop only repeats until a call deletes
      // nothing.
      while (PassesTable(work, copy.get(), W, H, BI, WI, tab, mark.get())) {
      }
      break;
    }
    case Kind::Single:
      std::memcpy(copy.get(), work.data(), work.size());
      SweepSingle(work, copy.get(), W, H, BI, WI);
      break;
  }
  work.Pack(rows);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_thin::细化(cDIB& DIB, cDIBPal&, uint8_t BlackIndex) { return Thin(fr, DIB, BlackIndex, Kind::Parallel); }
bool cDIBFilter_thin::细化2(cDIB& DIB, cDIBPal&, uint8_t BlackIndex) { return Thin(fr, DIB, BlackIndex, Kind::Table); }
bool cDIBFilter_thin::细化3(cDIB& DIB, cDIBPal&, uint8_t BlackIndex) { return Thin(fr, DIB, BlackIndex, Kind::Single); }
