/*
 * Builds the bag's frame once and refills its grid whenever the tab, the column count or the item
 * width changes. Each item button gets its lock, highlight and width when it is made and is not
 * updated later, so a change to one of these shows only after `_refresh_bag_grid` has run again. A
 * tap on an item goes through `_on_bag_item`, which drops taps that belong to a scroll and raises
 * an event for the others. The layout reads where the top bar and the hotbar lie, so both must be
 * placed before `_arrange_bag` runs.
 */
#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "game/hud/hud.h"
#include "game/look/texture_atlas.h"
#include "game/world/blocks.h"

namespace {

constexpr int GRID_COLUMNS = 6, GRID_MIN_COLUMNS = 2;
constexpr float GRID_GAP = 8.0f;
const glm::vec2 ITEM_BUTTON_SIZE(102, 86);
constexpr float ITEM_MIN_WIDTH = 84.0f;  // narrower items before fewer columns
constexpr float CARD_MARGIN = 14.0f;
constexpr float CARD_GAP = 8.0f;           // between the card and the top bar or the hotbar
constexpr float CARD_MIN_HEIGHT = 300.0f;  // else it reaches over the top bar

}  // namespace

void GameHUD::_build_bag() {
    ui::Widget* layer = _make_layer(HudPanel::Bag);
    // Behind the card, a tap anywhere else closes the bag.
    auto* backdrop = layer->add<ui::Button>(_fonts);
    backdrop->name = "bag_backdrop";
    backdrop->fill_parent = true;
    backdrop->on_pressed = [this] { _dismiss(HudPanel::Bag); };

    _bag_card =
        layer->add<ui::Panel>(_style_box(Color(0.05f, 0.13f, 0.2f, 0.97f), Color(1, 1, 1, 0.25f),
                                         22, 2, 0, Color(0, 0, 0, 0.28f), CARD_MARGIN, 10));
    _bag_card->name = "bag_card";
    // Keeps a press on the card's bare parts from reaching the backdrop, which would close the
    // bag.
    _bag_card->mouse_filter = ui::MouseFilter::Stop;
    auto* column = _bag_card->add<ui::BoxContainer>(true, 8.0f);
    column->cross_fill = true;

    auto* handle_row = column->add<ui::BoxContainer>(false, 0.0f);
    handle_row->align = ui::Align::Center;
    auto* handle = handle_row->add<ui::Panel>(_style_box(Color(1, 1, 1, 0.35f), Color(), 3, 0));
    handle->custom_min_size = glm::vec2(56, 6);
    handle->style.shadow = Color(0, 0, 0, 0);

    // The title, the tabs, then the scroll steps and the close button at the right end. On a
    // narrow card the tabs move to a line of their own under the rest (see _arrange_bag).
    _bag_header = column->add<ui::BoxContainer>(false, 8.0f);
    _bag_header->name = "bag_header";
    _bag_header->wrap = true;
    ui::BoxContainer* header = _bag_header;
    _make_label(*header, "道具背包", 20);
    _bag_tabs = header->add<ui::BoxContainer>(false, 8.0f);
    _tab_blocks = _make_btn(*_bag_tabs, "🧱 方块", Color(1, 1, 1, 0.08f),
                            glm::vec2(0, MIN_TOUCH), 15, 12);
    _tab_blocks->name = "tab_blocks";
    _tab_blocks->on_pressed = [this] { _set_bag_tab(false); };
    _tab_props = _make_btn(*_bag_tabs, "🟣 黑曜石·TNT·道具", Color(1, 1, 1, 0.08f),
                           glm::vec2(0, MIN_TOUCH), 15, 12);
    _tab_props->name = "tab_props";
    _tab_props->on_pressed = [this] { _set_bag_tab(true); };
    _bag_spacer = header->add<ui::Widget>();
    // Takes up the spare width of the line, which pushes the scroll steps and the close button to
    // the right end.
    _bag_spacer->expand = true;
    _bag_tools = header->add<ui::BoxContainer>(false, 8.0f);
    auto step_button = [&](const char* name, const char* caption, float dy) {
        ui::Button* b = _make_btn(*_bag_tools, caption, Color(0.16f, 0.42f, 0.66f, 0.85f),
                                  glm::vec2(48, MIN_TOUCH), 16, 12, false, 3);
        b->name = name;
        // `dy` is captured by value because the press comes long after this lambda's parameters
        // are gone.
        b->on_pressed = [this, dy] { _bag_scroll->scroll_by(dy); };
    };
    step_button("bag_up", "▲", -BAG_SCROLL_STEP);
    step_button("bag_down", "▼", BAG_SCROLL_STEP);
    ui::Button* close_btn = _make_btn(*_bag_tools, "关闭", Color(0.86f, 0.36f, 0.36f, 0.9f),
                                      glm::vec2(64, MIN_TOUCH), 16, 12, false, 3);
    close_btn->name = "bag_close";
    close_btn->on_pressed = [this] { _dismiss(HudPanel::Bag); };

    _bag_scroll = column->add<ui::ScrollContainer>();
    _bag_scroll->name = "bag_scroll";
    _bag_scroll->expand = true;
    _bag_grid = _bag_scroll->add<ui::GridContainer>(GRID_COLUMNS, GRID_GAP);
    // Fills the grid for the first time, so the tabs, the scroll container, the grid and `atlas`
    // must all be set by now.
    _set_bag_tab(false);
}

