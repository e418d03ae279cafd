// Floating text life: rise, rise again while fading, switch off.
#include "game/fighters/view/TextMeshScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

// Carries a floating text through two rises, using coroutines on unscaled time. The three Set
// methods choose the colour and the fade flag first, because Begin copies that colour to the text
// and starts the first Rise. On arrival MoveI lifts the target, starts FadeOut if wanted and
// begins the second Rise, whose end calls Done and switches the object off.
void TextMeshScript::Awake() {
    if (!textMesh) textMesh = GetComponent<engine::WorldText>();
    if (auto* t = textMesh.get())
        baseColor_ = t->color;
    else
        engine::Log::WarnOnce("TextMeshScript.NoText", "[TextMeshScript] no WorldText on '" + name() + "'");
}

void TextMeshScript::Begin(engine::Vec2 pos, const std::string& text, float speed) {
    // A reused text may still be rising; its old coroutine would chase the new target too and
    // could switch the text off early.
    StopAllCoroutines();
    gameObject()->SetActive(true);
    // With range 6 each rise covers 3 units: a text begun at y 2 climbs to 5, and MoveI then sends
    // it on to 8.
    v3Target = pos + engine::Vec2{0, range * 0.5f};
    transform()->SetPosition(pos);
    if (auto* t = textMesh.get()) {
        t->text = text;
        t->color = colorTemp;
    }
    StartCoroutine(Rise(speed, false));
}

void TextMeshScript::SetText(engine::Vec2 pos, const std::string& text, bool ofP, bool Critical) {
    bFade = true;
    // Set anew each time, so a text reused after fading out is opaque again.
    colorTemp = ofP ? engine::Color::Red() : Critical ? engine::Color::Green() : engine::Color::White();
    Begin(pos, text, kSpeedDame);
}

void TextMeshScript::SetTextNormal(engine::Vec2 pos, const std::string& text) {
    bFade = false;
    colorTemp = baseColor_;
    Begin(pos, text, kSpeedNormal);
}

void TextMeshScript::SexTextNormal(engine::Vec2 pos, const std::string& text) {
    bFade = false;
    colorTemp = engine::Color::White();
    Begin(pos, text, kSpeedDame);
}

void TextMeshScript::MoveI() {
    // The fade lasts 0.25 s while 3 units at speed 5 take 0.6 s, so with the default range the
    // text is invisible before Done.
    if (bFade) StartCoroutine(FadeOut());
    v3Target += engine::Vec2{0, range * 0.5f};
    StartCoroutine(Rise(kSpeedSecond, true));
}

void TextMeshScript::Done() { gameObject()->SetActive(false); }

void TextMeshScript::Fade(float value) {
    if (!bFade) return;
    colorTemp.a = std::clamp(value, 0.f, 255.f) / 255.f;
    if (auto* t = textMesh.get()) t->color = colorTemp;
}

engine::Routine TextMeshScript::Rise(float speed, bool second) {
    engine::Transform* t = transform();
    // The parent's two matrices, taken again only when it, an ancestor or the text's parent changed: the
    // values Position and SetPosition would compute each frame.
    const engine::Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    engine::Affine toWorld, toLocal;
    for (;;) {
        co_await engine::NextFrame{};
        const engine::Transform* now = t->Parent();
        if (now && (now != parent || now->Version() != parentVersion)) {
            parent = now;
            parentVersion = now->Version();
            toWorld = now->LocalToWorld();
            toLocal = toWorld.Inverse();
        }
        engine::Vec2 p = now ? toWorld.Apply(t->LocalPosition()) : t->LocalPosition(), d = v3Target - p;
        float step = speed * engine::Time::unscaledDeltaTime, len = d.Length();
        // Snaps to the target instead of overshooting. It also catches a distance of 0, which
        // would otherwise be a divisor below.
        if (len <= step) {
            t->SetPosition(v3Target);
            break;
        }
        engine::Vec2 next = p + d * (step / len);
        t->SetLocalPosition(now ? toLocal.Apply(next) : next);
    }
    if (second)
        Done();
    else
        MoveI();
}

engine::Routine TextMeshScript::FadeOut() {
    float t = 0;
    for (;;) {
        co_await engine::NextFrame{};
        t += engine::Time::unscaledDeltaTime;
        // The cap at 1 makes the last step exactly 0; after 0.1 s the value is 255 * 0.6 = 153.
        Fade(255.f * (1.f - std::min(t / kFadeSeconds, 1.f)));
        if (t >= kFadeSeconds) break;
    }
}

}  // namespace game
