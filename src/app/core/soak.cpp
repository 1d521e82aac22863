/*
 * Keeps a headless Main busy with random scripts and judges it by how far the process's memory
 * grows. In a loop bound by real time, run() has random_burst() write a few lines of script, plays
 * them through a fresh ScriptRunner, and steps the device and the game frame by frame. Now and
 * then it records the resident size; after the loop the samples taken since the warm-up decide the
 * verdict. One Rng feeds the burst helpers, so adding or dropping a draw changes the bursts that
 * follow for a given seed.
 */
#include "app/core/soak.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/core/script_runner.h"
#include "engine/rng.h"
#include "game/controller/main.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

// Keys the game or the HUD answers, WASD and arrows walking, B and E the bag, Escape shutting.
const std::vector<std::string> KEYS = {
    "W", "A", "S", "D", "UP", "DOWN", "LEFT", "RIGHT",  "SPACE", "SHIFT",     "F",  "H",
    "C", "V", "N", "B", "E",  "M",    "F5",   "ESCAPE", "ENTER", "BACKSPACE", "TAB"};

// Action events that take no argument or a flag.
const std::vector<std::string> PLAIN_EVENTS = {
    "action_break_pressed", "action_break_long_pressed", "action_place_pressed",
    "action_stack_toggled", "action_fly_toggled",        "action_sneak_toggled",
    "toggle_view_pressed",  "toggle_day_night_pressed",  "toggle_sound_pressed",
    "toggle_music_pressed", "toggle_voice_pressed",      "locked_sword_clicked",
    "realm_panel_closed",   "toggle_him_pressed",        "start_game_pressed"};
const std::vector<std::string> FLAG_EVENTS = {"action_break_held_changed", "action_jump_changed",
                                              "action_descend_changed", "mode_changed"};

// A small pool, so the profile list stops growing once each name has been added.
const std::vector<std::string> NAMES = {"小棠", "小宇", "安安", "乐乐", "Mia", "豆豆"};
const std::vector<std::string> SKINS = {"boy", "girl", "him"};
const std::vector<std::string> PETS = {"dog", "cat", "none"};

template <typename T>
const T& pick(Rng& rng, const std::vector<T>& from) {
    // Both ends of the range can be drawn, hence size - 1; the list must hold at least one entry,
    // or the upper bound would be -1.
    return from[static_cast<std::size_t>(rng.randi_range(0, static_cast<int>(from.size()) - 1))];
}

std::string flag(Rng& rng) {
    return rng.randi_range(0, 1) ? "true" : "false";
}

// One finger touching down somewhere, wandering, lifting; buttons sit along the bottom and the
// top right, so half the touches land there.
void touch(std::ostream& s, Rng& rng, glm::vec2 screen) {
    bool on_buttons = rng.randi_range(0, 1) == 1;
    double x = rng.randf_range(0, screen.x);
    // The second flip is made only when the first came up, so one touch in four is kept to the
    // lowest 40 % of the window: on a screen 1000 high, y from 600 to 1000.
    double y = on_buttons && rng.randi_range(0, 1) ? rng.randf_range(screen.y * 0.6, screen.y)
                                                   : rng.randf_range(0, screen.y);
    int finger = rng.randi_range(0, 2);
    s << "touch " << finger << " press " << x << " " << y << "\n";
    for (int drags = rng.randi_range(0, 4); drags > 0; --drags) {
        // From x = 50 a step of -120 gives -70, which becomes 0, so the finger stays on the screen
        // however it wanders; the release below reuses the last point.
        x = std::clamp(x + rng.randf_range(-120, 120), 0.0, screen.x - 1.0);
        y = std::clamp(y + rng.randf_range(-120, 120), 0.0, screen.y - 1.0);
        s << "frames " << rng.randi_range(1, 6) << "\n";
        s << "touch " << finger << " drag " << x << " " << y << "\n";
    }
    s << "frames " << rng.randi_range(0, 40) << "\n";
    s << "touch " << finger << " release " << x << " " << y << "\n";
}

