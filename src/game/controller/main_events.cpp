/*
 * Finds a reported event by name in one static table and carries out that row's feedback in a
 * fixed order. fire_game_event is the way in: _on_entity_event and _on_explosion wrap plain
 * callbacks into an event at the player's feet, while other callers can supply a position of their
 * own. A handler may set off further events: in the ancient city a landed snowball reaches the
 * alarm, whose reports come back through fire_game_event. Rows and handlers act on the
 * controller's shared state, such as the shake, the player's velocity and the progress.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"

// Game events: what the entity manager, the temple, the easter eggs, fun play and the ancient
// city report, each turned into its bundle of feedback. One row per event name; a row with more
// to do than the bundle names a handler of its own, which runs after the bundle.

namespace {

constexpr float WIND_BURST_REACH = 4.0f;
constexpr float WIND_BURST_LIFT = 15.8f;
constexpr float BREEZE_LIFT = 8.2f;
constexpr float NEZHA_BOOST_SECONDS = 18.0f;
// Measured along x and z separately, so the near area is a square around the temple's centre, not
// a circle.
constexpr float TEMPLE_NEAR = 28.0f;
constexpr int EGG_COUNT = 6;

}  // namespace

// The defaults mean no effect, so a row names just what it needs. Designated initialisers must
// follow the order of declaration, so moving a field here means reordering the rows that use it.
struct Main::EventRow {
    using Handler = void (Main::*)(const GameEvent&);

    const char* name;
    const char* sfx = nullptr;
    const char* sfx_also = nullptr;
    int buzz_ms = 0;
    float shake = 0.0f;
    int particles = 0;
    // Read only when the row has particles.
    std::uint32_t color = 0xffffff;
    float particle_rise = 0.0f;  // above the event's position
    float lift = 0.0f;           // the player's new vertical speed; 0 leaves it
    bool dirty = false;
    // Shown when the event brings no message of its own (the temple's events bring theirs).
    const char* toast = nullptr;
    Handler then = nullptr;
    // Holds back the event's own message as well as the row's toast, so a handler that sets this
    // has to show any text itself.
    bool then_toasts = false;  // the handler picks the toast itself
};

std::span<const Main::EventRow> Main::_event_rows() {
    // Built on the first call and kept until the program ends, which keeps the returned span and
    // the row pointers taken from it valid. Names should be unique: the lookup stops at the first
    // match, so a second row with the same name would never be reached.
    static const std::vector<EventRow> rows = {
        // The entity manager.
        {.name = "egg", .sfx = "egg", .buzz_ms = 65, .dirty = true, .then = &Main::_on_egg_found},
        {.name = "ring",
         .sfx = "ring",
         .buzz_ms = 25,
         .toast = "🔔 叮铃铃！好高呀，碰到镜湖广场的彩色吊环啦！"},
        {.name = "laoliu", .sfx = "shoo", .toast = "📦 老六：嘿嘿，这都被你发现了！"},
        {.name = "meme", .sfx = "egg", .toast = "😎 小学生梗墙打卡：那咋了？包的！"},
        // A landed snowball is a sound that the ancient city's alarm hears.
        {.name = "snowball_land", .then = &Main::_on_snowball_land},
        {.name = "warden_hb", .sfx = "warden_hb"},
        {.name = "warden_sonic",
         .sfx = "sonic_boom",
         .buzz_ms = 90,
         .shake = 0.45f,
         .toast = "⚡ 监守者发射了幽匿声波冲击！快扔雪球引开它或切羊毛静音！"},
        {.name = "warden_burrow",
         .sfx = "sculk_ping",
         .toast = "🤫 监守者听不到声音，悄悄钻回地下啦！"},
        {.name = "wind_burst", .sfx = "wind", .then = &Main::_on_wind_burst},
        {.name = "breeze_gust", .sfx = "wind", .then = &Main::_on_breeze_gust},
        {.name = "crystal_boom", .then = &Main::_on_end_fight_event, .then_toasts = true},
        {.name = "dragon_dead", .then = &Main::_on_end_fight_event, .then_toasts = true},
        {.name = "explosion", .sfx = "tnt_boom", .buzz_ms = 180, .shake = 0.8f, .dirty = true},
        // The temple: its message is the toast.
        {.name = "summoned",
         .sfx = "guardian",
         .buzz_ms = 200,
         .shake = 0.9f,
         .then = &Main::_on_temple_summoned,
         .then_toasts = true},
        {.name = "despawn", .sfx = "break", .then = &Main::_on_temple_props_changed},
        {.name = "disc11", .sfx = "disc11", .buzz_ms = 50},
        {.name = "disc13", .sfx = "disc13", .buzz_ms = 50},
        {.name = "seal", .sfx = "guardian", .shake = 0.4f},
        {.name = "unseal", .sfx = "chest_open", .buzz_ms = 50, .dirty = true},
        {.name = "defuse", .sfx = "chest_open", .buzz_ms = 50, .dirty = true},
        {.name = "chest", .sfx = "chest_open", .buzz_ms = 50, .dirty = true},
        {.name = "victory", .sfx = "victory", .buzz_ms = 120, .dirty = true},
        {.name = "tnt_armed",
         .sfx = "tnt_fuse",
         .buzz_ms = 90,
         .then = &Main::_on_temple_trap_armed},
        {.name = "tick", .sfx = "tnt_tick", .buzz_ms = 25},
        {.name = "tnt_boom",
         .sfx = "tnt_boom",
         .buzz_ms = 220,
         .shake = 1.0f,
         .particles = 42,
         .color = 0xff5722},
        {.name = "toast"},
        // The easter eggs.
        {.name = "eggy_jump",
         .sfx = "boing",
         .buzz_ms = 50,
         .particles = 18,
         .color = 0xffd54f,
         .lift = 14.5f,
         .toast = "🟡 蛋仔派对：哇哦！蛋仔弹跳起飞啦！"},
        {.name = "nezha_auto",
         .sfx = "victory",
         .buzz_ms = 70,
         .particles = 22,
         .color = 0xff6d00,
         .toast = "🔥 我命由我不由天！踩上哪吒风火轮，超级加速冲鸭！",
         .then = &Main::_on_nezha_wheels},
        // Fun play.
        {.name = "coaster_tick", .sfx = "coaster"},
        {.name = "parkour_cp",
         .sfx = "ring",
         .buzz_ms = 45,
         .particles = 22,
         .color = 0x40c4ff,
         .toast = "🚩 太棒啦！到达镜湖彩虹跑酷检查点，继续往上跳！"},
        {.name = "parkour_win",
         .sfx = "victory",
         .sfx_also = "firework",
         .buzz_ms = 140,
         .particles = 36,
         .color = 0xffd54f,
         .particle_rise = 1.0f,
         .toast = "🏆 恭喜登顶镜湖彩虹高空跑酷塔！你是今天的跑酷大冠军！"},
        {.name = "lava_rise",
         .sfx = "tnt_boom",
         .buzz_ms = 110,
         .shake = 0.45f,
         .toast = "🌋 岩浆涨潮啦！千万别踩地面，坚持 15 秒获胜！"},
        {.name = "lava_touch",
         .sfx = "boing",
         .buzz_ms = 55,
         .particles = 16,
         .color = 0xff6d00,
         .lift = 11.8f,
         .toast = "🔥 哎呀烫脚！岩浆把你弹高高，快跳到高处站稳！"},
        {.name = "lava_win",
         .sfx = "victory",
         .sfx_also = "firework",
         .buzz_ms = 130,
         .particles = 32,
         .color = 0xffd54f,
         .particle_rise = 1.2f,
         .toast = "🏆 岩浆退去！恭喜成为『地板变岩浆』逃生冠军！"},
        // The ancient city.
        {.name = "snowball_lure", .then = &Main::_on_snowball_lure},
        {.name = "warden_hear", .then = &Main::_on_warden_hear},
        {.name = "sensor_ping", .sfx = "sculk_ping", .particles = 12, .color = 0x26e8f0},
        {.name = "shriek_1",
         .sfx = "sculk_shriek",
         .buzz_ms = 65,
         .shake = 0.25f,
         .particles = 22,
         .color = 0x80faff,
         .toast = "⚠️ 幽匿尖啸体响了！(1/3) "
                  "走在蓝色羊毛上或点『潜行静音』就不会惊动它！"},
        {.name = "shriek_2",
         .sfx = "sculk_shriek",
         .buzz_ms = 95,
         .shake = 0.4f,
         .particles = 28,
         .color = 0x26f0ff,
         .toast = "⚠️ 地底传来咚咚的心跳声！(2/3) "
                  "再吵醒一次，监守者就要钻出来啦！"},
        {.name = "summon_warden",
         .sfx = "sculk_shriek",
         .sfx_also = "warden_hb",
         .buzz_ms = 150,
         .shake = 0.65f,
         .particles = 36,
         .color = 0x26f0ff,
         .then = &Main::_on_summon_warden,
         .then_toasts = true},
    };
    return rows;
}

const Main::EventRow* Main::_event_row(const std::string& name) {
    std::span<const EventRow> rows = _event_rows();
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const EventRow& r) { return name == r.name; });
    // Points into the static table, so callers may keep it; null means the name has no row.
    return it == rows.end() ? nullptr : &*it;
}

std::vector<std::string> Main::game_event_names() {
    std::vector<std::string> names;
    for (const EventRow& row : _event_rows()) names.emplace_back(row.name);
    return names;
}

bool Main::has_game_event(const std::string& name) {
    return _event_row(name) != nullptr;
}

// An unknown name is logged and dropped before anything else happens, so it does not enter
// events_fired either.
void Main::fire_game_event(const GameEvent& event) {
    const EventRow* row = _event_row(event.name);
    if (!row) {
        _platform.log("no handler for game event " + event.name);
        return;
    }
    // Drops the oldest entry once the log is full, so it holds the latest EVENT_LOG_MAX events in
    // order.
    if (events_fired.size() == EVENT_LOG_MAX) events_fired.erase(events_fired.begin());
    // Recorded before the handler runs, so events fired from inside it come after their cause:
    // snowball_land first, then the sensor_ping it may lead to.
    events_fired.push_back(event);
    if (row->sfx) audio->play_sfx(row->sfx);
    if (row->sfx_also) audio->play_sfx(row->sfx_also);
    if (row->buzz_ms > 0) audio->buzz(row->buzz_ms);
    // The stronger shake wins: a row with 0.25 during a shake of 0.8 leaves 0.8, and a row with
    // none changes nothing.
    shake = std::max(shake, row->shake);
    if (row->particles > 0)
        entities->spawn_particles(event.pos + glm::vec3(0.0f, row->particle_rise, 0.0f),
                                  Color::hex(row->color), row->particles);
    // The lift replaces the vertical speed instead of adding to it, so a player falling at 10 who
    // touches lava still leaves at the full 11.8 upwards.
    if (row->lift > 0.0f) {
        motion.state.velocity.y = row->lift;
        motion.state.on_ground = false;
    }
    if (row->dirty) mark_save_dirty();
    // The event's message takes precedence over the row's toast, so one of the two is shown at
    // most. Events from _on_ancient_event carry an empty message, so shriek_1 shows the toast in
    // its row.
    if (!row->then_toasts && !event.message.empty()) _notify(event.message);
    if (!row->then_toasts && event.message.empty() && row->toast) _notify(row->toast);
    // Comes last so that what the handler sets, such as a vertical speed, is not overwritten by
    // the row, and its toast follows the row's.
    if (row->then) (this->*row->then)(event);
}

// The number given by the entity manager becomes the event's index, which _on_egg_found reads as
// the egg's place in the list.
void Main::_on_entity_event(const std::string& name, int data) {
    fire_game_event(GameEvent{name, motion.state.feet, data, ""});
}

void Main::_on_explosion() {
    fire_game_event(GameEvent{"explosion", motion.state.feet, 0, ""});
}

void Main::_on_egg_found(const GameEvent& e) {
    // An index outside 0 to 5 marks no egg, which keeps the write below within the six places.
    if (e.index >= 0 && e.index < EGG_COUNT)
        progress.eggs[static_cast<std::size_t>(e.index)] = true;
    // Counted afresh from the flags, so reporting the same egg twice does not raise the number.
    auto found = static_cast<int>(std::count(progress.eggs.begin(), progress.eggs.end(), true));
    // With five found the toast reads 5/6 and the handler ends here; with six it goes on to the
    // crown.
    if (found < EGG_COUNT)
        return _notify(format_text("🥚 找到一颗发光彩蛋啦！（%d/6）", found));
    _rebuild_body_and_pet();  // with the crown, and the cape once the villains are reformed
    audio->play_sfx("victory");
    _notify(
        "👑 太棒啦！找齐全部 6/6 "
        "彩蛋，获得小皇冠（点👁️看看头顶）！");
}

void Main::_on_wind_burst(const GameEvent&) {
    // An event from _on_entity_event is placed at the player's feet, so the burst's real position
    // has to be asked of the entity manager. Beyond 4 blocks the wind is heard but lifts nobody.
    if (glm::distance(motion.state.feet, entities->last_wind_pos()) > WIND_BURST_REACH) return;
    motion.state.velocity.y = WIND_BURST_LIFT;
    motion.state.on_ground = false;
    audio->buzz(65);
}

void Main::_on_breeze_gust(const GameEvent&) {
    // Unlike the wind burst, a gust never slows a rise: falling at 5 becomes 8.2 upwards, while
    // rising at 15.8 stays 15.8.
    motion.state.velocity.y = std::max(motion.state.velocity.y, BREEZE_LIFT);
    motion.state.on_ground = false;
}

void Main::_on_nezha_wheels(const GameEvent&) {
    // Sets the timer instead of adding to it, so stepping on the wheels again restarts the 18
    // seconds.
    speed_boost_t = NEZHA_BOOST_SECONDS;
}

void Main::_on_temple_trap_armed(const GameEvent&) {
    entities->awaken_guardian();
}

void Main::_on_temple_props_changed(const GameEvent&) {
    entities->sync_props();
}

// `pos` is the temple's centre. A child far away hears where to look instead of the temple's
// own words. The guardian wakes in the chamber.
void Main::_on_temple_summoned(const GameEvent& e) {
    entities->sync_props();
    entities->awaken_guardian();
    // One axis is enough to be far: 29 along x counts, while 20 along both does not, though that
    // is about 28.3 in a straight line.
    bool far = std::abs(motion.state.feet.x - e.pos.x) > TEMPLE_NEAR ||
               std::abs(motion.state.feet.z - e.pos.z) > TEMPLE_NEAR;
    // This choice is why the row sets then_toasts: otherwise fire_game_event would already have
    // shown the temple's message to a distant player. Nearby, an empty message shows nothing.
    if (far)
        _notify(
            "🕛 11+13=24！24 "
            "号神殿在东南沙漠升起金色光柱啦（点🗺️地图可一键过去）"
            "！");
    else if (!e.message.empty())
        _notify(e.message);
}
