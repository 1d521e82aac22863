// What nearly every suite includes, compiled once for all of them (the suites spend most of their
// build time in these headers).
#pragma once
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "harness/game_harness.h"
