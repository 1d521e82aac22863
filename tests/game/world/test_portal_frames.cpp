/*
 * Tests how portal frames are found, lit, queried and broken, on frames built for the purpose on a
 * flat stone floor. A small helper turns positions in the frame's own plane into world cells, so
 * one test body serves both axes and many sizes. Frames are written raw and the portal calls under
 * test are logged, so the edit log shows exactly what those calls changed. Most tests follow the
 * same order: lay the ground, build the frame, perhaps spoil it, then light it and count the sheet
 * cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/blocks.h"
#include "game/world/portal_frames.h"
#include "game/world/world.h"

using B = Blocks;

namespace {

constexpr int BASE = 10;  // the frame's bottom row

// An upright frame on a stone floor: inside `width` × `height`, its bottom-left inside cell at
// (x, BASE + 1, z); axis 0 stands in the plane z (width along x), axis 1 in the plane x.
struct Frame {
    int axis = 0;
    int width = 2, height = 3;
    int x = 60, z = 60;
    // When false the four corner cells are left as they were, since a frame has to light without
    // them.
    bool corners = true;
    int frame_id = B::OBSIDIAN;

    // `along` runs from 0 to width − 1 inside, with the sides at −1 and width. `up` runs from 1 to
    // height inside, with the bottom row at 0 and the top row at height + 1. For the default frame
    // on axis 0 the sides stand at x 59 and 62 and the top row at y 10 + 4 = 14.
    glm::ivec3 cell(int along, int up) const {
        return axis == 0 ? glm::ivec3(x + along, BASE + up, z)
                         : glm::ivec3(x, BASE + up, z + along);
    }
    glm::ivec3 inside(int along = 0, int up = 1) const { return cell(along, up); }
    // Writes the border in frame_id and clears the inside to air. It uses set_raw, which keeps the
    // edit log empty, so the log counted after lighting holds sheet cells alone.
    void build(WorldData& w) const {
        for (int a = -1; a <= width; ++a) {
            for (int up = 0; up <= height + 1; ++up) {
                bool side = a == -1 || a == width, cap = up == 0 || up == height + 1;
                if (side && cap && !corners) continue;
                glm::ivec3 c = cell(a, up);
                w.set_raw(c.x, c.y, c.z, side || cap ? frame_id : B::AIR);
            }
        }
    }
    // Looks at the inside cells only, so width × height is the count for a full sheet.
    int count_fill(const WorldData& w, int fill) const {
        int n = 0;
        for (int a = 0; a < width; ++a)
            for (int up = 1; up <= height; ++up) {
                glm::ivec3 c = cell(a, up);
                n += w.get_block(c.x, c.y, c.z) == fill;
            }
        return n;
    }
};

// A new world for each call, with the floor just below the row where the frames have their bottom.
WorldData open_ground() {
    WorldData w;
    for (int z = 0; z < WorldData::W; ++z)
        for (int x = 0; x < WorldData::W; ++x) w.fill_col(x, z, BASE - 1, B::STONE, B::STONE);
    return w;
}

}  // namespace

TEST(PortalFrames, FramesOfEitherAxisAndEverySizeInTheLimitsLight) {
    // Two axes, three widths, three heights and corners on or off give 2 × 3 × 3 × 2 = 36 frames,
    // each in a world of its own.
    for (int axis : {0, 1}) {
        for (int width = 2; width <= 4; ++width) {
            for (int height = 3; height <= 5; ++height) {
                for (bool corners : {true, false}) {
                    WorldData w = open_ground();
                    Frame f{axis, width, height};
                    f.corners = corners;
                    f.build(w);
                    PortalLit lit = PortalFrames::try_ignite(w, PortalFrames::NETHER,
                                                             f.cell(width, 2));  // a side block
                    std::string what = std::to_string(axis) + ": " + std::to_string(width) + "×" +
                                       std::to_string(height);
                    ASSERT_TRUE(lit.ok) << what;
                    EXPECT_EQ(f.count_fill(w, B::NETHER_PORTAL), width * height) << what;
                    EXPECT_EQ(lit.new_cells, width * height) << what;
                    // One log entry for each lit cell: the frame itself was raw, and lighting must
                    // not log anything beyond the sheet.
                    EXPECT_EQ(w.edits.size(), static_cast<std::size_t>(width * height)) << what;
                    // The centre is the midpoint between the middles of the first and last inside
                    // cells. For a frame 2 wide and 3 high on axis 0 that is x (60.5 + 61.5) / 2 =
                    // 61 and y (11.5 + 13.5) / 2 = 12.5.
                    glm::vec3 first = glm::vec3(f.cell(0, 1)) + 0.5f;
                    glm::vec3 last = glm::vec3(f.cell(width - 1, height)) + 0.5f;
                    glm::vec3 middle = (first + last) * 0.5f;
                    EXPECT_NEAR(lit.center.x, middle.x, 1e-4) << what;
                    EXPECT_NEAR(lit.center.y, middle.y, 1e-4) << what;
                    EXPECT_NEAR(lit.center.z, middle.z, 1e-4) << what;
                }
            }
        }
    }
}

TEST(PortalFrames, FramesThatDoNotHoldChangeNothing) {
    struct Case {
        const char* what;
        int width, height;
        // Damages a frame that has been built. Where it is null, the size alone is the reason for
        // the refusal.
        void (*spoil)(WorldData&, const Frame&);
    } cases[] = {
        {"one wide", 1, 3, nullptr},
        {"two tall", 2, 2, nullptr},
        {"five wide", 5, 3, nullptr},
        {"six tall", 2, 6, nullptr},
        {"a hole in the side", 2, 3,
         [](WorldData& w, const Frame& f) {
             glm::ivec3 c = f.cell(-1, 2);
             w.set_raw(c.x, c.y, c.z, B::AIR);
         }},
        {"a hole in the top", 2, 3,
         [](WorldData& w, const Frame& f) {
             // With a height of 3 the top row is row 4, so this opens the top above the second
             // inside column.
             glm::ivec3 c = f.cell(1, 4);
             w.set_raw(c.x, c.y, c.z, B::AIR);
         }},
        {"stone in the bottom", 2, 3,
         [](WorldData& w, const Frame& f) {
             glm::ivec3 c = f.cell(0, 0);
             w.set_raw(c.x, c.y, c.z, B::STONE);
         }},
        {"glowstone in the side", 2, 3,
         [](WorldData& w, const Frame& f) {
             // Glowstone is the frame block of another kind, so this shows that a frame may not
             // mix kinds.
             glm::ivec3 c = f.cell(2, 3);
             w.set_raw(c.x, c.y, c.z, B::GLOWSTONE);
         }},
        {"a solid block inside", 2, 3,
         [](WorldData& w, const Frame& f) {
             glm::ivec3 c = f.cell(1, 3);
             w.set_raw(c.x, c.y, c.z, B::PLANKS);
         }},
    };
    for (const Case& c : cases) {
        for (int axis : {0, 1}) {
            WorldData w = open_ground();
            Frame f{axis, c.width, c.height};
            f.build(w);
            if (c.spoil) c.spoil(w, f);
            // Taken after the spoiling, so the comparison below sees only what the portal calls
            // did.
            std::vector<std::uint8_t> before = w.blocks;
            // The query and the lighting have to agree: a frame that cannot be lit must not be
            // offered as one that can.
            EXPECT_FALSE(PortalFrames::unlit_frame_at(w, PortalFrames::NETHER, f.inside()))
                << c.what << " axis " << axis;
            PortalLit lit = PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside());
            EXPECT_FALSE(lit.ok) << c.what << " axis " << axis;
            EXPECT_TRUE(w.blocks == before) << c.what;
            EXPECT_TRUE(w.edits.empty()) << c.what;
        }
    }
}

TEST(PortalFrames, AskingWhetherAFrameWouldLightChangesNothingAndSeesWhatIsNotLitYet) {
    for (int axis : {0, 1}) {
        WorldData w = open_ground();
        Frame f{axis, 3, 4};
        f.frame_id = B::REINFORCED_DEEPSLATE;
        f.build(w);
        // The side block borders an inside cell, while the corner borders only other frame blocks
        // and so leads to no frame.
        glm::ivec3 side = f.cell(-1, 2), corner = f.cell(-1, 0);
        std::vector<std::uint8_t> before = w.blocks;
        EXPECT_TRUE(PortalFrames::unlit_frame_at(w, PortalFrames::REALM, side)) << axis;
        EXPECT_FALSE(PortalFrames::unlit_frame_at(w, PortalFrames::REALM, corner)) << axis;
        EXPECT_FALSE(PortalFrames::unlit_frame_at(w, PortalFrames::NETHER, side)) << axis;
        EXPECT_TRUE(w.blocks == before);
        ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::REALM, side).ok);
        // Once the sheet is full the answer turns to false, although the frame is as sound as
        // before.
        EXPECT_FALSE(PortalFrames::unlit_frame_at(w, PortalFrames::REALM, side)) << axis;
        // The top cell of the last inside column in a frame 3 wide and 4 high. One missing sheet
        // cell is enough for the frame to count as unlit again.
        glm::ivec3 gap = f.inside(2, 4);  // a sheet cell taken out
        w.set_block(gap.x, gap.y, gap.z, B::AIR);
        EXPECT_TRUE(PortalFrames::unlit_frame_at(w, PortalFrames::REALM, side)) << axis;
    }
}

TEST(PortalFrames, LiquidsPlantsAndOldSheetsInsideAreReplaced) {
    // None of these may block the lighting, unlike the planks in the spoiled cases. The last one
    // is a sheet of another kind.
    for (int inside : {B::WATER, B::LAVA, B::FLOWER_R, B::TALLGRASS, B::COBWEB, B::AETHER_PORTAL}) {
        WorldData w = open_ground();
        Frame f;
        f.build(w);
        glm::ivec3 c = f.inside(1, 2);
        w.set_raw(c.x, c.y, c.z, inside);
        ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside()).ok) << inside;
        // All 2 × 3 = 6 cells, so the cell that held the other block has been turned into sheet as
        // well.
        EXPECT_EQ(f.count_fill(w, B::NETHER_PORTAL), 6) << inside;
    }
}

TEST(PortalFrames, AimingAtAFrameBlockLightsFromItsInsideButACornerFindsNothing) {
    WorldData w = open_ground();
    Frame f;
    f.build(w);
    EXPECT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, f.cell(0, 0)).ok);  // bottom

    WorldData w2 = open_ground();
    // The same Frame can be built into a second world, because it holds only measurements and no
    // state of the first.
    f.build(w2);
    EXPECT_FALSE(PortalFrames::try_ignite(w2, PortalFrames::NETHER, f.cell(-1, 0)).ok);
    EXPECT_EQ(f.count_fill(w2, B::NETHER_PORTAL), 0);
}

TEST(PortalFrames, RelightingALitPortalChangesNoCellAndReportsNoNewCells) {
    WorldData w = open_ground();
    Frame f;
    f.build(w);
    PortalLit first = PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside());
    // Both copies are taken after the first lighting, so they show whether the second one touches
    // anything.
    EditLog edits = w.edits;
    std::vector<std::uint8_t> blocks = w.blocks;
    PortalLit again = PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside());
    // `ok` tells that the frame is sound, not that something changed. A caller that wants to know
    // whether the portal was lit just now has to look at new_cells.
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(first.new_cells, 6);
    EXPECT_EQ(again.new_cells, 0);
    EXPECT_EQ(again.center, first.center);
    EXPECT_TRUE(w.blocks == blocks);
    EXPECT_EQ(w.edits, edits);
}

TEST(PortalFrames, TheXWidePlaneWinsWhereTwoFramesCross) {
    WorldData w = open_ground();
    // Both frames have the column x 60, z 60 as their first inside column. One goes on to x 61 and
    // the other to z 61, so the aimed cell belongs to both.
    Frame along_x{0, 2, 3, 60, 60};
    Frame along_z{1, 2, 3, 60, 60};
    along_z.build(w);
    along_x.build(w);
    glm::ivec3 shared = along_x.inside(0, 1);
    w.set_raw(shared.x, shared.y, shared.z, B::AIR);
    ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, shared).ok);
    EXPECT_EQ(along_x.count_fill(w, B::NETHER_PORTAL), 6);
    // Still air, which shows that the lighting stops at the first frame that fits and does not
    // fill the second as well.
    EXPECT_EQ(w.get_block(60, BASE + 1, 61), B::AIR);  // the z-wide frame's other inside column
}

TEST(PortalFrames, EachKindLightsOnlyItsOwnFrame) {
    WorldData w = open_ground();
    Frame glow;
    glow.frame_id = B::GLOWSTONE;
    glow.build(w);
    EXPECT_FALSE(PortalFrames::try_ignite(w, PortalFrames::NETHER, glow.inside()).ok);
    ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::AETHER, glow.inside()).ok);
    EXPECT_EQ(glow.count_fill(w, B::AETHER_PORTAL), 6);

    WorldData big = open_ground();
    // The realm kind takes far larger frames than the others do: 11 × 10 = 110 cells here, lit
    // from the middle, where no frame block is near.
    Frame realm{0, 11, 10, 50, 60};
    realm.frame_id = B::REINFORCED_DEEPSLATE;
    realm.build(big);
    EXPECT_TRUE(PortalFrames::try_ignite(big, PortalFrames::REALM, realm.inside(5, 5)).ok);
    EXPECT_EQ(realm.count_fill(big, B::REALM_PORTAL), 110);

    WorldData too_big = open_ground();
    // Five wide is too much for the aether kind even with the right frame block, so size limits
    // belong to the kind.
    Frame wide{0, 5, 3};
    wide.frame_id = B::GLOWSTONE;
    wide.build(too_big);
    EXPECT_FALSE(PortalFrames::try_ignite(too_big, PortalFrames::AETHER, wide.inside()).ok);
}

TEST(PortalFrames, AFrameAtTheWorldsEdgeDoesNotLight) {
    WorldData w = open_ground();
    Frame f{0, 2, 3, 0, 60};  // its left side would stand at x = −1
    f.build(w);
    // The inside cells at x 0 and 1 lie in the grid, but a frame missing a side must not light,
    // even where the world ends.
    EXPECT_FALSE(PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside()).ok);
}

TEST(PortalFrames, BreakingTakesTheWholeSheetButACornerOrALoneFrameBlockTakesNothing) {
    WorldData w = open_ground();
    Frame f{0, 3, 4};
    f.build(w);
    ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside()).ok);
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::NETHER, f.cell(-1, 0)), 0);  // corner
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::NETHER, glm::ivec3(10, BASE, 10)), 0);
    // Aiming at one side block takes the whole sheet, 3 × 4 = 12 cells.
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::NETHER, f.cell(3, 2)), 12);  // a side
    EXPECT_EQ(f.count_fill(w, B::NETHER_PORTAL), 0);
    glm::ivec3 c = f.inside(1, 2);
    // The removal stays in the log as AIR instead of dropping the entry. `at` throws if the key is
    // missing, so a dropped entry would fail here too.
    EXPECT_EQ(w.edits.at(WorldData::idx(c.x, c.y, c.z)), B::AIR);  // the removal is saved
    ASSERT_TRUE(PortalFrames::try_ignite(w, PortalFrames::NETHER, f.inside()).ok);
    EXPECT_EQ(PortalFrames::break_around(w, PortalFrames::NETHER, f.inside(2, 4)), 12);  // sheet
}

TEST(PortalFrames, TheKindOfABlockIsItsFrameOrSheet) {
    // Compares addresses, so the lookup has to return the shared constants themselves and not
    // copies of them.
    EXPECT_EQ(PortalFrames::kind_of_block(B::OBSIDIAN), &PortalFrames::NETHER);
    EXPECT_EQ(PortalFrames::kind_of_block(B::NETHER_PORTAL), &PortalFrames::NETHER);
    EXPECT_EQ(PortalFrames::kind_of_block(B::GLOWSTONE), &PortalFrames::AETHER);
    EXPECT_EQ(PortalFrames::kind_of_block(B::AETHER_PORTAL), &PortalFrames::AETHER);
    EXPECT_EQ(PortalFrames::kind_of_block(B::REINFORCED_DEEPSLATE), &PortalFrames::REALM);
    EXPECT_EQ(PortalFrames::kind_of_block(B::REALM_PORTAL), &PortalFrames::REALM);
    EXPECT_EQ(PortalFrames::kind_of_block(B::STONE), nullptr);
}
