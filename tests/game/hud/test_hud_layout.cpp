#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_field.h"
#include "harness/game_harness.h"
#include "harness/hud_rig.h"

using glm::vec2;

namespace {

// A finger needs 44 device-independent pixels each way, and a child reads 12 of them.
constexpr float MIN_TARGET = 44.0f;
constexpr float MIN_TEXT = 12.0f;

struct Screen {
    int width, height;
    platform::SafeInsets insets{};
};

// A phone held sideways with its notch on the left or the right, and the home bar under it.
constexpr platform::SafeInsets NOTCHED{47, 0, 47, 21};
// The same phone upright: the notch on top, the home bar at the bottom.
constexpr platform::SafeInsets NOTCHED_UPRIGHT{0, 47, 0, 34};
// A phone that keeps only the notch's side clear.
constexpr platform::SafeInsets NOTCH_LEFT{47, 0, 0, 21};

// From the smallest phone, upright and sideways, up to a large monitor.
const Screen SCREENS[] = {{360, 640},  {390, 844},          {390, 844, NOTCHED_UPRIGHT},
                          {640, 360},  {768, 1024},         {800, 360},
                          {844, 390},  {844, 390, NOTCHED}, {844, 390, NOTCH_LEFT},
                          {1024, 768}, {1280, 720},         {1920, 1080},
                          {2560, 1440}};

std::string size_name(const Screen& s) {
    std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
    const platform::SafeInsets& in = s.insets;
    if (in != platform::SafeInsets{})
        name += " inset " + std::to_string(int(in.left)) + "/" + std::to_string(int(in.top)) + "/" +
                std::to_string(int(in.right)) + "/" + std::to_string(int(in.bottom));
    return name;
}

// A rig at the screen's size with its insets, one frame in.
std::unique_ptr<HudRig> rig_for(const Screen& s, bool playing) {
    auto rig = std::make_unique<HudRig>(playing, s.width, s.height);
    rig->device.set_safe_insets(s.insets);
    rig->frames(1);
    return rig;
}

// Every visible widget under `w`, with whether it lies inside a scroll area (whose content may
// be scrolled out of sight).
void each_visible(ui::Widget& w, bool scrolled,
                  const std::function<void(ui::Widget&, bool scrolled)>& visit) {
    if (!w.visible) return;
    visit(w, scrolled);
    bool inside = scrolled || dynamic_cast<ui::ScrollContainer*>(&w) != nullptr;
    for (const auto& child : w.children()) each_visible(*child, inside, visit);
}

int text_size(ui::Widget& w) {
    if (auto* label = dynamic_cast<ui::Label*>(&w))
        return label->text().empty() ? 0 : label->font.size;
    if (auto* button = dynamic_cast<ui::Button*>(&w))
        return button->text().empty() ? 0 : button->font().size;
    if (auto* field = dynamic_cast<ui::TextField*>(&w)) return field->font().size;
    return 0;
}

// Checks one screenful: the panel `top` (or the whole HUD) with everything it shows, every
// button and text inside the screen less its insets.
void expect_touchable(HudRig& rig, const std::string& top, const std::string& what) {
    ui::Widget& panel = rig.widget(top);
    float scale = rig.hud.ui_scale();
    vec2 screen = rig.hud.screen_size();
    platform::SafeInsets in = rig.device.safe_insets();
    ui::Rect safe(vec2(in.left, in.top) / scale,
                  screen - vec2(in.left + in.right, in.top + in.bottom) / scale);
    std::vector<std::pair<std::string, ui::Rect>> buttons;
    auto expect_inside = [&](const ui::Widget& w) {
        ui::Rect r = w.global_rect();
        EXPECT_GE(r.pos.x, safe.pos.x - 0.5f) << what << ": " << w.name << " off the left";
        EXPECT_GE(r.pos.y, safe.pos.y - 0.5f) << what << ": " << w.name << " off the top";
        EXPECT_LE(r.end().x, safe.end().x + 0.5f) << what << ": " << w.name << " off the right";
        EXPECT_LE(r.end().y, safe.end().y + 0.5f) << what << ": " << w.name << " off the bottom";
    };
    each_visible(panel, false, [&](ui::Widget& w, bool scrolled) {
        if (int size = text_size(w); size > 0) {
            EXPECT_GE(size * scale, MIN_TEXT) << what << ": text of " << w.name;
            if (!scrolled && dynamic_cast<ui::Label*>(&w)) expect_inside(w);
        }
        auto* button = dynamic_cast<ui::Button*>(&w);
        if (!button || w.fill_parent) return;  // a backdrop is the whole screen
        ui::Rect r = w.global_rect();
        EXPECT_GE(r.size.x * scale, MIN_TARGET) << what << ": width of " << w.name;
        EXPECT_GE(r.size.y * scale, MIN_TARGET) << what << ": height of " << w.name;
        if (scrolled) return;
        expect_inside(w);
        buttons.push_back({w.name, r});
    });
    EXPECT_FALSE(buttons.empty()) << what;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            ui::Rect overlap = buttons[i].second.intersected(buttons[j].second);
            EXPECT_TRUE(overlap.size.x < 0.5f || overlap.size.y < 0.5f)
                << what << ": " << buttons[i].first << " overlaps " << buttons[j].first;
        }
}