// Between the top bar and the hotbar (over the top bar where that leaves too little), as wide
// as the room: fewer and then narrower columns on a narrow screen, the tabs under the title
// where one header line cannot hold them.
void GameHUD::_arrange_bag(const ui::Rect& room) {
    float scroll_bar = ui::ScrollContainer::BAR_WIDTH + ui::ScrollContainer::BAR_GAP;
    float inner = room.size.x - 2.0f * CARD_MARGIN;
    float grid_room = inner - scroll_bar;
    // Each column needs its width and a gap except the last, so one gap is added to the room
    // before dividing. With 400 to fill, 408 / 92 gives 4 columns.
    int columns = static_cast<int>((grid_room + GRID_GAP) / (ITEM_MIN_WIDTH + GRID_GAP));
    columns = std::clamp(columns, GRID_MIN_COLUMNS, GRID_COLUMNS);
    // The columns share what the gaps leave, up to the full button width: 4 columns in 400 get
    // (400 - 24) / 4 = 94 each, and 6 reach 102 from 652 on. At the minimum of 2 columns the width
    // may fall below ITEM_MIN_WIDTH.
    float width = std::min(ITEM_BUTTON_SIZE.x, (grid_room - GRID_GAP * (columns - 1)) / columns);
    // A refill destroys every item button, so it happens only when the fit has changed. The same
    // room gives exactly the same float, which makes the plain comparison enough.
    if (columns != _bag_grid->columns || width != _bag_item_width) {
        _bag_grid->columns = columns;
        _bag_item_width = width;
        _refresh_bag_grid();
    }
    _bag_header->wrap_width = inner;
    float one_line = 0.0f;
    for (const auto& child : _bag_header->children())
        one_line += child->min_size().x + _bag_header->separation;
    // The sum counts a separation after every child, so the last one is taken off again.
    bool tabs_under = one_line - _bag_header->separation > inner;
    // The last child tells which order the header is in now: the tabs close it in the two-line
    // form, the tools in the one-line form. Children are moved only when that differs from the
    // form needed.
    if (tabs_under != (_bag_header->children().back().get() == _bag_tabs)) {
        // Moved to the end, in the order the line is to show.
        if (tabs_under) {
            _bag_header->add_child(_bag_tabs->shared_from_this());
        } else {
            _bag_header->add_child(_bag_spacer->shared_from_this());
            _bag_header->add_child(_bag_tools->shared_from_this());
        }
    }
    float top_bar_bottom = _top_bar->position.y + _top_bar->size.y + CARD_GAP;
    float card_bottom = _hotbar->position.y - CARD_GAP;
    // Three cases, for a room that starts at 10 and a top bar that ends at 70, gap included. A
    // card bottom of 500 puts the top at 70; 340 puts it at 40, which keeps the 300 of height; 280
    // would ask for -20, so the room's edge at 10 wins and the card is only 270 high.
    float card_top = std::max(room.pos.y, std::min(top_bar_bottom, card_bottom - CARD_MIN_HEIGHT));
    // Measured after any refill above, so the card's own width already follows the new columns.
    float card_width = std::min(_bag_card->min_size().x, room.size.x);
    _bag_card->position = glm::vec2(room.pos.x + (room.size.x - card_width) * 0.5f, card_top);
    _bag_card->size = glm::vec2(card_width, card_bottom - card_top);
}