void profile_change(std::ostream& s, Rng& rng, const Main& game) {
    switch (rng.randi_range(0, 3)) {
        case 0:
            s << "event profile_added " << pick(rng, NAMES) << "\n";
            break;
        case 1:
            s << "event profile_selected " << pick(rng, game.save_mgr.profiles) << "\n";
            break;
        case 2:
            s << "event switch_player_pressed\n";
            break;
        default:
            s << "event start_game_pressed\n";
            break;
    }
}

// The realm after the current one, so the travels of a long run visit every realm in turn.
std::string_view next_realm(const Main& game) {
    // The modulo leads from the last realm, index REALM_COUNT - 1, back to index 0.
    return REALM_NAMES[(realm_index(game.realm) + 1) % REALM_COUNT].id;
}

// A few seconds of play: one random burst of input, then frames.
std::string random_burst(Rng& rng, const Main& game) {
    std::ostringstream s;
    glm::vec2 screen = game.hud->screen_size();
    switch (rng.randi_range(0, 12)) {
        case 0:
        case 1:
            touch(s, rng, screen);
            break;
        case 2:
            s << "key " << pick(rng, KEYS) << " press\n";
            break;
        case 3:
            s << "key " << pick(rng, KEYS) << " down\nframes " << rng.randi_range(1, 90) << "\n";
            s << "key " << pick(rng, KEYS) << " up\n";
            break;
        case 4:
            s << "joy " << rng.randf_range(-1, 1) << " " << rng.randf_range(-1, 1) << "\n";
            s << "look " << rng.randf_range(-200, 200) << " " << rng.randf_range(-60, 60) << "\n";
            break;
        case 5:
            s << "event " << pick(rng, PLAIN_EVENTS) << "\n";
            break;
        case 6:
            s << "event " << pick(rng, FLAG_EVENTS) << " " << flag(rng) << "\n";
            break;
        case 7:
            s << "event item_selected " << rng.randi_range(-2, 140) << "\n";
            break;
        case 8:
            s << "event appearance_changed " << pick(rng, SKINS) << " " << pick(rng, PETS) << " "
              << flag(rng) << "\n";
            break;
        case 9:
            profile_change(s, rng, game);
            break;
        case 10:
            // Anywhere in the grid or just outside it, looking anywhere.
            s << "set ppos " << rng.randf_range(-8, 136) << " " << rng.randf_range(-4, 52) << " "
              << rng.randf_range(-8, 136) << "\n";
            // A yaw of up to 7 goes past a full turn (about 6.28) either way, while a pitch of at
            // most 1.5 stops just short of straight up or down (about 1.57).
            s << "set pyaw " << rng.randf_range(-7, 7) << "\nset ppitch "
              << rng.randf_range(-1.5, 1.5) << "\n";
            break;
        case 11:
            s << "event realm_selected " << next_realm(game) << "\n";
            break;
        default:
            // Nonzero in nine draws of ten: focus_lost is common, pause comes once in ten, and
            // close is never sent.
            s << (rng.randi_range(0, 9) ? "lifecycle focus_lost\n" : "lifecycle pause\n");
            break;
    }
    s << "frames " << rng.randi_range(1, 30) << "\n";
    return s.str();
}

}  // namespace

// sample_seconds must be above zero: run() divides the warm-up by it.
Soak::Soak(std::string data_dir, std::uint64_t seed, double minutes, double sample_seconds,
           double warmup_seconds)
    : _data_dir(std::move(data_dir)),
      _seed(seed),
      _minutes(minutes),
      _sample_seconds(sample_seconds),
      _warmup_seconds(warmup_seconds) {}

