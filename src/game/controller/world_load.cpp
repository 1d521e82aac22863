#include "game/controller/world_load.h"

#include "game/controller/saved_progress.h"
#include "game/world/ancient_city.h"
#include "game/world/end_realm.h"

WorldLoad::WorldLoad(const platform::FileStore& store, std::string file, StepRunner::Pace pace)
    : _store(store) {
    read.file = std::move(file);
    std::vector<StepRunner::Step> steps;
    steps.emplace_back([this] {
        if (!read.file.empty()) read = SaveMgr::read_profile(_store, read.file);
        _grids = std::make_unique<Grids>();
    });
    steps.emplace_back([this] { _build_overworld(); });
    for (const RealmName& r : REALM_NAMES)
        if (r.realm != Realm::OVERWORLD) steps.emplace_back([this, r] { _build_realm(r.realm); });
    _steps.start(std::move(steps), pace);
}

void WorldLoad::_build_overworld() {
    WorldData& w = grids()[realm_index(Realm::OVERWORLD)];
    w.generate(WorldData::DEFAULT_SEED);
    // A fresh temple every load: the desert is flat sand until the discs play tonight.
    temple.clear_to_empty_desert(w);
    if (!read.loaded.empty()) w.apply_saved_data(read.loaded.record, read.loaded.edits[0]);
}

// Every other realm is built from scratch and its own log replayed over it, so travel later
// only switches grids.
void WorldLoad::_build_realm(Realm r) {
    WorldData& g = grids()[realm_index(r)];
    const nlohmann::json& record = read.loaded.record;
    generate_realm(g, r, WorldData::DEFAULT_SEED);
    // A lit monument portal is rebuilt as generated, so its cells never enter the log.
    if (r == Realm::ANCIENT && saved_progress::saved_flag(record, saved_progress::PORTAL_LIT_KEY))
        ancient_city::fill_monument_portal(g, false);
    // A beaten dragon left its fountain open: built again raw, so only the edits made at the
    // victory are in the log.
    if (r == Realm::END && saved_progress::saved_flag(record, saved_progress::DRAGON_DEFEATED_KEY))
        end_realm::open_victory_fountain(g, false);
    if (g.replay_edits(read.loaded.edits[realm_index(r)], false) == 0) return;
    g.rebuild_surface();
    g.mark_all_dirty();
}
