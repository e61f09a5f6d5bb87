// Process-wide memory settings for large pixel buffers, made once at start-up
// by the program's main (and by the benchmark programs, so that they measure
// the same condition).
#pragma once

namespace plat {

// Freed blocks of pictures stay with the process and are handed out again,
// instead of going back to the system and costing fresh zeroed pages (a page
// fault per 4 KB) the next time a filter needs a working buffer.
void SetUpProcessMemory();

}  // namespace plat
