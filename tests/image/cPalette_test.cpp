// The palette list: fixed palettes, nearest entry, the optimal palette and
// its events, palette records and text palette files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/cPalette.h"
#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/resources.h"
#include "tests/support/gdi/dib_dc.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path dir;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "lumora_pal_XXXXXX").string();
    dir = mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(dir); }
  std::string File(const char* name) const { return (dir / name).string(); }
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}
std::vector<uint8_t> Le32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
struct Rgb {
  int r, g, b;
};
void ExpectEntry(const cPalette& p, int i, Rgb c) {
  EXPECT_EQ(p.Red(i), c.r) << i;
  EXPECT_EQ(p.Green(i), c.g) << i;
  EXPECT_EQ(p.Blue(i), c.b) << i;
}

TEST(cPalette, FixedPalettes) {
  cPalette p;
  p.CreateMono();
  EXPECT_EQ(p.Count(), 2);
  ExpectEntry(p, 1, {0, 0, 0});
  ExpectEntry(p, 2, {255, 255, 255});
  p.Create16Colour();
  EXPECT_EQ(p.Count(), 16);
  ExpectEntry(p, 1, {0, 0, 0});
  ExpectEntry(p, 2, {128, 0, 0});
  ExpectEntry(p, 8, {192, 192, 192});
  ExpectEntry(p, 9, {128, 128, 128});
  ExpectEntry(p, 16, {255, 255, 255});
  p.CreateHalftone();
  EXPECT_EQ(p.Count(), 256);
  ExpectEntry(p, 2, {64, 0, 0});  // red innermost
  ExpectEntry(p, 6, {0, 64, 0});
  ExpectEntry(p, 26, {0, 0, 64});
  ExpectEntry(p, 125, {255, 255, 255});
  ExpectEntry(p, 126, {0, 0, 0});
  ExpectEntry(p, 256, {0, 0, 0});
  p.CreateWebsafe();
  EXPECT_EQ(p.Count(), 256);
  ExpectEntry(p, 8, {192, 192, 192});
  ExpectEntry(p, 9, {51, 0, 0});      // black skipped
  ExpectEntry(p, 13, {0, 51, 0});     // (255, 0, 0), a corner, skipped before it
  ExpectEntry(p, 216, {204, 255, 255});
  ExpectEntry(p, 217, {8, 8, 8});
  ExpectEntry(p, 247, {248, 248, 248});
  ExpectEntry(p, 248, {128, 128, 128});
  ExpectEntry(p, 255, {255, 255, 255});
  ExpectEntry(p, 256, {0, 0, 0});
  p.Clear();
  EXPECT_EQ(p.Count(), 0);
  p.Add(1, 2, 3);
  p.Add(4, 5, 6);
  EXPECT_EQ(p.Count(), 2);
  ExpectEntry(p, 2, {4, 5, 6});
}

TEST(cPalette, PaletteFromACustomResourceIsReadTransposed) {
  // Entry 1 + 16 i + j takes triple 16 j + i; triples past the resource's end
  // stay black. A missing resource raises the run time's error 326.
  const std::vector<uint8_t> bytes = plat::LoadResData(444, "CUSTOM");
  ASSERT_GE(bytes.size(), 3u);
  cPalette p;
  int32_t id = 444;
  p.CreateMyPalette(id);
  EXPECT_EQ(p.Count(), 256);
  ExpectEntry(p, 1, {bytes[0], bytes[1], bytes[2]});
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      const size_t t = static_cast<size_t>(16 * j + i) * 3;
      const Rgb want = t + 2 < bytes.size() ? Rgb{bytes[t], bytes[t + 1], bytes[t + 2]} : Rgb{0, 0, 0};
      ExpectEntry(p, 1 + 16 * i + j, want);
    }
  id = 9999;
  try {
    p.CreateMyPalette(id);
    ADD_FAILURE();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.Number, 326);
  }
}

TEST(cPalette, ColourTablesOfASection) {
  std::vector<plat::RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i)
    table[static_cast<size_t>(i)] = plat::RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
  testsupport::DibDC d(4, 4, 8, false, table);
  cPalette p;
  p.CreateMono();
  plat::HDC dc = d.dc;
  p.GetColorTable(dc, 8);
  EXPECT_EQ(p.Count(), 2);  // the entries are replaced, the count is kept
  ExpectEntry(p, 1, {7, 255, 0});
  ExpectEntry(p, 256, {7, 0, 255});
  p.Create16Colour();
  p.SetColorTable(dc, 4);
  std::vector<plat::RGBQUAD> back(256);
  plat::GetDIBColorTable(dc, 0, 256, back.data());
  EXPECT_EQ(back[1].rgbRed, 128);  // entry 2 of the 16 colours
  EXPECT_EQ(back[15].rgbBlue, 255);
  EXPECT_EQ(back[16].rgbBlue, 16);  // beyond 2^4 entries: unchanged
}

