/*
 * Checks the start screen, the row that adds a player, the painted logo and the bag, mostly by
 * touching widgets and then reading what changed. Most tests drive a HUD alone through HudRig,
 * where taps end up as named events in rig.raised and widgets show the new state. The scripted
 * ones run a whole game through GameHarness: touches go in as script text, and results come back
 * from the JSON dump, the game's own fields or the device. Events gather until cleared, so a test
 * that counts them first drops those raised while setting up.
 */
#include <gtest/gtest.h>
#include <array>
#include <cmath>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "engine/utf8.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"
#include "harness/hud_rig.h"

using glm::vec2;
using B = Blocks;
using json = nlohmann::json;

namespace {

// The active player is the second one, so a HUD that simply marked the first name would be caught.
// The pet, look and mode keep the defaults of HudProfile unless a test sets them.
HudProfile two_players() {
    HudProfile p;
    p.profiles = {"小棠", "朵朵"};
    p.active = "朵朵";
    return p;
}

// ---- Start screen --------------------------------------------------------------------------

TEST(HudStart, StartButtonStartsPlay) {
    // With false the rig begins on the start screen, as the next check confirms; without it the
    // rig is already in play.
    HudRig rig(false);
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Start));
    EXPECT_FALSE(rig.widget("ingame").visible);
    rig.tap(rig.center_of("start_game"));
    // Compares the whole list, so a second event from the same tap would fail too.
    EXPECT_EQ(rig.names(), std::vector<std::string>{"start_game_pressed"});
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Start));
    EXPECT_TRUE(rig.hud.playing());
    EXPECT_TRUE(rig.widget("ingame").visible);
}

TEST(HudStart, ShowingItReleasesHoldsAndClosesEveryPanel) {
    HudRig rig;
    for (HudPanel p : {HudPanel::Bag, HudPanel::Help, HudPanel::Realm}) rig.hud.open(p);
    rig.raised.clear();
    rig.hud.show_start_screen();
    // No finger is down, yet all three releases go out, in this order. The list is exact, so it
    // also shows that closing the realm panel this way raises no realm_panel_closed.
    EXPECT_EQ(rig.names(),
              (std::vector<std::string>{"action_break_held_changed", "action_jump_changed",
                                        "action_descend_changed"}));
    EXPECT_EQ(rig.hud.visible_panels(), (std::vector<std::string>{"start"}));
    EXPECT_FALSE(rig.hud.playing());
    EXPECT_FALSE(rig.widget("ingame").visible);
}

TEST(HudStart, PlayerRowListsEveryoneAndPicksOne) {
    HudRig rig(false);
    rig.hud.sync_profile_ui(two_players());
    auto& row = rig.widget("players");
    std::vector<std::string> captions;
    // Children that are no buttons are passed over, so the row may hold other widgets without
    // upsetting the captions.
    for (const auto& child : row.children())
        if (auto* b = dynamic_cast<ui::Button*>(child.get())) captions.push_back(b->text());
    EXPECT_EQ(captions, (std::vector<std::string>{"小棠", "朵朵", "+ 新玩家"}));
    auto& active = static_cast<ui::Button&>(rig.widget("player_朵朵"));
    auto& other = static_cast<ui::Button&>(rig.widget("player_小棠"));
    EXPECT_EQ(active.normal.fill, Color(0.28f, 0.68f, 0.28f, 0.85f));
    EXPECT_EQ(active.normal.border, Color::hex(0xb9f59a));
    EXPECT_EQ(other.normal.fill, Color(0.06f, 0.16f, 0.24f, 0.58f));
    // Taps the player who is not active, so the name raised has to come from the button and not
    // from the current profile.
    rig.tap(rig.center_of("player_小棠"));
    ASSERT_EQ(rig.raised.size(), 1u);
    EXPECT_EQ(rig.raised[0].name, "profile_selected");
    EXPECT_EQ(rig.raised[0].args, std::vector<std::string>{"小棠"});
}

