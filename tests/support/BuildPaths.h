#pragma once

#include <string>

namespace testkit {
// Folders of this build. Only BuildPaths.cpp is compiled with their absolute paths, so every other test
// source compiles to the same object in any checkout (and a compiler cache can share it).
const std::string& TestOutputDir();    // <build>/test-output
const std::string& FixturesDir();      // tests/fixtures
const std::string& SourceAssetsDir();  // the source tree's assets/
const std::string& GameBinary();       // the game program; empty in builds without it
}  // namespace testkit
