// The pause, help, map, appearance and realm panels, touched as a child touches them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "game/world/world.h"
#include "harness/hud_rig.h"

namespace {

using Args = std::vector<std::string>;

// One rig serves a whole test, so events pile up in rig.raised until a test clears it. The helpers
// tap by widget name and then read captions, panels or the newest event, which makes the order of
// clearing and tapping part of each check.
class HudMenus : public ::testing::Test {
  protected:
    void tap(const std::string& name) {
        // center_of answers in layout units while a touch comes in window pixels, so the point is
        // scaled first. At a scale of 2, a button centred on (100, 50) is touched at (200, 100).
        rig.tap(rig.center_of(name) * rig.hud.ui_scale());
        rig.frames(1);
    }
    std::string caption(const std::string& name) {
        // A widget that is no button gives "", so a wrong name in a test fails on the comparison
        // instead of on a null pointer.
        auto* b = dynamic_cast<ui::Button*>(&rig.widget(name));
        return b ? b->text() : "";
    }
    // What was raised besides the releases of holds that opening a panel sends.
    std::vector<std::string> raised_besides_releases() const {
        // The filter drops whatever contains "_changed", and that takes in appearance_changed too.
        // A test about the look has to read rig.raised itself.
        std::vector<std::string> out;
        for (const std::string& n : rig.names())
            if (n.find("_changed") == std::string::npos) out.push_back(n);
        return out;
    }
    // The last event raised, or "" for none.
    std::string last() const { return rig.raised.empty() ? "" : rig.raised.back().name; }
    // An event without arguments and no event at all both give an empty list, so a check on the
    // arguments needs last() beside it.
    Args last_args() const { return rig.raised.empty() ? Args{} : rig.raised.back().args; }

    HudRig rig;
};

}  // namespace

TEST_F(HudMenus, EveryPauseButtonClosesThePanelAndRaisesItsEvent) {
    struct Case {
        const char* button;
        const char* event;  // "" for none
        Args args;
        std::vector<std::string> panels_after;
    };
    // The four rows with an event leave no panel open, and the appearance row swaps one panel for
    // another.
    const Case cases[] = {
        {"pause_continue", "", {}, {}},
        {"pause_spawn", "teleport_requested", {"spawn"}, {}},
        {"pause_desert", "teleport_requested", {"desert"}, {}},
        {"pause_ancient", "teleport_requested", {"ancient"}, {}},
        {"pause_switch", "switch_player_pressed", {}, {}},
        {"pause_him", "toggle_him_pressed", {}, {}},
        {"pause_appearance", "", {}, {"appearance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The appearance row leaves its panel open. Closing it here lets the rows stand in any
        // order, because the next check wants the pause panel alone.
        rig.hud.close(HudPanel::Appearance);
        tap("pause");
        EXPECT_EQ(rig.hud.visible_panels(), std::vector<std::string>{"pause"});
        // Opening the pause has already raised its releases. Clearing them leaves just what the
        // button under test brings about.
        rig.raised.clear();
        tap(c.button);
        EXPECT_EQ(rig.hud.visible_panels(), c.panels_after);
        // An event of "" starts with the terminating zero, so this is false for the rows that
        // expect no event.
        if (*c.event) {
            EXPECT_EQ(last(), c.event);
            EXPECT_EQ(last_args(), c.args);
        } else {
            // The appearance button opens a panel of its own, which may send releases again, so a
            // plain check for an empty list would be too strict.
            EXPECT_TRUE(raised_besides_releases().empty()) << last();
        }
    }
}

TEST_F(HudMenus, OpeningThePauseReleasesAHeldJump) {
    // Finger 1 is put down and never lifted in this test, so a "false" for the jump has to come
    // from opening the panel.
    rig.press(1, rig.center_of("jump"));
    rig.frames(1);
    tap("pause");
    std::vector<std::string> names = rig.names();
    // Searching from the back finds the newest jump event, since the press itself raised the same
    // name earlier.
    auto it = std::find(names.rbegin(), names.rend(), "action_jump_changed");
    ASSERT_NE(it, names.rend());
    // Turns the reverse iterator into a forward index. With three names and the match in the
    // middle, rend() - it is 2 and the index is 1. This needs names() to keep one entry per raised
    // event, in the same order.
    EXPECT_EQ(rig.raised[static_cast<std::size_t>(names.rend() - it - 1)].args, Args{"false"});
    EXPECT_TRUE(rig.hud.is_modal_open());
}

TEST_F(HudMenus, TheWorldResetsOnlyOnTheSecondPressAndForgetsTheFirstWhenClosed) {
    tap("pause");
    rig.raised.clear();
    // The first press only arms the button: the panel stays, the caption turns into a warning and
    // no event goes out.
    tap("pause_reset");
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Pause));
    EXPECT_EQ(caption("pause_reset"), "⚠️ 现在的建筑会清空，再点一次确定");
    EXPECT_TRUE(rig.raised.empty());

    tap("pause_continue");
    tap("pause");
    // The plain caption shows that closing the panel disarmed the button. Without that, one stray
    // press after reopening would empty the world.
    EXPECT_EQ(caption("pause_reset"), "换一个新世界");
    tap("pause_reset");
    // The press before this armed the button afresh, so the confirmation has to come from the next
    // one.
    rig.raised.clear();
    tap("pause_reset");
    EXPECT_EQ(last(), "reset_world_confirmed");
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Pause));
    EXPECT_FALSE(rig.hud.reset_armed());
}

