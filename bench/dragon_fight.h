#pragma once
// The end's boss fight under way, as the benchmarks play it: a survival child on the island's
// west side, under the dragon's low circle so its strikes come, watching it fly round with two
// crystals still healing it and a snowball thrown at it every half second. The dragon is kept in
// the air, so every frame is a frame of the fight.
#include <cmath>

#include <glm/geometric.hpp>

#include "game/controller/main.h"
#include "game/entities/entities.h"

class DragonFight {
  public:
    static constexpr int THROW_EVERY = 30;  // frames
    static constexpr int KEEP_ABOVE = 4;    // the dragon's hit points never fall below this

    // Starts play, crosses to the end and lets the island's meshes be built.
    explicit DragonFight(Main& game) : _game(game) {
        game.handle_action("start_game_pressed");
        game.handle_action("realm_selected", {"end"});
        for (int i = 0; i < 20; ++i) game.frame(1.0 / 60.0);
        EnderDragon& dragon = game.entities->dragon;
        for (int i = 0; i < 2; ++i) dragon.break_crystal(i, game.entities->particles);
        dragon.hp = EnderDragon::MAX_HP - 6;
        game.survival = true;
        game.motion.state.feet = glm::vec3(54.0f, 19.0f, 64.5f);
    }

    bool ready() const { return _game.entities->dragon.active; }

    // Before each frame: face the dragon, throw now and then, and keep both fighters going.
    void step() {
        EnderDragon& dragon = _game.entities->dragon;
        glm::vec3 eye = _game.motion.state.feet + glm::vec3(0.0f, 1.62f, 0.0f);
        glm::vec3 to = dragon.pos - eye;
        _game.motion.state.yaw = std::atan2(-to.x, -to.z);
        _game.ppitch = std::atan2(to.y, std::hypot(to.x, to.z));
        if (++_frames % THROW_EVERY == 0) _game.entities->throw_snowball(eye, glm::normalize(to));
        if (dragon.hp < KEEP_ABOVE) dragon.hp = EnderDragon::MAX_HP;
        _game.health = 10;
    }

  private:
    Main& _game;
    int _frames = 0;
};
