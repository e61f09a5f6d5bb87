// JPEG: decoding row by row through libjpeg (grey, RGB and YCbCr of any
// sampling the library reads, CMYK/YCCK), encoding and lossless transforms
// through TurboJPEG, and the EXIF segment.
#include <time.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

struct Tj {
  tjhandle h;
  explicit Tj(tjhandle v) : h(v) {}
  ~Tj() {
    if (h) tjDestroy(h);
  }
  Tj(const Tj&) = delete;
  Tj& operator=(const Tj&) = delete;
};

struct Markers {
  std::span<const uint8_t> exif;  // TIFF header onwards
  bool adobe = false;
  size_t app1At = 0, app1Len = 0;  // the EXIF segment (whole marker) when found
};

// Walks the marker segments before the first scan.
Markers ScanMarkers(std::span<const uint8_t> d) {
  Markers m;
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) break;
    const uint8_t code = d[i + 1];
    if (code == 0xFF) {
      ++i;
      continue;
    }
    if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) {
      i += 2;
      continue;
    }
    if (code == 0xDA || code == 0xD9) break;
    const size_t len = (static_cast<size_t>(d[i + 2]) << 8) | d[i + 3];
    if (len < 2 || i + 2 + len > d.size()) break;
    const uint8_t* p = d.data() + i + 4;
    const size_t n = len - 2;
    if (code == 0xE1 && n >= 6 && std::memcmp(p, "Exif\0\0", 6) == 0 && m.exif.empty()) {
      m.exif = std::span<const uint8_t>(p + 6, n - 6);
      m.app1At = i;
      m.app1Len = len + 2;
    } else if (code == 0xEE && n >= 5 && std::memcmp(p, "Adobe", 5) == 0) {
      m.adobe = true;
    }
    i += 2 + len;
  }
  return m;
}

// The most scans a file may have. Encoders' own scripts hold at most 18
// (libjpeg's progression for four components; 10 for YCbCr, 6 for grey) and
// the scripts cjpeg and jpegtran take at most 100; every further scan costs a
// pass over the whole picture's coefficients.
constexpr int kMostScans = 100;

// A scan as the file lays it out: its components and its entropy-coded
// bytes (from the end of its header to the next marker other than a restart).
struct ScanLayout {
  uint8_t ids[4] = {};
  int count = 0;
  size_t from = 0, bytes = 0;
};

// The scans (SOS segments) up to the end of the image or of the data,
// stopping once past `most`.
std::vector<ScanLayout> ReadScans(std::span<const uint8_t> d, int most) {
  std::vector<ScanLayout> scans;
  size_t i = 2;
  const uint8_t* const p = d.data();
  const size_t n = d.size();
  ScanLayout* open = nullptr;  // the scan whose entropy-coded data runs
  auto close = [&](size_t at) {
    if (open) open->bytes = at - open->from;
    open = nullptr;
  };
  while (i + 1 < n && static_cast<int>(scans.size()) <= most) {
    if (p[i] != 0xFF) {
      // Entropy-coded data: on to the next marker (FF not followed by 00,
      // FF or a restart marker).
      const void* ff = std::memchr(p + i, 0xFF, n - i);
      if (!ff) break;
      i = static_cast<size_t>(static_cast<const uint8_t*>(ff) - p);
      continue;
    }
    const uint8_t code = p[i + 1];
    if (code == 0xFF) {
      ++i;
    } else if (code == 0x00 || code == 0x01 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7)) {
      i += 2;
    } else if (code == 0xD9) {
      break;
    } else {
      close(i);
      if (i + 4 > n) break;
      const size_t len = (static_cast<size_t>(p[i + 2]) << 8) | p[i + 3];
      if (code == 0xDA) {
        ScanLayout& sc = scans.emplace_back();
        if (i + 4 < n) sc.count = std::min<int>(p[i + 4], 4);
        for (int k = 0; k < sc.count && i + 5 + 2 * k < n; ++k) sc.ids[k] = p[i + 5 + 2 * k];
        sc.from = std::min(n, i + 2 + len);
        open = &sc;
      }
      i += 2 + len;
    }
  }
  close(std::min(i, n));
  return scans;
}

