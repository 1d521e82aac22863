/*
 * Puts the HUD into play, start-screen and bag states and measures how well its button captions
 * stand out from their buttons. Each test changes the rig's state or taps a button, runs a frame,
 * then hands a top widget to expect_readable. That function walks the widget tree below it and
 * passes each caption's font and its button's current fill to legibility, which returns a contrast
 * ratio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/world/blocks.h"
#include "harness/hud_rig.h"

namespace {

// A caption must stand 3:1 against its button: by its own colour, or by a solid outline round
// it. Translucent buttons are judged over a white sky, the worst world behind them.
float legibility(const ui::FontStyle& font, Color fill) {
    Color behind = laid_over(fill, Color(1, 1, 1, 1));
    float own = contrast_ratio(font.color, behind);
    // An outline thinner than 2 or with alpha under 0.95 earns nothing, and the caption's own
    // colour must then carry it.
    bool solid_outline = font.outline >= 2 && font.outline_color.a >= 0.95f;
    // 1.0 is the lowest contrast ratio there is, so without a solid outline the maximum is just
    // the caption's own ratio.
    return std::max(own, solid_outline ? contrast_ratio(font.outline_color, behind) : 1.0f);
}

// Every caption shown under `top`: a button's own text and any label inside a button.
void expect_readable(HudRig& rig, const std::string& top, const std::string& what) {
    int captions = 0;
    // A std::function, because the lambda calls itself by name. `owner` is the nearest button
    // above the widget, null until one is met.
    std::function<void(ui::Widget&, const ui::Button*)> visit = [&](ui::Widget& w,
                                                                    const ui::Button* owner) {
        // Returning here skips the whole subtree, so children of a hidden widget are not judged
        // even if their own flag is on.
        if (!w.visible) return;
        if (auto* b = dynamic_cast<ui::Button*>(&w)) {
            owner = b;
            if (!b->text().empty()) {
                ++captions;
                EXPECT_GE(legibility(b->font(), b->current_style().fill), 3.0f)
                    << what << ": " << w.name << " \"" << b->text() << "\"";
            }
        } else if (auto* label = dynamic_cast<ui::Label*>(&w); label && owner) {
            if (!label->text().empty()) {
                ++captions;
                EXPECT_GE(legibility(label->font, owner->current_style().fill), 3.0f)
                    << what << ": \"" << label->text() << "\" in " << owner->name;
            }
        }
        for (const auto& child : w.children()) visit(*child, owner);
    };
    visit(rig.widget(top), nullptr);
    // Without this count, a walk that met no captions would pass without checking anything.
    EXPECT_GT(captions, 0) << what;
}

}  // namespace

TEST(HudCaptions, EveryPlayCaptionReadsOnItsButton) {
    HudRig rig;
    const char* labels[] = {"挖", "摸", "赶", "砍", "打", "播", "激", "倒",
                            "骑", "闪", "下", "踩", "开", "睡", "砸"};
    for (const char* label : labels) {
        rig.state.action_label = label;
        rig.frames(1);
        expect_readable(rig, "ingame", std::string("break ") + label);
    }
    // Back to one fixed verb, so that the next loop varies just the held item.
    rig.state.action_label = "挖";
    for (int item : {Blocks::GRASS, Blocks::SNOWBALL_ITEM, Blocks::WIND_CHARGE_ITEM,
                     Blocks::FIREWORK_ITEM, Blocks::HIM_STAFF_ITEM}) {
        rig.state.selected_item = item;
        rig.frames(1);
        expect_readable(rig, "ingame", "holding " + std::to_string(item));
    }
    rig.state.stack_mode = rig.state.flying = rig.state.sneaking = true;
    rig.state.realm = Realm::ANCIENT;
    rig.frames(1);
    expect_readable(rig, "ingame", "stacking, flying and sneaking");
}

TEST(HudCaptions, StartScreenAndBagCaptionsRead) {
    HudRig rig(false);
    HudProfile p;
    p.profiles = {"小棠", "朵朵"};
    p.active = "朵朵";
    rig.hud.sync_profile_ui(p);
    rig.frames(1);
    expect_readable(rig, "start", "start screen");
    rig.tap(rig.center_of("mode_survival"));
    rig.frames(1);
    expect_readable(rig, "start", "start screen, survival chosen");
    rig.tap(rig.center_of("start_game"));
    rig.hud.toggle(HudPanel::Bag);
    rig.frames(1);
    expect_readable(rig, "bag", "bag");
    rig.tap(rig.center_of("tab_props"));
    rig.frames(1);
    expect_readable(rig, "bag", "bag, props");
}
