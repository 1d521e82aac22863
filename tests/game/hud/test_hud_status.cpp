#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "engine/utf8.h"
#include "game/hud/map_marks.h"
#include "game/world/blocks.h"
#include "game/world/world.h"
#include "harness/hud_rig.h"

using glm::vec2;
using B = Blocks;

namespace {

struct StatusCase {
    const char* name;
    std::function<void(HudState&)> change;
    std::string line;
};

TEST(HudStatus, LineNamesTheChildProgressModeRealmAndBadge) {
    const std::vector<StatusCase> cases = {
        {"Start", [](HudState&) {}, "小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造"},
        {"FiveEggs", [](HudState& s) { s.eggs = 5; },
         "小棠的世界  |  🥚 5/6  |  🦹 0/3  |  创造"},
        {"AllEggsCrown", [](HudState& s) { s.eggs = 7; },
         "小棠的世界  |  👑 6/6  |  🦹 0/3  |  创造"},
        {"VillainsReformed", [](HudState& s) { s.villains_reformed = 3; },
         "小棠的世界  |  🥚 0/6  |  🦸 反派克星  |  创造"},
        {"CreativeFlying", [](HudState& s) { s.flying = true; },
         "小棠的世界  |  🥚 0/6  |  🦹 0/3  |  飞行"},
        {"SurvivalEvenWhileFlying",
         [](HudState& s) {
             s.flying = true;
             s.survival = true;
         },
         "小棠的世界  |  🥚 0/6  |  🦹 0/3  |  生存"},
        {"Nether", [](HudState& s) { s.realm = Realm::NETHER; },
         "🔥 下界 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造"},
        {"Aether", [](HudState& s) { s.realm = Realm::AETHER; },
         "☁️ 天境 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造"},
        {"MountainRealm", [](HudState& s) { s.realm = Realm::SHANHAI; },
         "⛰️ 山界·山海大陆 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造"},
        {"HimBeforeRealm",
         [](HudState& s) {
             s.him_mode = true;
             s.realm = Realm::END;
         },
         "⚡ HIM觉醒 · 🐉 末地 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造"},
        {"BadgeAtTheEnd",
         [](HudState& s) {
             s.temple_badge = true;
             s.realm = Realm::ANCIENT;
         },
         "🏛️ 远古城市 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造  |  "
         "🗡️24"}};
    HudRig before(false);
    EXPECT_EQ(before.hud.texts().status, cases[0].line);  // before the first snapshot
    for (const StatusCase& c : cases) {
        HudRig rig;
        c.change(rig.state);
        rig.frames(1);
        EXPECT_EQ(rig.hud.texts().status, c.line) << c.name;
    }
}

// The status pill shares the top row with the round buttons. It keeps clear of them on every
// screen: on a narrow one its text gets a little smaller first, and where one line still cannot
// hold it, it breaks between its parts, never inside a word. The dump keeps the whole line.
TEST(HudStatus, PillKeepsClearOfTheTopBarAndBreaksOnlyBetweenItsParts) {
    const std::string line = "🐉 末地 · 小棠的世界  |  🥚 0/6  |  🦹 0/3  |  创造";
    struct Screen {
        int width, height;
    };
    std::set<std::string> seen;
    for (Screen screen : {Screen{800, 360}, Screen{844, 390}, Screen{1000, 560}, Screen{1100, 620},
                          Screen{1280, 720}, Screen{1920, 1080}}) {
        std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        HudRig rig(true, screen.width, screen.height);
        rig.state.realm = Realm::END;
        rig.frames(1);
        EXPECT_EQ(rig.hud.texts().status, line) << name;
        ui::Rect pill = rig.widget("status").global_rect();
        ui::Rect bar = rig.widget("top_bar").global_rect();
        EXPECT_LT(pill.end().x, bar.pos.x) << name;
        auto* label = dynamic_cast<ui::Label*>(&rig.widget("status_text"));
        ASSERT_NE(label, nullptr);
        const std::vector<std::string>& lines = label->lines();
        std::string rejoined;
        for (const std::string& l : lines) rejoined += (rejoined.empty() ? "" : "  |  ") + l;
        EXPECT_EQ(rejoined, line) << name << ": a line broke inside a part";
        EXPECT_GE(label->font.size, 13) << name;
        if (lines.size() > 1) {
            EXPECT_EQ(label->font.size, 15) << name << ": broken, so at full size";
        }
        seen.insert(lines.size() > 1 ? "broken" : label->font.size < 15 ? "smaller" : "whole");
    }
    // The screens above show every case: a break, a smaller line and the line at full size.
    EXPECT_EQ(seen, (std::set<std::string>{"broken", "smaller", "whole"}));
}

TEST(HudStatus, HeartsShowInSurvivalOnly) {
    struct Case {
        bool survival;
        int health;
        std::string hearts;
    };
    std::string full, empty;
    for (int i = 0; i < 10; ++i) full += "❤️", empty += "🤍";
    for (const Case& c : {Case{true, 0, "生存 " + empty}, Case{true, 11, "生存 " + full},
                          Case{true, 3, "生存 ❤️❤️❤️🤍🤍🤍🤍🤍🤍🤍"},
                          Case{false, 3, ""}}) {
        HudRig rig;
        rig.state.survival = c.survival;
        rig.state.health = c.health;
        rig.frames(1);
        auto& hearts = rig.widget("hearts");
        EXPECT_EQ(hearts.visible, c.survival);
        if (c.survival) {
            EXPECT_EQ(static_cast<ui::Label&>(*hearts.children()[0]).text(), c.hearts);
        }
    }
}

TEST(HudStatus, BannerShowsExactlyWhileItHasText) {
    HudRig rig;
    EXPECT_FALSE(rig.widget("banner").visible);
    rig.state.status_line = "🔥 下界（地狱） · 前方下界堡垒探险，走回紫色传送门返回主世界";
    rig.frames(1);
    EXPECT_TRUE(rig.widget("banner").visible);
    EXPECT_EQ(rig.hud.texts().banner, rig.state.status_line);
    rig.state.status_line.clear();
    rig.frames(1);
    EXPECT_EQ(rig.hud.texts().banner, "");
}

TEST(HudStatus, ItemPillNamesANewItemForAWhile) {
    HudRig rig;
    rig.state.selected_item = B::TNT;
    rig.frames(1);
    auto& pill = rig.widget("item_pill");
    EXPECT_TRUE(pill.visible);
    EXPECT_EQ(static_cast<ui::Label&>(*pill.children()[0]).text(), "TNT 炸药");
    rig.frames(97);  // just past 1.6 s after the change
    EXPECT_FALSE(pill.visible);
    rig.frames(60);  // the same item again: no new pill
    EXPECT_FALSE(pill.visible);
}

TEST(HudStatus, AvatarFollowsSkinAndHimMode) {
    HudRig rig;
    HudProfile p;
    p.profiles = {"小棠"};
    p.active = "小棠";
    auto avatar = [&] { return rig.widget("status").children()[0]->children()[0].get(); };
    auto shown = [&] { return static_cast<ui::PictureRect*>(avatar())->texture; };
    for (const char* skin : {"boy", "girl", "him"}) {
        p.skin = skin;
        rig.hud.sync_profile_ui(p);
        rig.frames(1);
        ASSERT_TRUE(shown()) << skin;
        EXPECT_EQ(shown()->image,
                  Image::load_png(std::string(BW_SOURCE_DIR "/assets/avatar_") + skin + ".png"))
            << skin;
    }
    p.skin = "pirate";
    rig.hud.sync_profile_ui(p);
    rig.frames(1);
    EXPECT_EQ(shown()->image, Image::load_png(BW_SOURCE_DIR "/assets/avatar_boy.png"));
    rig.state.him_mode = true;
    rig.frames(1);
    EXPECT_EQ(shown()->image, Image::load_png(BW_SOURCE_DIR "/assets/avatar_him.png"));
}

TEST(HudToast, ANewToastReplacesTheOldAndLastsItsFullTime) {
    HudRig rig;
    rig.hud.show_toast("第一条");
    rig.frames(180);  // 3 s
    EXPECT_EQ(rig.hud.current_toast(), "第一条");
    rig.hud.show_toast("第二条");
    EXPECT_EQ(rig.hud.current_toast(), "第二条");
    rig.frames(186);  // 3.1 s later
    EXPECT_EQ(rig.hud.current_toast(), "第二条");
    EXPECT_TRUE(rig.widget("toast").visible);
    rig.frames(12);
    EXPECT_EQ(rig.hud.current_toast(), "");
    EXPECT_FALSE(rig.widget("toast").visible);
}

TEST(HudToast, LongToastsWrapWithinTheirWidth) {
    HudRig rig;
    rig.hud.show_toast("欢迎 小棠！前面是青禾小学，左边是镜湖广场，晚上去沙漠能召唤 24 号神殿！");
    auto& label = static_cast<ui::Label&>(*rig.widget("toast").children()[0]);
    ASSERT_GT(label.lines().size(), 1u);
    for (const std::string& line : label.lines()) {
        EXPECT_LE(utf8::length(line) * 16u, 540u) << line;  // headless glyphs are one em
        EXPECT_NE(line.rfind("！", 0), 0u) << "a line never starts with closing punctuation";
    }
    EXPECT_LE(label.size.x, 540.0f);
    ui::Rect toast = rig.widget("toast").global_rect();
    EXPECT_NEAR(toast.center().x, 640.0f, 1.0f);
}

TEST(HudToast, ComesOverEveryPanelAndLeavesTheBagHeaderClear) {
    // Tapping the locked sword in the open bag answers with a toast: it must be read whole, and
    // the bag's tabs and close button must stay in sight.
    for (glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(844, 390)}) {
        HudRig rig(true, window.x, window.y);
        rig.hud.toggle(HudPanel::Bag);
        rig.hud.show_toast("🔒 晚上去黄金沙漠召唤 24 号神殿，找齐 4 个宝箱就能解锁黄金圣剑哦！");
        rig.frames(1);
        const auto& layers = rig.hud.find_widget("root")->children();
        auto layer_of = [&](const char* name) {
            for (std::size_t i = 0; i < layers.size(); ++i)
                if (layers[i]->name == name) return static_cast<int>(i);
            return -1;
        };
        EXPECT_GT(layer_of("toast"), layer_of("bag")) << window.x;
        EXPECT_GT(layer_of("toast"), layer_of("start")) << window.x;
        ui::Rect toast = rig.widget("toast").global_rect();
        ui::Rect header = rig.widget("bag_header").global_rect();
        EXPECT_GE(toast.pos.y, header.end().y) << window.x;
        EXPECT_LE(toast.end().y, rig.widget("bag_card").global_rect().end().y) << window.x;
    }
}

