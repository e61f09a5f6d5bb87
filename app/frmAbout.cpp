#include "app/frmAbout.h"

#include <algorithm>
#include <cmath>

#include "Controls/shared/FontConvert.h"
#include "Controls/widgets/mSkinRes.h"
#include "Controls/shared/MdlMain.h"
#include "platform/backend/backend.h"
#include "platform/base/vbmath.h"
#include "platform/kernel/rnd.h"
#include "platform/runtime/system.h"
#include "platform/user/sysparams.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Five full-width spaces and one space: the indent of the further contact lines.
const char* const kIndent = "\u3000\u3000\u3000\u3000\u3000 ";
const char* const kParagraph = "\u3000\u3000";

std::string ComposeText() {
  const std::string lines[] = {
      "名称： " + MdlMain::AppTitle,
      "作者： Lumora 开发组",
      "联系方式： 项目主页的“问题反馈”页",
      std::string(kIndent) + "邮件列表：lumora-users",
      std::string(kIndent) + "讨论区：项目主页的“讨论”页",
      "下载： 项目主页的“下载”页",
      "简介： ",
      "　　本软件系作者业余时间制作而成，欢迎各位使用,欢迎提出建议和意见。",
      std::string(kParagraph) +
          "本软件提供色阶、曲线、色相/饱和度、通道混合器、可选颜色等数十种颜色调整，以及模糊、锐化、扭曲、风格化、"
          "艺术效果等上百种滤镜和照片风格。",
      std::string(kParagraph) +
          "界面全部由自绘控件构成，支持撤销和重做；程序无需安装，解压即可运行，不写任何设置文件。",
  };
  std::string t;
  for (const std::string& l : lines) {
    if (!t.empty()) t += "\r\n";
    t += l;
  }
  return t;
}

// The number of rows from the top of a 32-bit layer down to the end of its
// lowest row holding a pixel that is not fully transparent.
int32_t ContentBottom(const cDIB& layer) {
  const PixelRows rows = layer.Rows();
  if (!rows || rows.bitCount != 32) return 0;
  for (int32_t y = rows.height - 1; y >= 0; --y) {
    const uint8_t* p = rows.PicRow(y);
    for (int32_t x = 0; x < rows.width; ++x)
      if (p[4 * x + 3] != 0) return y + 1;
  }
  return 0;
}

}  // namespace

