// Monochrome interface text keeps every stroke its grey rendering shows: the
// 3,755 first-level GB2312 characters at 12 px, drawn monochrome and grey
// anti-aliased with the same face, and compared stroke by stroke.
#include <gtest/gtest.h>
#include <iconv.h>

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/gdi/text_fixture.h"

namespace {

using namespace texttest;

constexpr int kCell = 16;     // sheet pitch: a 12 px glyph and room around it
constexpr int kPerRow = 64;
constexpr int kLow = 64;      // a quarter of full coverage

// GB2312 rows 16-55 (bytes B0A1-D7F9) as UTF-8 characters, through iconv.
std::vector<std::string> LevelOneHanzi() {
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

// Coverage (0-255) of the characters drawn black on white, one per cell.
struct Sheet {
  int cols, rows;
  std::vector<uint8_t> cover;  // rows * kCell lines of cols * kCell
  int width() const { return cols * kCell; }
  int at(int x, int y) const { return cover[static_cast<size_t>(y * width() + x)]; }
};

Sheet Render(const std::vector<std::string>& chars, BYTE quality) {
  Sheet s{kPerRow, static_cast<int>((chars.size() + kPerRow - 1) / kPerRow), {}};
  Canvas c(s.cols * kCell, s.rows * kCell);
  Font font(c.dc, MakeFont("宋体", -12, 400, quality));
  SetBkMode(c.dc, TRANSPARENT);
  for (size_t i = 0; i < chars.size(); ++i) {
    const int x = static_cast<int>(i % kPerRow) * kCell + 2, y = static_cast<int>(i / kPerRow) * kCell + 1;
    TextOut(c.dc, x, y, chars[i].c_str(), -1);
  }
  s.cover.resize(static_cast<size_t>(c.w) * c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) s.cover[static_cast<size_t>(y * c.w + x)] = static_cast<uint8_t>(255 - (c.at(x, y) & 0xFF));
  return s;
}

// The strokes of a cell's grey rendering that an ink rendering lacks. A
// stroke crossing is a maximal run of pixels at least a quarter covered
// along a row or a column; the ink shows it when it has a pixel on that run
// or within one pixel of it (hinting moves stems by less than a pixel).
int LostStrokes(const Sheet& grey, const Sheet& ink, int inkLevel, int cell) {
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
        while (pos < kCell && g(rows, line, pos) >= kLow) ++pos;
        bool seen = false;
        for (int l = line - 1; l <= line + 1 && !seen; ++l)
          for (int p = a - 1; p <= pos && !seen; ++p) seen = k(rows, l, p);
        if (!seen) ++lost;
      }
  return lost;
}

void SavePng(const Sheet& s, const std::string& name) {
  QImage img(s.width(), s.rows * kCell, QImage::Format_Grayscale8);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.scanLine(y)[x] = static_cast<uchar>(255 - s.at(x, y));
  const std::string path = (std::filesystem::current_path() / name).string();
  ASSERT_TRUE(img.save(QString::fromStdString(path)));
  std::printf("sheet: %s\n", path.c_str());
}

TEST(TextStrokes, MonochromeKeepsEveryStrokeOfLevelOneHanzi) {
  const std::vector<std::string> chars = LevelOneHanzi();
  ASSERT_EQ(chars.size(), 3755u);
  ASSERT_EQ(chars.front(), "啊");
  ASSERT_EQ(chars.back(), "座");
  const Sheet grey = Render(chars, ANTIALIASED_QUALITY);
  const Sheet mono = Render(chars, DEFAULT_QUALITY);
  SavePng(grey, "gb2312_level1_grey.png");
  SavePng(mono, "gb2312_level1_mono.png");

  // Monochrome text is bilevel: ink or paper, nothing between.
  for (uint8_t v : mono.cover) ASSERT_TRUE(v == 0 || v == 255) << int(v);

  std::string lostMono, lostHalf;
  for (size_t i = 0; i < chars.size(); ++i) {
    const int cell = static_cast<int>(i);
    if (LostStrokes(grey, mono, 255, cell)) lostMono += chars[i];
    // Grey coverage thresholded at one half, the way that loses strokes.
    if (LostStrokes(grey, grey, 128, cell)) lostHalf += chars[i];
  }
  EXPECT_EQ(lostMono, "");
  // The criterion sees what the threshold loses: the left stroke of 扌.
  for (const char* c : {"打", "持", "护", "扒", "报"}) EXPECT_NE(lostHalf.find(c), std::string::npos) << c;
}

// The interface captions named after use: every character keeps its strokes
// in the default, draft, proof and non-antialiased qualities, and what is
// drawn is bilevel in the text colour.
TEST(TextStrokes, CaptionsInEveryMonochromeQuality) {
  const std::vector<std::string> words = {"打开", "打印", "持", "护", "属"};
  std::vector<std::string> chars;
  for (const std::string& w : words)
    for (size_t i = 0; i < w.size(); i += 3) chars.push_back(w.substr(i, 3));
  const Sheet grey = Render(chars, ANTIALIASED_QUALITY);
  for (BYTE q : {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, NONANTIALIASED_QUALITY}) {
    const Sheet mono = Render(chars, q);
    for (size_t i = 0; i < chars.size(); ++i)
      EXPECT_EQ(LostStrokes(grey, mono, 255, static_cast<int>(i)), 0) << chars[i] << " quality " << int(q);
    for (uint8_t v : mono.cover) ASSERT_TRUE(v == 0 || v == 255) << int(v);
  }
}

}  // namespace