// What the decode costs as it goes, so that the report's steps follow the
// time it takes. A file of several scans first reads every scan into a
// buffer of coefficients, then puts the rows out; its work is of three
// kinds: the memory first written (the coefficients of each component in the
// first scan that has it, then the picture's rows), whose cost depends on
// whether the system has to back the pages afresh (tens of times a reused
// page's) and is measured as the first scans write it; each scan's
// compressed bytes and blocks; and the pixels put out. A file of one scan
// reads its bytes as it puts its rows out: the entropy decoding follows the
// bytes, the rest the rows. The remaining time is estimated from the rates
// measured so far (in processor time of this thread, which a busy machine
// does not skew), and the step is the elapsed time's share of the elapsed
// and the remaining; the elapsed time counts from the call, the file's
// layout and header read and the picture's memory asked for included.
class DecodeCost {
 public:
  static constexpr uint32_t kSteps = 10000;

  // `started`: when the load began (ThreadNs), or now.
  explicit DecodeCost(double started = -1) : start_(started >= 0 ? started : ThreadNs()) {}

  // The file's scans, with the decompressor after its header, and the bytes
  // of the picture's rows.
  void Plan(const jpeg_decompress_struct& ci, const std::vector<ScanLayout>& scans, size_t pictureBytes) {
    pixels_ = static_cast<double>(ci.image_width) * ci.image_height;
    picture_ = static_cast<double>(pictureBytes);
    bool seen[MAX_COMPONENTS] = {};
    for (const ScanLayout& sc : scans) {
      double blocks = 0, fresh = 0;
      for (int k = 0; k < sc.count; ++k)
        for (int c = 0; c < ci.num_components && c < MAX_COMPONENTS; ++c) {
          const jpeg_component_info& comp = ci.comp_info[c];
          if (comp.component_id != sc.ids[k]) continue;
          blocks += static_cast<double>(comp.width_in_blocks) * comp.height_in_blocks;
          if (seen[c]) continue;
          seen[c] = true;
          // Its buffer of coefficients: whole rows of sampling units.
          const auto whole = [](JDIMENSION n, int unit) { return static_cast<double>((n + unit - 1) / unit * unit); };
          fresh += whole(comp.width_in_blocks, comp.h_samp_factor) * whole(comp.height_in_blocks, comp.v_samp_factor) *
                   DCTSIZE2 * sizeof(JCOEF);
        }
      scanBefore_.push_back(scanWork_.empty() ? 0 : scanBefore_.back() + scanWork_.back());
      scanWork_.push_back(kPerByte * static_cast<double>(sc.bytes) + kPerBlock * blocks);
      scanFresh_.push_back(fresh);
    }
    if (!scanWork_.empty()) readStep_ = (scanBefore_.back() + scanWork_.back()) / kClockSteps;
    if (!scans.empty()) firstFrom_ = scans[0].from, firstBytes_ = scans[0].bytes;
    // Nothing is allocated in libjpeg's callbacks.
    ended_.reserve(scans.size());
    begin_ = Now();
  }

  // In the pass that reads the scans: scan `scan` (from 1), `row` of `rows`
  // of its rows of blocks read.
  uint32_t Reading(int scan, unsigned row, unsigned rows) {
    if (scanWork_.empty()) return last_;
    const size_t k = static_cast<size_t>(std::clamp<int>(scan, 1, static_cast<int>(scanWork_.size())) - 1);
    const double part = rows > 0 ? std::min(1.0, static_cast<double>(row) / rows) : 0;
    // The thread's clock (a system call) is read when a scan begins, once a
    // tick of the system's clock and after each kClockSteps-th of the planned
    // work, not at every row of blocks.
    const double planned = scanBefore_[k] + part * scanWork_[k];
    const bool tick = Due();
    if (k + 1 == readScan_ && !tick && planned < nextRead_) return last_;
    readScan_ = k + 1, nextRead_ = planned + readStep_;
    const double now = Now(), t = Working(now);
    // The scans before k are read: each ended when the next began.
    while (ended_.size() < k) ended_.push_back(t);
    // The processor's rate: from the scans read that wrote no fresh memory.
    double cpuTime = 0, cpuWork = 0;
    for (size_t j = 0; j < ended_.size(); ++j)
      if (scanFresh_[j] == 0) cpuTime += ended_[j] - (j ? ended_[j - 1] : 0), cpuWork += scanWork_[j];
    if (cpuWork > 0 && cpuTime > 0) speed_ = cpuTime / cpuWork;
    // The memory's rate: what the time so far leaves beside the processor's
    // share, per byte first written so far.
    double work = part * scanWork_[k], fresh = part * scanFresh_[k];
    for (size_t j = 0; j < k; ++j) work += scanWork_[j], fresh += scanFresh_[j];
    if (fresh >= kMeasuredFresh) perFresh_ = std::max(0.0, t - speed_ * work) / fresh;
    double restWork = (1 - part) * scanWork_[k], restFresh = (1 - part) * scanFresh_[k];
    for (size_t j = k + 1; j < scanWork_.size(); ++j) restWork += scanWork_[j], restFresh += scanFresh_[j];
    return Step(now, speed_ * (restWork + kPerPixel * pixels_) + perFresh_ * (restFresh + picture_));
  }

