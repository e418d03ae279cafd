// Small helpers: a uniformly chosen element, and a transform reset to the origin.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

struct ExtensionUtil {
    /// A uniformly chosen element; an empty list logs and gives nothing.
    template <class T>
    static std::optional<T> PickARandom(const std::vector<T>& list) {
        if (list.empty()) {
            spdlog::error("The list get random need count > 0");
            return std::nullopt;
        }
        return list[size_t(engine::Random::Range(0, int(list.size())))];
    }
    template <class T, size_t N>
    static std::optional<T> PickARandom(const std::array<T, N>& array) {
        if (N == 0) {
            spdlog::error("The array get random need count > 0");
            return std::nullopt;
        }
        return array[size_t(engine::Random::Range(0, int(N)))];
    }
    /// World position (0, 0), local scale (1, 1), world rotation 0.
    static void ResetTransform(engine::Component* c) {
        if (!c) return;
        auto* t = c->transform();
        t->SetPosition({0, 0});
        t->SetLocalScale({1, 1});
        t->SetRotation(0);
    }
};

}  // namespace game