TEST_F(HudMenus, ALandmarkClosesTheMapBeforeTheTripIsRaised) {
    const std::pair<const char*, const char*> landmarks[] = {
        {"map_home", "home"},         {"map_school", "school"},   {"map_plaza", "plaza"},
        {"map_desert", "desert"},     {"map_ancient", "ancient"}, {"map_shanhai", "shanhai"},
        {"map_end_gate", "end_gate"}, {"map_trial", "trial"}};
    // Starts as true so that the check below fails if the handler never sees a trip.
    bool map_up_when_raised = true;
    // Whether the map is still up must be sampled inside the handler, because after the tap it is
    // closed whichever came first. The handler also records the event, since last() and
    // last_args() read rig.raised.
    rig.hud.set_action_handler([&](const std::string& name, const Args& args) {
        rig.raised.push_back({name, args, rig.seconds});
        if (name == "teleport_requested") map_up_when_raised = rig.hud.is_open(HudPanel::Map);
    });
    for (const auto& [button, id] : landmarks) {
        SCOPED_TRACE(button);
        tap("map");
        EXPECT_TRUE(rig.hud.is_open(HudPanel::Map));
        tap(button);
        EXPECT_EQ(last(), "teleport_requested");
        // Nothing clears rig.raised between rows, but the ids all differ, so an event left from
        // the row before would fail here.
        EXPECT_EQ(last_args(), Args{id});
        EXPECT_FALSE(map_up_when_raised);
    }
    tap("map");
    tap("map_close");
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Map));
    tap("map");
    rig.hud.toggle(HudPanel::Map);  // the map key
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Map));
}

TEST_F(HudMenus, TheMapShowsTheLiveMapWhileItIsOpen) {
    WorldData w;
    w.rebuild_surface();
    rig.hud.update_map_texture(w, glm::vec3(48, 16, 48), 0.0f, false);
    EXPECT_EQ(rig.hud.map_texture(), nullptr);  // nobody is looking
    tap("map");
    // The same call as before with the same arguments; the open panel is the one difference, so it
    // decides whether a texture is made.
    rig.hud.update_map_texture(w, glm::vec3(48, 16, 48), 0.0f, false);
    auto* picture = dynamic_cast<ui::PictureRect*>(&rig.widget("map_picture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->texture, nullptr);
    // Compares pointers: the panel has to show the HUD's own texture, not a copy that would stop
    // following it.
    EXPECT_EQ(picture->texture, rig.hud.map_texture());
    EXPECT_EQ(picture->texture->image.width(), GameHUD::MAP_SIZE);
}

TEST_F(HudMenus, HelpClosesFromItsMarginButNotFromItsCard) {
    tap("help");
    ASSERT_TRUE(rig.hud.is_open(HudPanel::Help));
    rig.tap(rig.center_of("help_card"));
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Help));
    rig.press(0, glm::vec2(4, 4));  // the dark margin, on the way down
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Help));
    // Lifts the finger that closed the panel, so the taps in the loop start with no touch down.
    rig.release(0, glm::vec2(4, 4));
    for (const char* close : {"help_close", "help_ok"}) {
        tap("help");
        tap(close);
        EXPECT_FALSE(rig.hud.is_open(HudPanel::Help)) << close;
    }
}

