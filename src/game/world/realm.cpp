#include "game/world/realm.h"

#include <array>

#include "game/world/aether.h"
#include "game/world/ancient_city.h"
#include "game/world/end_realm.h"
#include "game/world/nether.h"
#include "game/world/world.h"

namespace {

using Generator = void (*)(WorldData&, int seed);

void generate_overworld(WorldData& w, int seed) {
    w.generate(seed);
}

// One generator per realm, in Realm order.
// LATER(realms): the mountain-and-sea realm has no generator yet; until it does it stands
// empty, its saved edits are still replayed over it, and travel does not go there
// (realm_is_built).
constexpr std::array<Generator, REALM_COUNT> GENERATORS = {
    generate_overworld, nether::generate, aether::generate, ancient_city::generate,
    end_realm::generate, nullptr,
};

}  // namespace

bool realm_is_built(Realm r) {
    return GENERATORS[realm_index(r)] != nullptr;
}

void generate_realm(WorldData& w, Realm r, int seed) {
    if (Generator g = GENERATORS[realm_index(r)]) return g(w, seed);
    w.clear();
    w.seed_val = seed;
    w.rebuild_surface();
    w.mark_all_dirty();
}
