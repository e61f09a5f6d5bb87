// The keyboard: key messages from raw keys (WM_KEYDOWN/WM_SYSKEYDOWN and
// their lParam), input-method text as WM_IME_CHAR, TranslateMessage, and the
// key tables behind GetKeyState and GetAsyncKeyState.
#include <string>
#include <vector>

#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// The text each key typed at its last press, for TranslateMessage.
std::u16string g_keyText[256];
bool g_keyTextSet[256] = {};

}  // namespace

WPARAM KeyFlags() {
  State& s = S();
  WPARAM f = 0;
  if (s.keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (s.keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (s.keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (s.keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (s.keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

void SetKey(uint8_t* table, int vk, bool down, bool toggle) {
  if (vk <= 0 || vk > 255) return;
  if (down && toggle && !(table[vk] & 0x80)) table[vk] ^= 0x01;
  if (down) table[vk] |= 0x80;
  else table[vk] &= static_cast<uint8_t>(~0x80);
}

int ButtonVk(int b) { return b == 0 ? VK_LBUTTON : b == 1 ? VK_RBUTTON : VK_MBUTTON; }

// Releases the desktop kept (Alt+Tab's Alt went to the window switcher) must
// not leave a key held: the modifiers take their real state, and a
// deactivation lets every key go. Mouse buttons and toggles stay.
void SyncKeys(uint8_t* table, int state) {
  auto up = [&](int vk) { table[vk] &= static_cast<uint8_t>(~0x80); };
  if (state < 0) {
    for (int vk = 1; vk < 256; ++vk)
      if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON && vk != 0x05 && vk != 0x06) up(vk);  // 5, 6: X buttons
    S().menuKeyAlone = false;
    return;
  }
  struct Modifier {
    int bit, vk, left, right;
  };
  for (const Modifier& m : {Modifier{1, VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, Modifier{2, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                            Modifier{4, VK_MENU, VK_LMENU, VK_RMENU}}) {
    if (!(state & m.bit)) {
      up(m.vk), up(m.left), up(m.right);
    } else if (!(table[m.vk] & 0x80)) {
      table[m.vk] |= 0x80;
      table[m.left] |= 0x80;
    }
  }
  if (!(state & 4)) S().menuKeyAlone = false;
}

bool CookKey(QueueEntry& e, std::vector<MSG>& before) {
  State& s = S();
  RawInput& in = e.in;
  if (in.kind == RawInput::Kind::Ime) {
    HWND t = s.focus && Win(s.focus) ? s.focus : s.active;
    if (!t || !Win(t) || in.text.empty() || Win(t)->imeOff) return false;
    for (size_t i = 0; i + 1 < in.text.size(); ++i)
      before.push_back(MakeMsg(t, WM_IME_CHAR, in.text[i], 1));
    e.msg = MakeMsg(t, WM_IME_CHAR, in.text.back(), 1);
    e.raw = false;
    return true;
  }
  int vk = in.vk & 0xFF;
  bool wasDown = (s.keys[vk] & 0x80) != 0;
  SetKey(s.keys, vk, in.down, true);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(s.keys, VK_SHIFT, in.down, true);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(s.keys, VK_CONTROL, in.down, true);
  if (vk == VK_LMENU || vk == VK_RMENU) SetKey(s.keys, VK_MENU, in.down, true);
  // Alt or F10 released with no other key pressed since enters the menu bar.
  if (in.down && !wasDown) s.menuKeyAlone = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU || vk == VK_F10;
  else if (in.down && !(vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU || vk == VK_F10)) s.menuKeyAlone = false;
  HWND t = s.focus && Win(s.focus) ? s.focus : s.active;
  if (!t || !Win(t)) return false;
  bool alt = (s.keys[VK_MENU] & 0x80) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  bool sys = (alt && !ctrl) || vk == VK_MENU || vk == VK_F10;
  uint32_t lp = 1u | (static_cast<uint32_t>(in.scan & 0xFF) << 16) | (in.extended ? 1u << 24 : 0u);
  if (alt) lp |= 1u << 29;
  if (in.down) {
    if (wasDown) lp |= 1u << 30;
  } else {
    lp |= (1u << 30) | (1u << 31);
  }
  UINT m = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  if (in.down) {
    // Ctrl+Enter types a line feed, whatever the display gave.
    g_keyText[vk] = vk == VK_RETURN && ctrl && !alt ? std::u16string(u"\n") : in.text;
    g_keyTextSet[vk] = true;
  }
  e.msg = MakeMsg(t, m, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp));
  e.raw = false;
  return true;
}

std::vector<QueueEntry> TakeKeyChars(const MSG& m) {
  auto& q = S().queue;
  std::vector<QueueEntry> chars;
  while (!q.empty() && !q.front().raw && (q.front().msg.message == WM_CHAR || q.front().msg.message == WM_SYSCHAR) &&
         q.front().msg.hwnd == m.hwnd && q.front().msg.lParam == m.lParam) {
    chars.push_back(q.front());
    q.pop_front();
  }
  return chars;
}

}  // namespace user

using namespace user;

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  int vk = static_cast<int>(msg->wParam & 0xFF);
  std::u16string text = g_keyTextSet[vk] ? g_keyText[vk] : DefaultKeyText(vk);
  g_keyTextSet[vk] = false;
  UINT m = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto& q = S().queue;
  for (size_t i = text.size(); i-- > 0;) {
    QueueEntry e;
    e.msg = MakeMsg(msg->hwnd, m, text[i], msg->lParam);
    q.push_front(e);
  }
  return TRUE;
}

int16_t GetKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  uint8_t k = S().keys[vk];
  return static_cast<int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int16_t GetAsyncKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  return (S().asyncKeys[vk] & 0x80) ? static_cast<int16_t>(0x8000) : 0;
}

}  // namespace plat