  // Rows put out: `row` of `rows`; `consumed`, the compressed bytes read.
  uint32_t Writing(unsigned row, unsigned rows, size_t consumed) {
    double part = rows > 0 ? std::min(1.0, static_cast<double>(row) / rows) : 1;
    // The thread's clock is read at the first and the last row, and between
    // them once a tick and after each kClockSteps-th of the rows.
    const bool tick = Due();
    if (writing_ && part < 1 && !tick && part < nextWrite_) return last_;
    writing_ = true, nextWrite_ = part + 1 / kClockSteps;
    const double now = Now(), t = Working(now);
    if (scanWork_.size() == 1 && firstBytes_ > 0) {
      // One scan: half by the bytes read, half by the rows.
      const double bytes = static_cast<double>(consumed) - static_cast<double>(firstFrom_);
      part = (part + std::clamp(bytes / static_cast<double>(firstBytes_), 0.0, 1.0)) / 2;
    } else if (outStart_ < 0) {
      outStart_ = t;
    }
    const double from = scanWork_.size() == 1 ? 0 : outStart_;
    // Once some of the work is done, the rest goes at the rate it came.
    if (part >= kMeasuredOut) return Step(now, (t - from) / part * (1 - part));
    if (scanWork_.size() == 1) return last_;
    return Step(now, (1 - part) * (speed_ * kPerPixel * pixels_ + perFresh_ * picture_));
  }

 private:
  // Costs in nanoseconds at the speed of the machine they were measured on;
  // the processor's speed and the memory's rate are measured as the decode
  // goes.
  static constexpr double kPerByte = 50, kPerBlock = 15, kPerPixel = 1.5, kPerFreshByte = 12;
  static constexpr double kMeasuredFresh = 1 << 20;  // bytes first written before their rate counts
  static constexpr double kMeasuredOut = 0.02;       // the share of the rows out before their rate counts
  static constexpr double kClockSteps = 256;          // shares of a pass's work that each read the clock

  static double Now() { return ThreadNs(); }
  // Whether the coarse monotonic clock, which costs no system call, has
  // ticked (every 1 to 10 ms) since it was last asked.
  bool Due() {
    timespec c{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &c);
    const int64_t tick = static_cast<int64_t>(c.tv_sec) * 1000000000 + c.tv_nsec;
    if (tick == tick_) return false;
    tick_ = tick;
    return true;
  }
  // The time since the decode's own work began (its plan made).
  double Working(double now) const { return now - begin_; }
  uint32_t Step(double now, double remaining) {
    const double elapsed = now - start_;
    return Fraction(elapsed + remaining > 0 ? elapsed / (elapsed + remaining) : 0);
  }
  // Never back: a later estimate may find more to do.
  uint32_t Fraction(double f) {
    last_ = std::max(last_, static_cast<uint32_t>(std::clamp(f, 0.0, 1.0) * (kSteps - 1)));
    return last_;
  }

  std::vector<double> scanWork_, scanBefore_, scanFresh_, ended_;  // scanBefore_: the scans' work before each
  size_t firstFrom_ = 0, firstBytes_ = 0;
  double pixels_ = 0, picture_ = 0;
  double start_, begin_ = 0, outStart_ = -1;
  double speed_ = 1, perFresh_ = kPerFreshByte;
  size_t readScan_ = 0;    // the scan (from 1) of the last reading of the clock
  double readStep_ = 0, nextRead_ = 0, nextWrite_ = 0;
  int64_t tick_ = -1;      // the coarse clock when last asked
  bool writing_ = false;   // rows put out
  uint32_t last_ = 0;
};

