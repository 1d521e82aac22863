/*
 * Builds two modal panels from constant tables, so a new landmark, ground colour or world is
 * mostly a new table row. Each builder takes its frame from _make_modal, fills the card's column
 * and gives the buttons closures that carry their destination id. Pointers to the map's parts,
 * card texts and realm buttons are kept as members, because _fit_panels resizes them to the screen
 * and needs both panels built first.
 */
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "game/hud/hud.h"
#include "game/hud/map_marks.h"

// The map panel (the live map, its legend and the landmark buttons) and the realm selector behind
// the ancient realm gate. Their buttons close the panel first and then raise the trip, so the
// child arrives with the map already out of the way.

namespace {

constexpr float MAP_SIDE_MIN = 128.0f;  // one screen pixel per column at the least
constexpr int LANDMARK_COLUMNS = 2;
constexpr int LEGEND_COLUMNS = 2;

// The id is sent as the argument of teleport_requested and, prefixed with map_, names the button.
struct Landmark {
    const char* id;
    const char* caption;
    Color color;
};

const Color FAINT = Color(1, 1, 1, 0.12f);

const Landmark LANDMARKS[] = {
    {"home", "🏠 小棠家", FAINT},
    {"school", "🏫 小学", FAINT},
    {"plaza", "⛲ 广场", FAINT},
    {"desert", "🏜️ 沙漠", FAINT},
    {"ancient", "🏛️ 远古", Color(0.05f, 0.35f, 0.42f, 0.65f)},
    {"shanhai", "⛰️ 山界", Color(0.06f, 0.44f, 0.36f, 0.8f)},
    {"end_gate", "🐉 末地", Color(0.24f, 0.14f, 0.42f, 0.72f)},
    {"trial", "🌪️ 试炼", FAINT},
};

struct Swatch {
    std::uint32_t rgb;
    const char* label;
};

// The ground's colours; the landmarks' marks follow them, each in its own shape.
const Swatch GROUND[] = {{0x77b255, "草地"}, {0x3f9fdc, "水域"}, {0xc79c52, "道路"}};

// Here the id travels with realm_selected instead, so an id found in both tables, such as shanhai,
// still raises a different event from each panel.
struct World {
    const char* id;
    const char* caption;
    std::uint32_t rgb;
};

const World WORLDS[] = {
    {"shanhai", "⛰️ 山界 · 山海大陆（昆仑/九尾狐/巨鲲）", 0x26a69a},
    {"aether", "☁️ 天堂 · 云端天境浮空岛", 0x4fc3f7},
    {"nether", "🔥 地狱 · 炽热下界堡垒", 0xff7043},
    {"end", "🐉 末地 · 末影龙主岛", 0xab47bc},
};

}  // namespace

