// Applies the fight's layer names and collision matrix.
#include "game/fighters/body/FightLayers.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics2D.h"

namespace game {

// Reads one JSON asset in two passes: the first names the layers by number, the second turns each
// list of partner names into one row of the collision matrix. The names must come first, because
// the second pass looks layers up by name. A bad entry is logged and skipped while the rest still
// applies.
void FightLayers::Setup() {
    auto j = engine::Resources::LoadJson("Fighter/Layers");
    if (!j || !j->is_object()) {
        engine::Log::WarnOnce("fight-layers", "Fighter/Layers missing: every layer collides with every other");
        return;
    }
    if (auto names = j->find("names"); names != j->end() && names->is_object())
        for (auto& [key, value] : names->items()) {
            // Stays -1 when std::stoi throws, so a key that is no number fails the range check
            // below.
            int layer = -1;
            try {
                layer = std::stoi(key);
            } catch (...) {
            }
            if (layer < 0 || layer > 31 || !value.is_string()) {
                spdlog::warn("Fighter/Layers: bad layer entry \"{}\"", key);
                continue;
            }
            engine::Layers::SetName(layer, value.get<std::string>());
        }
    if (auto only = j->find("collidesOnlyWith"); only != j->end() && only->is_object())
        for (auto& [name, partners] : only->items()) {
            int layer = engine::Layers::NameToLayer(name);
            if (layer < 0 || !partners.is_array()) {
                spdlog::warn("Fighter/Layers: unknown layer \"{}\"", name);
                continue;
            }
            // Starts all false: an empty partner list makes the layer collide with nothing.
            bool keep[32] = {};
            for (auto& p : partners) {
                int other = p.is_string() ? engine::Layers::NameToLayer(p.get<std::string>()) : -1;
                if (other < 0)
                    spdlog::warn("Fighter/Layers: unknown layer {} for \"{}\"", p.dump(), name);
                else
                    keep[other] = true;
            }
            // Writes all 32 pairs, allowed and ignored alike, so a repeated call also undoes older
            // settings of this row.
            for (int other = 0; other < 32; ++other) engine::Physics2D::IgnoreLayerCollision(layer, other, !keep[other]);
        }
}

}  // namespace game
