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
}  // namespace testkit
