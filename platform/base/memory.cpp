#include "platform/base/memory.h"

#include <malloc.h>

namespace plat {

void SetUpProcessMemory() {
  // Blocks up to 1 GiB come from the heap (not a mapping of their own that is
  // returned on free), and up to 1 GiB of free heap is kept: a 24 MP working
  // buffer is then reused by the next command with no page faults.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

}  // namespace plat
