// One star button of the rate-us popup: its position 0..4, the lit-star image and the choice callback.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class btnStar : public engine::Behaviour {
public:
    int indexStar = 0;
    /// The lit star, shown over the unlit one.
    engine::Ref<engine::GameObject> rectActive;
    std::function<void(int)> rateNow;

    /// Stores the index and the callback and shows the star unlit.
    void Setup(int index, std::function<void(int)> callback);
    /// Calls the callback with the index.
    void Click();
    void Active();
    void Disable();
    bool IsLit() const;
};

}  // namespace game
