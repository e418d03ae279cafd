// Tutorial hints made of pages: a two-page hint whose buttons show a moment after their page (`Step4Tutorial`),
// and a panel that swaps two of its parts for two others (`StepTutorial`).
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class Step4Tutorial : public engine::Behaviour {
public:
    /// Real seconds between a page showing and its button showing.
    static constexpr float kButtonDelay = 0.86f;

    /// The two pages and the button of each (template).
    std::array<engine::Ref<engine::GameObject>, 2> rects;
    std::array<engine::Ref<engine::GameObject>, 2> btns;

    void Start() override;
    /// Bound to page 0's button: page 1 replaces page 0, its button following a moment later.
    void Next();

private:
    void ShowButtonLater(size_t index);
};

class StepTutorial : public engine::Behaviour {
public:
    /// Parts 0 and 1 are shown first, 2 and 3 after `Next` (template).
    std::array<engine::Ref<engine::GameObject>, 4> rectSub;

    /// Bound to a button of the template: hides parts 0 and 1, shows parts 2 and 3.
    void Next();
};

}  // namespace game
