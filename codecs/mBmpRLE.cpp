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

  // RLE8: `count` bytes of v from (x, y). RLE4: nibbles alternately v >> 4
  // and v & 15, starting with the high one.
  void Run(int64_t x, int64_t y, int64_t count, uint8_t v) const {
    if (!rle4) {
      const int64_t at = y * stride + x;
      const int64_t from = std::max<int64_t>(at, 0), to = std::min<int64_t>(at + count, size);
      if (from < to) std::memset(out + from, v, static_cast<size_t>(to - from));
      return;
    }
    const int64_t at = y * stride * 2 + x;
    for (int64_t k = 0; k < count; ++k) Nibble(at + k, (k & 1) ? (v & 15) : (v >> 4));
  }
  void Pixel(int64_t x, int64_t y, uint8_t v) const {
    if (!rle4) {
      const int64_t at = y * stride + x;
      if (at >= 0 && at < size) out[at] = v;
    } else {
      Nibble(y * stride * 2 + x, v);
    }
  }
  void Nibble(int64_t at, uint8_t v) const {
    const int64_t byte = at >> 1;
    if (byte < 0 || byte >= size) return;
    if (at & 1) out[byte] = static_cast<uint8_t>((out[byte] & 0xF0) | (v & 15));
    else out[byte] = static_cast<uint8_t>((out[byte] & 0x0F) | (v & 15) << 4);
  }
};

}  // namespace

void Decode(const uint8_t* data, size_t n, uint8_t* out, int64_t stride, int64_t width, int64_t rows, bool rle4) {
  const Sink sink{out, stride * rows, stride, rle4};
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

namespace {

// The encoder of one row; the byte limit L is 255 (RLE8) or 127 (RLE4), and
// RLE4 counts are twice the byte counts.
class RowEncoder {
 public:
  RowEncoder(bool rle4, bool oddWidth, std::vector<uint8_t>& out)
      : rle4_(rle4), oddWidth_(rle4 && oddWidth), L_(rle4 ? 127 : 255), out_(out) {}

  void Encode(const uint8_t* row, size_t n) {
    if (n == 0) return;
    uint8_t v = row[0];
    bool run = true;
    size_t runLen = 1;
    P_.clear();
    for (size_t i = 1; i < n; ++i) {
      const uint8_t c = row[i];
      if (run) {
        if (c == v) {
          if (runLen == 4 && !P_.empty()) {
            Literal();
            runLen = 5;
          } else if (runLen == L_) {
            RunOut(L_, v);
            runLen = 1;
          } else {
            ++runLen;
          }
        } else if (runLen >= 3 && P_.empty()) {
          RunOut(runLen, v);
          runLen = 1;
        } else {
          const size_t k = P_.size();
          if (k + runLen < L_) {
            P_.insert(P_.end(), runLen, v);
            run = false;
          } else {
            const size_t rest = k + runLen - L_;
            P_.insert(P_.end(), L_ - k, v);
            Block(P_.data(), L_);
            P_.assign(rest, v);
            run = false;
          }
        }
      } else {
        const size_t k = P_.size();
        if (c == v) {
          if (k == L_) {
            Block(P_.data(), L_);
            P_.clear();
          }
          run = true;
          runLen = 2;
        } else if (k == L_) {
          Block(P_.data(), L_);
          P_.assign(1, v);
        } else {
          P_.push_back(v);
        }
      }
      v = c;
    }
    // The row's end.
    if (run) {
      Literal();
      RunOut(runLen, v);
    } else {
      const size_t k = P_.size();
      if (k <= 2) {
        for (uint8_t b : P_) RunOut(1, b);
        RunOut(1, v);
      } else if (k < L_) {
        P_.push_back(v);
        Block(P_.data(), P_.size(), oddWidth_);
      } else {
        Block(P_.data(), L_);
        RunOut(1, v);
      }
    }
    P_.clear();
  }

 private:
  uint8_t Count(size_t k) const { return static_cast<uint8_t>(rle4_ ? 2 * k : k); }
  void RunOut(size_t k, uint8_t v) {
    out_.push_back(Count(k));
    out_.push_back(v);
  }
  void Block(const uint8_t* b, size_t m, bool endsOddRow = false) {
    out_.push_back(0);
    out_.push_back(static_cast<uint8_t>(Count(m) - (endsOddRow ? 1 : 0)));
    out_.insert(out_.end(), b, b + m);
    if (m & 1) out_.push_back(0);
  }
  // The pending literal P (written as runs of one byte when short), emptied.
  void Literal() {
    if (P_.size() >= 3) {
      Block(P_.data(), P_.size());
    } else {
      for (uint8_t b : P_) RunOut(1, b);
    }
    P_.clear();
  }

  bool rle4_;
  bool oddWidth_;
  size_t L_;
  std::vector<uint8_t>& out_;
  std::vector<uint8_t> P_;
};

}  // namespace

void EncodeRow(const uint8_t* row, size_t n, bool rle4, std::vector<uint8_t>& out, bool oddWidth) {
  RowEncoder(rle4, oddWidth, out).Encode(row, n);
  out.push_back(0);
  out.push_back(0);
}

}  // namespace mBmpRLE