// libjpeg reports errors and warnings (a damaged or truncated file warns)
// through these: both jump back to the setjmp of the call that is running.
// Every call into libjpeg runs in a function of its own below that holds no
// C++ object, so the jump passes only libjpeg's frames and that function's.
struct Session {
  jpeg_error_mgr err;
  jpeg_progress_mgr progress;
  jmp_buf jump;
  jpeg_decompress_struct ci;
  // The report of progress (may be null), and where it stands.
  DecodeProgress report = nullptr;
  void* context = nullptr;
  uint32_t done = 0;
  DecodeCost* cost = nullptr;
  bool reading = false;  // in the first pass over a file of several scans
  bool failed = false;   // the report threw
};

Session* Of(j_common_ptr c) { return static_cast<Session*>(c->client_data); }

[[noreturn]] void OnError(j_common_ptr c) { std::longjmp(Of(c)->jump, 1); }

void OnMessage(j_common_ptr c, int level) {
  if (level < 0) std::longjmp(Of(c)->jump, 1);
}

void OnOutput(j_common_ptr) {}

// Hands `done` of `total` steps to the report; a report that throws ends the
// decode. Never called with a jump pending.
void Report(Session& s, uint32_t done) {
  if (!s.report || done == s.done) return;
  s.done = done;
  try {
    s.report(s.context, done, DecodeCost::kSteps);
  } catch (...) {
    s.failed = true;
  }
}

// libjpeg's progress: in the pass that reads the scans of a progressive or
// multi-scan file, at each row of blocks of each scan.
void OnProgress(j_common_ptr c) {
  Session& s = *Of(c);
  if (!s.reading || !s.cost) return;
  const auto* ci = reinterpret_cast<j_decompress_ptr>(c);
  Report(s, s.cost->Reading(ci->input_scan_number, ci->input_iMCU_row, ci->total_iMCU_rows));
  if (s.failed) std::longjmp(s.jump, 1);
}

bool ReadHeader(Session* s, const uint8_t* data, size_t size) {
  if (setjmp(s->jump)) return false;
  jpeg_mem_src(&s->ci, data, static_cast<unsigned long>(size));
  return jpeg_read_header(&s->ci, TRUE) == JPEG_HEADER_OK;
}

bool Start(Session* s) {
  if (setjmp(s->jump)) return false;
  return jpeg_start_decompress(&s->ci) == TRUE;
}

bool ReadRows(Session* s, JSAMPARRAY rows, JDIMENSION count, JDIMENSION* got) {
  if (setjmp(s->jump)) return false;
  *got = jpeg_read_scanlines(&s->ci, rows, count);
  return *got > 0;
}

bool Finish(Session* s) {
  if (setjmp(s->jump)) return false;
  return jpeg_finish_decompress(&s->ci) == TRUE;
}

bool Create(Session* s) {
  if (setjmp(s->jump)) return false;
  jpeg_create_decompress(&s->ci);
  return true;
}

