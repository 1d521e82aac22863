#pragma once
// A headless game that tests drive frame by frame: the real Main on the headless backend,
// a fixed 1/60 s frame, and the script runner's commands and dump.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/core/script_runner.h"
#include "game/controller/main.h"
#include "harness/test_folders.h"
#include "platform/headless/headless_platform.h"

class GameHarness {
  public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    // A fresh data folder, removed when the test ends, unless `data_dir` names one to share
    // between runs.
    explicit GameHarness(std::string data_dir = "")
        : _dir(data_dir.empty() ? fresh_dir() : data_dir),
          device(_dir),
          game(device, Rng(1234)),
          runner(game, device, out) {
        device.set_assets_dir(BW_SOURCE_DIR "/assets");
        game.start();
    }

    // A folder of the test's own, removed when the test ends.
    static std::string fresh_dir() { return test_folders::fresh("harness"); }

    const std::string& dir() const { return _dir; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    // Steps frames until `done` holds, at most `most`: the frames it took, or −1 if it never did.
    int frames_until(const std::function<bool()>& done, int most) {
        for (int n = 1; n <= most; ++n) {
            step();
            if (done()) return n;
        }
        return -1;
    }

    // Steps frames until the player is in another realm (a portal took them): the frames it
    // took, or −1 after two seconds.
    int frames_until_travel() {
        const WorldData* from = game.world;
        return frames_until([&] { return game.world != from; }, 120);
    }

    // One frame of the script's frame time (1/60 s unless a script said `dt`).
    void step() {
        double seconds = runner.frame_seconds();
        device.advance_ms(seconds * 1000.0);
        for (const platform::InputEvent& e : device.poll_events()) game.handle_input(e);
        game.frame(seconds);
    }

    // Runs script lines to their end, a frame per waited frame.
    void script(const std::string& text) {
        runner.load_text(text);
        while (runner.tick()) step();
        EXPECT_FALSE(runner.failed()) << runner.error();
    }

    // What a script printed: each `dump` (and `files`) as a parsed object, in order, and every
    // other line (`world_at`'s block ids) as it stands.
    struct ScriptOutput {
        std::vector<nlohmann::json> dumps;
        std::vector<std::string> lines;
        const nlohmann::json& last() const { return dumps.back(); }
    };

    // Runs a script to its end and returns what it printed, so a test is a short script and
    // the values it expects.
    ScriptOutput run(const std::string& text) {
        std::size_t printed = out.str().size();
        script(text);
        ScriptOutput result;
        std::istringstream lines(out.str().substr(printed));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] != '{') {
                result.lines.push_back(line);
                continue;
            }
            nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
            result.dumps.push_back(parsed);
        }
        return result;
    }

    void action(const std::string& name, const std::vector<std::string>& args = {}) {
        game.handle_action(name, args);
    }

    void key_press(platform::Key key) {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::KeyDown;
        e.key = key;
        game.handle_input(e);
    }

    // The window's close button: the game saves and asks to quit.
    void close_window() {
        platform::InputEvent e;
        e.kind = platform::InputEvent::Kind::CloseRequested;
        game.handle_input(e);
    }

    void start_playing() {
        action("start_game_pressed");
        frames(1);
    }

    nlohmann::json dump() { return runner.dump_state(); }

    nlohmann::json saved(const std::string& profile) {
        auto text = device.read_file(game.save_mgr.get_save_path(profile));
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

    std::string last_toast() { return game.hud->current_toast(); }

  private:
    std::string _dir;

  public:
    platform::HeadlessPlatform device;
    Main game;
    std::ostringstream out;
    ScriptRunner runner;
};
