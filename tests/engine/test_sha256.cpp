#include <gtest/gtest.h>

#include <string>

#include "engine/sha256.h"

namespace {

struct Vector {
    std::string label;
    std::string message;
    std::string digest;
};

// The published test vectors of the hash, and one long message crossing many blocks.
const Vector VECTORS[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two_blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"million_a", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // Lengths around the padding's edge (the length field fits in the last block or needs
    // another), checked against the system's own sha256sum.
    {"x55", std::string(55, 'x'),
     "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
    {"x56", std::string(56, 'x'),
     "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
    {"x63", std::string(63, 'x'),
     "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
    {"x64", std::string(64, 'x'),
     "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
    {"x65", std::string(65, 'x'),
     "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
    {"x119", std::string(119, 'x'),
     "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

}  // namespace

TEST_P(Sha256Vectors, WholeAndInPiecesGiveThePublishedDigest) {
    const Vector& v = GetParam();
    EXPECT_EQ(Sha256::hex(Sha256::of(v.message)), v.digest);
    // Pieces of awkward sizes cross the 64-byte blocks at every offset.
    Sha256 pieces;
    std::size_t at = 0;
    for (std::size_t size = 1; at < v.message.size(); size = size % 67 + 1) {
        pieces.update(std::string_view(v.message).substr(at, size));
        at += size;
    }
    EXPECT_EQ(Sha256::hex(pieces.finish()), v.digest);
}

INSTANTIATE_TEST_SUITE_P(Published, Sha256Vectors, ::testing::ValuesIn(VECTORS),
                         [](const auto& info) { return info.param.label; });
