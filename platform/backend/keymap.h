// Qt key codes <-> virtual keys (backend files and the backend's tests only).
#pragma once

namespace plat::backend {

// 0 for keys without a virtual key.
int QtKeyToVk(int qtKey, bool keypad);
int VkToQtKey(int vk);

}  // namespace plat::backend
