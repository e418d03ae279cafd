// A pooled floating text of the fight (damage, hit names, survival gains): rises, fades and switches itself
// off, on real time so it keeps its pace in slow motion and while paused.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"

namespace game {

class TextMeshScript final : public engine::Behaviour {
public:
    /// The world text shown (found on the object when not set).
    engine::Ref<engine::WorldText> textMesh;
    /// Twice the height of each of the two rises, world units.
    float range = 6;
    /// Where the text is moving now, world units.
    engine::Vec2 v3Target;
    /// The colour being faded.
    engine::Color colorTemp;
    /// This text fades out on its second rise.
    bool bFade = false;

    /// Rise speeds, world units per real second: damage texts, hit names, and the second rise of all.
    static constexpr float kSpeedDame = 10, kSpeedNormal = 20, kSpeedSecond = 5;
    /// Length of the fade, real seconds.
    static constexpr float kFadeSeconds = 0.25f;

    void Awake() override;

    /// Damage text at a world position: red when `ofP` (the player was hit), else green when `Critical`,
    /// else white; it fades out.
    void SetText(engine::Vec2 pos, const std::string& text, bool ofP, bool Critical);
    /// Hit-name text at a world position in the template's own colour, without fade.
    void SetTextNormal(engine::Vec2 pos, const std::string& text);
    /// Plain white text at a world position without fade (survival gains such as "+50").
    void SexTextNormal(engine::Vec2 pos, const std::string& text);

    /// Second step of the life: start the fade (if any) and rise again, then Done.
    void MoveI();
    /// Switches the text off, which gives it back to its pool.
    void Done();
    /// Sets the alpha (0..255) of the fading colour on the text; only while fading.
    void Fade(float value);

private:
    void Begin(engine::Vec2 pos, const std::string& text, float speed);
    engine::Routine Rise(float speed, bool second);
    engine::Routine FadeOut();
    engine::Color baseColor_ = engine::Color::White();
};

}  // namespace game
