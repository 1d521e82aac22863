/*
 * Drives the HUD with fingers, frames and state snapshots, and checks what comes out: raised
 * events, the joystick vector, the look movement, widget layout, captions and draw commands. In
 * the HudRig tests, state is written to rig.state and taken up by a frame, while touches act at
 * once and leave their events in rig.raised. The last two tests go through GameHarness instead,
 * where a text script supplies the touches and the results are read from JSON dumps or from the
 * game itself. Touch ids matter throughout, since several tests keep two fingers down with
 * different jobs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"
#include "harness/game_harness.h"
#include "harness/hud_rig.h"

using glm::vec2;
using B = Blocks;
using json = nlohmann::json;

namespace {

// Matches two lists of times pairwise within the tolerance. The sizes are compared first, so one
// repeat too many or too few fails, and the loop never reads past the shorter list.
MATCHER_P2(TimesNear, expected, tolerance, "") {
    if (arg.size() != expected.size()) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > tolerance) return false;
    return true;
}

// One held button and the event times expected of it. `button` is both the widget's name and the
// middle part of its event name, as in action_place_pressed.
struct HoldCase {
    const char* name;
    const char* button;
    const char* label;
    std::vector<double> pressed;  // when the pressed event came, seconds after the press
    std::vector<double> long_pressed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// HoldCase. Failures then print the case's name instead of raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class HudHold : public ::testing::TestWithParam<HoldCase> {};

// Holds one button for 60 frames and compares event times with the table. The hold must last past
// the latest expected time, 0.94 s, and end before another repeat: the listed repeats are 0.28 s
// apart, so the next attack would come near 1.22 s.
TEST_P(HudHold, AHeldButtonRepeatsOnlyAnActionThatRepeats) {
    const HoldCase& c = GetParam();
    HudRig rig;
    rig.state.action_label = c.label;
    rig.frames(1);
    // Times are measured from here, after the frame that takes up the label, and events raised
    // before the press are dropped.
    double start = rig.seconds;
    rig.raised.clear();
    rig.press(3, rig.center_of(c.button));
    rig.frames(60);
    rig.release(3, rig.center_of(c.button));
    std::string pressed = std::string("action_") + c.button + "_pressed";
    std::vector<double> got, got_long;
    for (double t : rig.times_of(pressed)) got.push_back(t - start);
    // Asked for break's event whichever button is held, so the empty list in the place case says
    // that holding place raises no long press of break.
    for (double t : rig.times_of("action_break_long_pressed")) got_long.push_back(t - start);
    EXPECT_THAT(got, TimesNear(c.pressed, 0.025)) << ::testing::PrintToString(got);
    EXPECT_THAT(got_long, TimesNear(c.long_pressed, 0.025)) << ::testing::PrintToString(got_long);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudHold,
    ::testing::Values(HoldCase{"DigNeverRepeats", "break", "挖", {0.0}, {0.72}},
                      HoldCase{"AttackRepeats", "break", "打", {0.0, 0.66, 0.94}, {0.72}},
                      HoldCase{"PlaceRepeats", "place", "挖", {0.0, 0.60, 0.88}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole event list is compared, so order counts: held goes true before the press is reported,
// and goes false last. Three frames are too short for a repeat to slip in between.
TEST(HudHold, BreakFramesItsHoldWithHeldChanges) {
    HudRig rig;
    rig.press(0, rig.center_of("break"));
    rig.frames(3);
    rig.release(0, vec2(5, 5));  // lifted far away: the hold still ends
    EXPECT_EQ(rig.names(),
              (std::vector<std::string>{"action_break_held_changed", "action_break_pressed",
                                        "action_break_held_changed"}));
    EXPECT_EQ(rig.raised.front().args, std::vector<std::string>{"true"});
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"false"});
}

TEST(HudHold, ModalPanelStopsHoldsAndOpeningItReleasesThem) {
    HudRig rig;
    rig.press(0, rig.center_of("place"));
    rig.press(1, rig.center_of("jump"));
    rig.raised.clear();
    rig.hud.toggle(HudPanel::Bag);  // the bag button and the B key do this
    // Only place and jump are down, yet break and descend are reported as let go too. Listeners
    // must therefore accept a "false" for something that was not held.
    EXPECT_EQ(rig.names(),
              (std::vector<std::string>{"action_break_held_changed", "action_jump_changed",
                                        "action_descend_changed"}));
    for (const auto& r : rig.raised) EXPECT_EQ(r.args, std::vector<std::string>{"false"});
    rig.raised.clear();
    // Longer than the 60 frames in which a held place button repeats twice, so a hold that
    // survived the panel would show up here.
    rig.frames(90);
    EXPECT_TRUE(rig.times_of("action_place_pressed").empty());
    // Both fingers come up over the bag's card: the jump button still hears its release.
    rig.release(1, rig.center_of("bag_card"));
    // Lifting the place finger adds no event. Jump, already reported as released when the panel
    // opened, is reported a second time.
    rig.release(0, rig.center_of("bag_card"));
    EXPECT_EQ(rig.names(), std::vector<std::string>{"action_jump_changed"});
}

// Deflection is the offset divided by 64, with up as positive y and the length capped at 1. An
// offset of (32, 0) gives 0.5, and (0, 100) gives -1. For (-60, -60) the length is about 84.9, so
// the vector is cut to unit length, (-0.7071, 0.7071). The last two cases place the edge of the
// capture area between 105 and 107 from the centre.
TEST(HudJoystick, CapturesWithinItsReachAndDeflectsFully) {
    struct Case {
        vec2 offset;
        bool captured;
        vec2 joy;
    };
    for (Case c : {Case{{32, 0}, true, {0.5f, 0}}, Case{{0, -64}, true, {0, 1}},
                   Case{{0, 100}, true, {0, -1}}, Case{{-60, -60}, true, {-0.7071f, 0.7071f}},
                   Case{{105, 0}, true, {1, 0}}, Case{{107, 0}, false, {0, 0}}}) {
        // A new rig for each case, so that no finger or look movement carries over from the one
        // before.
        HudRig rig;
        rig.press(0, rig.joystick() + c.offset);
        EXPECT_NEAR(rig.hud.joy_vec.x, c.joy.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(rig.hud.joy_vec.y, c.joy.y, 1e-3f) << c.offset.x << "," << c.offset.y;
        rig.drag(0, rig.joystick() + c.offset + vec2(0, -10));
        // The same 10-pixel drag tells who owns the finger: the view turns exactly when the
        // joystick did not capture it.
        EXPECT_EQ(rig.hud.look_delta != vec2(0), !c.captured) << c.offset.x;
        rig.release(0, rig.joystick());
        EXPECT_EQ(rig.hud.joy_vec, vec2(0)) << "released";
    }
}

TEST(HudJoystick, SecondTouchInItsAreaLooksInstead) {
    HudRig rig;
    rig.press(0, rig.joystick() + vec2(20, 0));
    rig.press(1, rig.joystick() + vec2(-20, 0));
    rig.drag(1, rig.joystick() + vec2(-10, 5));
    // The second finger went from (-20, 0) to (-10, 5) around the centre, which is a look of (10,
    // 5). The stick stays at the first finger's 20/64 = 0.3125.
    EXPECT_EQ(rig.hud.look_delta, vec2(10, 5));
    EXPECT_NEAR(rig.hud.joy_vec.x, 20.0f / 64.0f, 1e-5f);
    rig.drag(0, rig.joystick() + vec2(0, -64));
    EXPECT_NEAR(rig.hud.joy_vec.y, 1.0f, 1e-5f);
    // Both fingers lift far from the joystick, so the release has to be matched by touch id and
    // not by position.
    rig.release(1, vec2(600, 300));
    rig.release(0, vec2(600, 300));
    EXPECT_EQ(rig.hud.joy_vec, vec2(0));
}

TEST(HudLook, DragBegunOnAButtonLooksWithoutAFirstJump) {
    HudRig rig;
    vec2 on_fly = rig.center_of("fly");
    rig.press(0, on_fly);
    rig.drag(0, on_fly + vec2(-80, 0));
    // The first drag off the button only sets the point to measure from; counting it would swing
    // the view by 80 pixels. The next one goes from (-80, 0) to (-100, 12) and so adds (-20, 12).
    EXPECT_EQ(rig.hud.look_delta, vec2(0));
    rig.drag(0, on_fly + vec2(-100, 12));
    EXPECT_EQ(rig.hud.look_delta, vec2(-20, 12));
    rig.release(0, on_fly + vec2(-100, 12));
    EXPECT_TRUE(rig.times_of("action_fly_toggled").empty());  // lifted outside: no toggle
    rig.drag(0, vec2(700, 300));  // a stray drag after the release starts a new look
    EXPECT_EQ(rig.hud.look_delta, vec2(-20, 12));
}

TEST(HudLook, ModalPanelsTakeNoWorldTouches) {
    HudRig rig;
    rig.hud.open(HudPanel::Bag);
    rig.press(0, rig.joystick());
    rig.press(1, vec2(640, 200));
    rig.drag(1, vec2(660, 200));
    EXPECT_EQ(rig.hud.joy_vec, vec2(0));
    EXPECT_EQ(rig.hud.look_delta, vec2(0));
    // The fingers lift before the panel closes. The same drag afterwards gives exactly (20, 0),
    // which shows that nothing was saved up from the touches made over the panel.
    rig.release(0, rig.joystick());
    rig.release(1, vec2(660, 200));
    rig.hud.close(HudPanel::Bag);
    rig.press(1, vec2(640, 200));
    rig.drag(1, vec2(660, 200));
    EXPECT_EQ(rig.hud.look_delta, vec2(20, 0));
}

TEST(HudLook, NothingSteersBeforeTheGameStarts) {
    HudRig rig(false);
    rig.press(0, rig.joystick());
    EXPECT_EQ(rig.hud.joy_vec, vec2(0));
    // The start screen counts as a modal panel, the same state that keeps touches from the world
    // when the bag is open.
    EXPECT_TRUE(rig.hud.is_modal_open());
}

TEST(HudLayout, ResizeRedoesTheLayoutAndScalesTouches) {
    HudRig rig;
    rig.device.set_size(2560, 1440);  // a screen of twice the layout size
    // The resize event is handed over directly, without running a frame, so the layout must be
    // redone while the event is handled.
    for (const platform::InputEvent& e : rig.device.poll_events()) rig.hud.handle_input(e);
    float k = 2.0f;
    EXPECT_FLOAT_EQ(rig.hud.ui_scale(), k);
    EXPECT_EQ(rig.hud.screen_size(), vec2(1280, 720));
    // 96 units from the left edge and 96 from the bottom, since 720 - 624 = 96.
    EXPECT_EQ(rig.joystick(), vec2(96, 624));
    rig.press(0, (rig.joystick() + vec2(0, -64)) * k);  // window pixels in, UI pixels inside
    EXPECT_NEAR(rig.hud.joy_vec.y, 1.0f, 1e-4f);
    rig.release(0, vec2(0));
    ui::Rect bar = rig.widget("him").global_rect();
    ui::Rect cluster = rig.widget("jump").global_rect();
    EXPECT_LE(cluster.end().x, 1280.0f - 13.0f);
    EXPECT_LE(cluster.end().y, 720.0f - 13.0f);
    EXPECT_GE(bar.pos.x, rig.widget("status").global_rect().end().x);
    // center_of answers in layout units while a tap takes window pixels, hence the factor.
    vec2 slot = rig.center_of("slot0") * k;
    rig.tap(slot);
    EXPECT_EQ(rig.raised.back().name, "item_selected");
}

// Turns on the optional parts together, with a long status line and a long toast, so that the
// layout is tested at its fullest in a wide and a narrower window.
TEST(HudLayout, NothingOverlapsAtEitherSize) {
    for (vec2 window : {vec2(1280, 720), vec2(800, 600)}) {
        HudRig rig(true, static_cast<int>(window.x), static_cast<int>(window.y));
        rig.state.survival = rig.state.flying = rig.state.sneaking = true;
        rig.state.realm = Realm::ANCIENT;
        rig.state.health = 4;
        rig.state.status_line =
            "⚠️ 远古城市 · 尖啸警报 2/3 · "
            "踩羊毛或开『潜行静音』避开监守者！";
        rig.state.selected_item = B::TNT;
        rig.frames(1);
        rig.hud.show_toast(
            "🤫 已开启潜行静音！现在走在哪都不会惊动幽匿尖啸体！");
        std::vector<std::pair<std::string, ui::Rect>> shown;
        for (const char* name :
             {"status", "hearts", "banner", "toast", "item_pill", "top_bar", "hotbar", "cluster"}) {
            // A hidden widget would make the overlap check below meaningless, so each one must
            // really be showing.
            ASSERT_TRUE(rig.widget(name).is_visible_in_tree()) << name;
            shown.emplace_back(name, rig.widget(name).global_rect());
        }
        // The joystick's area is added by hand, as a square reaching 64 units each way from its
        // centre, the distance of full deflection.
        shown.emplace_back("joystick", ui::Rect(rig.joystick() - vec2(64), vec2(128)));
        ui::Rect screen(vec2(0), rig.hud.screen_size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, r] = shown[i];
            // Cutting a rectangle to the screen leaves it unchanged only if it lies wholly inside.
            EXPECT_EQ(screen.intersected(r), r) << name << " leaves the screen at " << window.x;
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                ui::Rect overlap = r.intersected(shown[j].second);
                // An overlap with no width or no height means that the two merely touch or lie
                // apart, which is allowed.
                EXPECT_TRUE(overlap.size.x == 0 || overlap.size.y == 0)
                    << name << " overlaps " << shown[j].first << " at " << window.x;
            }
        }
    }
}

// No frame runs between hiding the start screen and the tap, so the slot has to send a usable item
// id without waiting for one.
TEST(HudHotbar, QuickSlotBeforeTheFirstUpdateSelectsGrass) {
    HudRig rig(false);
    rig.hud.hide_start_screen();
    rig.tap(rig.center_of("slot2"));
    // An assertion rather than an expectation, because the next lines index the first event and
    // must not run on an empty list.
    ASSERT_EQ(rig.raised.size(), 1u);
    EXPECT_EQ(rig.raised[0].name, "item_selected");
    EXPECT_EQ(rig.raised[0].args, std::vector<std::string>{"1"});
}

TEST(HudHotbar, SlotsFollowTheSnapshot) {
    HudRig rig;
    rig.state.quick_slots = {B::TNT, B::GRASS, B::TORCH_ITEM};
    rig.state.selected_item = B::TNT;
    rig.frames(1);
    rig.tap(rig.center_of("slot2"));
    // Slot names count from 0, so slot2 is the third entry of quick_slots.
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{std::to_string(B::TORCH_ITEM)});
    auto& first = static_cast<ui::Button&>(rig.widget("slot0"));
    auto& second = static_cast<ui::Button&>(rig.widget("slot1"));
    // The selected slot is light and ringed in white; the others are dark glass with a light
    // edge, so they stay seen over pale sand.
    EXPECT_GT(first.normal.fill.r, 0.9f);
    EXPECT_FLOAT_EQ(first.normal.border.a, 1.0f);
    EXPECT_LT(second.normal.fill.r + second.normal.fill.g + second.normal.fill.b, 0.6f);
    EXPECT_GE(second.normal.fill.a, 0.4f);
    EXPECT_GE(second.normal.border.a, 0.4f);
}

// A held item and an action label, with the caption, fill colour and glow that the place button
// must show for them.
struct CaptionCase {
    int item;
    const char* label;
    const char* caption;
    std::uint32_t rgb;
    bool glow;
};

// Some captions need both the item and the verb. Flint gives 点 under the verb 点 but 放 under 挖, and
// grass stays at 放 even under 点. The snowball, wind charge and firework rows get their own caption
// while the verb is still 挖.
TEST(HudCaptions, PlaceButtonFollowsTheHeldItem) {
    for (CaptionCase c : {CaptionCase{B::FLINT_ITEM, "点", "点", 0xffd15c, true},
                          CaptionCase{B::FLINT_ITEM, "挖", "放", 0x7cde5a, false},
                          CaptionCase{B::EYE_OF_ENDER_ITEM, "点", "点", 0x64ffda, true},
                          CaptionCase{B::WATER_BUCKET_ITEM, "倒", "倒", 0x4fc3f7, true},
                          CaptionCase{B::WATER_BUCKET_ITEM, "挖", "放", 0x7cde5a, false},
                          CaptionCase{B::SNOWBALL_ITEM, "挖", "扔", 0x81d4fa, true},
                          CaptionCase{B::WIND_CHARGE_ITEM, "挖", "风", 0x80deea, true},
                          CaptionCase{B::FIREWORK_ITEM, "挖", "飞", 0xff8a80, true},
                          CaptionCase{B::HIM_STAFF_ITEM, "打", "雷", 0xb388ff, true},
                          CaptionCase{B::GRASS, "点", "放", 0x7cde5a, false}}) {
        HudRig rig;
        rig.state.selected_item = c.item;
        rig.state.action_label = c.label;
        rig.frames(1);
        auto& place = static_cast<ui::Button&>(rig.widget("place"));
        EXPECT_EQ(rig.hud.texts().place_caption, c.caption) << c.item << c.label;
        EXPECT_EQ(place.normal.fill, Color::hex(c.rgb)) << c.item << c.label;
        // The glow is a border of this one colour. Comparing the test's result with the flag
        // checks both ways: present where expected and absent elsewhere.
        EXPECT_EQ(place.normal.border == Color::hex(0xfff59d), c.glow) << c.item << c.label;
    }
}

// The caption is the label unchanged, while the fill depends on which verb it is. Several verbs
// share a fill, such as 砍 and 打.
TEST(HudCaptions, BreakColourFollowsTheVerb) {
    struct Case {
        const char* label;
        std::uint32_t rgb;
    };
    for (Case c :
         {Case{"挖", 0xffae62}, Case{"砸", 0xffae62}, Case{"摸", 0xff98b6}, Case{"赶", 0xc499f3},
          Case{"砍", 0xf26b6b}, Case{"打", 0xf26b6b}, Case{"抽", 0xffd15c}, Case{"激", 0x64ffda},
          Case{"喂", 0x4fc3f7}, Case{"玩", 0xff80ab}, Case{"闪", 0xb388ff}, Case{"下", 0xffab40},
          Case{"投", 0xff8a65}, Case{"拆", 0xd7a86e}, Case{"睡", 0xc58be0}, Case{"游", 0xffae62}}) {
        HudRig rig;
        rig.state.action_label = c.label;
        rig.frames(1);
        EXPECT_EQ(rig.hud.texts().break_caption, c.label);
        EXPECT_EQ(static_cast<ui::Button&>(rig.widget("break")).normal.fill, Color::hex(c.rgb))
            << c.label;
    }
}

TEST(HudCaptions, FlyingChangesFlyJumpAndDescend) {
    HudRig rig;
    // Kept across the frame below, so the HUD must update this button in place; replacing the
    // widget would leave the reference dangling.
    auto& jump = static_cast<ui::Button&>(rig.widget("jump"));
    EXPECT_FALSE(rig.widget("descend").visible);
    EXPECT_EQ(jump.text(), "跳");
    rig.state.flying = true;
    rig.frames(1);
    EXPECT_TRUE(rig.widget("descend").visible);
    EXPECT_EQ(jump.text(), "⬆升");
    EXPECT_EQ(jump.font().size, 18);
    EXPECT_EQ(rig.widget("place").size, vec2(58, 68));
    EXPECT_EQ(static_cast<ui::Button&>(rig.widget("fly")).text(), "落");
    // Pressed only after the frame that shows the button, so that it is laid out where the finger
    // lands.
    rig.press(0, rig.center_of("descend"));
    EXPECT_EQ(rig.raised.back().name, "action_descend_changed");
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"true"});
}

TEST(HudCaptions, TopBarShowsTheSwitches) {
    HudRig rig;
    rig.state.cam_mode = 2;
    rig.state.is_night = true;
    rig.state.sound_on = false;
    rig.state.music_on = false;
    rig.state.voice_on = false;
    rig.state.him_mode = true;
    rig.frames(1);
    auto text = [&](const char* name) { return static_cast<ui::Button&>(rig.widget(name)).text(); };
    EXPECT_EQ(text("view"), "正");
    EXPECT_EQ(rig.widget("view").modulate, Color::hex(0x80d8ff));
    EXPECT_EQ(text("day"), "🌙");
    EXPECT_EQ(text("sound"), "🔇");
    EXPECT_EQ(text("music"), "🔕");
    // Sound and music change their icon when off, but voice keeps its caption and is dimmed
    // instead, to an alpha of 0.55.
    EXPECT_EQ(text("voice"), "语");
    EXPECT_FLOAT_EQ(rig.widget("voice").modulate.a, 0.55f);
    EXPECT_EQ(rig.widget("him").modulate, Color::hex(0xffd54f));
    rig.tap(rig.center_of("view"));
    EXPECT_EQ(rig.raised.back().name, "toggle_view_pressed");
}

TEST(HudCanvas, CrosshairAndJoystickOnlyInOpenPlay) {
    HudRig rig;
    // Counts the triangle commands in a freshly requested draw list: one in open play, none under
    // a panel or the start screen. No frame is needed in between.
    auto rings = [&] { return rig.hud.draw_list().all<ui::TrianglesCmd>().size(); };
    EXPECT_EQ(rings(), 1u);
    rig.hud.open(HudPanel::Bag);
    EXPECT_EQ(rings(), 0u);
    rig.hud.close(HudPanel::Bag);
    rig.hud.show_start_screen();
    EXPECT_EQ(rings(), 0u);
}

// The crosshair's white bars cross the middle of the screen while the child aims (from the eye
// or from behind), and go in the front view, where the middle is the child's own chest. The
// joystick's word is outlined so it reads over pale ground.
TEST(HudCanvas, TheCrosshairIsHiddenInTheFrontViewAndTheStickWordReads) {
    HudRig rig;
    auto crosshair_bars = [&] {
        vec2 c = rig.hud.screen_size() * 0.5f;
        int bars = 0;
        for (const ui::BoxCmd* box : rig.hud.draw_list().all<ui::BoxCmd>())
            bars += box->rect.contains(c) && box->fill.r > 0.9f && box->rect.size.x < 30.0f;
        return bars;
    };
    for (int mode : {0, 1, 2}) {
        rig.state.cam_mode = mode;
        rig.frames(1);
        EXPECT_EQ(crosshair_bars(), mode == 2 ? 0 : 2) << mode;
    }
    // The rig is still in camera mode 2 here, so the word is checked in the view where the
    // crosshair is gone.
    bool word_found = false;
    for (const ui::TextCmd* t : rig.hud.draw_list().all<ui::TextCmd>())
        if (t->text == "走") word_found = t->font.color.a > 0.9f && t->font.outline > 0;
    EXPECT_TRUE(word_found);
}

TEST(HudCanvas, MiningBarUnderTheCrosshair) {
    HudRig rig;
    rig.hud.set_mining_progress(1.5f, "⛏️ 石头 · 坚硬  40%");
    // A ratio above 1 is cut to 1, so the bar cannot grow past its frame.
    EXPECT_FLOAT_EQ(rig.hud.mining_ratio, 1.0f);
    rig.hud.set_mining_progress(0.5f, "⛏️ 石头 · 坚硬  40%");
    const ui::DrawList& list = rig.hud.draw_list();
    vec2 c = rig.hud.screen_size() * 0.5f;
    bool fill_found = false;
    // At 0.5 the fill is 64 wide, half of a full 128. It starts 64 left of the centre and 22 below
    // it: in a 1280x720 layout that is x 576 to 640, y 382 to 390.
    for (const ui::BoxCmd* box : list.all<ui::BoxCmd>())
        if (box->rect == ui::Rect(c.x - 64, c.y + 22, 64, 8)) fill_found = true;
    EXPECT_TRUE(fill_found);
    bool label_found = false;
    for (const ui::TextCmd* t : list.all<ui::TextCmd>())
        if (t->text == "⛏️ 石头 · 坚硬  40%") label_found = t->font.size == 13;
    EXPECT_TRUE(label_found);
}

// Through the whole game: scripted touches arrive as platform events and the dump shows them.
TEST(HudScripted, TouchesSteerAndTheDumpShowsTheHud) {
    GameHarness h;
    h.script("touch 0 press 640 300\nframes 1\ndump\n");  // under the start screen: nothing
    h.start_playing();
    h.game.entities->animals.clear();  // a sheep grazes by the spawn, and would make it "摸"
    // 100 is inside the joystick's reach but beyond the 64 of full deflection, so the vector is
    // capped at 1.
    h.script(
        "touch 1 press 96 524\n"  // 100 px above the joystick's centre
        "frames 1\n"
        "dump\n"
        "touch 1 release 96 524\n"
        "frames 1\n"
        "dump\n");
    // Each dump is one line of JSON, so the three lines come in script order: under the start
    // screen, stick held, stick let go.
    std::istringstream lines(h.out.str());
    std::string first, second, third;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    json start = json::parse(first), held = json::parse(second), let_go = json::parse(third);
    EXPECT_EQ(start["screen"], json::array({1280, 720}));
    EXPECT_EQ(start["modal"], true);
    EXPECT_EQ(start["panels"], json::array({"start"}));
    EXPECT_EQ(start["joy_vec"], json::array({0, 0}));
    EXPECT_EQ(held["modal"], false);
    EXPECT_EQ(held["panels"], json::array());
    EXPECT_NEAR(held["joy_vec"][1].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(let_go["joy_vec"], json::array({0, 0}));
    EXPECT_EQ(held["hud"]["break"], "挖");
    EXPECT_EQ(held["hud"]["place"], "放");
    EXPECT_EQ(held["hud"]["status"], "小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造");
    EXPECT_TRUE(held["hud"].contains("banner"));
    EXPECT_TRUE(held["hud"].contains("toast"));
}

TEST(HudScripted, JumpHeldByAFingerWhileTheOtherSteers) {
    GameHarness h;
    h.start_playing();
    // Read from the live layout, so the script still hits the button if it moves. The value goes
    // in as window pixels unchanged, which holds only while the UI scale is 1.
    vec2 jump = h.game.hud->find_widget("jump")->global_rect().center();
    std::ostringstream s;
    s << "touch 0 press 96 600\ntouch 4 press " << jump.x << " " << jump.y << "\nframes 2\n";
    h.script(s.str());
    EXPECT_TRUE(h.game.jump_held);
    // The finger is 24 above the centre at y 624, which gives 24/64 = 0.375.
    EXPECT_GT(h.game.hud->joy_vec.y, 0.3f);
    h.script("touch 0 release 96 600\nframes 1\n");
    EXPECT_TRUE(h.game.jump_held);
    // Lifted far from the button, yet the jump ends: the release belongs to finger 4, wherever it
    // comes up.
    h.script("touch 4 release 10 10\nframes 1\n");
    EXPECT_FALSE(h.game.jump_held);
}

}  // namespace
