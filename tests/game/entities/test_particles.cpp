/*
 * Checks the particle pool on its own, without a game: the cap on live particles, and their rise,
 * fall and end. Time passes only through update(), so ages are exact.
 */
#include <gtest/gtest.h>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/entities/particles.h"

TEST(Particles, ABigBurstKeepsTheNewest120) {
    Node root;
    Rng rng(3);
    Particles fx(root, rng);
    fx.spawn(glm::vec3(0.0f), Color::hex(0xff0000), 80);
    // At 0.3 s the red ones are still within their 0.7 s life, so only the cap can remove them: of
    // 280 spawned, 160 must go, the 80 red ones first.
    fx.update(0.3f);
    fx.spawn(glm::vec3(0.0f), Color::hex(0x00ff00), 200);
    EXPECT_EQ(fx.count(), Particles::MAX_PARTICLES);
    // The green ones are the newest and they are all that is left.
    const Node& group = *root.children()[0];
    ASSERT_EQ(group.children().size(), 120u);
    for (const auto& p : group.children())
        EXPECT_EQ(p->box()->material->albedo, Color::hex(0x00ff00));
}

TEST(Particles, TheyRiseFallAndAreGoneAfterTheirLife) {
    Node root;
    Rng rng(5);
    Particles fx(root, rng);
    fx.spawn(glm::vec3(0.0f, 10.0f, 0.0f), Color::hex(0xffffff), 30);
    const Node& group = *root.children()[0];
    auto mean_height = [&] {
        float sum = 0.0f;
        for (const auto& p : group.children()) sum += p->position.y;
        // Call this only while particles are alive; an empty group would divide zero by zero.
        return sum / static_cast<float>(group.children().size());
    };
    float start = mean_height();
    for (int i = 0; i < 12; ++i) fx.update(1.0f / 60.0f);
    float risen = mean_height();
    EXPECT_GT(risen, start);  // thrown upward first
    for (int i = 0; i < 24; ++i) fx.update(1.0f / 60.0f);
    EXPECT_LT(mean_height(), risen + 0.5f);  // pulled back down
    // After 36 frames, or 0.6 s, none may have gone yet.
    EXPECT_EQ(fx.count(), 30);
    for (int i = 0; i < 8; ++i) fx.update(1.0f / 60.0f);  // 44 frames: past 0.7 s
    EXPECT_EQ(fx.count(), 0);
    EXPECT_TRUE(group.children().empty());
}
