/*
 * Hands out path macros set by the build as strings; each is made on its first call and lives
 * until exit, so callers may keep the reference.
 */
#include "support/BuildPaths.h"

namespace testkit {
const std::string& TestOutputDir() {
    static const std::string dir = RA_TEST_OUTPUT;
    return dir;
}
const std::string& FixturesDir() {
    static const std::string dir = RA_TEST_FIXTURES;
    return dir;
}
const std::string& SourceAssetsDir() {
    static const std::string dir = RA_SOURCE_ASSETS;
    return dir;
}
const std::string& GameBinary() {
#ifdef RA_GAME_BINARY
    static const std::string program = RA_GAME_BINARY;
#else
    static const std::string program;
#endif
    return program;
}
}  // namespace testkit