TEST_F(HudMenus, HelpScrollsWithTheFirstMoveOfTheFingerAndStopsAtTheTop) {
    tap("help");
    auto& list = dynamic_cast<ui::ScrollContainer&>(rig.widget("help_scroll"));
    // If the text fitted the panel there would be nothing to scroll, and the checks below would
    // mean nothing.
    ASSERT_GT(list.max_scroll(), 0.0f);
    glm::vec2 at = rig.center_of("help_scroll");
    rig.press(0, at);
    rig.drag(0, at - glm::vec2(0, 3));  // three pixels up: the text follows at once
    rig.frames(1);
    EXPECT_FLOAT_EQ(list.scroll(), 3.0f);
    // The finger goes from 3 above its start to 200 below it, 203 in all. From a scroll of 3 that
    // would lead to -200, which is held at 0.
    rig.drag(0, at + glm::vec2(0, 200));  // far down past the top
    rig.release(0, at + glm::vec2(0, 200));
    EXPECT_FLOAT_EQ(list.scroll(), 0.0f);
    // Lifting the finger after a drag is not taken for a tap that closes the panel.
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Help));

    // What it shows is what the dump reads: the first row now, the hint under the last row only
    // once scrolled.
    auto texts = rig.hud.panel_texts("help");
    // texts is captured by reference, so the same lambda reads the new list once texts is assigned
    // again after scrolling.
    auto has = [&](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("怎么玩？"));
    EXPECT_TRUE(has("摇杆走路"));
    EXPECT_FALSE(has("💡 试试看"));
    list.set_scroll(list.max_scroll());
    texts = rig.hud.panel_texts("help");
    EXPECT_TRUE(has("💡 试试看"));
    EXPECT_FALSE(has("摇杆走路"));
}

TEST_F(HudMenus, TheRealmSelectorRaisesTheChosenWorld) {
    const std::pair<const char*, const char*> worlds[] = {{"realm_shanhai", "shanhai"},
                                                          {"realm_aether", "aether"},
                                                          {"realm_nether", "nether"},
                                                          {"realm_end", "end"},
                                                          {"realm_overworld", "overworld"}};
    for (const auto& [button, id] : worlds) {
        SCOPED_TRACE(button);
        // Choosing a world closes the panel, so each round opens it again.
        rig.hud.open(HudPanel::Realm);
        rig.frames(1);
        tap(button);
        EXPECT_EQ(last(), "realm_selected");
        EXPECT_EQ(last_args(), Args{id});
        EXPECT_FALSE(rig.hud.is_open(HudPanel::Realm));
    }
    rig.hud.open(HudPanel::Realm);
    rig.frames(1);
    // Staying raises an event of its own and no realm_selected, so a listener can tell a refusal
    // from a choice.
    tap("realm_stay");
    EXPECT_EQ(last(), "realm_panel_closed");
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Realm));
}

// ---- Appearance ----------------------------------------------------------------------------

TEST_F(HudMenus, EveryAcceptedPressRaisesTheWholeLook) {
    HudProfile p;
    p.profiles = {"小棠"};
    p.active = "小棠";
    rig.hud.sync_profile_ui(p);
    rig.hud.open(HudPanel::Appearance);
    rig.frames(1);
    struct Case {
        const char* button;
        Args raised;
        const char* vis_caption;
    };
    // The rows build on each other in one rig, so their order matters. Arguments are skin, pet and
    // whether the pet shows: pet_visible turns the last to "false", and pet_cat then changes the
    // pet and turns it back to "true" in a single event.
    const Case cases[] = {
        {"skin_boy", {"boy", "dog", "true"}, "🐾 显示宠物：开"},  // the same skin still counts
        {"skin_girl", {"girl", "dog", "true"}, "🐾 显示宠物：开"},
        {"pet_visible", {"girl", "dog", "false"}, "🐾 显示宠物：关"},
        {"pet_cat", {"girl", "cat", "true"}, "🐾 显示宠物：开"},  // and shown again at once
        {"skin_him", {"him", "cat", "true"}, "🐾 显示宠物：开"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        rig.raised.clear();
        tap(c.button);
        // Exactly one event per press, even for pet_cat, which changes two values at once.
        ASSERT_EQ(rig.raised.size(), 1u);
        EXPECT_EQ(last(), "appearance_changed");
        EXPECT_EQ(last_args(), c.raised);
        EXPECT_EQ(caption("pet_visible"), c.vis_caption);
    }
    // Looks the button up anew at each call, so the border is the one after the latest tap.
    auto border = [&](const std::string& name) {
        return dynamic_cast<ui::Button&>(rig.widget(name)).normal.border;
    };
    EXPECT_EQ(border("skin_him"), Color::hex(0xb9f59a));
    EXPECT_NE(border("skin_girl"), Color::hex(0xb9f59a));
    EXPECT_EQ(border("pet_cat"), Color::hex(0xffd54f));
    tap("pet_visible");  // hidden: no pet is marked
    EXPECT_NE(border("pet_cat"), Color::hex(0xffd54f));
    tap("appearance_done");
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Appearance));
}