// No outside handler is passed to _make_modal, so a touch beside the card is swallowed and leaves
// the map open.
void GameHUD::_build_map_panel() {
    Modal m = _make_modal(HudPanel::Map, Color(0.03f, 0.08f, 0.12f, 0.88f));
    m.center->fraction = glm::vec2(0.92f, 0.94f);
    ui::BoxContainer& column = *m.column;
    auto* header = column.add<ui::BoxContainer>(false, 8.0f);
    _map_title = _make_label(*header, "青禾街道 · 全景地图（红点=我 · 点下方地标直接过去）", 17);
    // The title takes the spare width, which pushes the close button to the far end of the header.
    _map_title->expand = true;
    ui::Button* close_btn = _make_btn(*header, "关闭", Color(0.86f, 0.36f, 0.36f, 0.9f),
                                      glm::vec2(72, MIN_TOUCH), 16, 12, false, 3);
    close_btn->name = "map_close";
    close_btn->on_pressed = [this] { _dismiss(HudPanel::Map); };

    // The map takes all the height there is; the legend and the landmarks stand beside it, so a
    // phone held sideways still shows a map worth looking at.
    auto* body = column.add<ui::BoxContainer>(false, 14.0f);
    // Kept because _fit_panels turns this row into a column on an upright screen, putting the map
    // above its legend.
    _map_body = body;
    body->expand = true;
    body->cross_fill = true;
    body->align = ui::Align::Center;
    // The minimum is only a floor; expand lets the picture grow into the space the side column
    // leaves.
    _map_picture = _make_picture(*body, _map_texture, glm::vec2(MAP_SIDE_MIN));
    _map_picture->name = "map_picture";
    _map_picture->expand = true;
    auto* side = body->add<ui::BoxContainer>(true, 10.0f);
    side->align = ui::Align::Center;
    // _fit_panels also chooses this one's direction: stacked if legend and landmarks fit the
    // height, side by side otherwise.
    _map_side = side;
    auto* legend = side->add<ui::GridContainer>(LEGEND_COLUMNS, 6.0f);
    auto add_entry = [&] {
        auto* entry = legend->add<ui::BoxContainer>(false, 6.0f);
        entry->align = ui::Align::Center;
        return entry;
    };
    for (const Swatch& s : GROUND) {
        auto* entry = add_entry();
        entry->add<ui::ColorRect>(Color::hex(s.rgb))->custom_min_size = glm::vec2(14, 14);
        _make_label(*entry, s.label, 13, Color::hex(0xdceeff));
    }
    auto add_mark = [&](const MapMark& mark) {
        auto* entry = add_entry();
        // Each mark's chip becomes a small texture of its own, shared with the picture that shows
        // it.
        _make_picture(*entry, std::make_shared<Texture>(MapMarks::chip(mark), true),
                      glm::vec2(18, 18));
        _make_label(*entry, mark.label, 13, Color::hex(0xdceeff));
    };
    // The legend follows the order of the add calls: ground colours, the marks in the table, then
    // the altar and the player, which are fetched separately.
    for (const MapMark* m = MapMarks::begin(); m != MapMarks::end(); ++m) add_mark(*m);
    add_mark(MapMarks::altar());
    add_mark(MapMarks::player());
    auto* landmarks = side->add<ui::GridContainer>(LANDMARK_COLUMNS, 6.0f);
    for (const Landmark& l : LANDMARKS) {
        ui::Button* b =
            _make_btn(*landmarks, l.caption, l.color, glm::vec2(112, 46), 15, 12, false, 3);
        b->name = std::string("map_") + l.id;
        std::string id = l.id;
        b->on_pressed = [this, id] {
            close(HudPanel::Map);
            raise("teleport_requested", {id});
        };
    }
}

// Lists one wide button per world, then a wrapping row with the way home and the choice to stay.
// Staying only dismisses the panel and raises no realm event.
void GameHUD::_build_realm_panel() {
    Modal m = _make_modal(HudPanel::Realm, Color(0.02f, 0.08f, 0.14f, 0.78f));
    m.card->style.set_border(2.0f, Color::hex(0x64ffda));
    ui::BoxContainer& column = *m.column;
    auto* heading = _make_label(column, "⛰️ 远古山界传送门 · 选择要去的世界", 21,
                                Color::hex(0xb2ebf2));
    heading->h_align = ui::Align::Center;
    // Registered so that _fit_panels can limit the line to the card's inner width; a text left out
    // would keep its own width on a narrow screen.
    _card_texts.push_back(heading);
    auto* line =
        _make_label(column, "巨口神门已开启！点一个世界立刻穿越：", 15, Color::hex(0xdceeff));
    line->h_align = ui::Align::Center;
    _card_texts.push_back(line);
    auto choose = [this](const std::string& id) {
        // The closure copies id, since the reference parameter is gone by the time the button is
        // pressed.
        return [this, id] {
            close(HudPanel::Realm);
            raise("realm_selected", {id});
        };
    };
    for (const World& w : WORLDS) {
        ui::Button* b =
            _make_btn(column, w.caption, Color::hex(w.rgb), glm::vec2(0, 48), 17, 14, true, 3);
        b->name = std::string("realm_") + w.id;
        b->on_pressed = choose(w.id);
        // The button is built with a minimum width of 0 and gets its real one from _fit_panels:
        // the smaller of 420 and the inner width, so an inner width of 300 gives 300 and the
        // smaller font.
        _realm_btns.push_back(b);
    }
    ui::BoxContainer* bottom = _add_panel_row(column);
    ui::Button* home =
        _make_btn(*bottom, "🌍 回主世界", Color(1, 1, 1, 0.14f), glm::vec2(0, 48), 16, 14, false, 3);
    home->name = "realm_overworld";
    home->expand = true;
    // Home goes through the same path as the listed worlds, with an id that has no row in WORLDS.
    home->on_pressed = choose("overworld");
    ui::Button* stay = _make_btn(*bottom, "继续逛远古城市", Color(0.05f, 0.35f, 0.42f, 0.85f),
                                 glm::vec2(0, 48), 16, 14, false, 3);
    stay->name = "realm_stay";
    stay->expand = true;
    stay->on_pressed = [this] { _dismiss(HudPanel::Realm); };
}
