/*
 * Plays the home district's attractions through the harness and reads the results from the game's
 * JSON dumps. A typical script sets the player's position, steps a frame so that the game takes in
 * the new spot, presses the action button, steps again and dumps. Dumps come back in script order,
 * and each lists only the sounds made since the one before. Where a script can't force a state,
 * the test writes to h.game directly. Persistence is checked by opening a second harness on the
 * first one's directory after save_now.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/entities/entities.h"
#include "game/places/fun_play.h"
#include "game/world/blocks.h"
#include "game/world/fun_structures.h"
#include "harness/dump_reading.h"
#include "harness/game_harness.h"

using B = Blocks;
using json = nlohmann::json;

namespace {

// The home district as a new child finds it, in play.
class FunPlayGame : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so rides, keys and edited blocks held in one
    // test's game don't reach the next.
    void SetUp() override { h.start_playing(); }

    // Destroyed after the test body, so it outlives any second harness opened there on its
    // directory.
    GameHarness h;
};

}  // namespace

// The four dumps are before boarding, just boarded, after the long ride and after getting off.
// Raising the frame length to 0.05 s lets 475 frames cover 23.75 s of riding.
TEST_F(FunPlayGame, TheCoasterCarriesThePlayerRoundTheLoopAndLetsThemOffAtTheStation) {
    auto out = h.run(R"(
set ppos 48.5 15.0 53.5
frames 1
dump
event action_break_pressed
frames 1
dump
dt 0.05
frames 475
dump
event action_break_pressed
frames 1
dump
)");
    ASSERT_EQ(out.dumps.size(), 4u);
    EXPECT_EQ(out.dumps[0]["action_label"], "坐");
    const json& boarded = out.dumps[1];
    EXPECT_EQ(boarded["fun"]["ride"], "coaster");
    EXPECT_EQ(boarded["action_label"], "下");
    EXPECT_EQ(boarded["status_line"],
              "🎢 青禾小镇高空过山车飞驰中！欣赏全镇美景，点『下』随时下车！");
    // The player is carried at the track's height plus the seat offset; the tolerance leaves room
    // for the one frame the cart has already moved.
    EXPECT_NEAR(boarded["ppos"][1].get<float>(), 21.5f + FunPlayMgr::CART_SEAT, 0.05f);
    // A full loop: the boarding chime and one for each of the ten segments.
    const json& looped = out.dumps[2];
    // Both dumps are needed for the count, because the boarding chime was already reported in the
    // first of them.
    EXPECT_EQ(count_of(boarded["sfx"], "coaster") + count_of(looped["sfx"], "coaster"), 11);
    // The same pace along every segment, long or short: about once round the ten of them.
    float ridden = 1.0f / 60 + 475 * 0.05f;
    // The ride time is the 1/60 s frame after the press plus 475 frames of 0.05 s, about 23.77 s.
    EXPECT_NEAR(looped["fun"]["coaster_t"].get<float>(), FunPlayMgr::COASTER_SPEED * ridden, 1e-3f);
    // The cart moves the player's position itself, so their own velocity stays zero and they carry
    // no speed off the ride.
    EXPECT_EQ(looped["pvel"], json::array({0.0, 0.0, 0.0}));
    const json& off = out.dumps[3];
    EXPECT_EQ(off["fun"]["ride"], "none");
    EXPECT_NEAR(off["ppos"][0].get<float>(), 48.5f, 0.01f);
    // Getting off puts the player at z 53.9, within half a block of where they boarded at z 53.5.
    EXPECT_NEAR(off["ppos"][2].get<float>(), 55.5f - 1.6f, 0.01f);
    EXPECT_TRUE(toast_has(off, "已安全走出过山车车站"));
}

TEST_F(FunPlayGame, TheGhastGrowsThenFliesWithTheJoystickAndTheJumpButton) {
    // One button does a different job at each press: the first two feed the ghast to stage 2, the
    // third mounts it and the last gets off. The frame after each press lets the game act on it
    // before the next.
    auto out = h.run(R"(
set ppos 31.5 15.0 38.5
frames 1
dump
event action_break_pressed
frames 1
event action_break_pressed
frames 1
dump
event action_break_pressed
frames 1
dump
event action_jump_changed true
frames 30
event action_jump_changed false
dump
event action_break_pressed
frames 1
dump
)");
    ASSERT_EQ(out.dumps.size(), 5u);
    EXPECT_EQ(out.dumps[0]["action_label"], "浇");
    const json& grown = out.dumps[1];
    EXPECT_EQ(grown["fun"]["ghast_stage"], 2);
    EXPECT_EQ(grown["action_label"], "骑");
    EXPECT_TRUE(grown["save_dirty"]);
    EXPECT_TRUE(toast_has(grown, "快乐恶魂吃饱雪球长大"));
    const json& mounted = out.dumps[2];
    EXPECT_EQ(mounted["fun"]["ride"], "ghast");
    EXPECT_EQ(mounted["action_label"], "下");
    // The HUD shows the flying captions while the ghast flies.
    EXPECT_EQ(mounted["hud"]["status"].is_null(), false);
    float start_y = mounted["ppos"][1];
    const json& climbed = out.dumps[3];
    // Holding jump climbs at 6.6 blocks a second, so 30 frames of 1/60 s give 3.3 blocks.
    EXPECT_NEAR(climbed["ppos"][1].get<float>() - start_y, 6.6f * 30 / 60, 0.15f);
    EXPECT_NEAR(climbed["fun"]["ghast_pos"][1].get<float>(),
                climbed["ppos"][1].get<float>() - FunPlayMgr::GHAST_SADDLE, 0.2f);
    EXPECT_EQ(climbed["status_line"],
              "🎈 骑着快乐恶魂热气球飞天兜风中！按『跳』飞高，点『下』安全降落！");
    EXPECT_EQ(out.dumps[4]["fun"]["ride"], "none");
    EXPECT_TRUE(toast_has(out.dumps[4], "已安全从快乐恶魂身上下来"));
}

// The player is set straight onto the flags, top one first, which shows that each flag is raised
// on its own and that the win doesn't need the lower two.
TEST_F(FunPlayGame, ParkourFlagsRaiseTheirToastsOnTheTower) {
    auto out = h.run(R"(
set ppos 77.5 30.0 41.5
frames 1
dump
set ppos 81.5 25.0 42.5
frames 1
dump
)");
    EXPECT_EQ(out.dumps[0]["fun"]["parkour"], json::array({false, false, true}));
    EXPECT_TRUE(out.dumps[0]["fun"]["parkour_won"]);
    EXPECT_TRUE(toast_has(out.dumps[0], "恭喜登顶镜湖彩虹高空跑酷塔"));
    // The top flag stays raised after the player has moved down to the checkpoint.
    EXPECT_EQ(out.dumps[1]["fun"]["parkour"], json::array({false, true, true}));
    EXPECT_TRUE(toast_has(out.dumps[1], "到达镜湖彩虹跑酷检查点"));
}

// A child on the kerb with only the stick and the jump button: for each stone of the course in
// turn, face its middle, hold forward and jump, let go once over it and wait to stand on it.
// On an aercloud the child pushes off as it throws them up, since one bounce carries them
// further than the cloud is wide. A rise more than a jump (or an aercloud's bounce) can climb
// leaves the child below the stone.
TEST_F(FunPlayGame, AChildJumpsFromStoneToStoneUpTheParkourTowerToThePodium) {
    using platform::Key;
    // The time limits turn a stone that can't be reached into a failure instead of an endless
    // loop. BODY_HALF is the margin that keeps the player's whole width over the stone.
    constexpr float REACH_SECONDS = 4.0f, SETTLE_SECONDS = 1.0f, BODY_HALF = 0.3f;
    constexpr float CLOUD_THROW = 10.0f;  // upward speed just after an aercloud's bounce
    h.game.motion.state.feet = {70.5f, 15.001f, 45.5f};  // on the kerb west of the first step
    h.frames(10);
    int frames_per = static_cast<int>(REACH_SECONDS / GameHarness::FRAME_SECONDS);
    int settle_frames = static_cast<int>(SETTLE_SECONDS / GameHarness::FRAME_SECONDS);
    for (std::size_t i = 0; i < fun_structures::PARKOUR_COURSE.size(); ++i) {
        const fun_structures::ParkourStone& s = fun_structures::PARKOUR_COURSE[i];
        // s.y is the stone's own cell, so feet rest one higher: a stone at y 15 is stood on at 16.
        float top = s.y + 1.0f;
        glm::vec2 middle(s.x + s.size * 0.5f, s.z + s.size * 0.5f);
        // True once the whole body is above the stone. A stone of size 2 at x 70 accepts x between
        // 70.3 and 71.7, so letting go there doesn't leave the player hanging over an edge.
        auto over_stone = [&] {
            glm::vec3 p = h.game.motion.state.feet;
            return p.x > s.x + BODY_HALF && p.x < s.x + s.size - BODY_HALF &&
                   p.z > s.z + BODY_HALF && p.z < s.z + s.size - BODY_HALF && p.y >= top;
        };
        // Height alone isn't enough: the block under the feet must also be the stone's kind, with
        // the feet less than 0.01 above its top.
        auto standing_on_stone = [&] {
            float above = h.game.motion.state.feet.y - top;
            glm::ivec3 p(glm::floor(h.game.motion.state.feet));
            return above >= 0.0f && above < 0.01f &&
                   h.game.world->get_block(p.x, s.y, p.z) == s.block;
        };
        // The check on i comes first, since the first stone has none before it to look up.
        bool from_cloud = i > 0 && fun_structures::PARKOUR_COURSE[i - 1].block == B::AERCLOUD;
        for (int g = 0;
             from_cloud && g < settle_frames && h.game.motion.state.velocity.y < CLOUD_THROW; ++g)
            h.step();
        h.device.inject_key(Key::W, true);
        h.device.inject_key(Key::Space, true);
        int f = 0;
        // f equals frames_per only when time runs out, which is what the assertion after the loop
        // relies on.
        for (; f < frames_per && !over_stone(); ++f) {
            glm::vec2 to =
                middle - glm::vec2(h.game.motion.state.feet.x, h.game.motion.state.feet.z);
            // Yaw 0 faces -z, hence both signs are turned: a stone due +x gives atan2(-1, 0),
            // about -1.57. It is worked out again each frame because the direction to the middle
            // changes as the player moves.
            h.game.motion.state.yaw = std::atan2(-to.x, -to.y);
            h.step();
        }
        h.device.inject_key(Key::W, false);
        h.device.inject_key(Key::Space, false);
        ASSERT_LT(f, frames_per) << "stone " << i << " at height " << s.y << " out of reach from "
                                 << h.game.motion.state.feet.x << ", " << h.game.motion.state.feet.y
                                 << ", " << h.game.motion.state.feet.z;
        bool stood = false;
        // Stops at the first frame that counts as standing, so the next stone is tried from that
        // very pose.
        for (int g = 0; g < settle_frames && !stood; ++g) {
            h.step();
            stood = standing_on_stone();
        }
        ASSERT_TRUE(stood) << "never stood on stone " << i;
    }
    h.frames(1);
    json d = h.dump();
    EXPECT_TRUE(d["fun"]["parkour_won"]);
    EXPECT_EQ(d["fun"]["parkour"], json::array({true, true, true}));
}

// The warning lasts 5 s, so 103 frames of 0.05 s (5.15 s) end just after the lava rises. The next
// 300 frames add 15 s, enough to finish the round.
TEST_F(FunPlayGame, TheLavaFloorBouncesWithoutHarmAndEndsInAWin) {
    // Survival is on so that the unchanged health of 10 means the lava did no harm.
    h.game.survival = true;
    auto out = h.run(R"(
set ppos 53.5 15.0 47.0
frames 1
event action_break_pressed
frames 1
dump
dt 0.05
frames 103
dump
frames 300
dump
)");
    const json& warning = out.dumps[0];
    EXPECT_EQ(warning["fun"]["lava"]["phase"], 1);
    EXPECT_EQ(warning["status_line"], "🔥 地板马上变岩浆！快爬高处准备（5s）！");
    const json& lava = out.dumps[1];
    EXPECT_EQ(lava["fun"]["lava"]["phase"], 2);
    EXPECT_TRUE(toast_has(lava, "岩浆涨潮啦"));
    EXPECT_TRUE(toast_has(lava, "哎呀烫脚"));  // standing on the ground when it came up
    EXPECT_GT(lava["pvel"][1].get<float>(), 0.0f);
    EXPECT_EQ(lava["health"], 10);
    const json& won = out.dumps[2];
    EXPECT_EQ(won["fun"]["lava"]["active"], false);
    EXPECT_EQ(won["health"], 10);
    EXPECT_TRUE(toast_has(won, "恭喜成为『地板变岩浆』逃生冠军"));
    EXPECT_EQ(won["status_line"], "");
}

TEST_F(FunPlayGame, ATapOpensALuckyBlockForOneOfItsSurprises) {
    // Beside the spawn square's lucky block at (45, 15, 47), looking down at it.
    auto out = h.run(R"(
set ppos 45.5 15.0 49.3
set pyaw 0
set ppitch -0.55
frames 1
dump
event action_break_pressed
frames 1
world_at 45 15 47
dump
)");
    // Nothing after this means much unless the player is really aiming at the block, so a miss
    // ends the test here.
    ASSERT_EQ(out.dumps[0]["current_hit"]["id"], B::LUCKY_BLOCK);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], "0");  // opened: the block is gone, as a saved edit
    const json& opened = out.last();
    EXPECT_EQ(count_of(opened["sfx"], "lucky"), 1);
    EXPECT_TRUE(opened["save_dirty"]);
    EXPECT_TRUE(toast_has(opened, "幸运"));
}

// Passes each roll in by number instead of waiting for chance. Every check names the one roll that
// may cause its effect, so it also shows that the other rolls leave that value alone.
TEST_F(FunPlayGame, EveryLuckyOutcomeGivesItsEffect) {
    for (int roll = 0; roll < FunPlayMgr::LUCKY_OUTCOMES; ++roll) {
        SCOPED_TRACE(roll);
        Main& g = h.game;
        // Effects would pile up from roll to roll, so each value is put back first. Health starts
        // at 3 so that a refill to 10 shows.
        g.health = 3;
        g.speed_boost_t = 0.0f;
        g.motion.state.velocity = glm::vec3(0.0f);
        g.progress.ancient_echo_shards = 0;
        g.select_item(B::GRASS);
        auto sheep = [&] {
            int n = 0;
            for (const EntityView& v : g.entities->describe()) n += v.kind == "sheep";
            return n;
        };
        // Sheep from an earlier roll are still about, so only the difference is compared.
        int sheep_before = sheep();
        glm::ivec3 cell(40 + 4 * roll, 25, 60);  // in open air, one hut per roll
        g.apply_lucky_outcome(
            FunPlayMgr::roll_lucky_outcome(g.overworld, cell, g.gameplay_rng(), roll));
        int sheep_after = sheep();
        EXPECT_EQ(g.health, roll == 0 ? 10 : 3);
        EXPECT_EQ(g.progress.ancient_echo_shards, roll == 0 ? 2 : 0);
        EXPECT_EQ(sheep_after - sheep_before, roll == 1 ? 3 : 0);
        // No frame is stepped after the outcome, so gravity hasn't yet cut into the launch speed.
        EXPECT_NEAR(g.motion.state.velocity.y, roll == 2 ? 17.5f : 0.0f, 1e-4f);
        EXPECT_EQ(g.overworld.get_block(cell.x, cell.y + 3, cell.z),
                  roll == 3 ? B::WOOL_RED : B::AIR);
        EXPECT_NEAR(g.speed_boost_t, roll == 4 ? 15.0f : 0.0f, 1e-4f);
        EXPECT_EQ(g.selected_item, roll == 6 ? B::WIND_CHARGE_ITEM : B::GRASS);
        json d = h.dump();
        EXPECT_EQ(count_of(d["sfx"], "firework"), roll == 5 ? 1 : 0);
        EXPECT_EQ(count_of(d["sfx"], "lucky"), 1);
    }
}

TEST_F(FunPlayGame, TheTrialVaultWantsAKeyOrTheKeyItem) {
    const std::string look_at_vault = R"(
set ppos 97.5 15.0 22.2
set pyaw 0
set ppitch -0.5
frames 1
dump
event action_break_pressed
frames 1
dump
)";
    auto locked = h.run(look_at_vault);
    ASSERT_EQ(locked.dumps[0]["current_hit"]["id"], B::TRIAL_VAULT);
    EXPECT_EQ(locked.dumps[0]["action_label"], "开");
    EXPECT_TRUE(toast_has(locked.last(), "试炼宝库需要『试炼钥匙』"));
    EXPECT_NE(locked.last()["selected_item"], B::MACE_ITEM);

    // Two keys, so that spending one can be told from emptying the count.
    h.game.trial_keys = 2;
    auto opened = h.run(look_at_vault);
    EXPECT_TRUE(toast_has(opened.last(), "打开 MC 1.21 试炼宝库"));
    EXPECT_EQ(opened.last()["selected_item"], B::MACE_ITEM);
    EXPECT_EQ(opened.last()["trial_keys"], 1);

    // The key item opens it with no key owned, and no count goes below zero.
    h.game.trial_keys = 0;
    // The last opening left the mace in hand, so the key item has to be selected for this run.
    h.game.select_item(B::TRIAL_KEY_ITEM);
    auto with_item = h.run(look_at_vault);
    EXPECT_TRUE(toast_has(with_item.last(), "打开 MC 1.21 试炼宝库"));
    EXPECT_EQ(with_item.last()["trial_keys"], 0);
    EXPECT_EQ(h.game.overworld.get_block(97, 15, 20), B::TRIAL_VAULT);  // it stays
}

TEST_F(FunPlayGame, TheGhastStageSurvivesARealmTripAndARestart) {
    h.run(R"(
set ppos 31.5 15.0 38.5
frames 1
event action_break_pressed
frames 1
)");
    ASSERT_EQ(h.game.fun_play->ghast_stage, 1);
    // A trip away and back hands fun play its own current stage, not the one loaded.
    h.game.realm = Realm::NETHER;
    // The test changes realm by hand, so it points world at the new grid itself before the
    // attractions are set up again.
    h.game.world = &h.game.grid(Realm::NETHER);
    h.game.setup_attractions();
    // Fun play is off in the Nether, yet the stage must still be there on return.
    EXPECT_FALSE(h.dump()["fun"]["active"]);
    h.game.realm = Realm::OVERWORLD;
    h.game.world = &h.game.overworld;
    h.game.setup_attractions();
    EXPECT_EQ(h.dump()["fun"]["ghast_stage"], 1);
    h.run("save_now\n");

    GameHarness again(h.dir());
    EXPECT_EQ(again.dump()["fun"]["ghast_stage"], 1);
}

TEST_F(FunPlayGame, ASavedStageBeyondTheLastIsTheGrownGhast) {
    h.game.mark_save_dirty();
    h.run("save_now\n");
    std::string path = h.game.save_mgr.get_save_path(h.game.active_profile_name());
    json saved = h.saved(h.game.active_profile_name());
    ASSERT_TRUE(saved.is_object());
    // A stage too high is brought down to 2 and a negative one up to 0, while a value of the wrong
    // type counts as 0 and doesn't stop the save from loading.
    for (const auto& [stored, expected] : {std::pair{json(5), 2}, {json(-4), 0}, {json("x"), 0}}) {
        // Only this field changes between turns and the whole file is written again, so no earlier
        // value lingers.
        saved["ghast_stage"] = stored;
        ASSERT_TRUE(h.device.write_file(path, saved.dump()));
        GameHarness again(h.dir());
        EXPECT_EQ(again.dump()["fun"]["ghast_stage"], expected) << stored;
    }
}

TEST_F(FunPlayGame, TheBlindBoxGivesCardsThatStayAfterARestart) {
    auto out = h.run(R"(
set ppos 29.5 15.0 86.5
frames 1
dump
event action_break_pressed
frames 1
dump
event action_break_pressed
frames 1
dump
save_now
)");
    EXPECT_EQ(out.dumps[0]["action_label"], "抽");
    const json& drawn = out.dumps[1];
    int owned = 0;
    for (const json& c : drawn["cards"]) owned += c.get<bool>();
    EXPECT_EQ(owned, 1);
    ASSERT_EQ(drawn["toasts"].size(), 1u);
    // rfind with position 0 asks whether the toast starts with this text; the rest depends on the
    // card drawn.
    EXPECT_EQ(drawn["toasts"][0].get<std::string>().rfind("🎁 抽到闪卡（1/6）：", 0), 0u);
    EXPECT_EQ(count_of(drawn["sfx"], "gacha"), 1);
    // Pressed again at once: the machine is still busy, and nothing else is drawn.
    EXPECT_EQ(out.dumps[2]["cards"], drawn["cards"]);
    EXPECT_EQ(count_of(out.dumps[2]["sfx"], "gacha"), 0);

    GameHarness again(h.dir());
    EXPECT_EQ(again.dump()["cards"], drawn["cards"]);
}

// Neither attraction needs a press: one frame of standing on the spot sets it off.
TEST_F(FunPlayGame, JumpPadsLaunchAndTheWheelsBoost) {
    auto out = h.run(R"(
set ppos 85.5 15.0 48.5
frames 1
dump
set ppos 18.5 15.0 43.5
frames 1
dump
)");
    const json& launched = out.dumps[0];
    EXPECT_GT(launched["pvel"][1].get<float>(), 12.0f);  // 14.5 less a frame's gravity
    EXPECT_TRUE(toast_has(launched, "蛋仔弹跳起飞啦"));
    const json& boosted = out.dumps[1];
    EXPECT_EQ(boosted["status_line"], "🔥 哪吒风火轮超级加速中 18s！");
    EXPECT_TRUE(toast_has(boosted, "踩上哪吒风火轮"));
}

TEST_F(FunPlayGame, TheLightStickFillsTheHeartsAndTheCardsSurviveARealmTrip) {
    h.game.survival = true;
    h.game.health = 3;
    // A pattern with gaps, so that a lost, added or shifted card would show after the trip.
    h.game.kid_eggs->cards_collected = {true, false, true, false, false, false};
    auto out = h.run(R"(
set ppos 54.5 15.0 71.5
frames 1
event action_break_pressed
frames 1
dump
)");
    EXPECT_EQ(out.last()["health"], 10);
    EXPECT_EQ(count_of(out.last()["sfx"], "ultraman"), 1);
    h.game.realm = Realm::NETHER;
    h.game.setup_attractions();
    h.game.realm = Realm::OVERWORLD;
    h.game.setup_attractions();
    EXPECT_EQ(h.dump()["cards"], json::array({true, false, true, false, false, false}));
}
