/*
 * Draws every value from one 128-bit state shared by the whole process. InitState overwrites that
 * state, NextU32 steps it, and the integer, float and shape functions all end in NextU32. The
 * order and number of calls therefore decide what each later call returns.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace tw {

namespace {
// xoshiro128** with a splitmix64 seeder: small, fast, the same on every platform.
uint32_t s_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

// k must lie in 1..31, because shifting a 32-bit value by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_state[0] = static_cast<uint32_t>(a);
  s_state[1] = static_cast<uint32_t>(a >> 32);
  s_state[2] = static_cast<uint32_t>(b);
  s_state[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero for ever, as the step only shifts, rotates and xors it.
  if ((s_state[0] | s_state[1] | s_state[2] | s_state[3]) == 0) s_state[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t* s = s_state;
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the full int range does not fit in an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift; the bias is far below anything a game notices.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  // With Range(1, 7) the span is 6; a draw of 0x80000000 gives r = 3 and the result 4.
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

// The top 24 bits fit a float exactly, and the largest, 16777215, gives exactly 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / 16777215.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    // Braces evaluate left to right, so x takes the first draw. Points in the corners are redrawn,
    // so the number of draws varies.
    Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.SqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 v = InsideUnitSphere();
    // Points within 0.01 of the centre are redrawn, as their direction is too coarse to scale up.
    if (v.SqrMagnitude() > 1e-4f) return v.Normalized();
  }
}

}  // namespace tw
