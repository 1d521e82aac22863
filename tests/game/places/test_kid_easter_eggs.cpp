/*
 * Exercises a set of small attractions: a card machine, jump pads, boosting wheels and props that
 * answer a press. A press goes from find_interact, which picks the offer for a position, to
 * trigger_interact, which may refuse it; pads and wheels instead fire from update_all when the
 * player stands on them. Cooldowns run down only as update_all is given time, so the tests step
 * the clock themselves to land just before and just after each limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rng.h"
#include "game/places/kid_easter_eggs.h"
#include "game/world/world.h"
#include "harness/home_world.h"

namespace {

class EasterEggs : public ::testing::Test {
  protected:
    void SetUp() override { eggs.setup(home(), {}, true); }

    EggInteraction near(glm::vec3 at) const { return eggs.find_interact(at); }
    // Takes the height from the home world's surface, so positions follow the terrain. int() cuts
    // towards zero, which finds the right cell for the non-negative coordinates used here.
    glm::vec3 ground(float x, float z) const {
        return glm::vec3(x, static_cast<float>(home().get_surface_y(int(x), int(z))), z);
    }
    std::vector<std::string> step(float dt, glm::vec3 ppos, int frames = 1) {
        std::vector<std::string> events;
        for (int i = 0; i < frames; ++i)
            eggs.update_all(dt, ppos,
                            [&](const std::string& n, glm::vec3) { events.push_back(n); });
        return events;
    }
    // One accepted draw followed by a single 1.2 s frame. Without that wait the next call would be
    // refused and the loops that count draws would be wrong.
    EggResult draw() {
        EggResult r = eggs.trigger_interact(near(gacha));
        step(1.2f, glm::vec3(0.0f));  // past the machine's cooldown
        return r;
    }

    // root and rng come before eggs, which is constructed from both. The fixed seed makes the card
    // draws repeatable.
    Node root;
    Rng rng{99};
    KidEasterEggs eggs{root, rng};
    glm::vec3 gacha = ground(29.5f, 84.5f);
};

}  // namespace

TEST_F(EasterEggs, EachAttractionOffersItsVerbWithinItsReach) {
    const struct {
        float x, z;
        const char* id;
        const char* verb;
    } cases[] = {
        {29.5f, 86.5f, "gacha", "抽"},  {18.5f, 45.5f, "nezha", "踩"},
        {54.5f, 71.5f, "ultra", "变"},  {15.5f, 39.0f, "ball", "投"},
        {42.5f, 58.5f, "hakimi", "摸"}, {71.5f, 53.5f, "banana", "摸"},
        {86.6f, 50.0f, "eggy", "摸"},
    };
    for (const auto& c : cases) {
        EggInteraction e = near(ground(c.x, c.z));
        EXPECT_EQ(e.id, c.id) << c.id;
        EXPECT_EQ(e.verb, c.verb) << c.id;
    }
    EXPECT_EQ(near(ground(86.6f, 50.0f)).idx, 0);
    EXPECT_EQ(near(ground(71.6f, 95.0f)).idx, 1);
    EXPECT_TRUE(near(ground(100.5f, 100.5f)).empty());
    eggs.setup(home(), {}, false);  // away from the overworld: nothing at all
    EXPECT_TRUE(near(gacha).empty());
    EXPECT_FALSE(eggs.trigger_interact({"gacha", "抽", -1}).ok);
}

TEST_F(EasterEggs, TheFirstDrawIsAlwaysNewAndTheSetCompletesOnce) {
    // With every card missing a new one is certain (0.72 + 0.28 × 6/6).
    EggResult first = draw();
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.count, 1);
    int completions = 0;
    // Counts how often a draw reports the full set: the draw that brings the sixth card does, and
    // the repeats after it must not.
    for (int i = 0; i < 60; ++i) completions += draw().all_done ? 1 : 0;
    EXPECT_EQ(eggs.count_cards(), 6);
    EXPECT_EQ(completions, 1);
    // All owned: every draw repeats a card and never completes the set again.
    for (int i = 0; i < 20; ++i) {
        EggResult r = draw();
        EXPECT_EQ(r.count, 6);
        EXPECT_FALSE(r.all_done);
    }
}

TEST_F(EasterEggs, ASecondPressWithinTheCooldownIsRefusedAndChangesNoCard) {
    ASSERT_TRUE(eggs.trigger_interact(near(gacha)).ok);
    auto owned = eggs.cards_collected;
    // After 1.0 s the machine still refuses and after 1.2 s it accepts, so the cooldown ends
    // between the two.
    step(1.0f, glm::vec3(0.0f));
    EXPECT_FALSE(eggs.trigger_interact(near(gacha)).ok);
    EXPECT_EQ(eggs.cards_collected, owned);
    step(0.2f, glm::vec3(0.0f));
    EXPECT_TRUE(eggs.trigger_interact(near(gacha)).ok);
}

TEST_F(EasterEggs, SavedCardsAreReadSixAtMost) {
    eggs.setup(home(), {true, false, true, true, false, true, true, true}, true);
    EXPECT_EQ(eggs.cards_collected, (std::array<bool, 6>{true, false, true, true, false, true}));
    // A short list leaves the remaining cards false, and cards from the previous setup do not
    // carry over: index 2 was true and is now cleared.
    eggs.setup(home(), {false, true}, true);
    EXPECT_EQ(eggs.cards_collected, (std::array<bool, 6>{false, true, false, false, false, false}));
}

TEST_F(EasterEggs, BothJumpPadsShareOneCooldown) {
    glm::vec3 pad0 = ground(85.5f, 48.5f), pad1 = ground(70.5f, 94.5f);
    EXPECT_EQ(step(0.1f, pad0), std::vector<std::string>{"eggy_jump"});
    EXPECT_TRUE(step(0.1f, pad1, 11).empty());  // 1.1 s later, on the other pad
    // These frames run from 1.1 s to 1.3 s after the launch on the first pad, and the shared
    // cooldown ends between them. The 20-frame checks below last 2 s, longer than that cooldown,
    // so their silence comes from the position.
    EXPECT_EQ(step(0.1f, pad1, 2), std::vector<std::string>{"eggy_jump"});
    // High above a pad, or beside it, nothing launches.
    EXPECT_TRUE(step(0.1f, pad0 + glm::vec3(0.0f, 1.2f, 0.0f), 20).empty());
    EXPECT_TRUE(step(0.1f, pad0 + glm::vec3(1.0f, 0.0f, 0.0f), 20).empty());
}

TEST_F(EasterEggs, TheWheelsBoostAtMostEveryFourSecondsAndNotRightAfterAPress) {
    glm::vec3 wheels = ground(18.5f, 43.5f);
    EXPECT_EQ(step(0.1f, wheels), std::vector<std::string>{"nezha_auto"});
    EXPECT_TRUE(step(0.1f, wheels, 39).empty());
    EXPECT_EQ(step(0.1f, wheels, 2), std::vector<std::string>{"nezha_auto"});
    step(0.1f, glm::vec3(0.0f), 50);  // away, long enough for the cooldown to end
    ASSERT_TRUE(eggs.trigger_interact(near(wheels + glm::vec3(0.0f, 0.0f, 2.0f))).ok);
    // A press holds the automatic boost back for about 2 s: nothing in 1.9 s, then one boost by
    // 2.1 s.
    EXPECT_TRUE(step(0.1f, wheels, 19).empty());
    EXPECT_EQ(step(0.1f, wheels, 2), std::vector<std::string>{"nezha_auto"});
}

TEST_F(EasterEggs, EveryPressAnswersAtItsProp) {
    const struct {
        float x, z;
        const char* kind;
    } cases[] = {{54.5f, 71.5f, "ultra"},
                 {15.5f, 39.0f, "ball"},
                 {42.5f, 58.5f, "hakimi"},
                 {71.5f, 53.5f, "banana"},
                 {86.6f, 50.0f, "eggy"}};
    // No time passes between these presses, so one prop's answer must not block the next.
    for (const auto& c : cases) {
        EggResult r = eggs.trigger_interact(near(ground(c.x, c.z)));
        EXPECT_TRUE(r.ok) << c.kind;
        EXPECT_EQ(r.kind, c.kind);
        // Each answers within a few cells of the child who pressed it (the ball at the hoop).
        EXPECT_LT(glm::distance(r.pos, ground(c.x, c.z)), 6.5f) << c.kind;
    }
    // Hand-made offers with an index or id that does not exist must be refused.
    EXPECT_FALSE(eggs.trigger_interact({"eggy", "摸", 5}).ok);  // no such pad
    EXPECT_FALSE(eggs.trigger_interact({"nothing", "摸", -1}).ok);
}