HudProfile full_house() {
    HudProfile p;
    p.profiles = {"小棠", "朵朵", "乐乐", "小宇宙超级建筑", "安安", "Lily", "豆豆", "星星"};
    p.active = "朵朵";
    return p;
}

}  // namespace

namespace {

// The start column stands on its shade, the darker dim behind it, with room for the shade's
// soft edge on every side.
void expect_shaded(HudRig& rig, const std::string& what) {
    ui::Rect column = rig.hud.find_widget("start_column")->global_rect();
    ui::Rect shade = rig.hud.find_widget("start_shade")->global_rect();
    EXPECT_LE(shade.pos.x + 20.0f, column.pos.x) << what;
    EXPECT_LE(shade.pos.y + 20.0f, column.pos.y) << what;
    EXPECT_GE(shade.end().x, column.end().x + 20.0f) << what;
    EXPECT_GE(shade.end().y, column.end().y + 20.0f) << what;
}

}  // namespace

TEST(HudTouchTargets, StartScreenIsTouchableOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        auto rig = rig_for(s, false);
        rig->hud.sync_profile_ui(full_house());
        rig->frames(1);
        expect_touchable(*rig, "start", "start " + size_name(s));
        expect_shaded(*rig, "start " + size_name(s));
        rig->tap(rig->center_of("new_player") * rig->hud.ui_scale());  // the name row opens
        rig->frames(1);
        expect_touchable(*rig, "start", "start, adding " + size_name(s));
        expect_shaded(*rig, "start, adding " + size_name(s));
    }
}

TEST(HudTouchTargets, PlayControlsAreTouchableOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        auto rig = rig_for(s, true);
        expect_touchable(*rig, "ingame", "play " + size_name(s));
        rig->state.flying = true;           // the descend button joins the bottom row
        rig->state.realm = Realm::ANCIENT;  // and the sneak button the cluster
        rig->state.survival = true;         // and the hearts the status
        rig->frames(1);
        expect_touchable(*rig, "ingame", "flying in the ancient city " + size_name(s));
    }
}

// The joystick's ring lies on screen, out of the insets and clear of every button.
TEST(HudTouchTargets, TheJoystickKeepsClearOfTheButtonsOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        auto rig = rig_for(s, true);
        rig->state.flying = true;
        rig->state.realm = Realm::ANCIENT;
        rig->frames(1);
        float r = GameHUD::JOY_RADIUS;
        vec2 c = rig->hud.joystick_center();
        ui::Rect ring(c - vec2(r), vec2(2 * r));
        float scale = rig->hud.ui_scale();
        platform::SafeInsets in = rig->device.safe_insets();
        vec2 screen = rig->hud.screen_size();
        EXPECT_GE(ring.pos.x, in.left / scale) << size_name(s);
        EXPECT_LE(ring.end().y, screen.y - in.bottom / scale) << size_name(s);
        for (const HudButton& b : rig->hud.shown_buttons()) {
            ui::Rect overlap = b.rect.intersected(ring);
            EXPECT_TRUE(overlap.size.x < 0.5f || overlap.size.y < 0.5f)
                << size_name(s) << ": the joystick under " << b.name;
        }
    }
}

