#include <algorithm>

#include "engine/text_format.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "game/hud/hud.h"

// The full-screen panels share one frame: a dark layer over everything and a card centred on it.
// The pause panel and the help panel are built here; none of them changes the game itself, they
// raise action events.

namespace {

constexpr float CARD_INSET = 10.0f;  // between a card and the screen's edge
constexpr float ROW_GAP = 6.0f;
constexpr float HELP_ICON = 40.0f;
constexpr float HELP_ICON_GAP = 12.0f;
constexpr float HELP_FRACTION_W = 0.84f, HELP_FRACTION_H = 0.88f;
constexpr float CARD_MARGIN = 16.0f;
constexpr float REALM_BUTTON_WIDTH = 420.0f;
constexpr int REALM_FONT = 17, REALM_NARROW_FONT = 14;
constexpr float MAP_TITLE_MAX = 560.0f;
constexpr float MAP_CLOSE_WIDTH = 72.0f;
constexpr float LOADING_BAR_WIDTH = 300.0f, LOADING_BAR_HEIGHT = 16.0f;
constexpr float LOADING_LOGO = 40.0f, LOADING_LOGO_GAP = 10.0f;
constexpr const char* LOADING_TITLE = "正在打开 %s 的方块世界…";

const Color CARD_FILL = Color(0.05f, 0.13f, 0.2f, 0.97f);
const Color GREEN = Color(0.3f, 0.72f, 0.3f, 0.95f);
const Color FAINT = Color(1, 1, 1, 0.12f);
const Color TEAL = Color(0.05f, 0.35f, 0.42f, 0.85f);
const Color PURPLE = Color(0.42f, 0.22f, 0.72f, 0.92f);
const Color RESET_FILL = Color(0.75f, 0.2f, 0.16f, 0.22f);
const Color RESET_TEXT = Color::hex(0xffc9bd);

const char* const RESET_CAPTION = "换一个新世界";
const char* const RESET_ARMED_CAPTION = "⚠️ 现在的建筑会清空，再点一次确定";

struct HelpRow {
    const char* icon;
    const char* text;
};

const HelpRow HELP_ROWS[] = {
    {"🕹️",
     "左下角摇杆走路，右边空白处滑动手指转头看；按『跳』跳起来。打开『叠 ↑』后按住『放』能一直往上"
     "叠高高。创造模式点『飞』就能飞，『⬆升』『⬇降』控制高低。"},
    {"⛏️",
     "对准方块按住『挖』不放就能挖碎它，石头和矿石比泥土硬，要多挖一会儿。斧头砍木头特别快，拿重锤"
     "从高处跳下来砸能砸出冲击波；变身 HIM 后挖什么都飞快。"},
    {"🟣",
     "下界传送门：用黑曜石搭一个宽 4 格、高 5 "
     "格的空心框，拿打火石对准框里点『点』，紫色的门就亮啦，"
     "走进去就到地狱。"},
    {"☁️",
     "天堂传送门：用荧石搭一个同样大小（宽 4、高 "
     "5）的空心框，拿水桶对准框里点『倒』，蓝色的门亮起来，"
     "走进去就能飞上云端天境。"},
    {"🏛️",
     "远古城市在地图上的青色区域。那里要悄悄走：踩蓝色羊毛或点『潜行静音』就不会吵醒幽匿尖啸体；"
     "监守者钻出来了就扔雪球引开它。找齐 4 个宝箱有大奖励！"},
    {"⛰️",
     "远古城市深处有一座远古山界神门，对准祭坛点『激』就能打开；走进去可以选山海大陆、天堂、地狱"
     "或末地。也可以打开地图点『⛰️ 山界』一键过去。"},
    {"🐉",
     "末地：打开地图点『🐉 末地』，打碎 4 颗末影水晶再打败末影龙！试炼密室、快乐恶魂气球、过山车、"
     "幸运方块和『地板变岩浆』挑战也在等你。"},
    {"⚡",
     "点右上角『⚡』或按 H 变身白眼睛 HIM：能飞、跳得高、跑得快，怪物也伤不到你；拿着法杖点『雷』劈"
     "天雷，点『闪』瞬移。点『看』或按 V、F5 换第一人称、背面和正面三种视角。"},
    {"💥",
     "TNT：放好 "
     "TNT，拿打火石对准它点一下，然后快跑开！门：轻点一下开门或关门，长按就能把门拆下来。"},
    {"🥚",
     "彩蛋乐园：蛋仔派对弹跳垫、哪吒风火轮、老六的神秘箱子、小学生梗墙……到处走走看看，找齐 6 颗"
     "发光彩蛋还能戴上小皇冠！"},
    {"🌙",
     "24 号神殿：晚上去东南边的黄金沙漠，用唱片机先后播放唱片 11 和 13，神殿就会从沙子里升起来！"
     "小心守卫，找齐 4 个宝箱就能解锁黄金圣剑。"},
};

const char* const HELP_HINT =
    "💡 试试看：① 搭一个下界传送门  ② 变身 HIM 飞上天  ③ 打开地图去远古城市  ④ 晚上召唤 24 号神殿";

}  // namespace

