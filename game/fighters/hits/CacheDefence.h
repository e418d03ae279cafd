// The defender side of a hit: a defending limb's defence, its hit count and its (hidden) critical overlay.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/hits/CriticalManager.h"
#include "game/fighters/hits/SpriteContainer.h"
#include "game/fighters/hits/StatusDefence.h"
#include "game/shell/uikit/Fader.h"

namespace game {

class CacheDefence final : public engine::Behaviour {
public:
    /// Defender word of the hit log ("HEAD", "ARM" ...); empty until set.
    std::string NAME;
    /// Defence value of the damage formula.
    float DEF = 0;
    /// Hits this limb has taken, counted up to 3 and never lowered.
    int Strength = 0;
    /// The mirror of Strength read by held weapons (added beside this cache when it is created).
    engine::Ref<StatusDefence> status;
    /// The fighter is female (selects the hurt voice).
    bool bSex = false;
    /// Critical flag of the damage text; always false, so the text keeps its ordinary form.
    bool bMax = false;

    // The critical overlay: built when the cache starts and kept hidden.
    engine::Ref<SpriteContainer> sprContainer;
    engine::Ref<engine::SpriteRenderer> sprs;
    std::array<bool, 2> bReplaced{};
    engine::Ref<Fader> fader;
    engine::Color colorSp = engine::Color::White();

    /// Adds the StatusDefence; on an upper arm hands it to the arm's weapon pick trigger.
    void Awake() override;
    /// Builds the hidden overlay and takes the limb's SpriteContainer (one added later hands itself over).
    void Start() override;

    /// Counts a hit (Strength up to 3) and answers the critical percent of that hit for the limb's type.
    float CRITICAL(CriticalType type);
    /// The critical sound of a damaging hit: nothing below 2 hits; else the hurt voice or "hit1"/"hit2" on a coin flip.
    void ShowCRITICAL();
    /// Fades the overlay out: 2 s of game time later its alpha is 255, then it fades to 0 over 0.5 s of real time.
    /// Nothing in the game starts it.
    engine::Routine delayFade();

private:
    /// Writes `alpha` (0..255) into colorSp and applies it to the overlay.
    void Fade(uint8_t alpha);
};

}  // namespace game
