/*
 * Runs the same two tests for every row of the kind table, so a new row is covered once bring_up
 * has a way to raise its kind. bring_up returns the point to aim at; the tests look at it from 2
 * blocks away on the +z side and compare the melee and lightning results with the row. A last
 * plain test keeps kind names unique, which the names of the generated cases need too.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/creature_kinds.h"
#include "harness/creature_field.h"

// Each row of the kind table against the creature itself: one brought up in the arena is named
// by the melee target, takes its hit points' worth of blows of one (the last one beating it),
// and a strike of lightning over it does what its row says.

// Parameterised cases show the row's kind.
void PrintTo(const CreatureKind& kind, std::ostream* os) {
    *os << kind.kind;
}

namespace {

class KindRow : public CreatureField, public ::testing::WithParamInterface<CreatureKind> {
  protected:
    static constexpr glm::ivec3 ALTAR_TOP{40, FLOOR_Y + 2, 40};

    void SetUp() override {
        CreatureField::SetUp();
        // A breeze takes a swing before a zombie, blaze or piglin does, so one left here could be
        // hit in place of the creature under test.
        e().breezes.clear();
        e().dragon.clear();
    }

    // Brings one creature of the kind up and gives where blows at it aim.
    glm::vec3 bring_up(const std::string& kind) {
        const glm::vec3 ground(45.5f, FEET_Y, 45.5f);
        // Building the map raises nothing; only the entry looked up below is called, so one
        // creature kind is set up per test.
        const std::map<std::string, std::function<glm::vec3()>> ways = {
            {"crystal",
             [&] {
                 e().dragon.build();
                 return e().dragon.crystals().back().pos;
             }},
            {"dragon",
             [&] {
                 e().dragon.build();
                 // With every crystal broken, the dragon itself is what remains to be aimed at.
                 for (int i = 0; i < EnderDragon::CRYSTALS; ++i)
                     e().dragon.break_crystal(i, e().particles);
                 return e().dragon.pos;
             }},
            {"warden",
             [&] {
                 e().warden.build();
                 e().summon_warden(ground);
                 // Read after the summoning, so the aim follows where the creature really is and
                 // not the point asked for.
                 return e().warden.pos;
             }},
            {"breeze",
             [&] {
                 e().breezes.add(ground);
                 return ground;
             }},
            {"guardian",
             [&] {
                 e().awaken_guardian();
                 return e().bosses.guardian.pos;
             }},
            {"him",
             [&] {
                 build_him_altar(ALTAR_TOP);
                 e().check_him_altar(ALTAR_TOP.x, ALTAR_TOP.y, ALTAR_TOP.z);
                 return e().bosses.him.pos;
             }},
            {"zombie",
             [&] {
                 e().zombies.add(ground);
                 return ground;
             }},
            {"blaze",
             [&] {
                 e().blazes.add(ground);
                 return ground;
             }},
            {"piglin",
             [&] {
                 e().piglins.add(ground);
                 return ground;
             }},
        };
        auto way = ways.find(kind);
        if (way == ways.end()) {
            // ASSERT macros cannot be used in a function that returns a value, so this records the
            // failure and returns a dummy point.
            ADD_FAILURE() << "no way to bring up a " << kind << " in this test";
            return glm::vec3(0.0f);
        }
        return way->second();
    }

    static constexpr glm::vec3 LOOK{0.0f, 0.0f, -1.0f};
};

}  // namespace

TEST_P(KindRow, BlowsOfOneBeatItAfterItsHitPoints) {
    const CreatureKind& kind = GetParam();
    glm::vec3 from = bring_up(kind.kind) + glm::vec3(0.0f, 0.0f, 2.0f);
    ASSERT_EQ(e().find_attack_target(from, LOOK), kind.kind);
    // With 4 hit points, blows 1 to 3 must give hit_result and the fourth dead_result. With 1 hit
    // point the loop does not run and the first blow decides.
    for (int blow = 1; blow < kind.hit_points; ++blow)
        ASSERT_EQ(e().attack_target(from, LOOK, 1), kind.hit_result) << "blow " << blow;
    EXPECT_EQ(e().attack_target(from, LOOK, 1), kind.dead_result);
    // Compared with the kind, not with an empty name, because something raised along with it, such
    // as the dragon beside its crystals, may still be a target.
    EXPECT_NE(e().find_attack_target(from, LOOK), kind.kind);
}

TEST_P(KindRow, LightningOverItDoesWhatItsRowSays) {
    const CreatureKind& kind = GetParam();
    glm::vec3 at = bring_up(kind.kind);
    // The strike is as strong as the kind's full hit points, so a kind that lightning can hurt
    // falls to this single strike.
    std::vector<MeleeResult> results = e().strike_lightning_aoe(at, kind.hit_points);
    bool beaten = std::count(results.begin(), results.end(), kind.dead_result) == 1;
    // A strike_reach of zero marks a kind that lightning must leave standing; the next check
    // expects it still to be a target.
    EXPECT_EQ(beaten, kind.strike_reach > 0.0f);
    EXPECT_EQ(e().find_attack_target(at + glm::vec3(0.0f, 0.0f, 2.0f), LOOK) == kind.kind, !beaten);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindRow, ::testing::ValuesIn(CREATURE_KINDS),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(CreatureKinds, EachKindHasOneRow) {
    // Each row also counts itself, so exactly 1 means no duplicate. The std::string makes the
    // comparison one of text, not of pointers.
    for (const CreatureKind& kind : CREATURE_KINDS)
        EXPECT_EQ(
            std::count_if(CREATURE_KINDS.begin(), CREATURE_KINDS.end(),
                          [&](const CreatureKind& k) { return std::string(k.kind) == kind.kind; }),
            1)
            << kind.kind;
}