GameHUD::Modal GameHUD::_make_modal(HudPanel panel, Color dim, std::function<void()> on_outside) {
    Modal m;
    m.layer = _make_layer(panel);
    const std::string name = m.layer->name;
    // The dark layer is a button without a face: it swallows every touch, and a press on it
    // (on the way down, as a finger expects) may close the panel.
    auto* backdrop = m.layer->add<ui::Button>(_fonts);
    backdrop->name = name + "_backdrop";
    backdrop->fill_parent = true;
    ui::BoxStyle flat;
    flat.fill = dim;
    backdrop->normal = backdrop->hover = backdrop->pressed = flat;
    if (on_outside) backdrop->on_down = std::move(on_outside);
    m.center = m.layer->add<ui::CenterContainer>();
    m.center->fill_parent = false;  // placed over the safe area at each layout
    m.center->inset = glm::vec2(CARD_INSET);
    _slot(panel).frame = m.center;
    m.card = m.center->add<ui::Panel>(_style_box(CARD_FILL, Color(1, 1, 1, 0.25f), 22, 2, 0,
                                                 Color(0, 0, 0, 0.28f), CARD_MARGIN, 12));
    m.card->name = name + "_card";
    m.card->mouse_filter = ui::MouseFilter::Stop;
    m.column = m.card->add<ui::BoxContainer>(true, ROW_GAP);
    m.column->cross_fill = true;
    return m;
}

// ---- Pause -------------------------------------------------------------------------------

void GameHUD::_build_pause() {
    Modal m = _make_modal(HudPanel::Pause, Color(0.03f, 0.1f, 0.16f, 0.68f));
    ui::BoxContainer& column = *m.column;
    auto* heading = _make_label(column, "休息一下", 24);
    heading->h_align = ui::Align::Center;
    // Every button closes the panel before it does its own thing.
    auto add = [&](ui::Widget& into, const char* name, const char* caption, Color fill,
                   std::function<void()> then) {
        ui::Button* b = _make_btn(into, caption, fill, glm::vec2(0, 48), 17, 14, false, 3);
        b->name = name;
        b->expand = true;
        b->on_pressed = [this, then = std::move(then)] {
            close(HudPanel::Pause);
            if (then) then();
        };
        _card_btns.push_back(b);
        return b;
    };
    auto row = [&] { return _add_panel_row(column); };
    add(column, "pause_continue", "继续玩", GREEN, nullptr);
    ui::BoxContainer* trips = row();
    auto teleport = [this](const char* target) {
        return [this, target] { raise("teleport_requested", {target}); };
    };
    add(*trips, "pause_spawn", "🌍 回主世界", FAINT, teleport("spawn"));
    add(*trips, "pause_desert", "🏜️ 黄金沙漠", FAINT, teleport("desert"));
    add(*trips, "pause_ancient", "🏛️ 远古城市", TEAL, teleport("ancient"));
    ui::BoxContainer* people = row();
    add(*people, "pause_switch", "切换玩家 / 模式", FAINT,
        [this] { raise("switch_player_pressed"); });
    add(*people, "pause_appearance", "换角色 / 宠物", FAINT,
        [this] { open(HudPanel::Appearance); });
    // HIM and the parents' corner share a row, so a phone held sideways has room for every row.
    ui::BoxContainer* powers = row();
    add(*powers, "pause_him", "⚡ 一键变身白眼睛 HIM / 变回自己", PURPLE,
        [this] { raise("toggle_him_pressed"); });
    _build_parent_button(*powers);
    _parent_btn->expand = true;
    _card_btns.push_back(_parent_btn);
    _reset_btn = _make_btn(column, RESET_CAPTION, RESET_FILL, glm::vec2(0, 48), 17, 14, false, 3);
    _reset_btn->name = "pause_reset";
    _card_btns.push_back(_reset_btn);
    _reset_btn->font().color = RESET_TEXT;
    _reset_btn->on_pressed = [this] {
        if (!_reset_armed) return _set_reset_armed(true);  // the panel stays open
        _set_reset_armed(false);
        close(HudPanel::Pause);
        raise("reset_world_confirmed");
    };
    auto* note = _make_label(column, "世界会自动保存在这个设备上", 13, Color(1, 1, 1, 0.6f));
    note->h_align = ui::Align::Center;
}

