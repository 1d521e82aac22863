#pragma once
// game/controller/: a child's world built beside the frame.

#include <array>
#include <memory>
#include <string>

#include "engine/step_runner.h"
#include "game/places/temple24.h"
#include "game/save/save_mgr.h"
#include "game/world/realm.h"
#include "game/world/world.h"

// A child's world as it loads: the save file read and parsed, then the overworld and every other
// realm generated with its saved edits replayed over it, each a step of its own, into grids of
// the load's own. The world on screen stays whole meanwhile; once `advance` says the new one is
// built, the controller hands the read to the save manager and moves the grids in
// (Main::_take_loaded_world). The steps touch nothing but the store's reads and the load's own
// members, so they may run on a worker thread.
class WorldLoad {
  public:
    using Grids = std::array<WorldData, REALM_COUNT>;

    // `file` is the save file to read; "" builds a fresh world without looking at any file.
    WorldLoad(const platform::FileStore& store, std::string file, StepRunner::Pace pace);
    // Runs a step when they go one a frame; true once the world is built.
    bool advance() { return _steps.advance(); }
    float progress() const { return _steps.progress(); }

    // Once built: the file as read (empty when none was read), the realms in Realm order, and a
    // fresh temple whose zone is cleared to sand in the overworld.
    SaveMgr::ProfileRead read;
    Grids& grids() { return *_grids; }
    Temple24 temple;

  private:
    void _build_overworld();
    void _build_realm(Realm r);

    const platform::FileStore& _store;
    std::unique_ptr<Grids> _grids;  // made by the first step: six grids are megabytes to clear
    StepRunner _steps;              // last: a worker under way ends before the rest goes
};
