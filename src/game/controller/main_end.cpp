// The end's fight as the controller sees it: a crystal broken (by a swing, a throw or a bolt),
// the dragon's defeat with its victory fountain and the elytra, and the dragon egg's hop.
#include <algorithm>

#include "engine/text_format.h"
#include "game/audio/audio_mgr.h"
#include "game/controller/main.h"
#include "game/entities/entities.h"
#include "game/world/end_realm.h"

namespace {
constexpr int CRYSTAL_BUZZ_MS = 140;
constexpr float CRYSTAL_SHAKE = 0.55f;
}  // namespace

void Main::_on_crystal_broken(const char* toast_format) {
    audio->play_sfx("tnt_boom");
    audio->buzz(CRYSTAL_BUZZ_MS);
    shake = std::max(shake, CRYSTAL_SHAKE);
    _notify(format_text(toast_format, entities->dragon.alive_crystals()));
}

void Main::_on_ender_dragon_defeated() {
    // A second report of the same fall (a bolt and a throw in one frame) changes nothing.
    if (end_dragon_defeated) return;
    end_dragon_defeated = true;
    elytra_unlocked = true;
    end_realm::open_victory_fountain(grid(Realm::END), true);
    mark_save_dirty();
    audio->play_sfx("victory");
    audio->play_sfx("firework");
    audio->buzz(200);
    shake = std::max(shake, 0.75f);
    _notify(
        "🏆 史诗大胜利！你击败了末影龙！中央星空返程门已开启，神圣『末影龙蛋』降临并解锁『鞘翅烟花』"
        "！");
}

void Main::_on_end_fight_event(const GameEvent& e) {
    if (e.name == "dragon_dead") return _on_ender_dragon_defeated();
    _on_crystal_broken("💥 远程砸爆了一颗末影水晶（剩余 %d/4）！");
}

void Main::_tap_dragon_egg(glm::ivec3 cell) {
    glm::ivec3 landed = end_realm::teleport_dragon_egg(*world, cell, _rng);
    entities->spawn_particles(glm::vec3(cell) + glm::vec3(0.5f), Color::hex(0xe040fb), 24);
    entities->spawn_particles(glm::vec3(landed) + glm::vec3(0.5f), Color::hex(0xea80fc), 24);
    audio->play_sfx("portal_ignite");
    audio->buzz(40);
    _notify("🥚 嗖！神圣末影龙蛋带着紫色星光瞬移走啦！");
    mark_save_dirty();
}