ui::BoxContainer* GameHUD::_add_panel_row(ui::Widget& column) {
    auto* row = column.add<ui::BoxContainer>(false, ROW_GAP);
    row->wrap = true;
    row->line_separation = ROW_GAP;
    _panel_rows.push_back(row);
    return row;
}

// The cards follow the safe area's width: rows wrap, wide buttons narrow, and the map stands
// above its legend on an upright screen.
void GameHUD::_fit_panels() {
    float inner = _safe.size.x - 2.0f * (CARD_INSET + CARD_MARGIN);
    for (ui::BoxContainer* row : _panel_rows) row->wrap_width = inner;
    for (ui::Label* text : _card_texts) text->max_width = inner;
    _loading_title->max_width = inner - LOADING_LOGO - LOADING_LOGO_GAP;
    for (ui::Button* b : _realm_btns) {
        b->custom_min_size.x = std::min(REALM_BUTTON_WIDTH, inner);
        b->font().size = inner < REALM_BUTTON_WIDTH ? REALM_NARROW_FONT : REALM_FONT;
        b->set_max_text_width(inner - b->normal.margin_size().x);
    }
    for (ui::Button* b : _card_btns) b->set_max_text_width(inner - b->normal.margin_size().x);
    bool upright = _safe.size.y > _safe.size.x;
    _map_body->vertical = upright;
    _map_title->max_width = std::min(MAP_TITLE_MAX, inner - MAP_CLOSE_WIDTH - ROW_GAP);
    // Sideways, the legend stands beside the landmarks when the two stacked are taller than the
    // card has room for under its title.
    _map_side->vertical = true;
    float room = _safe.size.y - 2.0f * (CARD_INSET + CARD_MARGIN) - MIN_TOUCH - ROW_GAP;
    _map_side->vertical = upright || _map_side->content_min_size().y <= room;
}

void GameHUD::_set_reset_armed(bool armed) {
    _reset_armed = armed;
    _reset_btn->set_text(armed ? RESET_ARMED_CAPTION : RESET_CAPTION);
}

// ---- Help --------------------------------------------------------------------------------

