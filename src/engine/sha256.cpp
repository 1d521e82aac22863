/*
 * Hashes bytes of any length in blocks of 64. Input gathers in _block, and each time it is full
 * _compress mixes it into the eight words of _state, so memory use does not grow with the input.
 * The end padding goes through the same update path as the data, after which _state holds the
 * digest. Since padding changes the state, a hash object gives one digest, and a new message needs
 * a new object.
 */
#include "engine/sha256.h"

#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> INITIAL_STATE = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined.
std::uint32_t rotate_right(std::uint32_t v, int n) {
    return (v >> n) | (v << (32 - n));
}

}  // namespace

Sha256::Sha256() : _state(INITIAL_STATE) {}

void Sha256::update(std::string_view bytes) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    _length += left;
    while (left > 0) {
        // At least one byte is taken on each pass, as a full block is emptied at once and _filled
        // is below 64 here. With 60 bytes waiting and 10 coming, 4 finish the block and 6 start
        // the next.
        std::size_t take = std::min(left, _block.size() - _filled);
        std::memcpy(_block.data() + _filled, in, take);
        _filled += take;
        in += take;
        left -= take;
        if (_filled == _block.size()) {
            _compress(_block.data());
            _filled = 0;
        }
    }
}

Sha256::Digest Sha256::finish() {
    // Read before the padding, because update adds the padding bytes to _length too.
    const std::uint64_t bits = _length * 8;
    // A one bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    const std::uint8_t one = 0x80;
    update(std::string_view(reinterpret_cast<const char*>(&one), 1));
    // The zeros may run over into another block. After a 60-byte message the one bit makes 61,
    // three zeros complete that block, and 56 more lead up to the length in the next.
    const std::uint8_t zero = 0;
    while (_filled != 56) update(std::string_view(reinterpret_cast<const char*>(&zero), 1));
    std::array<std::uint8_t, 8> length{};
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    // These eight bytes bring the block from 56 to 64, so update compresses it and _state is
    // final.
    update(std::string_view(reinterpret_cast<const char*>(length.data()), length.size()));
    Digest out{};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<std::uint8_t>(_state[i] >> (24 - 8 * b));
    return out;
}

Sha256::Digest Sha256::of(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

std::string Sha256::hex(const Digest& digest) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        // High half first, so byte 10 becomes "0a" and keeps its leading zero.
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 15];
    }
    return out;
}

void Sha256::_compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(block[i * 4]) << 24 | std::uint32_t(block[i * 4 + 1]) << 16 |
               std::uint32_t(block[i * 4 + 2]) << 8 | std::uint32_t(block[i * 4 + 3]);
    // The 16 words of the block are stretched to 64, each from four earlier ones. The sums are
    // meant to wrap at 2^32, which unsigned arithmetic does.
    for (int i = 16; i < 64; ++i) {
        std::uint32_t s0 =
            rotate_right(w[i - 15], 7) ^ rotate_right(w[i - 15], 18) ^ (w[i - 15] >> 3);
        std::uint32_t s1 =
            rotate_right(w[i - 2], 17) ^ rotate_right(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies: _state must keep its old words until they are added at the end.
    auto [a, b, c, d, e, f, g, h] = _state;
    for (int i = 0; i < 64; ++i) {
        std::uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        std::uint32_t choose = (e & f) ^ (~e & g);
        std::uint32_t t1 = h + s1 + choose + ROUND_CONSTANTS[i] + w[i];
        std::uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        std::uint32_t t2 = s0 + majority;
        // Moves from h down to a, so each word is read before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) _state[i] += add[i];
}