namespace {

// Each panel as a child reaches it: the buttons that open it (on the play screen, then inside
// the panel they open), and the close target it shows.
struct PanelWay {
    const char* name;
    std::vector<const char*> taps;  // none: the game opens it (the realm gate)
    const char* close;
};
const PanelWay PANEL_WAYS[] = {
    {"bag", {"bag_button"}, "bag_close"},
    {"pause", {"pause"}, "pause_continue"},
    {"help", {"help"}, "help_close"},
    {"map", {"map"}, "map_close"},
    {"appearance", {"pause", "pause_appearance"}, "appearance_done"},
    {"realm", {}, "realm_stay"},
};

void tap_named(HudRig& rig, const std::string& name) {
    rig.tap(rig.center_of(name) * rig.hud.ui_scale());
    rig.frames(1);
}

}  // namespace

// Every button of play keeps the world's labels off the screen under it, rounded as it is drawn,
// so no sign shows through a see-through button; under a panel no label is drawn at all.
TEST(HudTouchTargets, TheWorldsLabelsLeaveOutEveryButtonOfPlay) {
    for (const Screen& s : {Screen{844, 390, NOTCHED}, Screen{1280, 720}}) {
        auto rig = rig_for(s, true);
        rig->hud.draw_list();
        const std::vector<ScreenArea>& areas = rig->hud.covered_areas();
        for (const HudButton& b : rig->hud.shown_buttons()) {
            auto same = [&](const ScreenArea& a) {
                return a.pos == b.rect.pos && a.size == b.rect.size;
            };
            auto area = std::find_if(areas.begin(), areas.end(), same);
            ASSERT_NE(area, areas.end()) << size_name(s) << ": a label shows through " << b.name;
            if (b.name == "pause") {
                EXPECT_FLOAT_EQ(area->radius * 2.0f, b.rect.size.x);  // round
            }
        }
        tap_named(*rig, "bag_button");
        rig->hud.draw_list();
        EXPECT_TRUE(rig->hud.covered_areas().empty()) << size_name(s);
    }
}

TEST(HudTouchTargets, EveryPanelOpensIsTouchableAndClosesOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        for (const PanelWay& p : PANEL_WAYS) {
            std::string what = std::string(p.name) + " " + size_name(s);
            auto rig = rig_for(s, true);
            for (const char* button : p.taps) tap_named(*rig, button);
            if (p.taps.empty()) rig->hud.open(HudPanel::Realm);
            rig->frames(1);
            ASSERT_EQ(rig->hud.visible_panels(), std::vector<std::string>{p.name}) << what;
            // The panel's card: a panel's own name is also its button's in the top bar.
            std::string card = std::string(p.name) + "_card";
            expect_touchable(*rig, card, what);
            if (std::string(p.name) == "bag") {
                tap_named(*rig, "tab_props");
                expect_touchable(*rig, card, "props " + what);
            }
            tap_named(*rig, p.close);
            EXPECT_TRUE(rig->hud.visible_panels().empty()) << what << " stays open";
        }
    }
}

// Turning the device with the bag open lays it out again at once, and it still closes.
TEST(HudTouchTargets, TurningThePhoneWithTheBagOpenReflowsIt) {
    auto rig = rig_for({390, 844, NOTCHED_UPRIGHT}, true);
    tap_named(*rig, "bag_button");
    for (const Screen& s : {Screen{844, 390, NOTCHED}, Screen{390, 844, NOTCHED_UPRIGHT}}) {
        rig->device.set_size(s.width, s.height);
        rig->device.set_safe_insets(s.insets);
        rig->frames(1);
        ASSERT_EQ(rig->hud.visible_panels(), std::vector<std::string>{"bag"});
        expect_touchable(*rig, "bag", "bag turned to " + size_name(s));
    }
    tap_named(*rig, "bag_close");
    EXPECT_TRUE(rig->hud.visible_panels().empty());
}

TEST(HudTouchTargets, TheDumpGivesTheScreenInLayoutUnitsAndTheirScale) {
    // A script can check every button against the window: layout units times the scale.
    struct Case {
        Screen window;
        vec2 screen;
        float scale;
    };
    for (const Case& c :
         {Case{{844, 390}, {844, 390}, 1.0f}, Case{{2560, 1440}, {1280, 720}, 2.0f}}) {
        GameHarness h;
        h.device.set_size(c.window.width, c.window.height);
        h.frames(1);
        nlohmann::json d = h.dump();
        EXPECT_EQ(d["screen"], nlohmann::json({c.screen.x, c.screen.y})) << size_name(c.window);
        EXPECT_FLOAT_EQ(d["ui_scale"].get<float>(), c.scale) << size_name(c.window);
    }
}