void GameHUD::_build_help() {
    Modal m = _make_modal(HudPanel::Help, Color(0.03f, 0.1f, 0.16f, 0.72f),
                          [this] { _dismiss(HudPanel::Help); });
    m.center->fraction = glm::vec2(HELP_FRACTION_W, HELP_FRACTION_H);
    ui::BoxContainer& column = *m.column;
    auto* header = column.add<ui::BoxContainer>(false, 8.0f);
    _make_label(*header, "怎么玩？（上下滑动查看）", 20)->expand = true;
    ui::Button* close_btn = _make_btn(*header, "✕", Color(0.86f, 0.36f, 0.36f, 0.9f),
                                      glm::vec2(MIN_TOUCH), 18, 12, false, 3);
    close_btn->name = "help_close";
    close_btn->on_pressed = [this] { _dismiss(HudPanel::Help); };

    _help_scroll = column.add<ui::ScrollContainer>();
    _help_scroll->name = "help_scroll";
    _help_scroll->expand = true;
    _help_scroll->drag_threshold = 0.0f;  // the list follows the finger from its first move
    auto* list = _help_scroll->add<ui::BoxContainer>(true, 10.0f);
    list->cross_fill = true;
    for (const HelpRow& r : HELP_ROWS) {
        auto* line = list->add<ui::BoxContainer>(false, HELP_ICON_GAP);
        auto* icon = _make_label(*line, r.icon, 30);
        icon->custom_min_size = glm::vec2(HELP_ICON, HELP_ICON);
        icon->h_align = ui::Align::Center;
        auto* text = _make_label(*line, r.text, 15, Color::hex(0xe8f4ff));
        text->line_spacing = 3.0f;
        _help_texts.push_back(text);
    }
    _help_texts.push_back(_make_label(*list, HELP_HINT, 15, Color::hex(0xffd54f)));

    ui::Button* ok = _make_btn(column, "知道啦", GREEN, glm::vec2(0, 48), 18, 14, false, 3);
    ok->name = "help_ok";
    ok->on_pressed = [this] { _dismiss(HudPanel::Help); };
}

// The paragraphs wrap to the card's width, which follows the screen.
void GameHUD::_fit_help_text(glm::vec2 screen) {
    float card = std::min(screen.x * HELP_FRACTION_W, screen.x - 2.0f * CARD_INSET);
    float list =
        card - 2.0f * CARD_MARGIN - ui::ScrollContainer::BAR_WIDTH - ui::ScrollContainer::BAR_GAP;
    float text = std::max(160.0f, list - HELP_ICON - HELP_ICON_GAP);
    for (std::size_t i = 0; i < _help_texts.size(); ++i)
        _help_texts[i]->max_width = i + 1 < _help_texts.size() ? text : list;
}

// ---- Loading -----------------------------------------------------------------------------

void GameHUD::_build_loading() {
    // A lighter dim than the menus': the world behind only waits a moment.
    Modal m = _make_modal(HudPanel::Loading, Color(0.03f, 0.1f, 0.16f, 0.6f));
    ui::BoxContainer& column = *m.column;
    column.cross_fill = false;
    column.cross_align = ui::Align::Center;
    column.separation = 12.0f;
    // The start screen's smiling block beside the title, wiggling while the world loads, so the
    // child sees the game is busy rather than stuck.
    auto* title = column.add<ui::BoxContainer>(false, LOADING_LOGO_GAP);
    _loading_logo = _make_picture(*title, _logo->texture, glm::vec2(LOADING_LOGO));
    _loading_title = _make_label(*title, "", 22);
    auto* track = column.add<ui::Panel>(
        _style_box(FAINT, Color(1, 1, 1, 0.3f), LOADING_BAR_HEIGHT / 2, 1, 0, {}, 0, 0));
    track->custom_min_size = glm::vec2(LOADING_BAR_WIDTH, LOADING_BAR_HEIGHT);
    auto* row = track->add<ui::BoxContainer>(false, 0.0f);  // the bar grows from the left
    _loading_bar = row->add<ui::Panel>(
        _style_box(GREEN, Color(0, 0, 0, 0), LOADING_BAR_HEIGHT / 2, 0, 0, {}, 0, 0));
    _loading_bar->name = "loading_bar";
    auto* hint = _make_label(column, "⏳ 马上就好，稍等一下下～", 15, Color(1, 1, 1, 0.75f));
    hint->h_align = ui::Align::Center;
    _card_texts.push_back(hint);
}

void GameHUD::show_loading(const std::string& child) {
    _loading_title->set_text(format_text(LOADING_TITLE, child.c_str()));
    set_loading_progress(0.0f);
    open(HudPanel::Loading);
}

void GameHUD::set_loading_progress(float done) {
    _loading_bar->custom_min_size =
        glm::vec2(LOADING_BAR_WIDTH * std::clamp(done, 0.0f, 1.0f), LOADING_BAR_HEIGHT);
}