TEST(cPalette, ClosestIndex) {
  cPalette p;
  EXPECT_EQ(p.ClosestIndex(1, 2, 3), 0);  // empty
  p.Add(255, 255, 255);
  EXPECT_EQ(p.ClosestIndex(0, 0, 0), 0);  // distance 765 is never smaller
  p.Add(10, 10, 10);
  p.Add(12, 8, 10);  // also at distance 4 from (10, 10, 14): the earlier wins
  p.Add(10, 10, 10);
  EXPECT_EQ(p.ClosestIndex(10, 10, 14), 2);
  EXPECT_EQ(p.ClosestIndex(12, 8, 10), 3);  // exact
  EXPECT_EQ(p.ClosestIndex(250, 250, 250), 1);
}

TEST(cPalette, OptimalPaletteAndItsEvents) {
  // 300 colours, 4 bytes a pixel.
  std::vector<uint8_t> px;
  for (int i = 0; i < 300; ++i) {
    px.push_back(static_cast<uint8_t>(i % 7 * 37));
    px.push_back(static_cast<uint8_t>(i / 7 * 5));
    px.push_back(static_cast<uint8_t>(i % 13 * 19));
    px.push_back(0);
  }
  cPalette p;
  int init = -1, rows = 0, complete = 0;
  std::vector<int32_t> positions;
  p.events.InitProgress = [&](int32_t m) { init = m; };
  p.events.Progress = [&](int32_t pos) { positions.push_back(pos), ++rows; };
  p.events.Complete = [&](int32_t) { ++complete; };
  p.CreateOptimal(px, 32, 30, 10, 256, 8);
  EXPECT_EQ(init, 256);
  EXPECT_EQ(complete, 1);
  EXPECT_GT(p.Count(), 8);
  EXPECT_LE(p.Count(), 256);
  // Ten row events (0..9), then one per entry with its node index.
  ASSERT_EQ(positions.size(), 10u + static_cast<size_t>(p.Count()));
  EXPECT_EQ(positions[9], 9);
  EXPECT_GT(positions.back(), positions[10]);
  // One colour gives one entry of that colour.
  std::vector<uint8_t> one = {30, 20, 10, 30, 20, 10, 30, 20, 10};
  p.CreateOptimal(one, 24, 3, 1, 16, 8);
  ASSERT_EQ(p.Count(), 1);
  ExpectEntry(p, 1, {10, 20, 30});
  // A size the tree cannot reach ends with the root's children: no endless
  // loop, no exit.
  std::vector<uint8_t> corners;
  for (int c = 0; c < 8; ++c) {
    corners.push_back(c & 4 ? 255 : 0);
    corners.push_back(c & 2 ? 255 : 0);
    corners.push_back(c & 1 ? 255 : 0);
  }
  p.CreateOptimal(corners, 24, 8, 1, 0, 8);
  EXPECT_EQ(p.Count(), 8);
  EXPECT_EQ(complete, 3);
  // Wrong depth, wrong bits or no pixels: unchanged.
  p.CreateOptimal(corners, 16, 8, 1, 4, 8);
  p.CreateOptimal(corners, 24, 8, 1, 4, 0);
  p.CreateOptimal({}, 24, 8, 1, 4, 8);
  EXPECT_EQ(p.Count(), 8);
  // More pixels asked for than the buffer holds: it stops at its end.
  p.CreateOptimal(one, 24, 1000, 1000, 16, 8);
  EXPECT_EQ(p.Count(), 1);
}

