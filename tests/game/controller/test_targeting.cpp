/*
 * Checks what the player is aiming at and how the game shows it. Each case builds a small scene,
 * places the player, sets the held item and runs one frame, after which the results are read from
 * the game: the block hit by the view ray, the separate target of each tool, the highlight box and
 * the verb on the action button. The cases share one world within a test, so blocks, records,
 * position and held item have to be reset before the frame runs. Tool targets come from the ray or
 * from a search around the player, and both the highlight and the verb put them first.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/player_arena.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

using Placed = std::vector<std::pair<glm::ivec3, int>>;

// Sets the fields by name and leaves the rest of the record at its defaults, so cases need only a
// place and the opened flag.
ChestRecord chest_at(int x, int y, int z, bool opened) {
    ChestRecord chest;
    chest.x = x;
    chest.y = y;
    chest.z = z;
    chest.opened = opened;
    return chest;
}

}  // namespace

class Targeting : public PlayerArena {
  protected:
    // Clears what earlier cases built in front of and around the player, then builds `blocks`.
    void build(const Placed& blocks) {
        // The box starts at y 30, so the stone floor at y 29 survives; the case that looks down
        // relies on it.
        fill({40, 30, 40}, {60, 36, 56}, B::AIR);
        for (const auto& [cell, id] : blocks) put(cell.x, cell.y, cell.z, id);
    }

    // Every item other than the bucket and the eye falls through to the flint target, so a case
    // holding plain grass also reads that one.
    const ToolTarget& target_of(int held) const {
        if (held == B::WATER_BUCKET_ITEM) return h.game.water_target;
        if (held == B::EYE_OF_ENDER_ITEM) return h.game.eye_target;
        return h.game.flint_target;
    }

    void set_night(bool night) {
        // The action is a toggle, so it is sent only when the state differs; sending it every time
        // would flip a night that is already right.
        if (h.game.is_night != night) h.action("toggle_day_night_pressed");
    }
};

TEST_F(Targeting, RayStopsAtTheFirstBlockThatCounts) {
    struct Case {
        const char* name;
        int held;
        Placed blocks;
        // A miss leaves out everything after `hit`, since position, normal and id are compared
        // only for hits.
        float pitch = 0.0f;
        bool hit = true;
        glm::ivec3 pos{0}, nor{0};
        int id = 0;
    };
    // The eye is at z 50.5 and the ray meets a block's near face: a block at z 44 has that face at
    // 45, which is 5.5 away and in reach, while one at z 43 is 6.5 away and missed. Facing −z, the
    // ray enters through the +z side, hence the normal {0, 0, 1}.
    const Case cases[] = {
        {"stone ahead",
         B::GRASS,
         {{{50, 31, 47}, B::STONE}},
         0.0f,
         true,
         {50, 31, 47},
         {0, 0, 1},
         B::STONE},
        {"a flower stops the ray for a block in hand",
         B::GRASS,
         {{{50, 31, 48}, B::FLOWER_R}, {{50, 31, 46}, B::STONE}},
         0.0f,
         true,
         {50, 31, 48},
         {0, 0, 1},
         B::FLOWER_R},
        {"the flint and steel aims through the flower",
         B::FLINT_ITEM,
         {{{50, 31, 48}, B::FLOWER_R}, {{50, 31, 46}, B::STONE}},
         0.0f,
         true,
         {50, 31, 46},
         {0, 0, 1},
         B::STONE},
        {"water and lava are looked through",
         B::GRASS,
         {{{50, 31, 49}, B::LAVA}, {{50, 31, 48}, B::WATER}, {{50, 31, 46}, B::STONE}},
         0.0f,
         true,
         {50, 31, 46},
         {0, 0, 1},
         B::STONE},
        {"looking down hits the floor's top",
         B::GRASS,
         {},
         -1.2f,
         true,
         {50, 29, 49},
         {0, 1, 0},
         B::STONE},
        {"5.5 away is in reach",
         B::GRASS,
         {{{50, 31, 44}, B::STONE}},
         0.0f,
         true,
         {50, 31, 44},
         {0, 0, 1},
         B::STONE},
        {"6.5 away is out of reach", B::GRASS, {{{50, 31, 43}, B::STONE}}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.blocks);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f, c.pitch);
        // The held item is part of the ray's input: the same flower stops the ray for a block in
        // hand but not for the flint and steel.
        h.game.selected_item = c.held;
        h.frames(1);
        const RayHit& hit = h.game.current_hit;
        ASSERT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(hit.pos, c.pos);
        EXPECT_EQ(hit.nor, c.nor);
        EXPECT_EQ(hit.id, c.id);
    }
}

TEST_F(Targeting, RayStartsAtFullEyeHeightEvenWhileSneaking) {
    // Feet at 30.5: a 1.62 eye is in cell 32, a 1.36 one would be in cell 31.
    build({{{50, 32, 47}, B::STONE}});
    stand_at(50.5f, 30.5f, 50.5f, 0.0f);
    // The feet hang half a block above the floor. Flying keeps them there; a fall of more than
    // 0.12 would bring the eye down into cell 31 and spoil the comparison.
    h.game.motion.state.flying = true;
    h.game.motion.state.sneaking = true;
    h.frames(1);
    ASSERT_TRUE(h.game.current_hit.hit);
    EXPECT_EQ(h.game.current_hit.pos, glm::ivec3(50, 32, 47));
}

TEST_F(Targeting, DumpShowsTheRayResultRecord) {
    build({{{50, 31, 47}, B::GOLD}});
    h.frames(1);
    json hit = h.dump()["current_hit"];
    // The whole object is compared, so an extra or missing key fails too. The miss below must
    // therefore hold nothing but the `hit` flag, with no position left over from the gold.
    EXPECT_EQ(hit,
              json({{"hit", true}, {"pos", {50, 31, 47}}, {"nor", {0, 0, 1}}, {"id", B::GOLD}}));
    h.game.ppitch = 1.2f;  // up into the open sky
    h.frames(1);
    EXPECT_EQ(h.dump()["current_hit"], json({{"hit", false}}));
}

TEST_F(Targeting, ToolTargetsPreferNearAheadAndTheRightKind) {
    // The player stands at (50.5, 30, 50.5) facing −z; the ray sees only open sky unless a block
    // is straight ahead at eye height.
    struct Case {
        const char* name;
        int held;
        Placed blocks;
        bool hit;
        const char* kind = "";
        glm::ivec3 pos{0};
    };
    // Blocks meant for the search stand beside the player or at y 32, because the level ray runs
    // through cell 31 and would otherwise hit them itself. TNT and gold swap sides in a pair of
    // cases to prove that the kind decides and not the side. In the tie both centres are exactly 2
    // away, 52.5 and 48.5 against 50.5, so only the order of x is left to choose.
    const Case cases[] = {
        {"obsidian 4 to the side is too far off the view",
         B::FLINT_ITEM,
         {{{54, 31, 50}, B::OBSIDIAN}},
         false},
        {"obsidian 2 to the side is close enough",
         B::FLINT_ITEM,
         {{{52, 31, 50}, B::OBSIDIAN}},
         true,
         "obsidian",
         {52, 31, 50}},
        {"obsidian 4 ahead",
         B::FLINT_ITEM,
         {{{50, 32, 46}, B::OBSIDIAN}},
         true,
         "obsidian",
         {50, 32, 46}},
        {"obsidian 6 ahead is out of reach", B::FLINT_ITEM, {{{50, 32, 44}, B::OBSIDIAN}}, false},
        {"TNT beats gold on the right",
         B::FLINT_ITEM,
         {{{52, 31, 50}, B::TNT}, {{48, 31, 50}, B::GOLD}},
         true,
         "tnt",
         {52, 31, 50}},
        {"TNT beats gold on the left",
         B::FLINT_ITEM,
         {{{48, 31, 50}, B::TNT}, {{52, 31, 50}, B::GOLD}},
         true,
         "tnt",
         {48, 31, 50}},
        {"obsidian beats gold",
         B::FLINT_ITEM,
         {{{48, 31, 50}, B::GOLD}, {{52, 31, 50}, B::OBSIDIAN}},
         true,
         "obsidian",
         {52, 31, 50}},
        {"gold ahead beats gold beside",
         B::FLINT_ITEM,
         {{{52, 31, 50}, B::GOLD}, {{50, 32, 47}, B::GOLD}},
         true,
         "gold",
         {50, 32, 47}},
        {"an exact tie goes to the lower x",
         B::FLINT_ITEM,
         {{{52, 31, 50}, B::GOLD}, {{48, 31, 50}, B::GOLD}},
         true,
         "gold",
         {48, 31, 50}},
        {"what the ray hits wins, even beyond the search",
         B::FLINT_ITEM,
         {{{50, 31, 45}, B::GOLD}, {{52, 31, 50}, B::TNT}},
         true,
         "gold",
         {50, 31, 45}},
        {"the flint and steel ignores glowstone",
         B::FLINT_ITEM,
         {{{52, 31, 50}, B::GLOWSTONE}},
         false},
        {"the bucket finds glowstone",
         B::WATER_BUCKET_ITEM,
         {{{52, 31, 50}, B::GLOWSTONE}},
         true,
         "glowstone",
         {52, 31, 50}},
        {"the bucket ignores TNT", B::WATER_BUCKET_ITEM, {{{52, 31, 50}, B::TNT}}, false},
        {"glowstone 5.47 ahead is out of the bucket's reach",
         B::WATER_BUCKET_ITEM,
         {{{52, 32, 45}, B::GLOWSTONE}},
         false},
        {"an end frame 5.47 ahead is in the eye's reach",
         B::EYE_OF_ENDER_ITEM,
         {{{52, 32, 45}, B::END_PORTAL_FRAME}},
         true,
         "end_frame",
         {52, 32, 45}},
        {"glowstone 2.24 off at a wide angle is missed",
         B::WATER_BUCKET_ITEM,
         {{{52, 31, 49}, B::GLOWSTONE}},
         false},
        {"an end frame there counts as near for the eye",
         B::EYE_OF_ENDER_ITEM,
         {{{52, 31, 49}, B::END_PORTAL_FRAME}},
         true,
         "end_frame",
         {52, 31, 49}},
        {"no tool held, no target", B::GRASS, {{{52, 31, 50}, B::TNT}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.blocks);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.selected_item = c.held;
        h.frames(1);
        // Tools that are not in hand must have no target. As the cases change tools, this also
        // catches a target left over from an earlier one.
        for (int tool : {B::FLINT_ITEM, B::WATER_BUCKET_ITEM, B::EYE_OF_ENDER_ITEM})
            if (tool != c.held) {
                EXPECT_FALSE(target_of(tool).hit);
            }
        const ToolTarget& t = target_of(c.held);
        ASSERT_EQ(t.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.pos, c.pos);
    }
}

TEST_F(Targeting, HighlightFramesTheToolTargetThenTheRayHit) {
    struct Case {
        const char* name;
        int held;
        Placed blocks;
        bool visible;
        glm::vec3 centre{0.0f};
    };
    // In the last case the ray does hit the stone, but stone is no target for the flint and steel,
    // so the search supplies the TNT and the box must move there. Each centre is the cell plus 0.5
    // on every axis.
    const Case cases[] = {
        {"nothing aimed at", B::GRASS, {}, false},
        {"the ray's block", B::GRASS, {{{50, 31, 47}, B::STONE}}, true, {50.5f, 31.5f, 47.5f}},
        {"the tool target over the ray's block",
         B::FLINT_ITEM,
         {{{50, 31, 47}, B::STONE}, {{52, 31, 50}, B::TNT}},
         true,
         {52.5f, 31.5f, 50.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.blocks);
        h.game.selected_item = c.held;
        h.frames(1);
        ASSERT_EQ(h.game.target_box->visible, c.visible);
        if (c.visible) {
            // Exact comparison works here because halves have no rounding error in a float.
            EXPECT_EQ(h.game.target_box->position, c.centre);
        }
    }
}

TEST_F(Targeting, HighlightIsTwelveGlowingEdgeBars) {
    const Node& box = *h.game.target_box;
    // Hanging directly under the scene root, the box can be placed by the block's world position,
    // as the test above expects.
    EXPECT_EQ(box.parent(), &h.game.scene.root);
    ASSERT_EQ(box.children().size(), 12u);
    int along[3] = {0, 0, 0};
    for (const auto& bar : box.children()) {
        const BoxShape* shape = bar->box();
        ASSERT_NE(shape, nullptr);
        const Material& m = *shape->material;
        EXPECT_FALSE(m.casts_shadow);
        EXPECT_EQ(m.albedo, Color(1.0f, 0.94f, 0.55f, 0.92f));
        EXPECT_EQ(m.emission, Color::hex(0xffe082));
        EXPECT_FLOAT_EQ(m.emission_energy, 1.8f);
        for (int axis = 0; axis < 3; ++axis) {
            // The long side is recognised by its exact scale of 1.03, which makes this axis the
            // bar's direction; the thin sides are skipped here and checked in the inner loop.
            if (bar->scale[axis] != 1.03f) continue;
            ++along[axis];
            // A bar along an axis sits at the centre of that axis and at ±0.512 on the others.
            for (int other = 0; other < 3; ++other) {
                float expected = other == axis ? 0.0f : 0.512f;
                EXPECT_FLOAT_EQ(std::abs(bar->position[other]), expected);
                if (other != axis) {
                    EXPECT_FLOAT_EQ(bar->scale[other], 0.028f);
                }
            }
        }
    }
    // A cube has four edges along each axis, so the twelve bars must split evenly.
    EXPECT_EQ(along[0], 4);
    EXPECT_EQ(along[1], 4);
    EXPECT_EQ(along[2], 4);
}

TEST_F(Targeting, ActionLabelFollowsTheFirstRuleThatHolds) {
    struct Case {
        const char* name;
        // Grass is no tool and brings no target, so by default the verb depends only on what is
        // placed around the player.
        int held = B::GRASS;
        bool night = false;
        Placed blocks = {};
        std::vector<DoorRecord> doors = {};
        std::vector<TorchRecord> torches = {};
        std::vector<BedRecord> beds = {};
        std::vector<ChestRecord> chests = {};
        // Designated initializers must follow the order of declaration, so a new field belongs
        // where the rows can name it in sequence. This one has no default value and each row has
        // to set it.
        const char* verb;
    };
    // The fourth value tells whether the door is open, and the label names the opposite action: 开
    // for a closed door, 关 for an open one.
    const DoorRecord closed_door{50, 30, 48, false, 0}, open_door{50, 30, 48, true, 0};
    const TorchRecord torch{50, 31, 48, false};
    // The bed lies diagonally behind the player and still counts at night, unlike a torch, which
    // is ignored when it is behind.
    const BedRecord bed{51, 30, 52, false};
    const ChestRecord chest = chest_at(52, 30, 50, false);
    const Placed obsidian_beside{{{52, 31, 50}, B::OBSIDIAN}};
    // The first rows try each rule alone, with near misses in distance, direction and state. The
    // "over" rows set two rules against each other and together give the order: tool target,
    // chest, door, bed, torch, jukebox, staff. Rivals must have different verbs to prove anything,
    // which is why the chest meets an open door: a closed one would show 开 as well.
    const Case cases[] = {
        {.name = "nothing near", .verb = "挖"},
        {.name = "the HIM staff", .held = B::HIM_STAFF_ITEM, .verb = "闪"},
        {.name = "a jukebox", .blocks = {{{50, 31, 48}, B::JUKEBOX}}, .verb = "播"},
        {.name = "a trial vault", .blocks = {{{50, 31, 48}, B::TRIAL_VAULT}}, .verb = "开"},
        {.name = "the dragon egg", .blocks = {{{50, 31, 48}, B::DRAGON_EGG}}, .verb = "摸"},
        {.name = "a placed torch", .torches = {torch}, .verb = "拆"},
        {.name = "a torch of the town", .torches = {{50, 31, 48, true}}, .verb = "挖"},
        {.name = "a torch behind", .torches = {{50, 31, 52, false}}, .verb = "挖"},
        {.name = "a bed by day", .beds = {bed}, .verb = "挖"},
        {.name = "a bed at night", .night = true, .beds = {bed}, .verb = "睡"},
        {.name = "a far bed at night", .night = true, .beds = {{53, 30, 54, false}}, .verb = "挖"},
        {.name = "a closed door ahead", .doors = {closed_door}, .verb = "开"},
        {.name = "an open door ahead", .doors = {open_door}, .verb = "关"},
        {.name = "a door too far", .doors = {{50, 30, 45, false, 0}}, .verb = "挖"},
        {.name = "a door right behind", .doors = {{50, 30, 51, false, 0}}, .verb = "开"},
        {.name = "a door two behind", .doors = {{50, 30, 52, false, 0}}, .verb = "挖"},
        {.name = "an unopened chest", .chests = {chest}, .verb = "开"},
        {.name = "an opened chest", .chests = {chest_at(52, 30, 50, true)}, .verb = "挖"},
        {.name = "a far chest", .chests = {chest_at(55, 30, 50, false)}, .verb = "挖"},
        {.name = "flint target over a chest",
         .held = B::FLINT_ITEM,
         .blocks = obsidian_beside,
         .chests = {chest},
         .verb = "点"},
        {.name = "the bucket's target",
         .held = B::WATER_BUCKET_ITEM,
         .blocks = {{{52, 31, 50}, B::GLOWSTONE}},
         .verb = "倒"},
        {.name = "the eye's target",
         .held = B::EYE_OF_ENDER_ITEM,
         .blocks = {{{52, 31, 50}, B::END_PORTAL_FRAME}},
         .verb = "点"},
        {.name = "a chest over an open door",
         .doors = {open_door},
         .chests = {chest},
         .verb = "开"},
        {.name = "a door over a bed",
         .night = true,
         .doors = {open_door},
         .beds = {bed},
         .verb = "关"},
        {.name = "a bed over a torch",
         .night = true,
         .torches = {torch},
         .beds = {bed},
         .verb = "睡"},
        {.name = "a torch over a jukebox",
         .blocks = {{{50, 31, 47}, B::JUKEBOX}},
         .torches = {torch},
         .verb = "拆"},
        {.name = "a jukebox over the HIM staff",
         .held = B::HIM_STAFF_ITEM,
         .blocks = {{{50, 31, 48}, B::JUKEBOX}},
         .verb = "播"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.blocks);
        WorldData& w = *h.game.world;
        // Clearing the blocks does not touch these lists, so each is replaced whole, even by an
        // empty one; otherwise a door or chest of the previous case would still decide the label.
        w.doors = c.doors;
        w.torches = c.torches;
        w.beds = c.beds;
        w.chests = c.chests;
        set_night(c.night);
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.game.selected_item = c.held;
        h.frames(1);
        EXPECT_EQ(h.game.action_label, c.verb);
        // The dump must report the same label as the field it is taken from.
        EXPECT_EQ(h.dump()["action_label"], c.verb);
    }
}

TEST_F(Targeting, TorchesInTheTempleGroundsCannotBeAimedAt) {
    // Records only, high in the open sky above the desert.
    struct Case {
        const char* name;
        glm::vec3 feet;
        TorchRecord torch;
        int aimed;
    };
    // Both torches are 2 blocks ahead of the player at the same height, so the place alone can
    // explain the different results.
    const Case cases[] = {
        {"inside the temple grounds", {100.5f, 40.0f, 85.5f}, {100, 41, 83, false}, -1},
        {"just outside them", {100.5f, 40.0f, 101.5f}, {100, 41, 99, false}, 0},
    };
    // Nothing is built under the player at y 40, so flying keeps the feet level with the torch.
    h.game.motion.state.flying = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.game.world->torches = {c.torch};
        stand_at(c.feet.x, c.feet.y, c.feet.z, 0.0f);
        h.frames(1);
        // The value is an index into the world's torch list, which holds a single record here: 0
        // is that torch and -1 means none.
        EXPECT_EQ(h.game.near_torch_idx, c.aimed);
    }
}
