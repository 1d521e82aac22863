#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 of a byte string, for checking that a carried file arrived whole. Fed in pieces of any
// size; `hex` of the digest is lower-case, 64 characters.
class Sha256 {
  public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void update(std::string_view bytes);
    // The digest of everything fed so far. Ends this hash: feed nothing more afterwards.
    Digest finish();

    static Digest of(std::string_view bytes);
    static std::string hex(const Digest& digest);

  private:
    void _compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> _state;
    std::array<std::uint8_t, 64> _block{};
    std::size_t _filled = 0;    // bytes waiting in _block
    std::uint64_t _length = 0;  // bytes fed in all
};