double Soak::resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long total_pages = 0, resident_pages = 0;
    // The second number is the resident size in pages: 25600 pages of 4096 bytes make 100 MB. If
    // the file cannot be read, both stay 0 and the result is 0 MB.
    statm >> total_pages >> resident_pages;
    return static_cast<double>(resident_pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

Soak::Result Soak::run(std::ostream& log) {
    using Clock = std::chrono::steady_clock;
    platform::HeadlessPlatform device(_data_dir);
    device.set_assets_dir(BW_ASSETS_DIR);
    Main game(device, Rng(_seed));
    Rng rng(_seed);
    std::ostringstream discarded;  // world_at and dump lines are never asked for
    game.start();

    Result result;
    result.resident_mb.push_back(resident_mb());
    // Real time, not game time, ends the run: frames are played as fast as the machine allows, so
    // the same seed may reach a different frame count.
    auto started = Clock::now();
    auto seconds_since_start = [&] {
        return std::chrono::duration<double>(Clock::now() - started).count();
    };
    double next_sample = _sample_seconds;
    while (seconds_since_start() < _minutes * 60.0) {
        ScriptRunner burst(game, device, discarded);
        burst.load_text(random_burst(rng, game));
        // tick() puts in the input due before a frame, then the clock moves, the queued events go
        // to the game, and the frame runs last so that it sees them.
        while (burst.tick()) {
            device.advance_ms(FRAME_SECONDS * 1000.0);
            for (const platform::InputEvent& e : device.poll_events()) game.handle_input(e);
            game.frame(FRAME_SECONDS);
            ++result.frames;
        }
        // What the device recorded is the test rig's, not the game's: read and let go, as a
        // script's dump takes it.
        device.spoken.clear();
        device.vibrations.clear();
        device.logged.clear();
        // tick() returns false for a finished script and a failed one alike, so the error is asked
        // for here; passed is still false on both early returns.
        if (burst.failed()) {
            result.verdict = "the soak's own script was refused: " + burst.error();
            return result;
        }
        if (game.quit_requested()) {
            result.verdict = "the game quit by itself";
            return result;
        }
        if (seconds_since_start() >= next_sample) {
            result.resident_mb.push_back(resident_mb());
            // Counted from the schedule rather than from now: a sample taken at 63 s still leaves
            // the next one due at 120 s, which keeps index i near i periods.
            next_sample += _sample_seconds;
            char line[96];
            std::snprintf(line, sizeof line, "soak: %.0f s, %ld frames, %.1f MB resident",
                          seconds_since_start(), result.frames, result.resident_mb.back());
            // endl flushes, so the last progress line is out even if the game crashes afterwards.
            log << line << std::endl;
        }
    }

    // resident_mb[i] was taken after i sample periods.
    std::size_t base = static_cast<std::size_t>(_warmup_seconds / _sample_seconds + 0.5);
    char verdict[160];
    // With 120 s of warm-up and 60 s samples, base is 2 and at least four values are needed: at 0,
    // 60, 120 and 180 s. With fewer there is nothing to compare and the run passes.
    if (base + 1 >= result.resident_mb.size()) {
        std::snprintf(verdict, sizeof verdict,
                      "%ld frames; resident %.1f MB at the end; too short for the memory check",
                      result.frames, result.resident_mb.back());
        result.verdict = verdict;
        result.passed = true;
        return result;
    }
    double baseline = result.resident_mb[base];
    // The baseline is part of the search, so growth is never negative. From 200 MB a peak of 209
    // MB (4.5 %) passes and 211 MB (5.5 %) fails, even if the memory shrinks again later.
    double peak = *std::max_element(result.resident_mb.begin() + static_cast<long>(base),
                                    result.resident_mb.end());
    double growth = peak / baseline - 1.0;
    std::snprintf(
        verdict, sizeof verdict,
        "%ld frames; resident %.1f MB after the warm-up, at most %.1f MB later (%+.1f %%)",
        result.frames, baseline, peak, growth * 100.0);
    result.verdict = verdict;
    result.passed = growth <= MAX_GROWTH;
    return result;
}
