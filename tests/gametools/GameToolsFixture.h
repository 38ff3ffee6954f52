#pragma once
// The engine services the game tools read their files through, over a
// temporary installation folder of the test's own.
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace GameToolsTests {

class GameToolsFixture : public ::testing::Test {
protected:
    TestSupport::TempFolder install;
    VantorEngine::Log log{install.Path(), "tools", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
};

} // namespace GameToolsTests
