// Layer names.
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Keeps one table of 32 layer names, built with the defaults on first use and shared by all
// lookups and changes. An empty string marks a slot without a name.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    // The lowest index wins when two layers share a name.
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}

void Layers::ResetNames() {
    auto& n = Names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

int Layers::GetMask(std::initializer_list<const char*> names) {
    // With the built-in names, "Default" and "UI" give 1 << 0 | 1 << 5 = 33.
    int mask = 0;
    for (const char* nm : names) {
        int l = NameToLayer(nm);
        if (l < 0)
            Log::WarnOnce(std::string("layer:") + nm, std::string("no layer named \"") + nm + "\"");
        else
            mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
