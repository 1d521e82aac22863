#pragma once
// Two pieces of the start that need nothing from each other, run side by side: on two cores the
// game is made while the device opens its window.

#include <functional>

// Runs `beside` on a thread of its own while `here` runs on the calling thread, and returns when
// both have finished. Where there are no threads (the web build), or none can be started, it runs
// `beside` and then `here` in turn. Until it returns, each of the two must leave alone what the
// other uses.
void run_beside(const std::function<void()>& beside, const std::function<void()>& here);