TEST(cPalette, RecordsLoadWithinTheCountLimits) {
  TempDir t;
  cPalette p;
  p.CreateMono();
  struct Case {
    int32_t count;
    bool ok;
  } cases[] = {{0, false}, {-1, false}, {4098, false}, {4097, true}, {1, true}};
  for (const Case& k : cases) {
    std::vector<uint8_t> bytes = Le32(k.count);
    if (k.count > 0) bytes.resize(4 + 4 * static_cast<size_t>(k.count), 7);
    WriteBytes(t.File("r.pal"), bytes);
    cPalette q;
    q.CreateMono();
    int32_t pos = 0;
    EXPECT_EQ(q.Load(t.File("r.pal"), pos), k.ok) << k.count;
    EXPECT_EQ(q.Count(), k.ok ? k.count : 2) << k.count;
    EXPECT_EQ(pos, k.ok ? 4 + 4 * k.count : 0) << k.count;
  }
  // A record shorter than its count fails; a missing file fails.
  WriteBytes(t.File("short.pal"), {3, 0, 0, 0, 1, 2, 3, 0});
  int32_t pos = 0;
  EXPECT_FALSE(p.Load(t.File("short.pal"), pos));
  EXPECT_EQ(pos, 0);
  EXPECT_FALSE(p.Load(t.File("none.pal"), pos));
  // Two records written by hand, read one after the other.
  std::vector<uint8_t> two = Le32(2);
  for (uint8_t b : {10, 20, 30, 0, 40, 50, 60, 0}) two.push_back(b);
  for (uint8_t b : Le32(1)) two.push_back(b);
  for (uint8_t b : {1, 2, 3, 0}) two.push_back(b);
  WriteBytes(t.File("two.pal"), two);
  pos = 0;
  ASSERT_TRUE(p.Load(t.File("two.pal"), pos));
  EXPECT_EQ(p.Count(), 2);
  ExpectEntry(p, 1, {30, 20, 10});  // blue, green, red, reserved
  ExpectEntry(p, 2, {60, 50, 40});
  ASSERT_TRUE(p.Load(t.File("two.pal"), pos));
  EXPECT_EQ(p.Count(), 1);
  ExpectEntry(p, 1, {3, 2, 1});
  EXPECT_EQ(pos, static_cast<int32_t>(two.size()));
  // Save and load back, also at a position.
  p.CreateHalftone();
  ASSERT_TRUE(p.Save(t.File("out.pal"), 0));
  EXPECT_EQ(fs::file_size(t.File("out.pal")), 4u + 4 * 256);
  cPalette q;
  pos = -5;
  ASSERT_TRUE(q.Load(t.File("out.pal"), pos));
  EXPECT_EQ(pos, 4 + 4 * 256);
  ExpectEntry(q, 2, {64, 0, 0});
  ASSERT_TRUE(p.Save(t.File("at.pal"), 8));
  pos = 8;
  ASSERT_TRUE(q.Load(t.File("at.pal"), pos));
  EXPECT_EQ(q.Count(), 256);
}

TEST(cPalette, TextPaletteFiles) {
  TempDir t;
  cPalette p;
  p.Add(255, 0, 10);
  p.Add(1, 2, 3);
  ASSERT_TRUE(p.SaveToJASCFile(t.File("a.pal")));
  std::ifstream f(t.File("a.pal"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "JASC\r\n0100\r\n2\r\n255 0 10\r\n1 2 3");
  cPalette q;
  ASSERT_TRUE(q.LoadFromJASCFile(t.File("a.pal")));
  EXPECT_EQ(q.Count(), 2);
  ExpectEntry(q, 1, {255, 0, 10});
  // Only three-part lines count: another header, empty and odd lines too.
  WriteText(t.File("b.pal"), "XYZ\r\n0100\r\n\r\n2\r\n255 0 10\r\n1 2\r\n1 2 3 4\r\n1 2 3");
  ASSERT_TRUE(q.LoadFromJASCFile(t.File("b.pal")));
  EXPECT_EQ(q.Count(), 2);
  ExpectEntry(q, 2, {1, 2, 3});
  // A part that is not a byte: the palette is emptied and the error passed on.
  struct Bad {
    const char* text;
    int32_t number;
  } bad[] = {{"JASC\r\n1 2 3\r\n300 0 0", 6}, {"JASC\r\n1 2 3\r\nab 0 0", 13}, {"1 2 -1", 6}};
  for (const Bad& b : bad) {
    WriteText(t.File("c.pal"), b.text);
    try {
      q.LoadFromJASCFile(t.File("c.pal"));
      ADD_FAILURE() << b.text;
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.Number, b.number) << b.text;
      EXPECT_EQ(e.Source, "lumora.cPalette");
    }
    EXPECT_EQ(q.Count(), 0);
  }
  try {
    q.LoadFromJASCFile(t.File("missing.pal"));
    ADD_FAILURE();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.Number, 53);
  }
  const std::vector<std::string> parts = cPalette::pvSplitText("a  b", " ");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], "");
  EXPECT_EQ(cPalette::pvSplitText("abc", " ").size(), 1u);
}

}  // namespace
