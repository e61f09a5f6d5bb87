/*
 * Wraps one tooltip-class window. Create makes a topmost window owned by the parent and pushes the
 * stored maximum width. AddControl registers controls by their window handle. The width and delay
 * properties reach the window through messages. Only the width is cached in the object; the delays
 * are read back from the window each time. The other calls send to mTipHwnd, so they affect a
 * window only after Create.
 */
#include "image/tooltip/cTooltip.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr int32_t kMaxDelay = 32767;
constexpr DWORD kTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;  // 3

}  // namespace

void cTooltip::Create(HWND lngHwndParent) {
  // The window manager does not look at module instances.
  mTipHwnd = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, kTipStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, lngHwndParent, HMENU(), HINSTANCE(), nullptr);
  // Applies any width set through MaxWidth before the window existed.
  SendMessage(mTipHwnd, TTM_SETMAXTIPWIDTH, 0, mMaxWidth);
}

void cTooltip::AddControl(HWND ctlTool, const std::string& strCaption, bool blnCenterTip) {
  TOOLINFO ti;
  ti.cbSize = 40;
  // TTF_IDISHWND is why uId below carries the control's handle instead of an id.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (blnCenterTip ? TTF_CENTERTIP : 0);  // 17 or 19
  ti.hwnd = ctlTool;
  ti.uId = ctlTool.v;
  // The tool area is the control's client rectangle as it is at registration.
  GetClientRect(ctlTool, &ti.rect);
  ti.lpszText = strCaption.c_str();
  SendMessage(mTipHwnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

int32_t cTooltip::MaxWidth() const { return mMaxWidth; }

void cTooltip::MaxWidth(int32_t lngMaxWidth) {
  mMaxWidth = lngMaxWidth;
  SendMessage(mTipHwnd, TTM_SETMAXTIPWIDTH, 0, mMaxWidth);
}

int32_t cTooltip::DelayTime() const {
  return static_cast<int32_t>(SendMessage(mTipHwnd, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
}

void cTooltip::DelayTime(int32_t lngTime) {
  // Out-of-range delays are pinned rather than rejected: -5 becomes 0 and 40000 becomes 32767.
  SendMessage(mTipHwnd, TTM_SETDELAYTIME, TTDT_INITIAL, std::clamp(lngTime, 0, kMaxDelay));
}

int32_t cTooltip::VisibleTime() const {
  return static_cast<int32_t>(SendMessage(mTipHwnd, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
}

void cTooltip::VisibleTime(int32_t lngTime) {
  // Same clamp as DelayTime, applied to how long a shown tip stays up.
  SendMessage(mTipHwnd, TTM_SETDELAYTIME, TTDT_AUTOPOP, std::clamp(lngTime, 0, kMaxDelay));
}

void cTooltip::Destroy() { DestroyWindow(mTipHwnd); }
