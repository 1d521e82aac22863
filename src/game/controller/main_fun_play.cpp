// The overworld's attractions on the controller's side: setting them up for the realm, their
// frame, what their presses and events do to the player, lucky blocks and the trial vault.
#include <algorithm>

#include "engine/text_format.h"

#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/places/fun_play.h"
#include "game/places/kid_easter_eggs.h"
#include "game/world/blocks.h"

namespace {

using B = Blocks;

// Added to the ghast's position when the player mounts, so a ghast at y 10 puts the feet at 12.2.
constexpr float MOUNT_HEIGHT = 2.2f;
// An offset from the position in the coaster's exit result: leaving at (10, 5, 20) puts the feet
// at (10, 5.2, 18.4).
constexpr glm::vec3 STATION_EXIT{0.0f, 0.2f, -1.6f};
constexpr float SUPER_BOUNCE = 17.5f;
constexpr float LUCKY_BOOST_SECONDS = 15.0f;
constexpr int LUCKY_ECHO_SHARDS = 2;

const Color YELLOW = Color::hex(0xffd54f);
const Color WHITE = Color::hex(0xffffff);

}  // namespace

// Both managers are always given the overworld, whatever realm the player stands in; `home` tells
// them whether the player is there.
void Main::setup_attractions() {
    // Each takes its own current state back, so progress made since the load survives the trip.
    bool home = realm == Realm::OVERWORLD;
    // The cards are copied into a vector of their own before setup runs, so setup may clear or
    // refill `cards_collected` without losing what it was handed.
    const auto& cards = kid_eggs->cards_collected;
    kid_eggs->setup(overworld, std::vector<bool>(cards.begin(), cards.end()), home);
    fun_play->setup(overworld, fun_play->ghast_stage, home);
    // Targets found before the setup are dropped, so a press cannot act on an attraction as it
    // stood earlier.
    near_fun_play = FunInteraction{};
    near_kid_egg = EggInteraction{};
}

// The eggs and the rides are both given the player's feet, and a ride's position is written last,
// so it wins over whatever moved the player before it in the frame. Outside the overworld neither
// manager is updated.
void Main::_update_attractions(float dt) {
    if (realm != Realm::OVERWORLD) return;
    kid_eggs->update_all(dt, motion.state.feet, [this](const std::string& name, glm::vec3 at) {
        _on_kid_egg_auto(name, at);
    });
    RideFrame ride = fun_play->update_all(
        dt, motion.state.feet, motion.state.yaw,
        [this](const std::string& name, glm::vec3 at) { _on_fun_play_event(name, at); });
    // Velocity is zeroed in each frame that a ride places the player, so no fall or walking speed
    // builds up and throws the player off when the ride lets go.
    if (!ride.override_pos) return;
    motion.state.feet = ride.pos;
    motion.state.velocity = glm::vec3(0.0f);
}