TEST(HudStart, SubLineNamesThePet) {
    struct Case {
        const char* pet;
        bool shown;
        const char* tail;
    };
    // The unicorn is a pet the HUD doesn't know, and it falls back to the dog's line. The last row
    // shows that a hidden pet is left out whatever its type.
    for (Case c : {Case{"dog", true, "🐶 小狗旺财"}, Case{"cat", true, "🐱 小猫咪咪"},
                   Case{"rabbit", true, "🐰 小兔跳跳"}, Case{"dragon", true, "🐲 小星龙"},
                   Case{"unicorn", true, "🐶 小狗旺财"}, Case{"cat", false, "不带宠物"}}) {
        HudRig rig(false);
        HudProfile p = two_players();
        p.pet_type = c.pet;
        p.pet_visible = c.shown;
        rig.hud.sync_profile_ui(p);
        rig.hud.draw_list();
        bool found = false;
        // One drawn text has to equal the whole line, the fixed beginning plus the tail of this
        // case, so a line split over two texts would not count.
        for (const ui::TextCmd* t : rig.hud.draw_list().all<ui::TextCmd>())
            found |= t->text == std::string("青禾小学 · 一年级小建筑师  ·  ") + c.tail;
        EXPECT_TRUE(found) << c.pet << c.shown;
    }
}

TEST(HudStart, ModeButtonsRaiseAndHighlightAtOnce) {
    HudRig rig(false);
    // Both references are still read after sync_profile_ui below, so that call has to restyle
    // these buttons and not build new ones.
    auto& creative = static_cast<ui::Button&>(rig.widget("mode_creative"));
    auto& survival = static_cast<ui::Button&>(rig.widget("mode_survival"));
    EXPECT_EQ(creative.normal.fill, Color(0.22f, 0.56f, 0.24f, 0.82f));
    rig.tap(rig.center_of("mode_survival"));
    // The argument answers whether survival is on, so the creative button would be the "false"
    // side.
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"true"});
    EXPECT_EQ(survival.normal.fill, Color(0.62f, 0.22f, 0.22f, 0.82f));
    EXPECT_EQ(creative.normal.fill, Color(0.06f, 0.16f, 0.24f, 0.62f));
    EXPECT_EQ(survival.normal.border_width.w, 3.0f);
    HudProfile p = two_players();
    // The synced profile wins over the tap: survival was highlighted a moment ago, and a profile
    // without it brings the highlight back to creative.
    p.survival = false;
    rig.hud.sync_profile_ui(p);
    EXPECT_EQ(creative.normal.fill, Color(0.22f, 0.56f, 0.24f, 0.82f));
}

// The add row: "+ 新玩家" opens it, the field takes a name, "用这个名字" adds it.
class HudAddPlayer : public ::testing::Test {
  protected:
    HudAddPlayer() { rig.hud.sync_profile_ui(two_players()); }
    // The first tap toggles the row, so call this only while the row is closed; otherwise it would
    // close it and the text would have no field to go to.
    void open_and_type(const std::string& text) {
        rig.tap(rig.center_of("new_player"));
        rig.tap(rig.center_of("name_field"));
        rig.type(text);
    }
    ui::TextField& field() { return static_cast<ui::TextField&>(rig.widget("name_field")); }
    // Built on the start screen. Members are initialised before the constructor's body, so the
    // profiles are synced into a finished rig.
    HudRig rig{false};
};

TEST_F(HudAddPlayer, NewPlayerButtonTogglesTheRow) {
    EXPECT_FALSE(rig.widget("name_field").is_visible_in_tree());
    rig.tap(rig.center_of("new_player"));
    EXPECT_TRUE(rig.widget("name_field").is_visible_in_tree());
    rig.tap(rig.center_of("new_player"));
    EXPECT_FALSE(rig.widget("name_field").is_visible_in_tree());
}

