#pragma once
#include "app/core/app_options.h"

// Runs the real game on the headless backend at a fixed 1/60 s frame time, playing the script.
// Returns the process exit code.
int run_headless(const AppOptions& options);

// Plays random input for `soak_minutes` (see soak.h); 0 when the memory held steady.
int run_soak(const AppOptions& options);