// Owns the decompressor of a session once it is made.
struct Decompressor {
  Session& s;
  bool made = false;
  explicit Decompressor(Session& v) : s(v) {
    s.ci.err = jpeg_std_error(&s.err);
    s.ci.client_data = &s;
    s.err.error_exit = OnError;
    s.err.emit_message = OnMessage;
    s.err.output_message = OnOutput;
    made = Create(&s);
    if (made) {
      s.progress.progress_monitor = OnProgress;
      s.ci.progress = &s.progress;
    }
  }
  ~Decompressor() {
    if (made) jpeg_destroy_decompress(&s.ci);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

constexpr int kRowsAtOnce = 4;

}  // namespace

double ThreadNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

bool DecodeJPEG(std::span<const uint8_t> data, Decoded& out, std::vector<PropItem>* props) {
  DecodeCost cost(out.target ? out.target->started : -1);
  if (data.size() < 4 || data.size() > 0xFFFFFFFFu) return false;
  // Scans beyond any encoder's are refused before anything is decoded.
  const std::vector<ScanLayout> scans = ReadScans(data, kMostScans);
  if (scans.empty() || static_cast<int>(scans.size()) > kMostScans) return false;
  Session s;
  Decompressor dc(s);
  if (!dc.made || !ReadHeader(&s, data.data(), data.size())) return false;
  jpeg_decompress_struct& ci = s.ci;
  const int w = static_cast<int>(ci.image_width), h = static_cast<int>(ci.image_height);
  if (w <= 0 || h <= 0) return false;
  enum { Grey, Colour, Inks } kind;
  switch (ci.jpeg_color_space) {
    case JCS_GRAYSCALE: kind = Grey, ci.out_color_space = JCS_GRAYSCALE; break;
    case JCS_YCbCr:
    case JCS_RGB: kind = Colour, ci.out_color_space = JCS_EXT_BGR; break;
    case JCS_CMYK:
    case JCS_YCCK: kind = Inks, ci.out_color_space = JCS_CMYK; break;
    default: return false;
  }
  const Markers m = ScanMarkers(data);
  Decoded d;
  d.target = out.target;
  if (kind == Grey) {
    for (int i = 0; i < 256; ++i) d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
    d.paletteFlags = 2;
  }
  if (!d.Allocate(w, h, kind == Grey ? PixelFormat8bppIndexed : PixelFormat24bppRGB)) return false;
  // The steps follow what the decode costs.
  if (d.target && d.target->progress) {
    cost.Plan(ci, scans, static_cast<size_t>(d.Pitch()) * static_cast<size_t>(h));
    s.report = d.target->progress;
    s.context = d.target->context;
    s.cost = &cost;
  }
  s.reading = scans.size() > 1;
  if (!Start(&s)) return false;
  s.reading = false;
  PixelVec inks;
  if (kind == Inks) {
    try {
      inks.resize(static_cast<size_t>(w) * 4 * kRowsAtOnce);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  JSAMPROW rows[kRowsAtOnce];
  while (ci.output_scanline < ci.output_height) {
    const int y0 = static_cast<int>(ci.output_scanline);
    const int n = std::min(kRowsAtOnce, h - y0);
    for (int k = 0; k < n; ++k) rows[k] = kind == Inks ? inks.data() + static_cast<size_t>(k) * w * 4 : d.Row(y0 + k);
    JDIMENSION got = 0;
    if (!ReadRows(&s, rows, static_cast<JDIMENSION>(n), &got)) return false;
    if (kind == Inks) {
      // Adobe files store the inks inverted.
      for (JDIMENSION k = 0; k < got; ++k) {
        const uint8_t* q = inks.data() + static_cast<size_t>(k) * w * 4;
        uint8_t* o = d.Row(y0 + static_cast<int>(k));
        for (int x = 0; x < w; ++x, q += 4, o += 3) {
          int c = q[0], mm = q[1], yy = q[2], kk = q[3];
          if (m.adobe) c = 255 - c, mm = 255 - mm, yy = 255 - yy, kk = 255 - kk;
          o[2] = static_cast<uint8_t>(((255 - c) * (255 - kk) + 127) / 255);
          o[1] = static_cast<uint8_t>(((255 - mm) * (255 - kk) + 127) / 255);
          o[0] = static_cast<uint8_t>(((255 - yy) * (255 - kk) + 127) / 255);
        }
      }
    }
    if (s.cost)
      Report(s, cost.Writing(ci.output_scanline, ci.output_height,
                             static_cast<size_t>(ci.src->next_input_byte - data.data())));
    if (s.failed) return false;
  }
  if (!Finish(&s)) return false;
  Report(s, DecodeCost::kSteps);
  if (s.failed) return false;
  if (props) {
    props->clear();
    if (!m.exif.empty()) ParseExif(m.exif, *props);
  }
  out = std::move(d);
  return true;
}

bool EncodeJPEG(const Source& src, int quality, const std::vector<PropItem>& props, std::vector<uint8_t>& out) {
  if (src.width <= 0 || src.height <= 0) return false;
  quality = std::clamp(quality, 1, 100);
  Tj tj(tjInitCompress());
  if (!tj.h) return false;
  const uint8_t* pixels = src.scan0;
  int pitch = static_cast<int>(src.stride);
  int pf = TJPF_BGR, flags = 0;
  std::vector<uint8_t> tmp;
  const bool direct = src.format == PixelFormat24bppRGB || src.format == PixelFormat32bppARGB ||
                      src.format == PixelFormat32bppPARGB || src.format == PixelFormat32bppRGB;
  if (direct) {
    if (src.format != PixelFormat24bppRGB) pf = TJPF_BGRX;  // alpha dropped
    if (src.stride < 0) {
      pixels = src.Row(src.height - 1);
      pitch = static_cast<int>(-src.stride);
      flags = TJFLAG_BOTTOMUP;
    }
  } else {
    try {
      tmp.resize(static_cast<size_t>(src.width) * 3 * static_cast<size_t>(src.height));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int y = 0; y < src.height; ++y) {
      uint8_t* o = tmp.data() + static_cast<size_t>(y) * src.width * 3;
      for (int x = 0; x < src.width; ++x, o += 3) {
        const ARGB c = src.Pixel(x, y);
        o[0] = c & 0xFF, o[1] = (c >> 8) & 0xFF, o[2] = (c >> 16) & 0xFF;
      }
    }
    pixels = tmp.data();
    pitch = src.width * 3;
  }
  if (pitch < 0) return false;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.h, pixels, src.width, pitch, src.height, pf, &buf, &size, TJSAMP_420, quality, flags);
  if (rc != 0 || !buf) {
    if (buf) tjFree(buf);
    return false;
  }
  const std::vector<uint8_t> app1 = BuildExifApp1(props);
  try {
    out.clear();
    out.reserve(size + app1.size());
    // After SOI and the JFIF segment.
    size_t at = 2;
    if (size > 6 && buf[2] == 0xFF && buf[3] == 0xE0) at = 4 + ((static_cast<size_t>(buf[4]) << 8) | buf[5]);
    if (at > size) at = 2;
    out.insert(out.end(), buf, buf + at);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), buf + at, buf + size);
  } catch (const std::bad_alloc&) {
    tjFree(buf);
    return false;
  }
  tjFree(buf);
  return true;
}