TEST_F(HudAddPlayer, BlankNamesAreRefusedAndBlanksAroundTrimmed) {
    // An ideographic space between two ordinary ones. A trim that knew ASCII blanks alone would
    // leave the middle one and accept it as a name.
    open_and_type(" 　 ");
    rig.tap(rig.center_of("use_name"));
    EXPECT_TRUE(rig.raised.empty());
    // A refused name leaves the row open, so the child can type again at once.
    EXPECT_TRUE(rig.widget("name_field").is_visible_in_tree());
    // The refused blanks are still in the field, and without this they would stand in front of the
    // next name.
    field().set_text("");
    rig.tap(rig.center_of("name_field"));
    rig.type("  乐乐 ");
    rig.tap(rig.center_of("use_name"));
    ASSERT_EQ(rig.raised.size(), 1u);
    EXPECT_EQ(rig.raised[0].name, "profile_added");
    EXPECT_EQ(rig.raised[0].args, std::vector<std::string>{"乐乐"});
    // Accepting the name empties the field and closes the row, so the next player starts from
    // nothing.
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(rig.widget("name_field").is_visible_in_tree());
}

TEST_F(HudAddPlayer, FieldTakesTheKeyboardAndEnterAddsToo) {
    open_and_type("乐乐");
    EXPECT_TRUE(rig.hud.wants_keyboard());
    platform::InputEvent key;
    key.kind = platform::InputEvent::Kind::KeyDown;
    key.key = platform::Key::F;
    EXPECT_TRUE(rig.hud.handle_input(key));  // typing never flies
    // Enter does what the button does: the name is added and the keyboard given up, so later keys
    // can reach the game again.
    key.key = platform::Key::Enter;
    rig.hud.handle_input(key);
    ASSERT_EQ(rig.raised.size(), 1u);
    EXPECT_EQ(rig.raised[0].args, std::vector<std::string>{"乐乐"});
    EXPECT_FALSE(rig.hud.wants_keyboard());
}

// "+ 新玩家" opens the row with the field ready: the first letters typed already count.
TEST_F(HudAddPlayer, TheNewPlayerButtonGivesTheFieldTheKeyboard) {
    rig.tap(rig.center_of("new_player"));
    EXPECT_TRUE(rig.hud.wants_keyboard());
    rig.type("乐乐");
    EXPECT_EQ(field().text(), "乐乐");
    rig.tap(rig.center_of("new_player"));  // closing the row takes the keyboard away
    EXPECT_FALSE(rig.hud.wants_keyboard());
}

// A browser opens a phone's keyboard only inside the touch, so the device knows beforehand
// where a tap opens it: on "+ 新玩家" and, once shown, on the field (in window pixels).
TEST(HudAddPlayerDevice, TheDeviceKnowsWhereATapOpensTheKeyboard) {
    HudRig rig(false, 2560, 1440);  // twice the layout size
    rig.hud.sync_profile_ui(two_players());
    rig.frames(1);
    // Doubles the layout rectangle and rounds each number by itself: a left edge at 100.3 becomes
    // 200.6 and then 201. The comparison below is exact, so the HUD has to round in the same way.
    auto px = [&](const std::string& name) {
        ui::Rect r = rig.widget(name).global_rect();
        return platform::PixelRect{static_cast<int>(std::lround(r.pos.x * 2)),
                                   static_cast<int>(std::lround(r.pos.y * 2)),
                                   static_cast<int>(std::lround(r.size.x * 2)),
                                   static_cast<int>(std::lround(r.size.y * 2))};
    };
    EXPECT_EQ(rig.device.keyboard_targets, std::vector<platform::PixelRect>{px("new_player")});
    rig.tap(rig.center_of("new_player") * 2.0f);
    rig.frames(1);
    EXPECT_EQ(rig.device.keyboard_targets,
              (std::vector<platform::PixelRect>{px("new_player"), px("name_field")}));
    rig.hud.hide_start_screen();
    rig.hud.draw_list();  // the frame's drawing lays out and tells
    EXPECT_TRUE(rig.device.keyboard_targets.empty());
}

