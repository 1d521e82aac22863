#pragma once
#include <cstdint>

// Seeded pseudo-random generator: PCG32 (64-bit LCG state, XSH-RR output), written out here.
//
// FROZEN. Atlas tiles, trees and flora are drawn from it with fixed seeds, and a save file holds
// only edits over freshly generated terrain. Changing anything here moves trees and repaints
// tiles under every child's saved world. Tests pin its first outputs.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 0) { set_seed(seed); }

    // An unseeded generator for gameplay randomness (zombie spawns, particles, gacha draws).
    static Rng from_entropy();

    void set_seed(std::uint64_t seed);

    std::uint32_t randi();                     // whole number, 0 … 2^32 − 1
    double randf();                            // real number in [0, 1)
    int randi_range(int lo, int hi);           // whole number in [lo, hi]; lo when hi < lo
    double randf_range(double lo, double hi);  // real number in [lo, hi)

  private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};