// Passes the offered interaction to FunPlayMgr and turns the kind that comes back into movement,
// sound and a toast. The offer is cleared even when the press is refused, and a refusal shows
// nothing.
void Main::_trigger_fun_play() {
    FunResult r = fun_play->trigger_interact(near_fun_play);
    near_fun_play = FunInteraction{};  // the next frame offers what follows
    if (!r.ok) return;
    const std::string& k = r.kind;
    if (k == "ghast_water") {
        entities->spawn_particles(r.pos + glm::vec3(0.0f, 0.8f, 0.0f), Color::hex(0x29b6f6), 26);
        audio->play_sfx("splash");
        audio->buzz(55);
        // Only the two steps that change the ghast's stage mark the save dirty; mounting, riding
        // and the lava game leave it alone here.
        mark_save_dirty();
        _notify("💧 干瘪恶魂喝饱清水，变成笑眯眯的水灵小恶魂啦！再点『喂』喂它吃雪球就能长大！");
    } else if (k == "ghast_grown") {
        entities->spawn_particles(r.pos + glm::vec3(0.0f, 1.4f, 0.0f), WHITE, 32);
        audio->play_sfx("victory");
        audio->buzz(90);
        mark_save_dirty();
        _notify("🎈 哇！快乐恶魂吃饱雪球长大戴上骑行鞍具啦！快点『骑』坐着大白气球飞天兜风！");
    } else if (k == "ghast_mount") {
        motion.put(r.pos + glm::vec3(0.0f, MOUNT_HEIGHT, 0.0f));
        audio->play_sfx("boing");
        audio->buzz(45);
        _notify("🎈 骑上快乐恶魂热气球啦！摇杆控制方向，按『跳』升空，点『下』随时降落！");
    } else if (k == "ghast_dismount") {
        // Nothing moves the player here: the feet stay where the ride last put them, unlike the
        // coaster's exit below.
        audio->play_sfx("place");
        _notify("👟 已安全从快乐恶魂身上下来啦！");
    } else if (k == "coaster_board") {
        motion.put(r.pos + glm::vec3(0.0f, FunPlayMgr::CART_SEAT, 0.0f));
        audio->play_sfx("coaster");
        audio->buzz(50);
        _notify("🎢 呜——！青禾小镇高空过山车发车啦！准备尖叫欣赏全镇风景吧！");
    } else if (k == "coaster_exit") {
        motion.put(r.pos + STATION_EXIT);
        audio->play_sfx("place");
        _notify("🎢 已安全走出过山车车站！");
    } else if (k == "lava_start") {
        audio->play_sfx("tnt_fuse");
        audio->buzz(80);
        _notify("🔥 地板变岩浆挑战开始！5 秒内快跳到花坛、屋顶或搭方块上，坚持 15 秒就获胜！");
    }
}

// Fun play's events have their rows in the game events' table, with everyone else's.
void Main::_on_fun_play_event(const std::string& name, glm::vec3 at) {
    fire_game_event(GameEvent{name, at, 0, ""});
}

// The cell is emptied before the roll, so the roll sees a world in which the block is already
// gone.
void Main::_trigger_lucky_block(glm::ivec3 cell) {
    world->set_block(cell.x, cell.y, cell.z, B::AIR);
    apply_lucky_outcome(FunPlayMgr::roll_lucky_outcome(*world, cell, _rng));
    mark_save_dirty();
}

// Sound, buzz and yellow burst come with every outcome, and the message is shown last for every
// kind, so a kind with no branch here still gives feedback.
void Main::apply_lucky_outcome(const LuckyOutcome& o) {
    audio->play_sfx("lucky");
    audio->buzz(75);
    entities->spawn_particles(o.pos, YELLOW, 28);
    const std::string& k = o.kind;
    if (k == "diamond_rain") {
        health = 10;
        progress.ancient_echo_shards += LUCKY_ECHO_SHARDS;
        entities->spawn_particles(o.pos + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0x40c4ff), 28);
    } else if (k == "rainbow_sheep") {
        entities->spawn_rainbow_sheep(o.pos);
    } else if (k == "super_bounce") {
        // The speed is set, not added, so the bounce is equally strong in a fall: -10 becomes
        // 17.5, not 7.5.
        motion.state.velocity.y = SUPER_BOUNCE;
        motion.state.on_ground = false;
        audio->play_sfx("boing");
    } else if (k == "speed_boost") {
        // The timer restarts instead of adding up: with 5 seconds left, another boost gives 15,
        // not 20.
        speed_boost_t = LUCKY_BOOST_SECONDS;
    } else if (k == "prank_firework") {
        audio->play_sfx("firework");
        entities->spawn_particles(o.pos + glm::vec3(0.0f, 1.5f, 0.0f), Color::hex(0xff4081), 32);
    } else if (k == "wind_mace") {
        select_item(B::WIND_CHARGE_ITEM);
    }
    _notify(o.msg);
}