// With a phone's keyboard over the bottom of the screen, the name row and its button stand
// above it while the name is typed, and the start screen comes back down when it closes.
TEST(HudAddPlayerDevice, TheNameRowRisesAboveAnOnScreenKeyboard) {
    // The same phone lying and standing, since the height left above the keyboard differs greatly.
    for (auto [w, h] : {std::pair{844, 390}, std::pair{390, 844}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        HudRig rig(false, w, h);
        rig.hud.sync_profile_ui(two_players());
        rig.frames(1);
        rig.tap(rig.center_of("new_player"));
        rig.frames(1);
        float title_before = rig.widget("start_help").global_rect().pos.y;
        // On the lying phone the keyboard covers 175.5 of 390, so both widgets must end at 214.5
        // or higher. Standing, it covers 379.8 of 844 and the limit is 464.2.
        float keyboard = h * 0.45f;
        rig.device.set_keyboard_cover(keyboard);
        rig.frames(1);
        for (const char* name : {"name_field", "use_name"})
            EXPECT_LE(rig.widget(name).global_rect().end().y, h - keyboard) << name;
        rig.device.set_keyboard_cover(0.0f);
        rig.frames(1);
        // Exact equality on purpose: the screen returns to where it was, with no leftover of the
        // shift.
        EXPECT_EQ(rig.widget("start_help").global_rect().pos.y, title_before);
    }
}

// A finger's tap on a shown widget, through the script runner, in window pixels.
void tap_widget(GameHarness& h, const std::string& name) {
    vec2 c = h.game.hud->find_widget(name)->global_rect().center() * h.game.hud->ui_scale();
    // Press and release go in together and one frame follows, so the effects of the tap can be
    // read as soon as this returns.
    std::ostringstream s;
    s << "touch 0 press " << c.x << " " << c.y << "\ntouch 0 release " << c.x << " " << c.y
      << "\nframes 1\n";
    h.script(s.str());
}

// Pinyin being typed shows where the caret is, and the device hears where the field is (in
// window pixels) so the candidate list opens beside it.
TEST(HudAddPlayerScripted, TheComposingPinyinShowsInTheFieldAndTheDeviceKnowsWhereItIs) {
    GameHarness h;
    h.device.set_size(2560, 1440);  // twice the layout size
    h.frames(1);
    tap_widget(h, "new_player");
    tap_widget(h, "name_field");
    ui::Rect r = h.game.hud->find_widget("name_field")->global_rect();
    // Position first, then size, each doubled from layout units to window pixels.
    std::array<int, 4> expected{
        static_cast<int>(std::lround(r.pos.x * 2)), static_cast<int>(std::lround(r.pos.y * 2)),
        static_cast<int>(std::lround(r.size.x * 2)), static_cast<int>(std::lround(r.size.y * 2))};
    EXPECT_EQ(h.device.text_input_rect, expected);
    platform::InputEvent composing;
    // TextEditing carries letters still being composed. They belong in the field's composition and
    // are no part of a name until a TextInput event commits them.
    composing.kind = platform::InputEvent::Kind::TextEditing;
    composing.text = "duo";
    h.device.inject_event(composing);
    h.frames(1);
    json d = h.dump();
    // Stops the test before index 0 is read if no field is shown.
    ASSERT_EQ(d["hud"]["fields"].size(), 1u);
    EXPECT_EQ(d["hud"]["fields"][0]["composition"], "duo");
}

// The candidate list stays by the field whatever the window: at each size the device is told
// the field's rectangle as the dump shows it, turned into window pixels.
TEST(HudAddPlayerScripted, TheDeviceHearsTheDumpedFieldRectAtEverySize) {
    GameHarness h;
    h.frames(1);
    tap_widget(h, "new_player");
    tap_widget(h, "name_field");
    // The field is tapped once, before the loop, so it also has to keep the keyboard through every
    // resize.
    for (auto [w, h_px] : {std::pair{1280, 720}, {2560, 1440}, {844, 390}, {1180, 820}}) {
        h.device.set_size(w, h_px);
        h.frames(1);
        json d = h.dump();
        ASSERT_EQ(d["hud"]["fields"].size(), 1u) << w << "x" << h_px;
        // The scale comes from the same dump as the rectangle, so the two belong to the same frame
        // whatever the window size.
        float scale = d["ui_scale"].get<float>();
        std::array<int, 4> expected{};
        for (int i = 0; i < 4; ++i)
            expected[i] = static_cast<int>(
                std::lround(d["hud"]["fields"][0]["rect"][i].get<float>() * scale));
        EXPECT_EQ(h.device.text_input_rect, expected) << w << "x" << h_px;
    }
}

TEST(HudAddPlayerScripted, EightCodePointsOfChineseBecomeTheNewPlayer) {
    GameHarness h;
    tap_widget(h, "new_player");
    tap_widget(h, "name_field");
    platform::InputEvent typed;
    typed.kind = platform::InputEvent::Kind::TextInput;
    typed.text = "小棠的好朋友朵朵呀";  // nine: the ninth does not fit
    h.device.inject_event(typed);
    h.frames(1);
    tap_widget(h, "use_name");
    json d = h.dump();
    EXPECT_EQ(d["active_profile"], "小棠的好朋友朵朵");
    // Counts code points, not bytes: these eight characters take 24 bytes in UTF-8, so a limit on
    // bytes would cut the name much shorter.
    EXPECT_EQ(utf8::length(d["active_profile"].get<std::string>()), 8u);
    EXPECT_EQ(d["toasts"].back(), "欢迎新伙伴 小棠的好朋友朵朵！已为你建好专属存档！");
    // Adding a player makes it the active one but does not start play.
    EXPECT_EQ(d["panels"], json::array({"start"}));
}

TEST(HudLogo, PaintedGrassBlockWithAFace) {
    Image logo = GameHUD::paint_logo();
    ASSERT_EQ(logo.width(), 96);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    // Single pixels with exact colours. Column 20 turns from green to brown between rows 38 and
    // 45, and column 80 does so between 35 and 40 in darker shades, which tells the two sides of
    // the block apart.
    for (Case c : {Case{48, 31, 0x7ed957}, Case{20, 38, 0x5cae3c}, Case{20, 45, 0x93613f},
                   Case{80, 35, 0x4c9a31}, Case{80, 40, 0x74482c}, Case{66, 74, 0x74482c},
                   Case{58, 52, 0xffffff}, Case{61, 56, 0x263238}, Case{56, 63, 0xff9db0},
                   Case{67, 69, 0x263238}, Case{61, 66, 0x263238}})
        EXPECT_EQ(logo.get_pixel(c.x, c.y), Color::hex(c.rgb)) << c.x << "," << c.y;
    EXPECT_EQ(logo.get_pixel(2, 2).a, 0.0f);
    EXPECT_EQ(logo.get_pixel(5, 5).a, 0.0f);  // outside the rounded corner
    // Here only the relation is checked, more blue than red and fully opaque, so the exact shade
    // of the sky may change.
    Color sky = logo.get_pixel(48, 6);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_EQ(sky.a, 1.0f);
}

// ---- Bag -------------------------------------------------------------------------------------

class HudBag : public ::testing::Test {
  protected:
    // Opens the bag and then clears what opening raised, so the tests can expect an empty list
    // until they touch something.
    HudBag() {
        rig.hud.toggle(HudPanel::Bag);
        rig.frames(1);
        rig.raised.clear();
    }
    // Reads the ids back from the widget names in child order: "bag_item_115" loses its first nine
    // characters and gives 115. Each child of the grid therefore needs that prefix and a number,
    // or stoi throws.
    std::vector<int> grid_ids() {
        std::vector<int> ids;
        for (const auto& child : rig.widget("bag_scroll").children()[0]->children())
            ids.push_back(std::stoi(child->name.substr(std::string("bag_item_").size())));
        return ids;
    }
    ui::ScrollContainer& scroll() {
        return static_cast<ui::ScrollContainer&>(rig.widget("bag_scroll"));
    }
    // The centre of the first item of the grid's row 0.
    vec2 first_item() { return rig.center_of("bag_item_" + std::to_string(grid_ids()[0])); }
    HudRig rig;
};

TEST_F(HudBag, ListsBothTabsInTheirOrder) {
    std::vector<int> blocks(B::BLOCK_SLOTS.begin(), B::BLOCK_SLOTS.end());
    std::vector<int> props(B::PROP_SLOTS.begin(), B::PROP_SLOTS.end());
    EXPECT_EQ(grid_ids(), blocks);
    // Scrolls away from the top first; otherwise the check for 0 after changing tabs would prove
    // nothing.
    scroll().set_scroll(200);
    rig.tap(rig.center_of("tab_props"));
    EXPECT_EQ(grid_ids(), props);
    EXPECT_EQ(scroll().scroll(), 0.0f);
    rig.tap(rig.center_of("bag_close"));
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Bag));
    rig.hud.toggle(HudPanel::Bag);
    EXPECT_EQ(grid_ids(), props);  // the tab survives closing
    ui::Rect a = rig.widget("bag_item_115").global_rect(),
             b = rig.widget("bag_item_68").global_rect();
    // The two items stand side by side, so their left edges differ by one width of 102 and a gap
    // of 8, which is 110.
    EXPECT_EQ(b.pos.x - a.pos.x, 102 + 8);
    EXPECT_EQ(a.size, vec2(102, 86));
}

