/*
 * Builds and runs the parent panel as one modal holding three views, of which one shows at a time.
 * A hold timer started by the button and advanced by frame time leads to a freshly rolled sum, and
 * the right choice switches from the gate to the corner, which in turn can switch to the rename
 * view. The work on worlds and names is not done here: the buttons raise events, with the child's
 * name taken from the last HUD state applied. The panel must be built before a sum is asked or a
 * state applied, since both write to its widgets.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/painter.h"
#include "engine/ui/text_field.h"
#include "game/hud/hud.h"
#include "game/save/profile_names.h"

// The parent's corner: behind a gate a young child does not pass by chance (the pause panel's
// 👪 button held for three seconds while a ring fills, then a sum written in digits answered
// from four choices), the active child's world is exported, brought in, renamed or removed.
// A tap, a short hold or a wrong answer leaves it shut, without a word.

namespace {

constexpr float RING_DOTS = 24.0f;
constexpr float RING_WIDTH = 3.0f;
const Color PARENT_FILL = Color(0.2f, 0.3f, 0.45f, 0.9f);
const Color RING_FAINT = Color(1, 1, 1, 0.25f);
const Color RING_FULL = Color::hex(0xffd54f);
const Color CHOICE_FILL = Color(1, 1, 1, 0.14f);
const Color EXPORT_FILL = Color(0.3f, 0.72f, 0.3f, 0.95f);
const Color REMOVE_FILL = Color(0.75f, 0.2f, 0.16f, 0.5f);

// Shared because the caption is set when the button is built and put back whenever the armed
// warning is dropped.
const char* const REMOVE_CAPTION = "🗑️ 从名单里拿掉";

}  // namespace

void GameHUD::_build_parent_button(ui::Widget& column) {
    _parent_btn = _make_btn(column, "👪 家长", PARENT_FILL, glm::vec2(0, 48), 17, 14, false, 3);
    _parent_btn->name = "pause_parent";
    // Zero or more means the button is down and counts the seconds held; a negative value means no
    // hold is running.
    _parent_btn->on_down = [this] { _parent_hold = 0.0f; };
    _parent_btn->on_up = [this] { _parent_hold = -1.0f; };  // let go early: nothing opens
    auto* ring = _parent_btn->add<ui::Canvas>();
    ring->name = "pause_parent_ring";
    ring->fill_parent = true;
    ring->on_draw = [this, ring](ui::Painter& p) {
        if (_parent_hold < 0.0f) return;
        // The ring sits at the button's left end and is sized from its height, so a wider caption
        // does not move or stretch it.
        glm::vec2 c(ring->size.y * 0.5f + 6.0f, ring->size.y * 0.5f);
        float radius = ring->size.y * 0.32f;
        p.ring(c, radius, RING_WIDTH, RING_FAINT, 32);
        // The cast rounds down, so a dot lights only once its whole share of the time has passed:
        // halfway through the hold 12 of the 24 are lit. The min keeps the count from passing a
        // full circle.
        int lit = static_cast<int>(RING_DOTS * std::min(1.0f, _parent_hold / PARENT_HOLD_SECONDS));
        for (int i = 0; i < lit; ++i) {
            // The quarter turn taken off puts dot 0 at the top; dot 6 then falls at angle 0, on
            // the right, so the ring fills clockwise.
            float a = 6.2831853f * static_cast<float>(i) / RING_DOTS - 1.5707963f;
            p.disc(c + radius * glm::vec2(std::cos(a), std::sin(a)), RING_WIDTH, RING_FULL);
        }
    };
}

// Adds the frame's time to a running hold. Time counts only while the pause panel is open, and
// reaching the limit swaps that panel for the sum without waiting for the finger to lift.
void GameHUD::_advance_parent_hold(float dt) {
    if (_parent_hold < 0.0f || !is_open(HudPanel::Pause)) return;
    _parent_hold += dt;
    if (_parent_hold < PARENT_HOLD_SECONDS) return;
    // Ended before the panels change, so one long press asks one sum and another needs a new
    // press.
    _parent_hold = -1.0f;
    close(HudPanel::Pause);
    _ask_parent_sum();
}

void GameHUD::_ask_parent_sum() {
    // Two numbers from 3 to 9: a sum a grown-up reads at once and a small child cannot guess.
    // The moment the ring filled stirs the generator, so no two starts ask the same in turn.
    _parent_seed ^= static_cast<std::uint64_t>(_platform.now_ms() * 1000.0);
    // Steps the seed and returns a number from 0 to below - 1; below must be positive. The high
    // bits are used because the low bits of such a generator repeat in short cycles.
    auto roll = [this](int below) {
        _parent_seed = _parent_seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((_parent_seed >> 33) % static_cast<unsigned>(below));
    };
    int a = 3 + roll(7), b = 3 + roll(7);
    _parent_answer = a + b;
    // The four values always differ and stay positive. For 7 + 5 the answer is 12, beside one of
    // 13 to 15, one of 9 to 11, and 22, which shares its last digit with the answer. The smallest
    // possible choice is 6 - 3 = 3.
    std::array<int, 4> choices = {_parent_answer, _parent_answer + 1 + roll(3),
                                  _parent_answer - 1 - roll(3), _parent_answer + 10};
    // Shuffles from the back: i runs 3, 2, 1 and each slot swaps with one from 0 to i, itself
    // included, so the answer has no fixed place.
    for (std::size_t i = choices.size(); i-- > 1;)
        std::swap(choices[i], choices[static_cast<std::size_t>(roll(static_cast<int>(i) + 1))]);
    std::string question = std::to_string(a) + " + " + std::to_string(b) + " = ?";
    _parent_question->set_text(question);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        _parent_choices[i]->set_text(std::to_string(choices[i]));
        _parent_choice_values[i] = choices[i];
    }
    // Back to the gate before opening, or the panel would come up on whichever view was left
    // showing, past the sum.
    _show_parent_view(0);
    open(HudPanel::Parent);
    raise("parent_line_shown", {"👪 请大人回答：" + question});
}

// View 0 is the gate, 1 the corner and 2 the rename form. Each switch also disarms the removal, so
// a first tap on it does not outlast a trip to another view.
void GameHUD::_show_parent_view(int view) {
    for (std::size_t i = 0; i < _parent_views.size(); ++i)
        _parent_views[i]->visible = static_cast<int>(i) == view;
    _parent_remove_armed = false;
    _parent_remove_btn->set_text(REMOVE_CAPTION);
}

void GameHUD::_build_parent_panel() {
    Modal m = _make_modal(HudPanel::Parent, Color(0.03f, 0.1f, 0.16f, 0.72f),
                          [this] { close(HudPanel::Parent); });
    ui::BoxContainer& column = *m.column;
    std::size_t views = 0;
    // Views take their numbers from the order of these calls, which has to match the numbers
    // passed to _show_parent_view.
    auto view = [&](const char* name) {
        auto* v = column.add<ui::BoxContainer>(true, 6.0f);
        v->name = name;
        v->cross_fill = true;
        _parent_views[views++] = v;
        return v;
    };
    auto button = [&](ui::Widget& into, const char* name, const std::string& caption, Color fill,
                      std::function<void()> run) {
        ui::Button* b = _make_btn(into, caption, fill, glm::vec2(0, 48), 17, 14, false, 3);
        b->name = name;
        b->expand = true;
        b->on_pressed = std::move(run);
        return b;
    };

    // The gate's sum.
    ui::BoxContainer* gate = view("parent_gate");
    _make_label(*gate, "👪 请大人回答", 20)->h_align = ui::Align::Center;
    _parent_question = _make_label(*gate, "", 30);
    _parent_question->name = "parent_question";
    _parent_question->h_align = ui::Align::Center;
    ui::BoxContainer* choices = _add_panel_row(*gate);
    for (std::size_t i = 0; i < _parent_choices.size(); ++i) {
        std::string name = "parent_choice_" + std::to_string(i);
        // The button remembers its slot rather than its number, because the buttons are built once
        // while the numbers change with each sum.
        _parent_choices[i] = button(*choices, "", "", CHOICE_FILL, [this, i] {
            // A wrong answer shuts the gate without a word: nothing to learn from by trying.
            if (_parent_choice_values[i] != _parent_answer) return close(HudPanel::Parent);
            _show_parent_view(1);
            raise("parent_line_shown", {"👪 这里是家长角：可以导出、导入、改名字或拿掉玩家。"});
        });
        _parent_choices[i]->name = name;
        _parent_choices[i]->custom_min_size.x = 64.0f;
    }

    // The corner itself.
    ui::BoxContainer* corner = view("parent_corner");
    _parent_title = _make_label(*corner, "", 20);
    _parent_title->name = "parent_title";
    _parent_title->h_align = ui::Align::Center;
    _card_texts.push_back(_parent_title);
    ui::BoxContainer* moves = _add_panel_row(*corner);
    button(*moves, "parent_export", "📤 导出世界", EXPORT_FILL,
           [this] { raise("world_export_requested"); });
    button(*moves, "parent_import", "📥 导入世界", CHOICE_FILL,
           [this] { raise("world_import_requested"); });
    ui::BoxContainer* people = _add_panel_row(*corner);
    // The field starts from the current name, so a small correction needs no retyping.
    button(*people, "parent_rename", "✏️ 改名字", CHOICE_FILL, [this] {
        _parent_name_field->set_text(_parent_child);
        _show_parent_view(2);
        _root.focus(_parent_name_field);
    });
    _parent_remove_btn = button(*people, "parent_remove", REMOVE_CAPTION, REMOVE_FILL, [this] {
        if (!_parent_remove_armed) {
            // Asked twice: the first tap only says what the second will do.
            _parent_remove_armed = true;
            std::string line =
                "⚠️ 再点一次，就把 " + _parent_child + " 从名单里拿掉（世界会收好）";
            _parent_remove_btn->set_text(line);
            raise("parent_line_shown", {line});
            return;
        }
        close(HudPanel::Parent);
        raise("child_remove_confirmed", {_parent_child});
    });
    // The armed caption carries the child's name and runs much longer than the usual one, so its
    // width is capped.
    _parent_remove_btn->set_max_text_width(260.0f);
    // Answering raises an event but leaves the row in place; it goes once a state arrives with no
    // clash.
    _parent_clash_row = _add_panel_row(*corner);
    _parent_clash_row->name = "parent_clash";
    button(*_parent_clash_row, "parent_keep_both", "👯 两个都留着", CHOICE_FILL,
           [this] { raise("import_clash_answered", {"keep_both"}); });
    button(*_parent_clash_row, "parent_replace", "🔁 换掉原来的", REMOVE_FILL,
           [this] { raise("import_clash_answered", {"replace"}); });
    button(*corner, "parent_close", "关闭", EXPORT_FILL, [this] { close(HudPanel::Parent); });

    // A new name, typed as on the start screen.
    ui::BoxContainer* rename = view("parent_rename_view");
    _make_label(*rename, "✏️ 新名字", 20)->h_align = ui::Align::Center;
    _parent_name_field = rename->add<ui::TextField>(_fonts, "输入新名字");
    _parent_name_field->name = "parent_name_field";
    _parent_name_field->max_length = ProfileNames::MAX_CODE_POINTS;
    _parent_name_field->custom_min_size = glm::vec2(200.0f, MIN_TOUCH);
    _parent_name_field->font().size = 16;
    _parent_name_field->normal =
        _style_box(Color(0, 0, 0, 0.38f), Color(1, 1, 1, 0.4f), 12, 2, 0, Color(0, 0, 0, 0), 12, 7);
    // Copied from the finished normal style, so only the border differs; later changes to normal
    // would not reach it.
    _parent_name_field->focused_style = _parent_name_field->normal;
    _parent_name_field->focused_style.border = Color::hex(0xffd54f);
    // Shared by the keyboard's submit and the confirm button. The event carries the old name
    // first, then the new one.
    auto submit = [this] {
        std::string name = _parent_name_field->text();
        _root.drop_focus();
        close(HudPanel::Parent);
        raise("child_rename_requested", {_parent_child, name});
    };
    _parent_name_field->on_submit = [submit](const std::string&) { submit(); };
    ui::BoxContainer* rename_row = _add_panel_row(*rename);
    button(*rename_row, "parent_rename_ok", "✅ 确定", EXPORT_FILL, submit);
    button(*rename_row, "parent_rename_back", "返回", CHOICE_FILL, [this] {
        _root.drop_focus();
        _show_parent_view(1);
    });
    // Comes last because it touches all three views and the remove button, which must exist by
    // now.
    _show_parent_view(0);
}

// Keeps the child's name that rename and removal send with their events, so both act on the
// profile of the latest state.
void GameHUD::_apply_parent_corner(const HudState& s) {
    _parent_child = s.profile_name;
    _parent_title->set_text("👪 家长角 · " + s.profile_name);
    _parent_clash_row->visible = !s.import_clash.empty();
}
