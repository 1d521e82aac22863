/*
 * Checks the engine's basic helpers on fixed inputs: the random generator, the noise, image
 * blending and PNG files, UTF-8 counting and the reading of untrusted JSON. The generator and
 * noise tests compare against literal outputs, so a change in the algorithm shows up even when the
 * results still look random or smooth. The others run small cases, mostly at the edges: pixels
 * outside the image, a cut byte sequence, numbers that don't fit an int. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/image.h"
#include "engine/json_read.h"
#include "engine/noise.h"
#include "engine/rng.h"
#include "engine/utf8.h"
#include "harness/test_folders.h"

// The generator and the noise are frozen: saved worlds store only edits over generated terrain.
// These values must never change.
TEST(Rng, PinnedOutputs) {
    Rng r(20261020);
    EXPECT_EQ(r.randi(), 1379089710u);
    EXPECT_EQ(r.randi(), 660190481u);
    EXPECT_EQ(r.randi(), 768472551u);
    EXPECT_EQ(r.randi(), 162507619u);
    Rng tile0(10007);
    EXPECT_EQ(tile0.randi(), 4190992395u);
    EXPECT_EQ(tile0.randi(), 3954182046u);
    EXPECT_DOUBLE_EQ(Rng(1).randf(), 0.42179308296181262);
}

TEST(Rng, SameSeedSameSequenceAndRangesHold) {
    Rng a(77), b(77);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.randi(), b.randi());
        double f = a.randf();
        // The result is dropped, but the draw keeps b in step with a; without it the next randi
        // comparison would fail.
        b.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        int k = a.randi_range(-3, 5);
        b.randi_range(-3, 5);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 5);
    }
    EXPECT_EQ(Rng(5).randi_range(4, 2), 4);  // an empty range gives its low end
}

TEST(Noise, PinnedValuesAndRange) {
    Noise height(20261020, 0.026f);
    EXPECT_FLOAT_EQ(height.get(0, 0), 0.0f);
    EXPECT_NEAR(height.get(48, 48), -0.0845247135f, 1e-6f);
    EXPECT_NEAR(height.get(100.5f, 17.25f), 0.27917701f, 1e-6f);
    EXPECT_NEAR(Noise(20261020 ^ 30489, 0.085f).get(10, 20), -0.384025246f, 1e-6f);
    // Both start outside the noise's range of -1 to 1, so the first sample replaces them.
    float lo = 9, hi = -9, max_step = 0;
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            float v = height.get(static_cast<float>(x), static_cast<float>(z));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            max_step =
                std::max(max_step, std::fabs(v - height.get(x + 1.0f, static_cast<float>(z))));
        }
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.5f);    // it does vary across the map
    EXPECT_LT(max_step, 0.15f);  // and smoothly from one cell to the next
}

TEST(Image, BlendIsSourceOver) {
    Image img(2, 1);
    img.set_pixel(0, 0, Color(1, 0, 0, 1));
    // Half-transparent blue over opaque red leaves half of each: 0.5 × 1 + 0.5 × 0 = 0.5. The
    // tolerance is one step of an 8-bit channel.
    img.blend_pixel(0, 0, Color(0, 0, 1, 0.5f));
    Color c = img.get_pixel(0, 0);
    EXPECT_NEAR(c.r, 0.5f, 1.0f / 255);
    EXPECT_NEAR(c.b, 0.5f, 1.0f / 255);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    img.blend_pixel(1, 0, Color(1, 1, 1, 0.25f));  // onto transparent: the source colour
    EXPECT_NEAR(img.get_pixel(1, 0).r, 1.0f, 1.0f / 255);
    EXPECT_NEAR(img.get_pixel(1, 0).a, 0.25f, 1.0f / 255);
    img.set_pixel(5, 5, Color(1, 1, 1, 1));  // outside: ignored
    EXPECT_EQ(img.get_pixel(5, 5), Color(0, 0, 0, 0));
}

TEST(Image, PngRoundTrip) {
    Image img(3, 2);
    // The rectangle runs past the right edge of the three-pixel-wide image, so this also relies on
    // clipping. The second row stays unfilled, so the comparison covers untouched pixels too.
    img.fill_rect(1, 0, 5, 1, Color::hex(0x336699));
    std::string path = test_folders::made("png") + "/roundtrip.png";
    ASSERT_TRUE(img.write_png(path));
    EXPECT_EQ(Image::load_png(path), img);
    EXPECT_TRUE(Image::load_png(path + ".missing").empty());
}

TEST(Utf8, TruncateCountsCodePointsAndNeverSplits) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"小棠的方块世界真好玩", 8, "小棠的方块世界真"},
        {"abc", 8, "abc"},
        {"a🌍b", 2, "a🌍"},
        {"\xe5\xb0", 8, "\xef\xbf\xbd\xef\xbf\xbd"},  // a cut sequence becomes U+FFFD per byte
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::truncate(c.text, c.max), c.expected) << c.text;
    // Three code points, though they take 3 + 3 + 4 = 10 bytes.
    EXPECT_EQ(utf8::length("小棠🌍"), 3u);
}

TEST(JsonRead, NumbersAreRangeCheckedBeforeConversion) {
    using nlohmann::json;
    // Both ends of 0 to 71 are accepted, and 5.0 passes because it is whole. Converting 1e300 or
    // NaN to int is undefined behaviour in C++, hence the check on the original value first.
    struct Case {
        json value;
        int expected;
    } cases[] = {
        {json(5), 5},
        {json(5.0), 5},
        {json(5.5), -1},
        {json(-1), -1},
        {json(1e300), -1},
        {json(std::numeric_limits<double>::quiet_NaN()), -1},
        {json(18446744073709551615ull), -1},
        {json("5"), -1},
        {json(true), -1},
        {json(71), 71},
        {json(72), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json_read::whole_in_range(c.value, 0, 71, -1), c.expected) << c.value.dump();
}

TEST(JsonRead, ParseRejectsGarbageAndDeepNesting) {
    EXPECT_TRUE(json_read::parse("{\"a\":1}").is_object());
    EXPECT_TRUE(json_read::parse("{\"a\":").is_discarded());
    EXPECT_TRUE(json_read::parse("").is_discarded());
    // The brackets balance, so this is well-formed JSON and only its depth gets it rejected.
    EXPECT_TRUE(json_read::parse(std::string(10000, '[') + std::string(10000, ']')).is_discarded());
    EXPECT_FALSE(json_read::parse("[[[[1]]]]").is_discarded());
}