// Opens when a key is owned or the key item is in hand, and otherwise only explains what is
// needed. With two keys owned, one opening leaves one; with none owned and the item in hand, the
// count stays at 0.
void Main::_open_trial_vault(glm::ivec3 cell) {
    if (trial_keys <= 0 && selected_item != B::TRIAL_KEY_ITEM)
        return _notify(
            "🔒 试炼宝库需要『试炼钥匙』！先打跑旁边的旋风人（或在道具栏选试炼钥匙）就能开！");
    // The key item opens it even with no key owned; a key owned is used up first.
    if (trial_keys > 0) --trial_keys;
    entities->spawn_particles(glm::vec3(cell) + glm::vec3(0.5f, 1.0f, 0.5f), Color::hex(0xffab40),
                              34);
    audio->play_sfx("victory");
    audio->buzz(110);
    select_item(B::MACE_ITEM);
    mark_save_dirty();
    _notify(
        "🗝️ 打开 MC 1.21 "
        "试炼宝库！喷出『重锤』+『风弹』+『幸运方块』神装大礼包！");
}

namespace {

// One row of feedback for an egg. `kind` must match the text in EggResult exactly, or the press
// passes without any effect.
struct EggFeedback {
    const char* kind;
    Color color;
    int particles;
    const char* sfx;
    int buzz_ms;
    const char* toast;
};

// What each attraction's press shows and plays; the gacha's toast names its card.
const EggFeedback EGG_FEEDBACK[] = {
    {"nezha", Color::hex(0xff6d00), 24, "victory", 70,
     "🔥 我命由我不由天！踩上哪吒风火轮，超级加速冲鸭！"},
    {"ultra", Color::hex(0xfff59d), 30, "ultraman", 110,
     "⚡ 恰——！迪迦神光棒唤醒光芒，红心满满充满力量！"},
    {"hakimi", Color::hex(0x40c4ff), 18, "hakimi", 40,
     "🐱 哈基米哈基米～南北绿豆哈基米～DJ 小猫跳起舞啦！"},
    {"banana", Color::hex(0xffeb3b), 18, "animal", 35,
     "🍌 开心香蕉猫：Happy Happy Happy！今天也要开心哦！"},
    {"ball", Color::hex(0xff6d00), 20, "swish", 45, "🏀 唰！空心超级三分球进筐啦，泰裤辣！"},
    {"eggy", Color::hex(0xffca28), 20, "boing", 45,
     "🟡 蛋仔滚蛋冲刺！看我的连环前滚翻！"},
};

constexpr float NEZHA_BOOST_SECONDS = 18.0f;

}  // namespace

// Returns true when an egg has used up the tap, and false when none is near or the egg refused.
bool Main::_try_kid_egg() {
    if (near_kid_egg.empty()) return false;
    EggResult r = kid_eggs->trigger_interact(near_kid_egg);
    if (!r.ok) return false;  // a refused press lets the tap go on to doors and blocks
    // The gacha is handled ahead of the table because its toast is built from the card and count,
    // such as 3/6, and because it alone marks the save dirty.
    if (r.kind == "gacha") {
        entities->spawn_particles(r.pos, YELLOW, 28);
        audio->play_sfx(r.all_done ? "victory" : "gacha");
        audio->buzz(80);
        mark_save_dirty();
        _notify(r.all_done ? format_text("🏆 哇！集齐全部 6/6 流行盲盒闪卡！%s", r.card.c_str())
                           : format_text("🎁 抽到闪卡（%d/6）：%s", r.count, r.card.c_str()));
        return true;
    }
    // The kinds in the table are all different, so at most one row plays.
    for (const EggFeedback& f : EGG_FEEDBACK) {
        if (r.kind != f.kind) continue;
        if (r.kind == "nezha") speed_boost_t = NEZHA_BOOST_SECONDS;
        if (r.kind == "ultra") {
            health = 10;
            // Taking the larger value keeps a stronger shake that is already running.
            shake = std::max(shake, 0.35f);
        }
        entities->spawn_particles(r.pos, f.color, f.particles);
        audio->play_sfx(f.sfx);
        audio->buzz(f.buzz_ms);
        _notify(f.toast);
    }
    return true;
}

// The easter eggs' events have their rows in the game events' table too.
void Main::_on_kid_egg_auto(const std::string& name, glm::vec3 at) {
    fire_game_event(GameEvent{name, at, 0, ""});
}