void GameHUD::_set_bag_tab(bool props) {
    _bag_tab_is_props = props;
    // The other tab's list may be shorter or longer, so each switch starts at the top.
    _bag_scroll->set_scroll(0.0f);
    auto style = [this](ui::Button& tab, bool active) {
        tab.normal = active ? _style_box(Color(0.35f, 0.78f, 0.32f, 0.45f), Color::hex(0xb9f59a),
                                         12, 2, 0, Color(0, 0, 0, 0.28f), 10, 6)
                            : _style_box(Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.25f), 12, 1, 0,
                                         Color(0, 0, 0, 0.28f), 10, 6);
        tab.hover = tab.normal;
        tab.hover.fill = ui::lightened(tab.normal.fill, 0.07f);
        tab.pressed = tab.normal;
        tab.pressed.border = Color::hex(0xffd54f);
        // The outline is worked out from the fill, so it has to follow the new `normal` style.
        _outline_caption(tab.font(), tab.normal.fill);
    };
    style(*_tab_blocks, !props);
    style(*_tab_props, props);
    _refresh_bag_grid();
}

void GameHUD::_refresh_bag_grid() {
    // Before `_build_bag` has made the grid there is nothing to fill, and the call does nothing.
    if (!_bag_grid) return;
    _bag_grid->clear_children();
    auto add_item = [this](int id) {
        // A locked sword stays in the grid, greyed and with a lock in its caption, and can still
        // be pressed; `_on_bag_item` decides what the press does.
        bool locked = id == Blocks::SWORD_ITEM && !_sword_unlocked;
        bool chosen = id == _last_selected_item;
        auto* b = _bag_grid->add<ui::Button>(_fonts);
        b->name = "bag_item_" + std::to_string(id);
        b->custom_min_size = glm::vec2(_bag_item_width, ITEM_BUTTON_SIZE.y);
        b->normal = chosen ? _style_box(Color(1.0f, 0.83f, 0.35f, 0.22f), Color::hex(0xffd54f), 12,
                                        2, 0, Color(0, 0, 0, 0.28f), 6, 6)
                           : _style_box(Color(1, 1, 1, 0.08f), Color(1, 1, 1, 0.1f), 12, 1, 0,
                                        Color(0, 0, 0, 0.28f), 6, 6);
        b->normal.shadow = Color(0, 0, 0, 0);
        b->hover = b->normal;
        b->hover.fill = ui::lightened(b->normal.fill, 0.08f);
        b->pressed = b->normal;
        b->pressed.fill = Color(1, 1, 1, 0.2f);
        b->pressed.border = Color::hex(0xffd54f);
        auto* content = b->add<ui::BoxContainer>(true, 4.0f);
        content->align = ui::Align::Center;
        ui::PictureRect* icon = _make_picture(*content, atlas->get_item_icon(id), glm::vec2(48));
        std::string name(Blocks::get_def(id).name);
        ui::Label* caption = _make_label(*content, locked ? "🔒" + name : name, 12);
        caption->h_align = ui::Align::Center;
        // Leaves 4 on either side, so a 102 wide button wraps its caption at 94 and a narrower one
        // sooner.
        caption->max_width = _bag_item_width - 8.0f;
        _outline_caption(caption->font, b->normal.fill);
        if (locked) icon->tint = Color(0.5f, 0.5f, 0.5f, 0.8f);
        b->on_pressed = [this, id] { _on_bag_item(id); };
    };
    if (_bag_tab_is_props)
        for (int id : Blocks::PROP_SLOTS) add_item(id);
    else
        for (int id : Blocks::BLOCK_SLOTS) add_item(id);
}

void GameHUD::_on_bag_item(int id) {
    // The lift that ends a scroll, or a tap just after one, is not a choice.
    bool just_dragged = _platform.now_ms() - _bag_scroll->last_drag_ms() < BAG_TAP_AFTER_DRAG_MS;
    if (_bag_scroll->dragging() || just_dragged) return;
    // Tested again at the press, against the current unlock state. The bag stays open here, unlike
    // after a real choice.
    if (id == Blocks::SWORD_ITEM && !_sword_unlocked) {
        raise("locked_sword_clicked");
        return;
    }
    raise("item_selected", {std::to_string(id)});
    close(HudPanel::Bag);
}
