// Monochrome text drawn from outlines keeps every stroke and every gap
// between strokes its grey rendering shows: the 3,755 first-level GB2312
// characters at 11 px (the largest size below the bitmap strikes, which draw
// 12-16 px: text_strike_test.cpp), drawn monochrome and grey anti-aliased
// with the same face, and compared stroke by stroke.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/gdi/stroke_sheet.h"
#include "tests/platform/gdi/text_fixture.h"

namespace {

using namespace texttest;
using namespace strokes;

Sheet Render(const std::vector<std::string>& chars, BYTE quality, int em = 11) {
  Sheet s = Sheet::For(chars.size());
  Canvas c(s.width(), s.height());
  Font font(c.dc, MakeFont("宋体", -em, 400, quality));
  SetBkMode(c.dc, TRANSPARENT);
  for (size_t i = 0; i < chars.size(); ++i) {
    const int x = static_cast<int>(i % kPerRow) * kCell + 2, y = static_cast<int>(i / kPerRow) * kCell + 1;
    TextOut(c.dc, x, y, chars[i].c_str(), -1);
  }
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) s.set(x, y) = static_cast<uint8_t>(255 - (c.at(x, y) & 0xFF));
  return s;
}

void Save(const Sheet& s, const std::string& name) {
  ASSERT_TRUE(SavePng(s, (std::filesystem::current_path() / name).string()));
}

TEST(TextStrokes, MonochromeKeepsEveryStrokeOfLevelOneHanzi) {
  const std::vector<std::string> chars = LevelOneHanzi();
  ASSERT_EQ(chars.size(), 3755u);
  ASSERT_EQ(chars.front(), "啊");
  ASSERT_EQ(chars.back(), "座");
  const Sheet grey = Render(chars, ANTIALIASED_QUALITY);
  const Sheet mono = Render(chars, DEFAULT_QUALITY);
  Save(grey, "gb2312_level1_grey.png");
  Save(mono, "gb2312_level1_mono.png");

  // Monochrome text is bilevel: ink or paper, nothing between.
  EXPECT_TRUE(mono.Bilevel());

  std::string lostMono, lostHalf, filledMono;
  for (size_t i = 0; i < chars.size(); ++i) {
    const int cell = static_cast<int>(i);
    if (LostStrokes(grey, mono, 255, cell)) lostMono += chars[i];
    // Nor are close strokes run into a block (the lower half of 属).
    if (LostGaps(grey, mono, 255, cell)) filledMono += chars[i];
  }
  // Grey coverage thresholded at one half, the way that loses strokes at 12 px.
  const Sheet grey12 = Render(chars, ANTIALIASED_QUALITY, 12);
  for (size_t i = 0; i < chars.size(); ++i)
    if (LostStrokes(grey12, grey12, 128, static_cast<int>(i))) lostHalf += chars[i];
  EXPECT_EQ(lostMono, "");
  EXPECT_EQ(filledMono, "");
  // The criterion sees what the threshold loses: the left stroke of 扌.
  for (const char* c : {"打", "持", "护", "扒", "报"}) EXPECT_NE(lostHalf.find(c), std::string::npos) << c;
}

// The interface captions named after use: every character keeps its strokes
// in the default, draft, proof and non-antialiased qualities, and what is
// drawn is bilevel in the text colour.
TEST(TextStrokes, CaptionsInEveryMonochromeQuality) {
  const std::vector<std::string> chars = Characters({"打开", "打印", "持", "护", "属"});
  const Sheet grey = Render(chars, ANTIALIASED_QUALITY);
  for (BYTE q : {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, NONANTIALIASED_QUALITY}) {
    const Sheet mono = Render(chars, q);
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(LostStrokes(grey, mono, 255, static_cast<int>(i)), 0) << chars[i] << " quality " << int(q);
      EXPECT_EQ(LostGaps(grey, mono, 255, static_cast<int>(i)), 0) << chars[i] << " quality " << int(q);
    }
    EXPECT_TRUE(mono.Bilevel()) << "quality " << int(q);
  }
}

}  // namespace
