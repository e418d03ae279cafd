// Sorting layer names and their draw order.
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Holds one process-wide list of layer names, where a name's position is its draw order; replacing
// the list raises the version, so that cached positions get looked up again.
std::vector<std::string> BuiltIn() { return {"Default", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}; }
std::vector<std::string>& List() {
    static std::vector<std::string> names = BuiltIn();
    return names;
}
uint32_t gVersion = 1;
}  // namespace

void SortingLayers::Define(std::vector<std::string> names) {
    // IndexOf falls back on "Default", so the list must hold it: {"sky"} becomes {"Default",
    // "sky"}.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    List() = std::move(names);
    ++gVersion;
}

void SortingLayers::Reset() {
    List() = BuiltIn();
    ++gVersion;
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

int SortingLayers::IndexOf(const std::string& name) {
    auto& names = List();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return int(it - names.begin());
    Log::WarnOnce("sorting-layer:" + name, "unknown sorting layer \"" + name + "\"; drawing it as Default");
    // Searched for, since "Default" need not be first: with {"back", "Default"} an unknown name
    // gives 1.
    return int(std::find(names.begin(), names.end(), "Default") - names.begin());
}

uint32_t SortingLayers::Version() { return gVersion; }

}  // namespace engine
