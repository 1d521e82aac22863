/*
 * Passes the player's state to the entity manager and turns what comes back into health, feedback
 * and saved progress. During play, damage returns through a callback to hurt_player, which hands
 * over to _respawn once health is gone. The break action's cases return false when they found
 * nothing to act on, so a caller can go on to another. A swing runs from _try_melee through
 * _melee_damage to the entity manager, and the result it returns picks the reward in
 * _on_melee_result.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/blocks.h"

// The entity manager's side of the frame: its update with the three callbacks, the player's
// health when something bites, and what the models are built from.

namespace {
constexpr float HURT_SHAKE = 0.5f;
}  // namespace

// The egg and villain lists are copied, so a setup taken earlier does not follow later progress.
EntitySetup Main::_entity_setup() const {
    EntitySetup s;
    s.eggs.assign(progress.eggs.begin(), progress.eggs.end());
    s.villains.assign(progress.villains.begin(), progress.villains.end());
    s.dragon_hatched = progress.dragon_hatched;
    s.skin_id = skin_id;
    s.pet_id = pet_type;
    s.pet_visible = pet_visible;
    s.end_dragon_dead = end_dragon_defeated;
    return s;
}

void Main::_rebuild_body_and_pet() {
    bool crown = std::count(progress.eggs.begin(), progress.eggs.end(), true) >= 6;
    // Only villains standing at exactly 3 shoos count: two at 3 and one at 2 give no cape.
    bool cape = std::count(progress.villains.begin(), progress.villains.end(), 3) >= 3;
    // HIM mode wears its own body over the chosen skin, which stays as it is.
    entities->rebuild_player_model(him_mode ? "him" : skin_id, crown, cape, him_mode);
    // The pet's spot is 1.2 away along both x and z, about 1.7 blocks diagonally. Its height is
    // looked up there because the ground may differ from that under the player.
    glm::vec3 beside(motion.state.feet.x + 1.2f, 0.0f, motion.state.feet.z + 1.2f);
    beside.y = Pet::ground_at(*world, beside.x, motion.state.feet.y, beside.z);
    entities->rebuild_pet(pet_type, pet_visible, progress.dragon_hatched, beside);
    pet_type = entities->pet.type;  // the dragon waits for its egg: until then a dog comes
}

void Main::_update_entities(float dt) {
    entities->update_all(
        dt, motion.state.feet, motion.state.velocity.y, survival, is_night, temple.summoned,
        [this] { _on_explosion(); }, [this](int damage) { hurt_player(damage); },
        [this](const std::string& name, int data) { _on_entity_event(name, data); });
}

// body_shown is decided in _place_camera, so a pose made before the camera is placed uses the
// previous answer.
void Main::_pose_body(bool walking) {
    entities->update_player_visual(_shown_feet(), motion.state.yaw, walking, walk_bob, swing_anim,
                                   camera.body_shown);
}

void Main::hurt_player(int damage) {
    if (!survival) return;
    // HIM mode shows and sounds the hit but loses no health, and returns before the pet can step
    // in.
    if (him_mode) {
        entities->spawn_particles(motion.state.feet + glm::vec3(0.0f, 1.1f, 0.0f),
                                  Color::hex(0xffffff), 12);
        return audio->play_sfx("blink");
    }
    // Clamped at zero: with 2 health left, a hit of 5 gives 0, not -3.
    health = std::max(0, health - damage);
    hud->flash_hurt();
    audio->play_sfx("break");
    audio->buzz(110);
    shake = std::max(shake, HURT_SHAKE);
    if (entities->trigger_pet_assist(motion.state.feet)) {
        audio->play_sfx("animal");
        _notify("🐾 宠物冲上去咬了怪物一口帮你解围！");
    }
    // Checked last, so the fatal hit still gets its flash, sound and pet assist before the
    // respawn.
    if (health > 0) return;
    _respawn();
}

// Back at the respawn point's coordinates in the realm the player is in, with nothing lost. In
// another realm those coordinates may lie inside rock: the player rises to the first free place
// above them rather than being stuck in a wall.
void Main::_respawn() {
    health = 10;
    died_since_dump = true;
    motion.state.feet = respawn_pos;
    // The height limit ends the climb even if no free place turns up on the way.
    while (PlayerMotion::collides(*world, motion.state.feet) && motion.state.feet.y < WorldData::H)
        motion.state.feet.y += 1.0f;
    // Without this the speed of the fall that came before would carry on at the respawn point.
    motion.state.velocity = glm::vec3(0.0f);
    _notify("🏠 红心用完啦，回到安全点满血复活！");
}

// ---------------------------------------------------------------------------------------------
// The break action's creature cases

namespace {
constexpr float SMASH_FALL_SPEED = 1.5f;
constexpr float SMASH_BOUNCE = 9.8f;
}  // namespace

// A smash adds 0.8 of the falling speed, rounded and held between 2 and 10. Falling at 10 gives 4
// + 8 = 12; a smash while rising gives the least, 4 + 2 = 6. HIM mode adds 3 to whichever damage
// results.
int Main::_melee_damage(bool smash) const {
    int damage = 1;
    if (selected_item == Blocks::SWORD_ITEM) damage = 3;
    if (selected_item == Blocks::AXE_ITEM) damage = 2;
    if (selected_item == Blocks::MACE_ITEM) {
        damage = 4;
        if (smash)
            damage +=
                std::clamp(static_cast<int>(std::lround(-motion.state.velocity.y * 0.8f)), 2, 10);
    }
    return him_mode ? damage + 3 : damage;
}

bool Main::_try_melee() {
    // Being off the ground is enough, even on the way up; the speed test also catches a fall while
    // on_ground is still set.
    bool smash = selected_item == Blocks::MACE_ITEM &&
                 (!motion.state.on_ground || motion.state.velocity.y < -SMASH_FALL_SPEED);
    // The damage has to be worked out before the bounce below overwrites the falling speed it
    // depends on.
    MeleeResult result =
        entities->attack_target(motion.state.feet, _look_dir(), _melee_damage(smash));
    if (result == MeleeResult::NONE) return false;
    if (smash) {
        // Replaces the fall with an upward speed. With on_ground cleared as well, another mace
        // swing before landing counts as a smash again.
        motion.state.velocity.y = SMASH_BOUNCE;
        motion.state.on_ground = false;
        shake = std::max(shake, 0.55f);
        audio->play_sfx("mace");
        audio->buzz(110);
        entities->spawn_particles(motion.state.feet + _look_dir() * 1.8f, Color::hex(0xffd54f), 26);
    } else {
        bool blade = selected_item == Blocks::SWORD_ITEM || selected_item == Blocks::MACE_ITEM;
        audio->play_sfx(blade ? "sword" : "break");
        audio->buzz(42);
    }
    _on_melee_result(result);
    return true;
}

// A result without a branch here ends quietly, with just the swing's own feedback from _try_melee.
void Main::_on_melee_result(MeleeResult result) {
    using R = MeleeResult;
    if (result == R::CRYSTAL_BOOM)
        return _on_crystal_broken("💥 漂亮！打爆了一颗末影水晶（剩余 %d/4）！");
    if (result == R::DRAGON_DEAD) return _on_ender_dragon_defeated();
    if (result == R::WARDEN_DEAD)
        return _on_warden_defeated("🏆 不可思议！你打败了远古城市监守者，获得『深暗勇者』称号！");
    if (result == R::GUARDIAN_DEAD) {
        audio->play_sfx("victory");
        return _notify("⚔️ 太厉害啦！打败了 24 号神殿守卫！");
    }
    if (result == R::HIM_DEAD) {
        audio->play_sfx("victory");
        return _notify("⚡ 太勇敢啦！把 HIM 打退啦！");
    }
    if (result == R::BREEZE_DEAD) {
        // Counted before the toast is built, so the number shown includes the new key.
        ++trial_keys;
        select_item(Blocks::TRIAL_KEY_ITEM);
        mark_save_dirty();
        audio->play_sfx("victory");
        audio->buzz(80);
        return _notify(format_text(
            "🔑 打跑旋风人获得『试炼钥匙』（现有 %d 把）！快去开密室里的发光『试炼宝库』吧！",
            trial_keys));
    }
    if (result == R::PIGLIN_DEAD) {
        audio->play_sfx("chest_open");
        return _notify("⚔️ 打跑了僵尸猪灵！");
    }
    // A zombie or a blaze beaten gives back a heart.
    if (result != R::ZOMBIE_DEAD && result != R::BLAZE_DEAD) return;
    if (survival) health = std::min(10, health + 1);
    if (result == R::BLAZE_DEAD) {
        audio->play_sfx("victory");
        return _notify("🔥 太酷啦！打败了下界堡垒烈焰人！");
    }
    audio->play_sfx("chest_open");
    _notify("💪 打跑一只僵尸，恢复 1 颗心！");
}

bool Main::_try_hatch_star_egg() {
    if (!entities->hatch_star_egg(motion.state.feet)) return false;
    // Kept in progress because _rebuild_body_and_pet passes it on whenever the pet is built again.
    progress.dragon_hatched = true;
    pet_type = "dragon";
    pet_visible = true;
    audio->play_sfx("victory");
    audio->buzz(100);
    _sync_hud_profile();
    mark_save_dirty();
    _notify("🐲 哇！爸爸的星星蛋孵出了发光小星龙『小星』，它会一直飞着陪你！");
    return true;
}

bool Main::_try_pet_animal() {
    int animal = entities->find_nearby_animal(motion.state.feet);
    if (animal < 0) return false;
    audio->play_sfx("animal");
    _notify(entities->pet_animal(animal));
    return true;
}