bool TransformJPEG(std::span<const uint8_t> jpeg, int transform, const std::vector<PropItem>* props,
                   std::vector<uint8_t>& out) {
  int op;
  switch (transform) {
    case EncoderValueTransformRotate90: op = TJXOP_ROT90; break;
    case EncoderValueTransformRotate180: op = TJXOP_ROT180; break;
    case EncoderValueTransformRotate270: op = TJXOP_ROT270; break;
    case EncoderValueTransformFlipHorizontal: op = TJXOP_HFLIP; break;
    case EncoderValueTransformFlipVertical: op = TJXOP_VFLIP; break;
    default: return false;
  }
  if (jpeg.size() < 4 || jpeg.size() > 0xFFFFFFFFu) return false;
  Tj tj(tjInitTransform());
  if (!tj.h) return false;
  tjtransform xf{};
  xf.op = op;
  xf.options = TJXOPT_PERFECT;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  if (tjTransform(tj.h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &buf, &size, &xf,
                  TJFLAG_STOPONWARNING) != 0 ||
      !buf) {
    if (buf) tjFree(buf);
    return false;
  }
  try {
    out.assign(buf, buf + size);
  } catch (const std::bad_alloc&) {
    tjFree(buf);
    return false;
  }
  tjFree(buf);
  if (props) {
    // The copied EXIF segment gives way to one made from the items.
    const Markers m = ScanMarkers(out);
    const std::vector<uint8_t> app1 = BuildExifApp1(*props);
    std::vector<uint8_t> r;
    if (m.app1Len) {
      r.assign(out.begin(), out.begin() + static_cast<ptrdiff_t>(m.app1At));
      r.insert(r.end(), app1.begin(), app1.end());
      r.insert(r.end(), out.begin() + static_cast<ptrdiff_t>(m.app1At + m.app1Len), out.end());
    } else {
      size_t at = 2;
      if (out.size() > 6 && out[2] == 0xFF && out[3] == 0xE0) at = 4 + ((static_cast<size_t>(out[4]) << 8) | out[5]);
      if (at > out.size()) at = 2;
      r.assign(out.begin(), out.begin() + static_cast<ptrdiff_t>(at));
      r.insert(r.end(), app1.begin(), app1.end());
      r.insert(r.end(), out.begin() + static_cast<ptrdiff_t>(at), out.end());
    }
    out = std::move(r);
  }
  return true;
}

}  // namespace plat::gp
