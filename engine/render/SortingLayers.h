// The named, ordered sorting layers renderers draw in: "Default", "p1".."p10", plus the game's own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
public:
    /// Replaces the ordered list (first drawn first). "Default" is put first when the list lacks it.
    static void Define(std::vector<std::string> names);
    /// Restores the built-in list: "Default", "p1".."p10".
    static void Reset();
    static const std::vector<std::string>& Names();
    /// Position of the layer in the draw order; an unknown name logs once and acts as "Default".
    static int IndexOf(const std::string& name);
    /// Grows whenever the list changes (renderers cache their layer index against it).
    static uint32_t Version();
};

}  // namespace engine
