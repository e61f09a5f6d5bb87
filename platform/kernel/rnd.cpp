/*
 * Keeps the generator's 24-bit state in one file-level variable shared by Rnd, Randomize and
 * ResetRnd. Step advances the state, and Value scales it to a float.
 */
#include "platform/kernel/rnd.h"

#include <cstring>

#include "platform/kernel/clock.h"

namespace plat {
namespace {
constexpr uint32_t kInitial = 0x50000;
uint32_t g_seed = kInitial;

// Dividing by 2^24 keeps the result below 1; state 0x800000 gives 0.5.
float Value() { return static_cast<float>(g_seed) / 16777216.0f; }
void Step() { g_seed = (g_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu; }
}  // namespace

float Rnd() {
  Step();
  return Value();
}

float Rnd(float x) {
  if (x < 0) {
    uint32_t b;
    std::memcpy(&b, &x, 4);
    // The float's bits, plus their top byte, become the new 24-bit state.
    g_seed = (b + (b >> 24)) & 0xFFFFFFu;
  }
  // x == 0 skips the step, so the last value repeats.
  if (x != 0) Step();
  return Value();
}

void Randomize(double seed) {
  uint64_t bits;
  std::memcpy(&bits, &seed, 8);
  uint32_t hi = static_cast<uint32_t>(bits >> 32);
  uint32_t mix = ((hi & 0xFFFFu) ^ (hi >> 16)) << 8;
  // Only bits 8 to 23 change; the low byte is kept.
  g_seed = (g_seed & 0xFF0000FFu) | (mix & 0xFFFF00u);
}

void Randomize() { Randomize(static_cast<double>(Timer())); }

void ResetRnd() { g_seed = kInitial; }

}  // namespace plat