frmAbout::frmAbout()
    : Form("frmAbout", R"(BorderStyle = 0  ShowInTaskbar = False  ScaleMode = 3  AutoRedraw = True
                          BackColor = &HFFFFFF  StartUpPosition = 2
                          Font = Font(Name = "宋体", Size = Currency(12), Charset = 134))") {
  Layout(px(320, 240), {
      Row("tmrText", tmrText, px(0, 0), "Interval = 30  Enabled = False"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Activate = [this] { Form_Activate(); };
  Events.Click = [this] { Form_Click(); };
  Events.DblClick = [this] { rt::Unload(*this); };
  Events.KeyPress = [this](int16_t& KeyAscii) { Form_KeyPress(KeyAscii); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  tmrText.Events.Timer = [this] { tmrText_Timer(); };
}

frmAbout::~frmAbout() = default;

bool frmAbout::Alive() const { return !closing_ && hwnd_ && IsWindow(hwnd_); }

void frmAbout::NewStar(Star& s) {
  s.x = CLng(Rnd() * (W_ - 10));
  s.y = CLng(Rnd() * (H_ - 15));
  s.size = Rnd() * 10;
  s.alpha = static_cast<int16_t>(CLng(Rnd() * 128));
  const int32_t r = CLng(Rnd() * 255), g = CLng(Rnd() * 255), b = CLng(Rnd() * 255);
  s.colour = r | g << 8 | b << 16;
}

void frmAbout::Form_Load() {
  closing_ = false;
  presented_.clear();
  scroll_ = 0;
  lumora::widgets::LoadSkin(background_, 100, "About");
  lumora::widgets::LoadSkin(picture_, 101, "About");
  W_ = background_.Width();
  H_ = background_.Height();
  blend_ = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

  hwnd_ = hWnd();
  SetWindowLong(hwnd_, GWL_EXSTYLE, GetWindowLong(hwnd_, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetWindowLong(hwnd_, GWL_STYLE, GetWindowLong(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CAPTION));
  const int32_t left = CLng((GetSystemMetrics(SM_CXSCREEN) - W_) / 2.0);
  const int32_t top = CLng((GetSystemMetrics(SM_CYSCREEN) - H_) / 2.0);
  MoveWindow(hwnd_, left, top, W_, H_, TRUE);

  // Without translucency on the display, keep what lies behind the window
  // (it is still hidden here) to compose the frame over.
  translucent_ = DisplayTranslucent ? DisplayTranslucent() : backend::TranslucentWindows();
  if (!translucent_ && backdrop_.Create(W_, H_, 32, 0)) {
    HDC screen = GetDC(HWND());
    BitBlt(backdrop_.hdc(), 0, 0, W_, H_, screen, left, top, SRCCOPY);
    ReleaseDC(HWND(), screen);
    backdrop_.Set32Alpha(0, 255);
  }

  text_ = ComposeText();
  draw_ = std::make_unique<cGDIplus_Draw>();
  draw_->TextColor(cGDIplus_Draw::GdiColor(0, 255));
  draw_->TextStyle(0);
  draw_->TextShadowStyle(1);
  draw_->TextShadowColor(cGDIplus_Draw::GdiRGB(32, 64, 255, 128));
  draw_->TextShadowSize(1);
  draw_->TextShadowDistance(1);
  draw_->TextShadowAngle(45);
  draw_->Font(FromStdFont(*Font()));

  // The text layer's content depends only on where the text stands, so it is
  // drawn once, text and emblem at the top of a layer as high as the text
  // ever shows, and each tick shows the part that has scrolled into view.
  // The layer is three pictures high, so that a text taller than the
  // window is drawn whole; the scroll stops once its last line has come
  // into view.
  const int32_t lw = W_ - 50;
  scrollStop_ = H_ - 55;
  if (textLayer_.Create(lw, std::max(3 * H_, 1), 32, -1)) {
    draw_->gDrawText(textLayer_.hdc(), 40, 0, text_, lw - 5, 0);
    picture_.Paint(textLayer_.hdc(), 0, 1, 0, 0, 0, 0, 100);
    scrollStop_ = std::max(scrollStop_, ContentBottom(textLayer_) + 5);
  }

  background_.Set32Alpha(6, -50);
  background_.CloneDIB(frame_);

  Randomize();
  for (Star& s : stars) {
    NewStar(s);
    s.angle = Rnd() * 360;
  }
}

void frmAbout::RefreshWindow(uint8_t alpha) {
  blend_.SourceConstantAlpha = alpha;
  presented_.push_back(alpha);
  if (!hwnd_ || !IsWindow(hwnd_)) return;
  const SIZE size{W_, H_};
  const POINT src{0, 0};
  if (translucent_) {
    UpdateLayeredWindow(hwnd_, hDC(), nullptr, &size, frame_.hdc(), &src, 0, &blend_, ULW_ALPHA);
    return;
  }
  // The display shows no translucency: blend the frame over the backdrop as
  // a translucent display would, and show the result opaque.
  if (shown_.Width() != W_ || shown_.Height() != H_) shown_.Create(W_, H_, 32, 0);
  BitBlt(shown_.hdc(), 0, 0, W_, H_, backdrop_.hdc(), 0, 0, SRCCOPY);
  AlphaBlend(shown_.hdc(), 0, 0, W_, H_, frame_.hdc(), 0, 0, W_, H_, blend_);
  shown_.Set32Alpha(0, 255);
  const BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd_, hDC(), nullptr, &size, shown_.hdc(), &src, 0, &opaque, ULW_ALPHA);
}

void frmAbout::Form_Activate() {
  for (int a = 0; a <= 240; a += 20) {
    // A close asked for while fading in ends the fade.
    if (!Alive()) return;
    RefreshWindow(static_cast<uint8_t>(a));
    DoEvents();
  }
  if (Alive()) tmrText.Enabled(true);
}

void frmAbout::Form_Click() { star_.StarType((star_.StarType() + 1) % 3); }

void frmAbout::Form_KeyPress(int16_t& KeyAscii) {
  if (KeyAscii == 27) rt::Unload(*this);
}

void frmAbout::Form_Unload(int16_t& Cancel) {
  (void)Cancel;
  // A second close asked for while fading out changes nothing.
  if (closing_) return;
  tmrText.Enabled(false);
  closing_ = true;
  for (int a = 240; a >= 0; a -= 10) {
    RefreshWindow(static_cast<uint8_t>(a));
    DoEvents();
  }
}

void frmAbout::tmrText_Timer() {
  if (!Alive()) return;
  BitBlt(frame_.hdc(), 0, 0, W_, H_, background_.hdc(), 0, 0, SRCCOPY);
  star_.StarPointCount(4);
  star_.StarType(1);
  for (Star& s : stars) {
    s.size -= 0.5f;
    s.alpha = static_cast<int16_t>(s.alpha - 5);
    s.angle = static_cast<float>(CLng(s.angle + 10.0) % 360);
    if (s.alpha <= 0 || s.size <= 0) NewStar(s);
    star_.StarAngel(s.angle);
    star_.StarColor(clsStar::GdiColor(s.colour, static_cast<uint8_t>(std::clamp<int16_t>(s.alpha, 0, 255))));
    int32_t x = s.x, y = s.y;
    float r1 = s.size, r2 = 0;
    star_.PaintStar(frame_.hdc(), x, y, r1, r2);
  }
  if (scroll_ < scrollStop_) scroll_ += 3;
  // The text layer, (W - 50) x (H - 50) at (20, 20): the text from x 40 and
  // the emblem at x 0, their top at (layer height - scroll offset).
  const int32_t lh = H_ - 50, top = lh - scroll_;
  if (top < lh && textLayer_.lpBits())
    textLayer_.Paint(frame_.hdc(), 20, 20 + std::max(top, 0), 0, std::max(-top, 0), textLayer_.Width(),
                     std::min(lh - std::max(top, 0), textLayer_.Height() - std::max(-top, 0)), 100);
  RefreshWindow(blend_.SourceConstantAlpha);
}
