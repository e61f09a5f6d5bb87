#include "codecs/mBmpRLE.h"

#include <algorithm>
#include <cstring>

namespace mBmpRLE {
namespace {

// Pixel sink over the decoded rows, dropping what lies outside.
struct Sink {
  uint8_t* out;
  int64_t size;    // bytes
  int64_t stride;  // bytes per row
  bool rle4;
  int64_t* end;    // one past the last byte written so far

  // RLE8: `count` bytes of v from (x, y). RLE4: nibbles alternately v >> 4
  // and v & 15, starting with the high one.
  void Run(int64_t x, int64_t y, int64_t count, uint8_t v) const {
    if (!rle4) {
      const int64_t at = y * stride + x;
      const int64_t from = std::max<int64_t>(at, 0), to = std::min<int64_t>(at + count, size);
      if (from < to) {
        std::memset(out + from, v, static_cast<size_t>(to - from));
        *end = std::max(*end, to);
      }
      return;
    }
    const int64_t at = y * stride * 2 + x;
    for (int64_t k = 0; k < count; ++k) Nibble(at + k, (k & 1) ? (v & 15) : (v >> 4));
  }
  void Pixel(int64_t x, int64_t y, uint8_t v) const {
    if (!rle4) {
      const int64_t at = y * stride + x;
      if (at >= 0 && at < size) {
        out[at] = v;
        *end = std::max(*end, at + 1);
      }
    } else {
      Nibble(y * stride * 2 + x, v);
    }
  }
  void Nibble(int64_t at, uint8_t v) const {
    const int64_t byte = at >> 1;
    if (byte < 0 || byte >= size) return;
    *end = std::max(*end, byte + 1);
    if (at & 1) out[byte] = static_cast<uint8_t>((out[byte] & 0xF0) | (v & 15));
    else out[byte] = static_cast<uint8_t>((out[byte] & 0x0F) | (v & 15) << 4);
  }
};

void Walk(const uint8_t* data, size_t n, const Sink& sink, int64_t width, int64_t rows, bool rle4) {
  int64_t x = 0, y = 0;
  size_t i = 0;
  while (i + 2 <= n) {
    const uint8_t a = data[i], b = data[i + 1];
    i += 2;
    if (a > 0) {
      sink.Run(x, y, a, b);
      x += a;
      continue;
    }
    if (b == 0) {  // end of line
      x = 0;
      if (++y >= rows) return;
    } else if (b == 1) {  // end of bitmap
      return;
    } else if (b == 2) {  // delta
      if (i + 2 > n) return;
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {  // absolute run of b pixels
      const size_t bytes = rle4 ? (b + 1u) / 2 : b;
      if (i + bytes > n) return;
      const uint8_t* src = data + i;
      bool cut = false;
      for (int k = 0; k < b; ++k) {
        if (x >= width) {
          cut = true;
          break;
        }
        const uint8_t v = rle4 ? static_cast<uint8_t>((k & 1) ? (src[k >> 1] & 15) : (src[k >> 1] >> 4)) : src[k];
        sink.Pixel(x, y, v);
        ++x;
      }
      i += bytes + (bytes & 1);
      if (cut) {
        x = 0;
        if (++y >= rows) return;
      }
    }
  }
}

}  // namespace

int64_t Decode(const uint8_t* data, size_t n, uint8_t* out, int64_t stride, int64_t width, int64_t rows, bool rle4) {
  int64_t end = 0;
  Walk(data, n, Sink{out, stride * rows, stride, rle4, &end}, width, rows, rle4);
  return stride > 0 ? (end + stride - 1) / stride : 0;
}

namespace {

// The encoder of one row; the byte limit L is 255 (RLE8) or 127 (RLE4), and
// RLE4 counts are twice the byte counts. The pending literal P is always the
// k row bytes from ps on (they come right before the run or the current byte).
class RowEncoder {
 public:
  RowEncoder(bool rle4, bool oddWidth) : rle4_(rle4), oddWidth_(rle4 && oddWidth), L_(rle4 ? 127 : 255) {}

  // Writes at o (room for 2n + 16 bytes); returns the end.
  uint8_t* Encode(const uint8_t* row, size_t n, uint8_t* o) {
    o_ = o;
    row_ = row;
    if (n == 0) return o_;
    uint8_t v = row[0];
    bool run = true;
    size_t runLen = 1, ps = 0, k = 0;
    for (size_t i = 1; i < n; ++i) {
      const uint8_t c = row[i];
      if (run && c == v && runLen < L_ && (k == 0 || runLen >= 5)) {
        // Inside a run nothing happens until it reaches L bytes.
        const size_t end = std::min(n, i + (L_ - runLen));
        size_t j = i + 1;
        while (j < end && row[j] == v) ++j;
        runLen += j - i;
        i = j - 1;
        continue;
      }
      if (run) {
        if (c == v) {
          if (runLen == 4 && k > 0) {
            Literal(ps, k);
            ps += k, k = 0;
            runLen = 5;
          } else if (runLen == L_) {
            RunOut(L_, v);
            runLen = 1, ps = i;
          } else {
            ++runLen;
          }
        } else if (runLen >= 3 && k == 0) {
          RunOut(runLen, v);
          runLen = 1, ps = i;
        } else if (k + runLen < L_) {
          k += runLen;
          run = false;
        } else {
          Block(ps, L_);
          k = k + runLen - L_;
          ps += L_;
          run = false;
        }
      } else if (c == v) {
        if (k == L_) {
          Block(ps, L_);
          ps += L_, k = 0;
        }
        run = true;
        runLen = 2;
      } else if (k == L_) {
        Block(ps, L_);
        ps += L_, k = 1;
      } else {
        ++k;
      }
      v = c;
    }
    // The row's end.
    if (run) {
      Literal(ps, k);
      RunOut(runLen, v);
    } else if (k <= 2) {
      for (size_t j = 0; j < k; ++j) RunOut(1, row[ps + j]);
      RunOut(1, v);
    } else if (k < L_) {
      Block(ps, k + 1, oddWidth_);
    } else {
      Block(ps, L_);
      RunOut(1, v);
    }
    return o_;
  }

 private:
  uint8_t Count(size_t k) const { return static_cast<uint8_t>(rle4_ ? 2 * k : k); }
  void RunOut(size_t k, uint8_t v) {
    *o_++ = Count(k);
    *o_++ = v;
  }
  // An absolute run of the m row bytes from `from` on.
  void Block(size_t from, size_t m, bool endsOddRow = false) {
    *o_++ = 0;
    *o_++ = static_cast<uint8_t>(Count(m) - (endsOddRow ? 1 : 0));
    std::memcpy(o_, row_ + from, m);
    o_ += m;
    if (m & 1) *o_++ = 0;
  }
  // A pending literal: runs of one byte when short.
  void Literal(size_t from, size_t k) {
    if (k >= 3) {
      Block(from, k);
    } else {
      for (size_t j = 0; j < k; ++j) RunOut(1, row_[from + j]);
    }
  }

  bool rle4_;
  bool oddWidth_;
  size_t L_;
  const uint8_t* row_ = nullptr;
  uint8_t* o_ = nullptr;
};

}  // namespace

void EncodeRow(const uint8_t* row, size_t n, bool rle4, std::vector<uint8_t>& out, bool oddWidth) {
  const size_t at = out.size();
  out.resize(at + 2 * n + 16);
  uint8_t* end = RowEncoder(rle4, oddWidth).Encode(row, n, out.data() + at);
  *end++ = 0;
  *end++ = 0;
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace mBmpRLE
