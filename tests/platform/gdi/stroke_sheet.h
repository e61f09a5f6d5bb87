// Sheets of characters one per cell and the stroke-by-stroke comparison of an
// ink rendering with the grey rendering of the same text.
#pragma once

#include <iconv.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace strokes {

constexpr int kCell = 16;     // sheet pitch: a 12 px glyph and room around it
constexpr int kPerRow = 64;
constexpr int kLow = 64;      // a quarter of full coverage

// GB2312 rows 16-55 (bytes B0A1-D7F9) as UTF-8 characters, through iconv.
inline std::vector<std::string> LevelOneHanzi() {
  std::vector<std::string> out;
  iconv_t cd = iconv_open("UTF-8", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  for (int hi = 0xB0; hi <= 0xD7; ++hi)
    for (int lo = 0xA1; lo <= 0xFE; ++lo) {
      if (hi == 0xD7 && lo > 0xF9) break;
      char in[2] = {static_cast<char>(hi), static_cast<char>(lo)};
      char buf[8];
      char* ip = in;
      char* op = buf;
      size_t il = 2, ol = sizeof buf;
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1)) out.emplace_back(buf, op);
    }
  iconv_close(cd);
  return out;
}

// The characters of UTF-8 words, one string each.
inline std::vector<std::string> Characters(const std::vector<std::string>& words) {
  std::vector<std::string> chars;
  for (const std::string& w : words)
    for (size_t i = 0; i < w.size();) {
      const unsigned char c = static_cast<unsigned char>(w[i]);
      const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      chars.push_back(w.substr(i, n));
      i += n;
    }
  return chars;
}

// Coverage (0-255) of characters drawn black on white, one per cell.
struct Sheet {
  int cols, rows;
  std::vector<uint8_t> cover;  // rows * kCell lines of cols * kCell
  static Sheet For(size_t count) {
    Sheet s{kPerRow, static_cast<int>((count + kPerRow - 1) / kPerRow), {}};
    s.cover.resize(static_cast<size_t>(s.width()) * s.height());
    return s;
  }
  int width() const { return cols * kCell; }
  int height() const { return rows * kCell; }
  int at(int x, int y) const { return cover[static_cast<size_t>(y * width() + x)]; }
  uint8_t& set(int x, int y) { return cover[static_cast<size_t>(y * width() + x)]; }
  bool Bilevel() const {
    for (uint8_t v : cover)
      if (v != 0 && v != 255) return false;
    return true;
  }
};

// The strokes of a cell's grey rendering that an ink rendering lacks. A
// stroke crossing is a maximal run of pixels at least a quarter covered
// along a row or a column, holding at least minInk of coverage in all; the
// ink shows it when it has a pixel on that run or within one pixel of it
// (hinting moves stems by less than a pixel).
inline int LostStrokes(const Sheet& grey, const Sheet& ink, int inkLevel, int cell, int minInk = 0) {
  const int ox = (cell % grey.cols) * kCell, oy = (cell / grey.cols) * kCell;
  auto g = [&](bool rows, int line, int pos) { return rows ? grey.at(ox + pos, oy + line) : grey.at(ox + line, oy + pos); };
  auto k = [&](bool rows, int line, int pos) {
    if (line < 0 || pos < 0 || line >= kCell || pos >= kCell) return false;
    return (rows ? ink.at(ox + pos, oy + line) : ink.at(ox + line, oy + pos)) >= inkLevel;
  };
  int lost = 0;
  for (bool rows : {true, false})
    for (int line = 0; line < kCell; ++line)
      for (int pos = 0; pos < kCell;) {
        if (g(rows, line, pos) < kLow) {
          ++pos;
          continue;
        }
        const int a = pos;
        int sum = 0;
        while (pos < kCell && g(rows, line, pos) >= kLow) sum += g(rows, line, pos++);
        if (sum < minInk) continue;
        bool seen = false;
        for (int l = line - 1; l <= line + 1 && !seen; ++l)
          for (int p = a - 1; p <= pos && !seen; ++p) seen = k(rows, l, p);
        if (!seen) ++lost;
      }
  return lost;
}

// The gaps between strokes of a cell's grey rendering that an ink rendering
// fills. A gap crossing is a pixel of a row or a column with a stroke on
// each side, within two pixels, at least half covered and a quarter more
// covered than it, and no stroke crossing it there or running between those
// two (a crest across or along the line); the ink shows it when it leaves that pixel or one beside it on the
// line as paper. Strokes run into a block lose their gaps.
inline int LostGaps(const Sheet& grey, const Sheet& ink, int inkLevel, int cell) {
  const int ox = (cell % grey.cols) * kCell, oy = (cell / grey.cols) * kCell;
  auto g = [&](bool rows, int line, int pos) {
    if (pos < 0 || pos >= kCell) return 0;
    return rows ? grey.at(ox + pos, oy + line) : grey.at(ox + line, oy + pos);
  };
  auto k = [&](bool rows, int line, int pos) {
    if (pos < 0 || pos >= kCell) return false;
    return (rows ? ink.at(ox + pos, oy + line) : ink.at(ox + line, oy + pos)) >= inkLevel;
  };
  int lost = 0;
  for (bool rows : {true, false})
    for (int line = 0; line < kCell; ++line)
      for (int pos = 0; pos < kCell; ++pos) {
        const int v = g(rows, line, pos);
        const int before = std::max(g(rows, line, pos - 1), g(rows, line, pos - 2));
        const int after = std::max(g(rows, line, pos + 1), g(rows, line, pos + 2));
        if (std::min(before, after) < 128 || std::min(before, after) < v + kLow) continue;
        // A stroke crossing the gap (its crest runs along the line) is no gap.
        auto across = [&](int d) {
          const int l = line + d;
          if (l < 0 || l >= kCell) return 0;
          return rows ? grey.at(ox + pos, oy + l) : grey.at(ox + l, oy + pos);
        };
        if (v >= across(-1) && v >= across(1) && v >= std::min(across(-1), across(1)) + 32) continue;
        // Nor is a thin stroke between two others (a crest along the line).
        const int l = g(rows, line, pos - 1), r = g(rows, line, pos + 1);
        if (v >= l && v >= r && v >= std::min(l, r) + 32) continue;
        if (k(rows, line, pos - 1) && k(rows, line, pos) && k(rows, line, pos + 1)) ++lost;
      }
  return lost;
}

// Writes a sheet as a grey PNG at path; true when written.
inline bool SavePng(const Sheet& s, const std::string& path) {
  QImage img(s.width(), s.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.scanLine(y)[x] = static_cast<uchar>(255 - s.at(x, y));
  if (!img.save(QString::fromStdString(path))) return false;
  std::printf("sheet: %s\n", path.c_str());
  return true;
}

}  // namespace strokes
