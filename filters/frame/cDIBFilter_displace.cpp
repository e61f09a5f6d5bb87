// Displacement map: each pixel of the rectangle taken from a position moved
// by the red (columns) and green (rows) of a map picture.
#include "filters/frame/cDIBFilter_displace.h"

#include <cmath>
#include <cstring>
#include <string>

#include "filters/frame/FilterFrame.h"
#include "image/cDIBPal.h"

namespace {

// Reads the map picture through the image loader (own readers, then the
// platform codecs). False when nothing reads the file.
bool LoadMapPicture(cDIB& pic, const std::string& fileName) { return pic.CreateFromFile(fileName, false); }

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A displaced position folded back into lo..hi (n = hi - lo + 1): one step
// past an edge lands on the second pixel from the other edge.
inline int32_t Wrap(int32_t v, int32_t lo, int32_t hi, int32_t n) {
  if (v < lo) return (v - lo) % n + hi;
  if (v > hi) return lo + (v - hi) % n;
  return v;
}

}  // namespace

bool cDIBFilter_displace::置换(cDIB& DIB, const std::string& inFileName, int16_t xScale, int16_t yScale,
                     int16_t StretchMode, int16_t RepeatMode) {
  return Displace(DIB, &inFileName, nullptr, xScale, yScale, StretchMode, RepeatMode);
}

bool cDIBFilter_displace::置换(cDIB& DIB, const cDIB& MapPicture, int16_t xScale, int16_t yScale, int16_t StretchMode,
                     int16_t RepeatMode) {
  return Displace(DIB, nullptr, &MapPicture, xScale, yScale, StretchMode, RepeatMode);
}

bool cDIBFilter_displace::Displace(cDIB& DIB, const std::string* file, const cDIB* picture, int16_t xScale,
                          int16_t yScale, int16_t StretchMode, int16_t RepeatMode) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 8 && bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);  // every return after Begin raises ProgressEnd
  run.Begin(a.first, a.last);
  mDataPtr::MapDataPointers();
  const int32_t W = a.w(), H = a.h();

  cDIB map;
  if (!map.Create(W, H, 24) || !map.lpBits()) return false;
  cDIB loaded;
  const cDIB* pic = picture;
  if (file) {
    if (!LoadMapPicture(loaded, *file)) return false;
    pic = &loaded;
  }
  if (!pic || !filt::HasImage(*pic)) return false;
  cDIB& drawn = const_cast<cDIB&>(*pic);  // drawing reads the picture only
  if (StretchMode == -1) {
    drawn.Stretch(map.hdc(), 0, 0, 0, 0, 0, 0, W, H);
  } else {
    const int32_t pw = pic->Width(), ph = pic->Height();
    for (int32_t i = 0; i <= H / ph; ++i)
      for (int32_t k = 0; k <= W / pw; ++k) drawn.Paint(map.hdc(), k * pw, i * ph, 0, 0, pw, ph, 100);
  }
  loaded.Destroy();

  if (bits != 8) {
    const filt::PixelCopy copy(DIB.Rows());
    if (!copy) return false;
    const PixelRows rows = DIB.Rows(), src = copy.Rows(), mr = map.Rows();
    const int32_t P = bits / 8;
    // The shift of each red and green value, before rounding.
    double dx[256], dy[256];
    for (int v = 0; v < 256; ++v) {
      dx[v] = xScale * (v - 128) / 100.0;
      dy[v] = yScale * (v - 128) / 100.0;
    }
    const bool wrap = RepeatMode != 0;
    for (int32_t i = a.first; i <= a.last; ++i) {
      const uint8_t* m = mr.Row(i - a.first);
      uint8_t* d = rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P;
      for (int32_t j = a.L; j <= a.R; ++j, m += 3, d += P) {
        int32_t sx = filt::RoundI(j + dx[m[2]]);
        int32_t sy = filt::RoundI(i - dy[m[1]]);
        if (wrap) {
          sx = Wrap(sx, a.L, a.R, W);
          sy = Wrap(sy, a.first, a.last, H);
        } else {
          sx = Clamp(sx, a.L, a.R);
          sy = Clamp(sy, a.first, a.last);
        }
        std::memcpy(d, src.Row(sy) + static_cast<ptrdiff_t>(sx) * P, static_cast<size_t>(P));
      }
      run.Row(i);
    }
  }
  run.Close(a.last);
  run.End();
  return true;
}
