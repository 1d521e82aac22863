/*
 * Builds a realm by looking up its generator in a table of function pointers indexed by
 * realm_index, so the table has to follow the enum's order.
 */
#include "game/world/realm.h"

#include <array>

#include "game/world/aether.h"
#include "game/world/ancient_city.h"
#include "game/world/end_realm.h"
#include "game/world/nether.h"
#include "game/world/shanhai.h"
#include "game/world/world.h"

namespace {

using Generator = void (*)(WorldData&, int seed);

// Wraps a member function, since the table holds plain function pointers.
void generate_overworld(WorldData& w, int seed) {
    w.generate(seed);
}

// One generator per realm, in Realm order.
constexpr std::array<Generator, REALM_COUNT> GENERATORS = {
    generate_overworld,     nether::generate,    aether::generate,
    ancient_city::generate, end_realm::generate, shanhai::generate,
};

}  // namespace

void generate_realm(WorldData& w, Realm r, int seed) {
    GENERATORS[realm_index(r)](w, seed);
}