TEST_F(HudBag, ShortMovesChooseDragsScrollAndChooseNothing) {
    struct Case {
        vec2 move;
        bool chooses;
    };
    // Only the vertical way counts: 10 up or down still chooses, 11 is a drag. A move of 40
    // sideways chooses too, and stays inside the 102 wide item because it starts at its centre.
    for (Case c : {Case{{0, -10}, true}, Case{{0, 10}, true}, Case{{0, -11}, false},
                   Case{{40, 0}, true}, Case{{-40, 6}, true}}) {
        // A round that chose an item closed the bag, so each round opens it again and goes back to
        // the top.
        rig.hud.open(HudPanel::Bag);
        scroll().set_scroll(0);
        rig.frames(20);  // well after any earlier drag
        rig.raised.clear();
        vec2 at = first_item();
        rig.press(0, at);
        // The finger moves in two steps, as a real one would, so the distance must be measured
        // from the press: an 11 made of two moves of 5.5 is still a drag.
        rig.drag(0, at + c.move * 0.5f);
        rig.drag(0, at + c.move);
        rig.release(0, at + c.move);
        EXPECT_EQ(!rig.times_of("item_selected").empty(), c.chooses) << c.move.x << "," << c.move.y;
        EXPECT_EQ(rig.hud.is_open(HudPanel::Bag), !c.chooses);
    }
}

