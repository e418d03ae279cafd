// The player's health bar: the ChangeHealth listener, and the bar's widgets.
#include "game/fighters/health/PlayerManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace game {

// Turns ChangeHealth event texts into the state of the health bar. Awake subscribes to the event,
// ChangeHealth writes the label, fill, flash and percentage, and a timer then calls Reset to hide
// the flash. The event path tests each widget before use, so a text may arrive before BuildBar has
// bound them.
void PlayerManager::Awake() {
    if (imgFillbar) imgFillbar->fillAmount = 1;
    engine::Ref<PlayerManager> self(this);
    _ChangeHealth.Add(EventID::ChangeHealth, [self](const EventParam& p) {
        if (self) self->ChangeHealth(p.Text());
    });
}

void PlayerManager::ChangeHealth(const std::string& health) {
    // Split at the first underscore: "30_0.25" gives the label "HP30" and x = 0.25. Without a
    // readable ratio x stays 0, so the bar empties.
    auto sep = health.find('_');
    float x = 0;
    if (sep == std::string::npos)
        spdlog::warn("PlayerManager: health text \"{}\" has no ratio", health);
    else if (auto r = engine::Parse::Float(std::string_view(health).substr(sep + 1)))
        x = *r;
    else
        spdlog::warn("PlayerManager: health text \"{}\" has no readable ratio", health);
    // With no separator sep is npos, and append copies the whole text.
    if (textHealth) textHealth->text.assign("HP").append(health, 0, sep);  // in the text's own room
    if (imgFillbar) imgFillbar->fillAmount = x;
    if (imgFillEffect) {
        imgFillEffect->enabled = true;
        imgFillEffect->fillAmount = x;
    }
    // The cast drops the fraction, so 0.999 shows as "99%". Negative ratios show as "0%", and
    // there is no upper cap.
    if (textRatioHealth) textRatioHealth->text = std::to_string(int(std::max(x, 0.f) * 100)) + "%";
    // Without this stop, the timer of a change 0.06 s earlier would hide the new flash after 0.04
    // s.
    reset_.Stop();
    engine::Ref<PlayerManager> self(this);
    reset_ = ScheduleGameTime(0.1f, [self] {
        if (self) self->Reset();
    });
}

void PlayerManager::Reset() {
    if (imgFillEffect) imgFillEffect->enabled = false;
}

void PlayerManager::BuildBar(engine::Transform* canvas) {
    using engine::Vec2;
    auto* frame = engine::UIBuilder::CreateImage("HealthBar", canvas, engine::Color{0.05f, 0.05f, 0.08f, 0.85f});
    frame->raycastTarget = false;
    engine::RectTransform::Of(frame)->SetAnchors({0, 1}, {0, 1}).SetPivot({0, 1}).SetPosition({40, -40}).SetSize({560, 52});
    auto fill = [&](const char* name, engine::Color c) {
        auto* img = engine::UIBuilder::CreateImage(name, frame->transform(), c);
        img->raycastTarget = false;
        img->type = engine::Image::Type::Filled;
        img->fillMethod = engine::Image::FillMethod::Horizontal;
        img->fillOrigin = engine::Image::Left;
        engine::RectTransform::Of(img)->Stretch({4, 4}, {-4, -4});
        return img;
    };
    imgFillbar = fill("Fill", engine::Color{0.86f, 0.16f, 0.16f, 1});
    imgFillEffect = fill("Flash", engine::Color{1, 1, 1, 0.45f});
    // Hidden until the first ChangeHealth enables it.
    imgFillEffect->enabled = false;
    auto text = [&](const char* name, engine::TextAnchor align, Vec2 min, Vec2 max) {
        auto* t = engine::UIBuilder::CreateText(name, frame->transform(), "", 34, align, engine::Color::White());
        t->raycastTarget = false;
        engine::RectTransform::Of(t)->Stretch(min, max);
        return t;
    };
    textHealth = text("TextHealth", engine::TextAnchor::MiddleLeft, {14, 0}, {0, 0});
    textRatioHealth = text("TextRatio", engine::TextAnchor::MiddleRight, {0, 0}, {-14, 0});
    // Awake fills only an image that is already bound, so the new one is set full here.
    imgFillbar->fillAmount = 1;
}

}  // namespace game
