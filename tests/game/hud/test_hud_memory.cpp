// What a long game keeps in memory. This program counts its own live heap bytes through its
// operator new and delete, so a store that grows with play shows up as bytes never given back.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "game/controller/main.h"
#include "harness/hud_rig.h"
#include "platform/headless/headless_platform.h"

namespace {

std::atomic<long long> live_bytes{0};
constexpr std::size_t HEADER = alignof(std::max_align_t);  // keeps the block's own alignment

}  // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + HEADER));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    live_bytes += static_cast<long long>(size);
    return block + HEADER;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - HEADER;
    live_bytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// Far less than the ~60 bytes per toast that a kept history would hold.
constexpr long long ROOM = 16 * 1024;
constexpr int TOASTS = 20000;

std::string toast_number(int i) {
    return "🧱 第 " + std::to_string(i) + " 块积木放好啦！";
}

}  // namespace

TEST(HudMemory, ToastsShownAndGoneLeaveNothingBehind) {
    HudRig rig;
    rig.hud.show_toast(toast_number(0));
    rig.frames(1);
    long long before = live_bytes;
    for (int i = 1; i <= TOASTS; ++i) rig.hud.show_toast(toast_number(i));
    EXPECT_EQ(rig.hud.current_toast(), toast_number(TOASTS));
    rig.frames(200);  // the last one times out too
    EXPECT_EQ(rig.hud.current_toast(), "");
    EXPECT_LT(live_bytes - before, ROOM);
}

TEST(HudMemory, AGameWithoutAScriptKeepsNoToastHistory) {
    // The desktop game: no script runner listens for toasts.
    platform::HeadlessPlatform device(test_folders::fresh("hud_memory_game"));
    device.set_assets_dir(BW_SOURCE_DIR "/assets");
    Main game(device, Rng(7));
    game.start();
    game.handle_action("start_game_pressed");
    game.frame(1.0 / 60.0);
    game.handle_action("action_stack_toggled");
    game.handle_action("action_stack_toggled");
    long long before = live_bytes;
    for (int i = 0; i < TOASTS; ++i) game.handle_action("action_stack_toggled");
    EXPECT_LT(live_bytes - before, ROOM);
}
