#include <algorithm>
#include <cmath>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// HIM mode and its two powers: the lightning strike (the place button with the staff) and the
// shadow blink (the break button with the staff). What the mode changes elsewhere (speed, jump,
// break time, melee, no damage, flight in survival, the status line) reads `him_mode` there.

namespace {

constexpr float HIM_SHAKE = 0.65f;
constexpr float STRIKE_AHEAD = 8.0f;
constexpr float STRIKE_SHAKE = 0.55f;
constexpr float BLINK_FAR = 14.0f, BLINK_NEAR = 2.0f, BLINK_STEP = 0.5f;
constexpr float BLINK_EYE = 1.3f;
constexpr float SPARK_PERIOD = 0.22f;

}  // namespace

void Main::_toggle_him_mode(int forced) {
    bool on = forced < 0 ? !him_mode : forced == 1;
    if (on == him_mode) return;
    him_mode = on;
    if (on) {
        _pre_him_cam_mode = cam_mode;
        _rebuild_body_and_pet();
        cam_mode = CamMode::Front;
        camera.held_item_visible = false;
        select_item(Blocks::HIM_STAFF_ITEM);
        entities->spawn_lightning(motion.state.feet);  // a show of power: it hurts nobody
        audio->play_sfx("him_transform");
        audio->buzz(180);
        shake = std::max(shake, HIM_SHAKE);
        _notify("⚡ 轰隆——！白眼睛 HIM 变身成功！已切到正面视角，点『正/背/看』随时切视角！");
        return;
    }
    cam_mode = _pre_him_cam_mode;
    camera.held_item_visible = cam_mode == CamMode::Eye;
    _rebuild_body_and_pet();  // in the skin the child chose, which HIM mode never touched
    // Flight in survival was one of HIM's powers; without it the child comes down.
    if (survival) motion.state.flying = false;
    entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 1.0f, 0.0f), Color::hex(0xffffff),
                              24);
    audio->play_sfx("blink");
    audio->buzz(60);
    _notify(
        format_text("🌍 已解除白眼睛 HIM 变身，变回原来的 %s 啦！", active_profile_name().c_str()));
}

void Main::_update_him_sparks(float dt) {
    if (!him_mode) return;
    _him_spark_t -= dt;
    if (_him_spark_t > 0.0f) return;
    _him_spark_t = SPARK_PERIOD;
    entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 0.35f, 0.0f),
                              Color::hex(0xb388ff), 2);
}

void Main::_him_lightning_strike() {
    _toggle_him_mode(1);
    glm::vec3 at;
    if (current_hit.hit) {
        at = glm::vec3(current_hit.pos) + glm::vec3(0.5f, 1.0f, 0.5f);
    } else {
        glm::vec3 ahead = motion.state.feet + _look_dir() * STRIKE_AHEAD;
        int x = std::clamp(WorldData::cell_of(ahead.x), 2, WorldData::W - 3);
        int z = std::clamp(WorldData::cell_of(ahead.z), 2, WorldData::W - 3);
        at = glm::vec3(x + 0.5f, static_cast<float>(world->get_surface_y(x, z)), z + 0.5f);
    }
    entities->spawn_lightning(at);
    audio->play_sfx("lightning");
    audio->buzz(140);
    shake = std::max(shake, STRIKE_SHAKE);
    // Zombies and blazes struck down need nothing more.
    using R = MeleeResult;
    for (MeleeResult result : entities->strike_lightning_aoe(at)) {
        if (result == R::BREEZE_DEAD) {
            ++trial_keys;
            mark_save_dirty();
            _notify(format_text("⚡ 天雷击败旋风人，获得『试炼钥匙』（现有 %d 把）！", trial_keys));
        }
        if (result == R::WARDEN_DEAD) _on_warden_defeated("⚡ HIM 天雷击败了远古城市监守者！");
        if (result == R::GUARDIAN_DEAD || result == R::HIM_DEAD) audio->play_sfx("victory");
        if (result == R::GUARDIAN_DEAD) _notify("⚡ HIM 天雷击败了 24 号神殿守卫！");
        if (result == R::HIM_DEAD) _notify("⚡ 雷霆对决！你打败了分身 HIM！");
        if (result == R::CRYSTAL_BOOM)
            _on_crystal_broken("⚡ 天雷轰碎了一颗末影水晶（剩余 %d/4）！");
        if (result == R::DRAGON_DEAD) _on_ender_dragon_defeated();
    }
}

void Main::_him_shadow_blink() {
    _toggle_him_mode(1);
    glm::vec3 eye = motion.state.feet + glm::vec3(0.0f, BLINK_EYE, 0.0f);
    glm::vec3 look = _look_dir();
    for (float d = BLINK_FAR; d >= BLINK_NEAR - 0.001f; d -= BLINK_STEP) {
        glm::vec3 c = eye + look * d;
        c.x = std::clamp(c.x, 3.0f, 125.0f);
        c.z = std::clamp(c.z, 3.0f, 125.0f);
        c.y = std::clamp(c.y, 4.0f, 44.0f);
        if (PlayerMotion::collides(*world, c)) continue;
        entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 1.0f, 0.0f),
                                  Color::hex(0xb388ff), 18);
        motion.state.feet = c;
        motion.state.velocity.y = std::max(motion.state.velocity.y, 0.0f);
        entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 1.0f, 0.0f),
                                  Color::hex(0xffffff), 22);
        audio->play_sfx("blink");
        audio->buzz(45);
        return;
    }
    _notify("🌀 前方太挤啦，换个空旷方向瞬移吧！");
}
