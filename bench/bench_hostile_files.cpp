// Files a child's game should never choke on: a profile list and save files of up to 64 MB made
// of what the game itself writes, only far too much of it. Each case times the whole load that a
// start-up or a profile switch does; every one must stay under a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench_game.h"

namespace {

constexpr std::size_t FILE_BYTES = 64u << 20;

// A JSON list of `element(i)` for i = 0, 1, ... until the text reaches FILE_BYTES.
std::string filled_list(const std::function<std::string(int)>& element) {
    std::string out = "[";
    for (int i = 0; out.size() < FILE_BYTES; ++i) {
        if (i > 0) out += ',';
        out += element(i);
    }
    return out + "]";
}

// Coordinates that walk every cell of the grid, then start over.
std::string cell_record(int i, const char* extra) {
    int x = i % 128, z = (i / 128) % 128, y = (i / (128 * 128)) % 48;
    return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"z\":" + std::to_string(z) + extra + "}";
}

struct HostileSave : BenchGame {
    explicit HostileSave(const std::string& name, const std::string& key, const std::string& value)
        : BenchGame("hostile_" + name) {
        std::ofstream out(dir + "/" + game.save_mgr.get_save_path(game.save_mgr.active_profile),
                          std::ios::binary);
        out << "{\"" << key << "\":" << value << "}";
    }
};

void load_save(benchmark::State& state, const std::string& name, const std::string& key,
               const std::function<std::string(int)>& element) {
    static std::map<std::string, std::unique_ptr<HostileSave>> games;
    auto& g = games[name];
    if (!g) g = std::make_unique<HostileSave>(name, key, filled_list(element));
    for (auto _ : state) g->game.load_active_profile_world();
    state.counters["doors"] = static_cast<double>(g->game.overworld.doors.size());
    state.counters["torches"] = static_cast<double>(g->game.overworld.torches.size());
    state.counters["beds"] = static_cast<double>(g->game.overworld.beds.size());
}

void BM_LoadSaveOfDoors(benchmark::State& state) {
    load_save(state, "doors", "doors",
              [](int i) { return cell_record(i, ",\"open\":false,\"dir\":0"); });
}
BENCHMARK(BM_LoadSaveOfDoors)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOfTorches(benchmark::State& state) {
    load_save(state, "torches", "torches", [](int i) { return cell_record(i, ""); });
}
BENCHMARK(BM_LoadSaveOfTorches)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOfBeds(benchmark::State& state) {
    load_save(state, "beds", "beds", [](int i) { return cell_record(i, ""); });
}
BENCHMARK(BM_LoadSaveOfBeds)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOfOneDoorRepeated(benchmark::State& state) {
    load_save(state, "one_door", "doors",
              [](int) { return cell_record(0, ",\"open\":true,\"dir\":1"); });
}
BENCHMARK(BM_LoadSaveOfOneDoorRepeated)->Unit(benchmark::kMillisecond);

void BM_LoadSaveOfEdits(benchmark::State& state) {
    std::string edits = "{";
    for (int i = 0; edits.size() < FILE_BYTES; ++i)
        edits += (i ? ",\"" : "\"") + std::to_string(i % 786432) + "\":" + std::to_string(i % 70);
    static HostileSave g("edits", "nether_edits", edits + "}");
    for (auto _ : state) g.game.load_active_profile_world();
    state.counters["nether_edits"] = static_cast<double>(g.game.grid(Realm::NETHER).edits.size());
}
BENCHMARK(BM_LoadSaveOfEdits)->Unit(benchmark::kMillisecond);

// Lists of lists under a key the game does not know: kept only up to the document's room.
void BM_LoadSaveOfNestedJunk(benchmark::State& state) {
    load_save(state, "junk", "junk", [](int) { return std::string("[1,[2,[3,{\"a\":[4]}]]]"); });
}
BENCHMARK(BM_LoadSaveOfNestedJunk)->Unit(benchmark::kMillisecond);

// The list loader alone and a whole start-up (the start screen lists every child).
std::string hostile_list(int distinct) {
    std::string names =
        filled_list([distinct](int i) { return "\"n" + std::to_string(i % distinct) + "\""; });
    return "{\"profiles\":" + names + ",\"active\":\"n1\"}";
}

void BM_LoadProfileList(benchmark::State& state) {
    BenchGame g("hostile_list");
    std::string text = hostile_list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        g.device.write_file(SaveMgr::META_FILE, text);
        SaveMgr mgr(g.device);
        state.ResumeTiming();
        mgr.load_meta();
        state.counters["profiles"] = static_cast<double>(mgr.profiles.size());
    }
}
BENCHMARK(BM_LoadProfileList)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_StartWithProfileList(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "blockworld_bench_start").string();
    std::filesystem::remove_all(dir);
    std::string text = hostile_list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        platform::HeadlessPlatform device(dir);
        device.write_file(SaveMgr::META_FILE, text);
        Main game(device, Rng(7));
        state.ResumeTiming();
        game.start();
        state.counters["profiles"] = static_cast<double>(game.save_mgr.profiles.size());
    }
}
BENCHMARK(BM_StartWithProfileList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
