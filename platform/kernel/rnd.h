// The run time's random numbers: a 24-bit linear congruential generator,
// s <- (s * 0x43FD43FD + 0xC39EC3) mod 2^24, result s / 2^24.
#pragma once

#include <cstdint>

namespace plat {

// Next number in [0, 1).
float Rnd();
// x > 0: next number; x = 0: the last number again; x < 0: reseeds from the
// bits of x as a single, then gives the next number (the same x always gives
// the same sequence).
float Rnd(float x);
// Mixes the seed into the middle 16 bits of the state (the state's other bits
// stay, so "Rnd(-1): Randomize(n)" repeats a sequence).
void Randomize(double seed);
// Seeds from the clock (Timer).
void Randomize();
// Back to the initial state of a fresh process.
void ResetRnd();

}  // namespace plat
