// Keyboard tables: the characters a key types when the display gave none,
// set-1 scan codes and the extended keys.
#include <string>

#include "platform/user/input.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

// Characters a key types when the display gave none (posted key messages).
std::u16string DefaultKeyText(int vk) {
  // Modifiers come from the program's key table: Shift and Ctrl by their held bit, Caps Lock by
  // its toggle bit.
  State& s = S();
  bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl turns a letter into its control character, ahead of Shift and Caps Lock: Ctrl+C gives
    // 'C' - 'A' + 1 = 3.
    if (ctrl) return std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
    // Shift with Caps Lock on gives lower case.
    bool upper = shift != caps;
    return std::u16string(1, static_cast<char16_t>(upper ? vk : vk - 'A' + 'a'));
  }
  // Other keys type nothing while Ctrl is held, except Enter, which types a line feed.
  if (ctrl) return vk == VK_RETURN ? std::u16string(u"\n") : std::u16string();
  if (vk >= '0' && vk <= '9') {
    static const char16_t shifted[] = u")!@#$%^&*(";
    // The table is indexed by the digit: Shift with vk '2' takes index 2, which is '@'.
    return std::u16string(1, shift ? shifted[vk - '0'] : static_cast<char16_t>(vk));
  }
  // Keypad digits ignore Shift.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    return std::u16string(1, static_cast<char16_t>('0' + vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return u" ";
    case VK_RETURN: return u"\r";
    case VK_BACK: return u"\b";
    case VK_TAB: return u"\t";
    case VK_ESCAPE: return u"\x1b";
    case VK_OEM_MINUS: return shift ? u"_" : u"-";
    case VK_OEM_PLUS: return shift ? u"+" : u"=";
    case VK_OEM_COMMA: return shift ? u"<" : u",";
    case VK_OEM_PERIOD: return shift ? u">" : u".";
    case VK_OEM_1: return shift ? u":" : u";";
    case VK_OEM_2: return shift ? u"?" : u"/";
    case VK_OEM_3: return shift ? u"~" : u"`";
    case VK_OEM_4: return shift ? u"{" : u"[";
    case VK_OEM_5: return shift ? u"|" : u"\\";
    case VK_OEM_6: return shift ? u"}" : u"]";
    case VK_OEM_7: return shift ? u"\"" : u"'";
    case VK_MULTIPLY: return u"*";
    case VK_ADD: return u"+";
    case VK_SUBTRACT: return u"-";
    case VK_DECIMAL: return u".";
    case VK_DIVIDE: return u"/";
  }
  // Arrows, function keys and the other unlisted keys type nothing, so TranslateMessage queues no
  // characters for them.
  return std::u16string();
}

int ScanCodeOf(int vk) {
  static const char* row1 = "QWERTYUIOP";
  static const char* row2 = "ASDFGHJKL";
  static const char* row3 = "ZXCVBNM";
  if (vk >= 'A' && vk <= 'Z') {
    // A letter gets its row's first code plus its place in that row: 'E' is third in row1, so 0x10
    // + 2 = 0x12.
    for (int i = 0; row1[i]; ++i) if (row1[i] == vk) return 0x10 + i;
    for (int i = 0; row2[i]; ++i) if (row2[i] == vk) return 0x1E + i;
    for (int i = 0; row3[i]; ++i) if (row3[i] == vk) return 0x2C + i;
  }
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  // '1' to '9' count up from 0x02, and '0' follows '9'.
  if (vk == '0') return 0x0B;
  // F1 to F10 count up from 0x3B; F11 and F12 are handled in the switch.
  if (vk >= VK_F1 && vk <= VK_F1 + 9) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    // Left and right Ctrl, like left and right Alt, share one code and differ only by the extended
    // flag. The Shift keys have codes of their own.
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return 0x1D;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_RSHIFT: return 0x36;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_F1 + 10: return 0x57;
    case VK_F1 + 11: return 0x58;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case VK_APPS: return 0x5D;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
  }
  // Any other key has no code.
  return 0;
}

// The extended keys are the navigation block, right Ctrl, right Alt, keypad divide and the
// application key.
bool IsExtendedKey(int vk) {
  switch (vk) {
    case VK_HOME: case VK_UP: case VK_PRIOR: case VK_LEFT: case VK_RIGHT: case VK_END:
    case VK_DOWN: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_APPS:
      return true;
  }
  return false;
}

}  // namespace user

}  // namespace plat
