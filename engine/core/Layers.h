// The 32 named layers and layer masks.
#pragma once
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
public:
    /// Layer index of a name, or -1 when no layer has it.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Names a layer (0..31); the game names its own layers at start-up.
    static void SetName(int layer, const std::string& name);
    /// Restores the built-in names (Default, TransparentFX, Ignore Raycast, Water, UI).
    static void ResetNames();
    /// Mask with the bits of the named layers (unknown names are logged and skipped).
    static int GetMask(std::initializer_list<const char*> names);
};

}  // namespace engine