// A toast never covers an open panel: over the map, a menu or the start screen it waits, and
// shows for its whole time once the panel closes; over the bag it shows at once (under the
// bag's header), since a tap in the bag is answered by one, but one that came before the bag
// opened waits for it.
TEST(HudToast, WaitsForAnOpenPanelToCloseButAnswersInTheBag) {
    for (HudPanel panel : {HudPanel::Map, HudPanel::Help, HudPanel::Realm, HudPanel::Start}) {
        HudRig rig;
        rig.hud.open(panel);
        rig.hud.show_toast("🏫 到青禾小学校门口啦！");
        rig.frames(300);  // longer than a toast lasts
        EXPECT_FALSE(rig.widget("toast").visible);
        rig.hud.close(panel);
        rig.frames(1);
        EXPECT_TRUE(rig.widget("toast").visible);
        rig.frames(150);  // still within its time, counted from when it could be seen
        EXPECT_TRUE(rig.widget("toast").visible);
        rig.frames(120);
        EXPECT_FALSE(rig.widget("toast").visible);
    }
    HudRig rig;
    rig.hud.show_toast("欢迎 小棠！");
    rig.frames(1);
    rig.hud.open(HudPanel::Bag);
    rig.frames(1);
    EXPECT_FALSE(rig.widget("toast").visible);  // the welcome waits
    rig.hud.show_toast("🔒 晚上去黄金沙漠召唤 24 号神殿，找齐 4 个宝箱就能解锁黄金圣剑哦！");
    rig.frames(1);
    EXPECT_TRUE(rig.widget("toast").visible);  // the answer to a tap in the bag shows
    rig.hud.close(HudPanel::Bag);
    rig.hud.show_toast("欢迎 小棠！");
    rig.frames(1);
    EXPECT_TRUE(rig.widget("toast").visible);
}