TEST_F(HudMenus, TheLockedDragonOnlyTellsWhereItsEggIs) {
    HudProfile p;
    p.active = "小棠";
    rig.hud.sync_profile_ui(p);
    rig.hud.open(HudPanel::Appearance);
    rig.frames(1);
    EXPECT_EQ(caption("pet_dragon"), "🔒\n星星蛋");
    rig.raised.clear();
    // The locked pet answers with a toast alone. An event here would give the child a pet not yet
    // earned.
    tap("pet_dragon");
    EXPECT_TRUE(rig.raised.empty());
    EXPECT_NE(rig.hud.current_toast().find("星星蛋"), std::string::npos);

    // Syncing the profile again unlocks the button while the panel is open, with no need to reopen
    // it.
    p.dragon_hatched = true;
    rig.hud.sync_profile_ui(p);
    rig.frames(1);
    EXPECT_EQ(caption("pet_dragon"), "🐲\n小星龙");
    tap("pet_dragon");
    EXPECT_EQ(last_args(), (Args{"boy", "dragon", "true"}));
}

TEST(HudStartLinks, TheStartScreenOpensTheHelpAndTheLook) {
    HudRig rig(false);
    rig.frames(1);
    rig.tap(rig.center_of("start_help"));
    rig.frames(1);
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Help));
    rig.tap(rig.center_of("help_ok"));
    // Help is gone as soon as its button is tapped: this touch follows without a frame between and
    // still reaches the start screen beneath.
    rig.tap(rig.center_of("start_appearance"));
    rig.frames(1);
    EXPECT_TRUE(rig.hud.is_open(HudPanel::Appearance));
    rig.hud.show_start_screen();
    EXPECT_FALSE(rig.hud.is_open(HudPanel::Appearance));
}

// ---- Closing -------------------------------------------------------------------------------

// Escape (and the browser's back, which the page turns into Escape) closes the panel on top and
// only that one, as its own close target would; the start screen under them stays.
TEST_F(HudMenus, EscapeClosesThePanelOnTopOneAtATime) {
    // Returns whether the HUD took the key, which the last checks need as well as the panels left.
    auto escape = [this] {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::KeyDown;
        e.key = platform::Key::Escape;
        return rig.hud.handle_input(e);
    };
    rig.hud.show_start_screen();
    // Opened from bottom to top. Escape takes them off from the end, so Realm goes first and Bag
    // last.
    for (HudPanel p : {HudPanel::Bag, HudPanel::Pause, HudPanel::Map, HudPanel::Appearance,
                       HudPanel::Help, HudPanel::Realm})
        rig.hud.open(p);
    rig.raised.clear();
    const std::vector<std::vector<std::string>> after = {
        {"start", "bag", "pause", "map", "appearance", "help"},
        {"start", "bag", "pause", "map", "appearance"},
        {"start", "bag", "pause", "map"},
        {"start", "bag", "pause"},
        {"start", "bag"},
        {"start"}};
    for (const auto& left : after) {
        // Drawing is what tells the device whether its back closes a panel, so it has to run
        // before the flag is read.
        rig.hud.draw_list();
        EXPECT_TRUE(rig.device.back_closes_panel) << "the device's back closes a panel too";
        EXPECT_TRUE(escape());
        EXPECT_EQ(rig.hud.visible_panels(), left);
    }
    rig.hud.draw_list();
    EXPECT_FALSE(rig.device.back_closes_panel) << "the device's back leaves the start screen";
    // Of the six panels closed, just the realm panel raises an event, the same one its stay button
    // sends.
    EXPECT_EQ(rig.names(), std::vector<std::string>{"realm_panel_closed"});  // the child stayed
    EXPECT_FALSE(escape()) << "the start screen is not closed by Escape";
    EXPECT_EQ(rig.hud.visible_panels(), std::vector<std::string>{"start"});
}