TEST_F(HudBag, DragScrollsWithTheFingerNeverAboveTheTop) {
    vec2 at = first_item() + vec2(0, 200);
    rig.press(0, at);
    rig.drag(0, at + vec2(0, -150));
    EXPECT_FLOAT_EQ(scroll().scroll(), 150);
    // From 150 above the start to 300 below it is 450 down. A scroll of 150 less 450 would be
    // -300, and it stops at 0.
    rig.drag(0, at + vec2(0, 300));
    EXPECT_FLOAT_EQ(scroll().scroll(), 0);
    rig.release(0, at);
    // This tap follows the drag without a frame between and still works, so the pause after a drag
    // that the next test checks does not hold back the arrow buttons.
    rig.tap(rig.center_of("bag_down"));
    EXPECT_FLOAT_EQ(scroll().scroll(), 160);
    rig.tap(rig.center_of("bag_up"));
    // The first tap takes 160 back to 0, and the second shows that the button cannot go above the
    // top.
    rig.tap(rig.center_of("bag_up"));
    EXPECT_FLOAT_EQ(scroll().scroll(), 0);
    EXPECT_TRUE(rig.raised.empty());
}

TEST_F(HudBag, TapJustAfterADragIsIgnored) {
    for (auto [wait_frames, chooses] : {std::pair{6, false}, std::pair{12, true}}) {
        rig.hud.open(HudPanel::Bag);
        scroll().set_scroll(0);
        rig.raised.clear();
        vec2 at = first_item() + vec2(0, 100);
        rig.press(0, at);
        // A move of 30 is well past the 10 that still counts as a tap, so this one is a drag.
        rig.drag(0, at + vec2(0, -30));
        rig.release(0, at + vec2(0, -30));
        rig.frames(wait_frames);  // 100 ms, then 200 ms
        // The list has just scrolled, so the item's centre is measured again and not taken from
        // before the drag.
        rig.tap(first_item());
        EXPECT_EQ(!rig.times_of("item_selected").empty(), chooses) << wait_frames;
    }
}

