#pragma once
// The player arena with its surface maps brought up to date and the entity manager's herd,
// zombies and bursts cleared, so creature tests see only what they put there. The floor is
// stone, which counts as natural ground: animals walk on it and zombies may rise from it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/entities/entities.h"
#include "game/entities/model_kit.h"
#include "harness/dump_reading.h"
#include "harness/player_arena.h"

class CreatureField : public PlayerArena {
  protected:
    void SetUp() override {
        PlayerArena::SetUp();
        h.game.world->rebuild_surface();
        e().animals.clear();
        e().zombies.clear();
        e().particles.clear();
        h.frames(1);
    }

    EntityMgr& e() { return *h.game.entities; }

    // The dump's entities of one kind.
    std::vector<nlohmann::json> dumped(const std::string& kind) {
        return entities_of(h.dump(), kind);
    }

    static glm::vec3 pos_of(const nlohmann::json& v) { return vec(v["pos"]); }

    static float ground_gap(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // A gold altar topped at `top`: a 3 × 3 gold layer under it and a torch on each corner of
    // the layer, level with the top block. Flint on `top` then calls HIM.
    void build_him_altar(glm::ivec3 top) {
        fill(top + glm::ivec3(-1, -1, -1), top + glm::ivec3(1, -1, 1), Blocks::GOLD);
        put(top.x, top.y, top.z, Blocks::GOLD);
        for (int dz : {-1, 1})
            for (int dx : {-1, 1})
                h.game.world->torches.push_back({top.x + dx, top.y, top.z + dz, false});
    }

    void step_seconds(float s) {
        h.frames(static_cast<int>(s / GameHarness::FRAME_SECONDS + 0.5f));
    }
};

// The same arena carved into the nether, where blazes and piglins live, emptied of them.
class NetherField : public CreatureField {
  protected:
    void SetUp() override {
        CreatureField::SetUp();
        h.run("event realm_selected nether\nframes 1");
        carve_arena();
        h.game.world->rebuild_surface();
        e().blazes.clear();
        e().piglins.clear();
        e().particles.clear();
        stand_at(50.5f, FEET_Y, 50.5f, 0.0f);
        h.frames(1);
    }

    // Survival at midnight, so no regeneration tops the hearts up while a test counts them.
    void survival() {
        h.action("mode_changed", {"true"});
        h.game.time_auto = false;
        h.game.world_time = 0.02f;
        h.frames(1);
    }
};
