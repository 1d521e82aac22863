#include "app/core/run_beside.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

void run_beside(const std::function<void()>& beside, const std::function<void()>& here) {
    beside();
    here();
}

#else

#include <system_error>
#include <thread>

void run_beside(const std::function<void()>& beside, const std::function<void()>& here) {
    std::thread worker;
    try {
        worker = std::thread(beside);
    } catch (const std::system_error&) {
        beside();  // no thread to be had: the same work, one after the other
    }
    here();
    if (worker.joinable()) worker.join();
}

#endif
