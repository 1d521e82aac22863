// The parent's gate and corner, touched as a parent (or a child) would: the 👪 button held for
// three seconds while its ring fills, the sum answered, and the corner's buttons; a tap, a short
// hold and a wrong answer leave it shut, and every screen from 360 × 640 up fits it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "harness/hud_rig.h"

namespace {

bool parent_open(HudRig& rig) {
    std::vector<std::string> up = rig.hud.visible_panels();
    return std::find(up.begin(), up.end(), "parent") != up.end();
}

void tap_named(HudRig& rig, const std::string& name) {
    rig.tap(rig.center_of(name) * rig.hud.ui_scale());
    rig.frames(1);
}

// Holds the 👪 button on the pause panel for `seconds`, then lets go.
void hold_parent_button(HudRig& rig, double seconds) {
    rig.hud.open(HudPanel::Pause);
    rig.frames(1);
    glm::vec2 at = rig.center_of("pause_parent") * rig.hud.ui_scale();
    rig.press(0, at);
    rig.frames(static_cast<int>(seconds / HudRig::FRAME));
    rig.release(0, at);
    rig.frames(1);
}

// The index of the choice that answers the sum shown, or of one that does not.
int choice(HudRig& rig, bool right) {
    std::string q = static_cast<ui::Label&>(rig.widget("parent_question")).text();
    int a = 0, b = 0;
    EXPECT_EQ(std::sscanf(q.c_str(), "%d + %d = ?", &a, &b), 2) << q;
    for (int i = 0; i < 4; ++i) {
        auto& button = static_cast<ui::Button&>(rig.widget("parent_choice_" + std::to_string(i)));
        if ((std::stoi(button.text()) == a + b) == right) return i;
    }
    ADD_FAILURE() << "no such choice for " << q;
    return 0;
}

void pass_gate(HudRig& rig) {
    hold_parent_button(rig, 3.2);
    ASSERT_TRUE(parent_open(rig));
    tap_named(rig, "parent_choice_" + std::to_string(choice(rig, true)));
}

}  // namespace

TEST(ParentGate, ATapAShortHoldAndAWrongAnswerLeaveItShut) {
    HudRig rig;
    rig.hud.open(HudPanel::Pause);
    rig.frames(1);
    tap_named(rig, "pause_parent");
    EXPECT_FALSE(parent_open(rig)) << "a tap";
    hold_parent_button(rig, 2.5);
    EXPECT_FALSE(parent_open(rig)) << "a hold let go before the ring is full";

    hold_parent_button(rig, 3.2);
    ASSERT_TRUE(parent_open(rig));
    EXPECT_TRUE(rig.widget("parent_gate").visible);
    EXPECT_FALSE(rig.widget("parent_corner").visible);
    ASSERT_FALSE(rig.raised.empty());
    EXPECT_EQ(rig.raised.back().name, "parent_line_shown");  // the sum is read out
    rig.raised.clear();
    tap_named(rig, "parent_choice_" + std::to_string(choice(rig, false)));
    EXPECT_FALSE(parent_open(rig)) << "a wrong answer";
    EXPECT_TRUE(rig.raised.empty()) << "a wrong answer says nothing";
}

TEST(ParentGate, TheRightAnswerOpensTheCornerAndItsButtonsAskTheGame) {
    HudRig rig;
    rig.state.profile_name = "小棠";
    pass_gate(rig);
    ASSERT_TRUE(parent_open(rig));
    EXPECT_TRUE(rig.widget("parent_corner").visible);
    EXPECT_EQ(static_cast<ui::Label&>(rig.widget("parent_title")).text(), "👪 家长角 · 小棠");
    EXPECT_FALSE(rig.widget("parent_clash").visible);

    tap_named(rig, "parent_export");
    EXPECT_EQ(rig.names().back(), "world_export_requested");
    tap_named(rig, "parent_import");
    EXPECT_EQ(rig.names().back(), "world_import_requested");

    // Removing asks twice.
    tap_named(rig, "parent_remove");
    EXPECT_TRUE(parent_open(rig));
    EXPECT_EQ(rig.names().back(), "parent_line_shown");
    tap_named(rig, "parent_remove");
    EXPECT_EQ(rig.raised.back().name, "child_remove_confirmed");
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"小棠"});
    EXPECT_FALSE(parent_open(rig));

    // A new name typed into the field.
    pass_gate(rig);
    tap_named(rig, "parent_rename");
    EXPECT_TRUE(rig.widget("parent_rename_view").visible);
    rig.type("棠棠");
    tap_named(rig, "parent_rename_ok");
    EXPECT_EQ(rig.raised.back().name, "child_rename_requested");
    EXPECT_EQ(rig.raised.back().args, (std::vector<std::string>{"小棠", "小棠棠棠"}));

    // A world waiting on a clash offers the two choices.
    rig.state.import_clash = "小棠";
    pass_gate(rig);
    ASSERT_TRUE(rig.widget("parent_clash").visible);
    tap_named(rig, "parent_replace");
    EXPECT_EQ(rig.raised.back().args, std::vector<std::string>{"replace"});
}

TEST(ParentGate, EveryViewFitsFromTheSmallestPhoneUp) {
    const glm::ivec2 screens[] = {{360, 640}, {640, 360}, {390, 844}, {844, 390}, {1280, 720}};
    for (glm::ivec2 s : screens) {
        HudRig rig(true, s.x, s.y);
        rig.frames(1);
        pass_gate(rig);
        for (const char* view : {"parent_corner", "parent_rename_view"}) {
            if (std::string(view) == "parent_rename_view") tap_named(rig, "parent_rename");
            glm::vec2 screen = rig.hud.screen_size();
            ui::Widget& v = rig.widget(view);
            ASSERT_TRUE(v.visible) << view;
            std::vector<ui::Widget*> all = {&v};
            for (std::size_t i = 0; i < all.size(); ++i) {
                for (const auto& child : all[i]->children())
                    if (child->visible) all.push_back(child.get());
                ui::Rect r = all[i]->global_rect();
                std::string what = std::string(view) + " " + std::to_string(s.x) + "x" +
                                   std::to_string(s.y) + ": " + all[i]->name;
                EXPECT_GE(r.pos.x, -0.5f) << what;
                EXPECT_GE(r.pos.y, -0.5f) << what;
                EXPECT_LE(r.end().x, screen.x + 0.5f) << what;
                EXPECT_LE(r.end().y, screen.y + 0.5f) << what;
                if (dynamic_cast<ui::Button*>(all[i])) {
                    EXPECT_GE(r.size.y * rig.hud.ui_scale(), GameHUD::MIN_TOUCH) << what;
                }
            }
        }
    }
}