TEST_F(HudBag, LockedSwordAsksForTheTempleUntilUnlocked) {
    rig.tap(rig.center_of("tab_props"));
    auto& sword = rig.widget("bag_item_105");
    // An item holds one content widget whose first child is the picture and whose second is the
    // name; the casts rely on that order.
    auto* icon = static_cast<ui::PictureRect*>(sword.children()[0]->children()[0].get());
    auto* name = static_cast<ui::Label*>(sword.children()[0]->children()[1].get());
    EXPECT_EQ(icon->tint, Color(0.5f, 0.5f, 0.5f, 0.8f));
    EXPECT_EQ(name->text(), "🔒黄金圣剑");
    rig.raised.clear();
    // Brings the sword into view, since a tap on an item scrolled out of the list would not reach
    // it.
    scroll().set_scroll(scroll().max_scroll());
    rig.tap(rig.center_of("bag_item_105"));
    EXPECT_EQ(rig.names(), std::vector<std::string>{"locked_sword_clicked"});
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Bag));
    rig.state.golden_sword = true;
    // The sword is unlocked in the state alone, and the HUD picks it up on the next frame.
    rig.frames(1);
    // Found again by name and not through the earlier pointers, which would dangle if the grid was
    // rebuilt on unlocking.
    EXPECT_EQ(static_cast<ui::Label*>(rig.widget("bag_item_105").children()[0]->children()[1].get())
                  ->text(),
              "黄金圣剑");
    rig.tap(rig.center_of("bag_item_105"));
    EXPECT_EQ(rig.raised.back().name, "item_selected");
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"105"});
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Bag));
}

TEST_F(HudBag, TapOutsideTheCardClosesAndTheHeldItemIsMarked) {
    auto& grass = static_cast<ui::Button&>(rig.widget("bag_item_1"));
    EXPECT_EQ(grass.normal.border, Color::hex(0xffd54f));
    EXPECT_EQ(static_cast<ui::Button&>(rig.widget("bag_item_3")).normal.fill,
              Color(1, 1, 1, 0.08f));
    ui::Rect card = rig.widget("bag_card").global_rect();
    // Just inside the top edge, 2% of the way down: 10 below it on a card 500 high. A touch there
    // has no item under it but still belongs to the card.
    rig.tap(card.pos + vec2(card.size.x * 0.5f, card.size.y * 0.02f));  // on the card: stays
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Bag));
    rig.tap(vec2(card.pos.x - 20, 300));
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Bag));
    // Neither touch chose an item, and closing the bag raises no event of its own.
    EXPECT_TRUE(rig.raised.empty());
}

TEST(HudBagScripted, ChosenItemReachesTheHotbar) {
    GameHarness h;
    h.start_playing();
    // Uses layout coordinates as they are, so it needs a window whose ui_scale is 1; at other
    // sizes tap_widget is the one to use.
    auto tap = [&](const std::string& name) {
        vec2 c = h.game.hud->find_widget(name)->global_rect().center();
        std::ostringstream s;
        s << "touch 2 press " << c.x << " " << c.y << "\ntouch 2 release " << c.x << " " << c.y
          << "\nframes 1\n";
        h.script(s.str());
    };
    tap("bag_button");
    EXPECT_TRUE(h.dump()["modal"]);
    tap("bag_item_68");  // the lucky block, first in the grid
    EXPECT_EQ(h.game.selected_item, B::LUCKY_BLOCK);
    // The chosen block takes the first slot, ahead of grass and the torch, and the row holds
    // three.
    EXPECT_EQ(h.game.quick_slots, (std::vector<int>{B::LUCKY_BLOCK, B::GRASS, B::TORCH_ITEM}));
    EXPECT_FALSE(h.game.hud->is_open(HudPanel::Bag));
    // The slot's picture is read after one more frame, so the hotbar has had the chance to follow
    // the new slots.
    h.frames(1);
    auto* icon =
        static_cast<ui::PictureRect*>(h.game.hud->find_widget("slot0")->children()[0].get());
    // Compares texture pointers, so the slot has to share the atlas's own icon for the block.
    EXPECT_EQ(icon->texture, h.game.atlas.get_item_icon(B::LUCKY_BLOCK));
}

}  // namespace