TEST(HudOverlays, TintsEaseTowardsTheirTargets) {
    HudRig rig;
    auto alpha = [&](int index) {
        return static_cast<ui::ColorRect&>(*rig.hud.find_widget("root")->children()[index]).color.a;
    };
    // Under water the blue tint comes in over a few frames, not at once.
    rig.state.in_water = true;
    rig.frames(1);
    float water = alpha(0);
    EXPECT_GT(water, 0.0f);
    rig.frames(60);
    EXPECT_GT(alpha(0), water);
    // The portal's glow follows the meter and eases out when the child steps out of it.
    rig.state.portal_charge = 0.5f;
    rig.state.portal_kind = "end";
    rig.frames(1);
    float half = alpha(1);
    EXPECT_GT(half, 0.0f);
    rig.state.portal_charge = 2.0f;
    rig.frames(1);
    float full = alpha(1);
    EXPECT_GT(full, half);
    rig.state.portal_charge = 0.0f;
    rig.frames(1);
    EXPECT_GT(alpha(1), 0.0f);
    EXPECT_LT(alpha(1), full);
    // A hurt flash shows at once and is gone within a second.
    rig.hud.flash_hurt();
    EXPECT_FLOAT_EQ(alpha(3), GameHUD::HURT_ALPHA);
    rig.frames(12);
    EXPECT_GT(alpha(3), 0.0f);
    EXPECT_LT(alpha(3), GameHUD::HURT_ALPHA);
    rig.frames(48);
    EXPECT_FLOAT_EQ(alpha(3), 0.0f);
}

