/*
 * Runs small text scripts against a whole game and checks what they change, print and report as
 * errors. A harness keeps one game over several runs, so a test can dump the screen, work out
 * where a button lies and tap it in the next run. Dumps come back as JSON in the order they were
 * asked for, and world_at answers as lines of text. Most checks read the dump; some compare it
 * with the game's own state.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

#include "game/world/blocks.h"
#include "harness/game_harness.h"

using json = nlohmann::json;

namespace {

// The shown button (or text field) with this name in a dump, or null.
const json* button(const json& dump, const std::string& name) {
    // The result points into the dump, so the dump must outlive it.
    for (const char* kind : {"buttons", "fields"})
        for (const json& b : dump["hud"][kind])
            if (b["name"] == name) return &b;
    return nullptr;
}

// A tap in the middle of a dumped button, in window pixels.
std::string tap_on(const json& dump, const std::string& name) {
    const json* b = button(dump, name);
    EXPECT_NE(b, nullptr) << name;
    if (!b) return "";
    // A rectangle is x, y, width, height in layout units, while touches are in window pixels. With
    // x 10, width 40 and scale 2 the tap lands at (10 + 20) * 2 = 60.
    float scale = dump["ui_scale"];
    const json& r = (*b)["rect"];
    std::string x = std::to_string((r[0].get<float>() + r[2].get<float>() / 2) * scale);
    std::string y = std::to_string((r[1].get<float>() + r[3].get<float>() / 2) * scale);
    // A frame follows the press and another the release, so the game handles them as separate
    // moments.
    return "touch 0 press " + x + " " + y + "\nframes 1\ntouch 0 release " + x + " " + y +
           "\nframes 1\n";
}

}  // namespace

TEST(ScriptRunner, DumpShowsTheDoorRecordOfAPlacedDoor) {
    GameHarness h;
    // The yaw of about pi faces the player along the z axis, so the door stays in the player's own
    // x column: 46.5 falls in cell 46.
    auto out = h.run(
        "event start_game_pressed\n"
        "set ppos 46.5 15 48.5\nset pyaw 3.14159\nset ppitch -1.0\nframes 1\n"
        "event item_selected " +
        std::to_string(Blocks::DOOR_ITEM) + "\nevent action_place_pressed\n" + "frames 1\ndump\n");
    const json& doors = out.last()["doors"];
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]["open"], false);
    EXPECT_EQ(doors[0]["pos"][1], 15);  // standing on the ground in front of the player
    EXPECT_EQ(doors[0]["pos"][0], 46);
    for (const char* props : {"torches", "beds", "chests"})
        EXPECT_TRUE(out.last()[props].is_array()) << props;
}

TEST(ScriptRunner, DumpShowsEachShownButtonAsDrawn) {
    GameHarness h;
    auto out = h.run(
        "event start_game_pressed\nframes 1\ndump\n"
        "event action_stack_toggled\nframes 1\ndump\n");
    // The first dump is from before the toggle and the second from after it, so caption and fill
    // must differ between them.
    const json* before = button(out.dumps[0], "stack");
    const json* after = button(out.dumps[1], "stack");
    ASSERT_TRUE(before && after);
    EXPECT_EQ((*before)["caption"], "叠 ↑");
    EXPECT_EQ((*after)["caption"], "叠 ↑ 开");
    EXPECT_NE((*before)["fill"], (*after)["fill"]);
    // Rectangles are in the HUD's layout units and lie on the screen.
    const json& screen = out.last()["screen"];
    for (const json& b : out.last()["hud"]["buttons"]) {
        const json& r = b["rect"];
        EXPECT_GE(r[0].get<float>(), 0.0f) << b["name"];
        EXPECT_LE(r[0].get<float>() + r[2].get<float>(), screen[0].get<float>()) << b["name"];
        EXPECT_LE(r[1].get<float>() + r[3].get<float>(), screen[1].get<float>()) << b["name"];
        EXPECT_EQ(b["fill"].get<std::string>().size(), 9u);  // #rrggbbaa
    }
    // Hidden buttons (sneaking outside the ancient city) are not listed.
    EXPECT_EQ(button(out.last(), "sneak"), nullptr);
}

TEST(ScriptRunner, EventsListWhatATapOnTheBreakButtonRaised) {
    GameHarness h;
    // This run only brings up the play screen and its layout; the tap in the next run acts on the
    // same game.
    auto first = h.run("event start_game_pressed\nframes 1\ndump\n");
    auto out = h.run(tap_on(first.last(), "break") + "dump\ndump\n");
    // The order matters: the hold begins, the press counts, and the release ends the hold.
    json expected = json::array({{{"name", "action_break_held_changed"}, {"args", {"true"}}},
                                 {{"name", "action_break_pressed"}, {"args", json::array()}},
                                 {{"name", "action_break_held_changed"}, {"args", {"false"}}}});
    EXPECT_EQ(out.dumps[0]["events"], expected);
    EXPECT_TRUE(out.dumps[1]["events"].empty());  // each event is in one dump only
}

TEST(ScriptRunner, HudTextsShowThePillHeartsAndQuickSlots) {
    GameHarness h;
    auto out = h.run(
        "event mode_changed true\nevent start_game_pressed\nset health 7\n"
        "event item_selected " +
        std::to_string(Blocks::PLANKS) + "\nframes 1\ndump\n");
    const json& hud = out.last()["hud"];
    EXPECT_EQ(hud["item_pill"], std::string(Blocks::get_def(Blocks::PLANKS).name));
    // Health 7 shows as seven red hearts and three white ones, ten in all.
    EXPECT_EQ(hud["hearts"], "生存 ❤️❤️❤️❤️❤️❤️❤️🤍🤍🤍");
    ASSERT_EQ(hud["quick_slots"].size(), 3u);
    int selected = 0;
    for (const json& slot : hud["quick_slots"]) {
        EXPECT_EQ(slot["name"], std::string(Blocks::get_def(slot["item"]).name));
        // Each flag adds 0 or 1, so a sum of 1 means exactly one slot is selected.
        selected += slot["selected"].get<bool>();
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(out.last()["him_mode"], false);
    EXPECT_EQ(out.last()["time_auto"], true);
    EXPECT_EQ(out.last()["respawn_pos"].size(), 3u);

    // The same game goes on here, so the switch is tested in the middle of play.
    auto creative = h.run("event mode_changed false\nframes 1\ndump\n");
    EXPECT_EQ(creative.last()["hud"]["hearts"], "");  // hidden in creative mode
}

TEST(ScriptRunner, QuotedArgumentsKeepTheirSpaces) {
    GameHarness h;
    auto out = h.run("event profile_added \"Tom Lee\"\nframes 1\ndump\n");
    // The quoted name arrives as one argument, joins the end of the list and becomes the active
    // profile.
    EXPECT_EQ(out.last()["profiles"], json({"小棠", "朵朵", "Tom Lee"}));
    EXPECT_EQ(out.last()["active_profile"], "Tom Lee");
}

TEST(ScriptRunner, BadLinesStopTheScriptNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each script breaks one rule, and the whole message is compared, so rewording an error means
    // changing it here too. The case with "frames 1" first shows that lines are counted from 1 and
    // that good lines before the bad one still run.
    const Case cases[] = {
        {"event profile_added \"Tom", "script line 1: a quote is never closed"},
        {"frames 1\ndt 0", "script line 2: dt takes seconds above 0, at most 1"},
        {"world_at moon 1 2 3", "script line 1: unknown realm moon"},
        {"world_at 1 2", "script line 1: 'world_at' needs 3 argument(s)"},
        {"type a b c", "script line 1: type takes TEXT and an optional COMPOSING: quote spaces"},
        {"jump", "script line 1: unknown command jump"},
        {"fill 1 2 3 4 5 6", "script line 1: 'fill' needs 7 argument(s)"},
        {"fill 1 2 3 4 5 6 1 solid",
         "script line 1: fill takes [REALM] X0 Y0 Z0 X1 Y1 Z1 BLOCK [checker]"},
        {"fill 1 2 3 4 5 6 80", "script line 1: no block 80"},
        {"fill moon 1 2 3 4 5 6 1", "script line 1: unknown realm moon"},
        {"fill 1 2 3 4 5 six 1", "script line 1: bad fill arguments"},
    };
    // A new game for every case keeps one script's error from reaching the next.
    for (const Case& c : cases) {
        GameHarness h;
        h.runner.load_text(c.script);
        while (h.runner.tick()) h.step();
        EXPECT_EQ(h.runner.error(), c.error) << c.script;
    }
}

TEST(ScriptRunner, DtSetsTheFrameTimeOfTheFramesThatFollow) {
    GameHarness h;
    auto out = h.run(
        "event start_game_pressed\nset world_time 0.25\nframes 1\ndump\n"
        "dt 0.05\nframes 72\ndump\n");
    // 72 frames of 0.05 s are 3.6 s: a hundredth of a 360-second day.
    double moved =
        out.dumps[1]["world_time"].get<double>() - out.dumps[0]["world_time"].get<double>();
    // Only the difference between the dumps counts, so the frame before the first dump, run at the
    // earlier frame time, does not matter.
    EXPECT_NEAR(moved, 0.01, 1e-4);
    // The frame time stays set after the script has ended.
    EXPECT_DOUBLE_EQ(h.runner.frame_seconds(), 0.05);
}

TEST(ScriptRunner, WorldAtReadsAnotherRealmFromTheOverworld) {
    GameHarness h;
    // The block is put straight into the nether's grid while the player stays in the overworld, so
    // the first line can only come from the other realm.
    h.game.grid(Realm::NETHER).set_block(10, 20, 30, Blocks::OBSIDIAN, false);
    auto out = h.run(
        "world_at nether 10 20 30\nworld_at 10 20 30\nworld_at overworld 48 0 48\n"
        "dump\n");
    ASSERT_EQ(out.lines.size(), 3u);
    // Without a realm name the same coordinates are read from the overworld.
    EXPECT_EQ(out.lines[0], std::to_string(Blocks::OBSIDIAN));
    EXPECT_EQ(out.lines[1], std::to_string(h.game.overworld.get_block(10, 20, 30)));
    EXPECT_EQ(out.lines[2], std::to_string(h.game.overworld.get_block(48, 0, 48)));
    EXPECT_EQ(out.last()["realm"], "overworld");
}

TEST(ScriptRunner, FillBuildsABoxOrALatticeAsTheChildsEditsAndTheSaveFollows) {
    GameHarness h;
    // A copy of the generated nether, taken before the fill, to count the changed cells against.
    const std::vector<std::uint8_t> before = h.game.grid(Realm::NETHER).blocks;
    // Corners in either order; the box reaching past the grid's floor is cut at it.
    auto out = h.run("fill nether 13 22 33 10 -5 30 " + std::to_string(Blocks::GOLD) +
                     " checker\nfill 3 20 3 4 21 3 " + std::to_string(Blocks::PLANKS) +
                     "\nworld_at nether 10 20 30\nworld_at nether 11 20 30\n"
                     "world_at nether 13 22 32\nworld_at 4 21 3\ndump\n");
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[0], std::to_string(Blocks::GOLD));  // 10 + 20 + 30 is even
    // 11 + 20 + 30 is odd, so the lattice puts air here instead of leaving the old block.
    EXPECT_EQ(out.lines[1], std::to_string(Blocks::AIR));
    EXPECT_EQ(out.lines[2], std::to_string(Blocks::AIR));  // 13 + 22 + 32 is odd
    // Without "checker" the box is solid, so its far corner is filled whatever its sum.
    EXPECT_EQ(out.lines[3], std::to_string(Blocks::PLANKS));
    // Every cell of the box changed from the generated nether is one edit, the air ones too.
    const WorldData& nether = h.game.grid(Realm::NETHER);
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += nether.blocks[i] != before[i] ? 1 : 0;
    // Without this, a fill that did nothing would pass the next check with 0 equal to 0.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(out.last()["edits"]["nether"], changed);
    EXPECT_EQ(out.last()["save_dirty"], true);
}

TEST(ScriptRunner, SaveNowWritesThePendingSaveAndFilesListsIt) {
    GameHarness h;
    auto out = h.run(
        "event start_game_pressed\nset ppos 48.5 15 48.5\nset ppitch -1.42\n"
        "frames 1\nevent item_selected " +
        std::to_string(Blocks::PLANKS) +
        "\nevent action_place_pressed\nframes 1\nfiles\nsave_now\nfiles\ndump\n");
    // Turns a listing into name and size pairs, so a file can be looked up whatever its place in
    // the list.
    auto names = [](const json& listing) {
        std::map<std::string, std::uintmax_t> sizes;
        for (const json& f : listing["files"]) sizes[f["name"]] = f["size"];
        return sizes;
    };
    std::string save = h.game.save_mgr.get_save_path("小棠");
    // The files command answers among the dumps too: the first listing is from before save_now,
    // the second from after it, and the real dump comes last.
    auto before = names(out.dumps[0]), after = names(out.dumps[1]);
    EXPECT_TRUE(before.count(SaveMgr::META_FILE));
    EXPECT_FALSE(before.count(save));  // the countdown has not run out yet
    ASSERT_TRUE(after.count(save));
    // The listed size must match the bytes actually stored.
    EXPECT_EQ(after[save], h.device.read_file(save)->size());
    EXPECT_EQ(out.last()["save_dirty"], false);
}

TEST(ScriptRunner, TypeComposesThenCommitsIntoTheFocusedField) {
    GameHarness h;
    // Three runs are needed because each tap depends on a layout from the dump before it: the name
    // field shows only once the new player button is tapped.
    auto first = h.run("dump\n");
    auto shown = h.run(tap_on(first.last(), "new_player") + "dump\n");
    auto out = h.run(tap_on(shown.last(), "name_field") + "type 小棠 xiaotang\nframes 1\n" +
                     "type \"A B\"\nframes 1\ndump\n");
    const json* field = button(out.last(), "name_field");
    ASSERT_NE(field, nullptr);
    // The second commit is added after the first, and the composing text "xiaotang" never ends up
    // in the field.
    EXPECT_EQ((*field)["text"], "小棠A B");
    EXPECT_EQ((*field)["composition"], "");  // the commit ended the composition
}

// A screenshot is of the frame right after the line, once, and the script goes on after it.
TEST(ScriptRunner, AScreenshotIsOfTheNextFrameAndTakenOnce) {
    GameHarness h;
    h.runner.load_text("frames 2\nscreenshot a.png\nset world_time 0.9\nscreenshot b.png\n");
    std::vector<std::string> taken;  // "frame:path" for every picture asked for
    int frame = 0;
    // Two frames pass first, so a.png is asked for in frame 3. Setting the time uses up no frame,
    // which puts b.png in frame 4. The picture is asked for after the frame has run, as a real
    // caller would draw it.
    while (h.runner.tick()) {
        h.game.frame(h.runner.frame_seconds());
        ++frame;
        if (auto shot = h.runner.take_screenshot())
            taken.push_back(std::to_string(frame) + ":" + *shot);
    }
    ASSERT_FALSE(h.runner.failed()) << h.runner.error();
    EXPECT_EQ(taken, (std::vector<std::string>{"3:a.png", "4:b.png"}));
    // The set between the two screenshots took effect, and the single frame after it moves the
    // time only slightly.
    EXPECT_NEAR(h.game.world_time, 0.9, 0.01);
    // Taking a screenshot request clears it, so none is left at the end.
    EXPECT_FALSE(h.runner.take_screenshot());
}
