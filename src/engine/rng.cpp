/*
 * Makes repeatable random numbers: each draw steps one 64-bit state through randi, so the number
 * and order of calls decide every later result.
 */
#include "engine/rng.h"

#include <chrono>
#include <random>

namespace {
constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t PCG_STREAM = 1442695040888963407ULL;
}  // namespace

Rng Rng::from_entropy() {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return Rng(seed);
}

void Rng::set_seed(std::uint64_t seed) {
    // The reference PCG32 seeding: advance once, add the seed, advance again.
    _state = 0;
    // An odd increment lets the state pass through all 2^64 values before it repeats.
    _inc = (PCG_STREAM << 1u) | 1u;
    randi();
    _state += seed;
    randi();
}

std::uint32_t Rng::randi() {
    std::uint64_t old = _state;
    _state = old * PCG_MULTIPLIER + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns the shift by 32 that rot 0 would ask for, which is undefined, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::randf() {
    return randi() * (1.0 / 4294967296.0);
}

int Rng::randi_range(int lo, int hi) {
    // Returns without a draw, so the sequence stays where it was.
    if (hi <= lo) return lo;
    // Worked out in 64 bits, as the full int range spans 2^32.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<std::int64_t>(randi() % span));
}

double Rng::randf_range(double lo, double hi) {
    return lo + (hi - lo) * randf();
}