// A flat world of grass for the map.
class HudMap : public ::testing::Test {
  protected:
    HudMap() { world.surface_type.assign(WorldData::W * WorldData::W, B::GRASS); }
    WorldData world;
};

TEST_F(HudMap, PlayerStaysInsideAndFacesItsHeading) {
    Image map = GameHUD::paint_map(world, glm::vec3(0.0f, 10.0f, 60.5f), 0.0f, false);
    ASSERT_EQ(map.width(), 128);
    Color red = Color::hex(0xff1744), white(1, 1, 1, 1);
    EXPECT_EQ(map.get_pixel(3, 60), red);  // held 3 cells from the edge
    EXPECT_EQ(map.get_pixel(1, 60), red);
    EXPECT_EQ(map.get_pixel(0, 60), B::get_def(B::GRASS).color);
    EXPECT_EQ(map.get_pixel(3, 55), white);  // yaw 0 faces north, up the picture
    Image east = GameHUD::paint_map(world, glm::vec3(60.5f, 10.0f, 60.5f), -1.5708f, false);
    for (int x = 63; x <= 65; ++x) EXPECT_EQ(east.get_pixel(x, 60), white) << x;
    EXPECT_NE(east.get_pixel(66, 60), white);
    // Facing the north-east corner from next to it: the heading stops one pixel short.
    Image corner = GameHUD::paint_map(world, glm::vec3(127.9f, 10.0f, 0.2f), -0.785f, false);
    EXPECT_EQ(corner.get_pixel(124, 3), red);
    Color grass = B::get_def(B::GRASS).color;
    for (auto [x, z] : {std::pair{127, 0}, {127, 1}, {126, 0}, {127, 3}})
        EXPECT_EQ(corner.get_pixel(x, z), grass) << x << "," << z;
}

TEST_F(HudMap, TheTemplesMarkMovesWhenSummoned) {
    const MapMark& altar = MapMarks::altar();
    const MapMark& temple = MapMarks::temple();
    Color gold = Color::hex(altar.rgb);
    Image before = GameHUD::paint_map(world, glm::vec3(40, 10, 40), 0.0f, false);
    Image after = GameHUD::paint_map(world, glm::vec3(40, 10, 40), 0.0f, true);
    EXPECT_EQ(before.get_pixel(altar.x, altar.z), gold);
    EXPECT_NE(before.get_pixel(temple.x, temple.z), gold);
    EXPECT_EQ(after.get_pixel(temple.x, temple.z), gold);
    EXPECT_NE(after.get_pixel(altar.x, altar.z), gold);
}

// Every landmark has a colour of its own, far from the ground's and from each other's (home's
// pink was the cherry trees'; the school, the ancient city and the water three blues), and a
// shape of its own, drawn with a dark rim on the map.
TEST_F(HudMap, EachLandmarkHasItsOwnColourAndShape) {
    std::vector<MapMark> marks(MapMarks::begin(), MapMarks::end());
    marks.push_back(MapMarks::altar());
    marks.push_back(MapMarks::player());
    auto distance = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const int ground[] = {B::GRASS, B::WATER, B::SAND, B::DIRT_PATH, B::CHERRY_LEAVES, B::LEAVES};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        Color c = Color::hex(marks[i].rgb);
        for (int id : ground)
            EXPECT_GT(distance(c, B::get_def(id).color), 0.45f) << marks[i].label << " " << id;
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
            EXPECT_GT(distance(c, Color::hex(marks[j].rgb)), 0.45f)
                << marks[i].label << " / " << marks[j].label;
            EXPECT_NE(marks[i].shape, marks[j].shape) << marks[i].label << " / " << marks[j].label;
        }
    }
    Image map = GameHUD::paint_map(world, glm::vec3(40, 10, 40), 0.0f, false);
    const MapMark& home = *MapMarks::begin();
    EXPECT_EQ(map.get_pixel(home.x, home.z), Color::hex(home.rgb));
    // The legend's chip is the same mark.
    Image chip = MapMarks::chip(home);
    EXPECT_EQ(chip.get_pixel(chip.width() / 2, chip.height() / 2), Color::hex(home.rgb));
}

TEST_F(HudMap, RedrawnOnlyWhileTheMapIsUp) {
    HudRig rig;
    rig.hud.update_map_texture(world, glm::vec3(40, 10, 40), 0.0f, false);
    EXPECT_FALSE(rig.hud.map_texture());
    rig.hud.open(HudPanel::Map);
    rig.hud.update_map_texture(world, glm::vec3(40, 10, 40), 0.0f, false);
    ASSERT_TRUE(rig.hud.map_texture());
    EXPECT_TRUE(rig.hud.map_texture()->nearest);
}

}  // namespace
