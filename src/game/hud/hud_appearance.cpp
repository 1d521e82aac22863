/*
 * Builds the appearance card's buttons once and keeps no selection beside them: the choice lives
 * in `_profile`. An accepted press writes its field there, repaints the buttons from it and then
 * raises one event, in that order, so the look and the event both carry the new value. A press on
 * the dragon before it has hatched leaves this path early, with a toast and no change.
 */
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "game/hud/hud.h"

// The appearance panel: one of three skins, one of four pets and whether the pet comes along.
// It works on the profile's appearance that `sync_profile_ui` brought; every accepted press
// raises the whole new state at once and the controller rebuilds the body and the pet.

namespace {

// `id` is the value that `_profile` stores and the event carries, and it ends the button's name,
// so changing one breaks the match with all three; `caption` is only shown.
struct Choice {
    const char* id;
    const char* caption;
};

const Choice SKINS[] = {{"boy", "小棠"}, {"girl", "朵朵"}, {"him", "HIM"}};
const Choice PETS[] = {
    {"dog", "🐶\n旺财"}, {"cat", "🐱\n咪咪"}, {"rabbit", "🐰\n跳跳"}, {"dragon", "🐲\n小星龙"}};
const char* const LOCKED_DRAGON = "🔒\n星星蛋";
const char* const DRAGON_HINT = "✨ 去彩虹城小棠家后院找到『爸爸的星星蛋』就能孵出小星龙哦！";

const Color SKIN_ON_FILL = Color(0.28f, 0.68f, 0.28f, 0.32f);
const Color SKIN_ON_BORDER = Color::hex(0xb9f59a);
const Color PET_ON_FILL = Color(1.0f, 0.83f, 0.35f, 0.24f);
const Color PET_ON_BORDER = Color::hex(0xffd54f);
const Color OFF_FILL = Color(1, 1, 1, 0.08f);
const Color OFF_BORDER = Color(1, 1, 1, 0.2f);

}  // namespace

void GameHUD::_build_appearance() {
    // No outside handler is given, so a press beside the card is swallowed and leaves the panel
    // open.
    Modal m = _make_modal(HudPanel::Appearance, Color(0.03f, 0.1f, 0.16f, 0.72f));
    ui::BoxContainer& column = *m.column;
    auto* title = _make_label(column, "角色和宠物", 22);
    title->h_align = ui::Align::Center;

    ui::BoxContainer* skins = _add_panel_row(column);
    skins->align = ui::Align::Center;
    for (const Choice& c : SKINS) {
        ui::Button* b = _make_btn(*skins, "", OFF_FILL, glm::vec2(128, 112), 16, 16, false, 0);
        b->name = std::string("skin_") + c.id;
        auto* face = b->add<ui::BoxContainer>(true, 4.0f);
        face->align = ui::Align::Center;
        _make_picture(*face, _avatar_for(c.id), glm::vec2(64));
        auto* caption = _make_label(*face, c.caption, 17);
        caption->h_align = ui::Align::Center;
        std::string id = c.id;
        b->on_pressed = [this, id] {
            _profile.skin = id;
            _refresh_custom_ui();
            _raise_appearance();
        };
        _skin_btns[c.id] = b;
    }

    ui::BoxContainer* pets = _add_panel_row(column);
    pets->align = ui::Align::Center;
    for (const Choice& c : PETS) {
        ui::Button* b = _make_btn(*pets, c.caption, OFF_FILL, glm::vec2(96, 64), 16, 14, false, 0);
        b->name = std::string("pet_") + c.id;
        // Held as a std::string, so the test against "dragon" compares the text; two `const char*`
        // would compare addresses.
        std::string id = c.id;
        b->on_pressed = [this, id] {
            if (id == "dragon" && !_profile.dragon_hatched) return show_toast(DRAGON_HINT);
            _profile.pet_type = id;
            _profile.pet_visible = true;  // choosing a hidden pet brings it back too
            _refresh_custom_ui();
            _raise_appearance();
        };
        _pet_btns[c.id] = b;
    }

    ui::BoxContainer* bottom = _add_panel_row(column);
    _pet_vis_btn = _make_btn(*bottom, "", Color::hex(0x2e7d32), glm::vec2(0, 48), 16, 14, false, 3);
    _pet_vis_btn->name = "pet_visible";
    _pet_vis_btn->expand = true;
    _pet_vis_btn->on_pressed = [this] {
        _profile.pet_visible = !_profile.pet_visible;
        _refresh_custom_ui();
        _raise_appearance();
    };
    ui::Button* done = _make_btn(*bottom, "完成", Color(0.3f, 0.72f, 0.3f, 0.95f),
                                 glm::vec2(120, 48), 17, 14, false, 3);
    done->name = "appearance_done";
    done->on_pressed = [this] { _dismiss(HudPanel::Appearance); };
    // Has to come last: it gives the visibility button its first caption and paints buttons that
    // must all be in the maps by now.
    _refresh_custom_ui();
}

void GameHUD::_refresh_custom_ui() {
    // The visibility button is made after the skins and pets, so once it is set both maps are
    // filled. Without this guard an early call would make `_pet_btns["dragon"]` insert a null
    // entry and then use it.
    if (!_pet_vis_btn) return;
    auto paint = [this](ui::Button& b, bool on, Color on_fill, Color on_border) {
        Color fill = on ? on_fill : OFF_FILL;
        Color border = on ? on_border : OFF_BORDER;
        b.normal = _style_box(fill, border, 16, 2, 0, Color(0, 0, 0, 0.28f), 10, 6);
        b.hover =
            _style_box(ui::lightened(fill, 0.07f), border, 16, 2, 0, Color(0, 0, 0, 0.28f), 10, 6);
        b.pressed = _style_box(ui::darkened(fill, 0.06f), Color::hex(0xffd54f), 16, 2, 0,
                               Color(0, 0, 0, 0.28f), 10, 6);
    };
    for (auto& [id, b] : _skin_btns) paint(*b, id == _profile.skin, SKIN_ON_FILL, SKIN_ON_BORDER);
    _pet_btns["dragon"]->set_text(_profile.dragon_hatched ? "🐲\n小星龙" : LOCKED_DRAGON);
    // A hidden pet lights no button, yet `pet_type` keeps its value, so switching the pet back on
    // lights the same one again.
    for (auto& [id, b] : _pet_btns)
        paint(*b, _profile.pet_visible && id == _profile.pet_type, PET_ON_FILL, PET_ON_BORDER);
    bool shown = _profile.pet_visible;
    Color vis = Color::hex(shown ? 0x2e7d32 : 0x455a64);
    _pet_vis_btn->set_text(shown ? "🐾 显示宠物：开" : "🐾 显示宠物：关");
    // Passed as on in both states, since `vis` already tells them apart: green while the pet is
    // shown, grey while it is hidden.
    paint(*_pet_vis_btn, true, vis, Color(1, 1, 1, 0.35f));
}

void GameHUD::_raise_appearance() {
    // The arguments are read by position: skin, pet, visibility as text, for example "girl",
    // "cat", "true". Call it after `_profile` has changed, or the old choice goes out.
    raise("appearance_changed",
          {_profile.skin, _profile.pet_type, _profile.pet_visible ? "true" : "false"});
}
