// Qt key codes <-> virtual keys.
#pragma once

#include <Qt>

namespace plat::backend {

// 0 for keys without a virtual key.
int QtKeyToVk(int qtKey, bool keypad);
int VkToQtKey(int vk);

}  // namespace plat::backend
