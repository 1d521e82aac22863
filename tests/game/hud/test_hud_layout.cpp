#include <gtest/gtest.h>

#include <functional>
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
};

// From the smallest phone held sideways that the game supports up to a large monitor.
const Screen SCREENS[] = {{800, 360},  {844, 390},   {1024, 768},
                          {1280, 720}, {1920, 1080}, {2560, 1440}};

std::string size_name(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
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

// Checks one screenful: the panel `top` (or the whole HUD) with everything it shows.
void expect_touchable(HudRig& rig, const std::string& top, const std::string& what) {
    ui::Widget& panel = rig.widget(top);
    float scale = rig.hud.ui_scale();
    vec2 screen = rig.hud.screen_size();
    std::vector<std::pair<std::string, ui::Rect>> buttons;
    each_visible(panel, false, [&](ui::Widget& w, bool scrolled) {
        if (int size = text_size(w); size > 0) {
            EXPECT_GE(size * scale, MIN_TEXT) << what << ": text of " << w.name;
        }
        auto* button = dynamic_cast<ui::Button*>(&w);
        if (!button || w.fill_parent) return;  // a backdrop is the whole screen
        ui::Rect r = w.global_rect();
        EXPECT_GE(r.size.x * scale, MIN_TARGET) << what << ": width of " << w.name;
        EXPECT_GE(r.size.y * scale, MIN_TARGET) << what << ": height of " << w.name;
        if (scrolled) return;
        EXPECT_GE(r.pos.x, -0.5f) << what << ": " << w.name << " off the left";
        EXPECT_GE(r.pos.y, -0.5f) << what << ": " << w.name << " off the top";
        EXPECT_LE(r.end().x, screen.x + 0.5f) << what << ": " << w.name << " off the right";
        EXPECT_LE(r.end().y, screen.y + 0.5f) << what << ": " << w.name << " off the bottom";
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

TEST(HudTouchTargets, StartScreenIsTouchableOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        HudRig rig(false, s.width, s.height);
        rig.hud.sync_profile_ui(full_house());
        rig.frames(1);
        expect_touchable(rig, "start", "start " + size_name(s));
        rig.tap(rig.center_of("new_player") *
                rig.hud.ui_scale());  // the name row opens under the players
        rig.frames(1);
        expect_touchable(rig, "start", "start, adding " + size_name(s));
    }
}

TEST(HudTouchTargets, PlayControlsAreTouchableOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        HudRig rig(true, s.width, s.height);
        rig.frames(1);
        expect_touchable(rig, "ingame", "play " + size_name(s));
        rig.state.flying = true;           // the descend button joins the bottom row
        rig.state.realm = Realm::ANCIENT;  // and the sneak button the cluster
        rig.frames(1);
        expect_touchable(rig, "ingame", "flying in the ancient city " + size_name(s));
    }
}

TEST(HudTouchTargets, BagIsTouchableOnEveryScreen) {
    for (const Screen& s : SCREENS) {
        HudRig rig(true, s.width, s.height);
        rig.hud.toggle(HudPanel::Bag);
        rig.frames(1);
        expect_touchable(rig, "bag", "bag " + size_name(s));
        rig.tap(rig.center_of("tab_props") * rig.hud.ui_scale());
        rig.frames(1);
        expect_touchable(rig, "bag", "bag, props " + size_name(s));
    }
}

TEST(HudTouchTargets, EveryPanelIsTouchableOnEveryScreen) {
    struct Panel {
        const char* name;
        void (*open)(GameHUD& hud);
    };
    const Panel panels[] = {
        {"pause", [](GameHUD& hud) { hud.open(HudPanel::Pause); }},
        {"help", [](GameHUD& hud) { hud.open(HudPanel::Help); }},
        {"map", [](GameHUD& hud) { hud.toggle(HudPanel::Map); }},
        {"appearance", [](GameHUD& hud) { hud.open(HudPanel::Appearance); }},
        {"realm", [](GameHUD& hud) { hud.open(HudPanel::Realm); }},
    };
    for (const Screen& s : SCREENS) {
        for (const Panel& p : panels) {
            HudRig rig(true, s.width, s.height);
            p.open(rig.hud);
            rig.frames(1);
            expect_touchable(rig, p.name, std::string(p.name) + " " + size_name(s));
        }
    }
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
