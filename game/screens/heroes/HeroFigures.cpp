// Preview slots, figures, markers, bars and the hero-screen effects.
#include "game/screens/heroes/HeroFigures.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"

namespace game {

// Moves and tints the hero artwork and plays the hero effects on command. A request for a hero
// goes through the container, which finds or makes the figure and lets the figure slide itself
// with its own mover, while the preview slots slide on the same kind of mover. Markers and bars
// only switch or fill images they were handed. RegisterTemplates supplies the figures and the
// bought effect under the names that Figure and PlayEffectBuyHero instantiate by default, so it
// has to run before either is first used.
void SelectCharacter::Setup(int) {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
}

void SelectCharacter::SyncData(const std::string& sprite) {
    if (auto* img = imgPreview.get()) {
        img->SetSprite(sprite);
        img->preserveAspect = true;
    }
}

void SelectCharacter::Move(int, float speed, engine::Vec2 start, engine::Vec2 end, std::function<void()> cb) {
    Setup(0);
    auto* rt = engine::RectTransform::Of(this);
    // Set before the move begins, so the slide starts from `start` and not from wherever the last
    // one left the slot.
    if (rt) rt->SetPosition(start);
    // A closed screen has nothing to animate: the slot is put in place at once.
    if (!gameObject()->activeInHierarchy()) {
        if (rt) rt->SetPosition(end);
        // On this path `cb` runs before Move returns, so a caller must have its own state ready
        // before calling.
        if (cb) cb();
        return;
    }
    mover->_Move(end, speed, std::move(cb));
}

void PlayerPreview::Awake() {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    CreateShader();
}

void PlayerPreview::CreateShader() {
    // A list that is already filled is kept, which lets a figure leave some of its images, such as
    // a shadow, out of the tint.
    if (!sprs.empty()) return;
    for (auto* img : gameObject()->GetComponentsInChildren<engine::Image>()) sprs.emplace_back(img);
}

void PlayerPreview::ChangeFill(float amount) {
    grey = std::clamp(amount, 0.f, 1.f);
    // Grey 0 gives brightness 1, 0.5 gives 0.675 and 1 gives 0.35, so a locked hero stays visible.
    // Alpha is kept, but any other colour tint on the part is overwritten.
    const float v = 1.f - 0.65f * grey;
    for (auto& r : sprs)
        if (auto* img = r.get()) img->color = {v, v, v, img->color.a};
}

void PlayerPreview::Change(float speed, engine::Vec2 start, engine::Vec2 end, bool show, bool owned) {
    if (!mover) mover = gameObject()->AddComponent<Mover>();
    auto* rt = engine::RectTransform::Of(this);
    if (rt) rt->SetPosition(start);
    // An earlier slide-out leaves the figure itself inactive. Switching it on first means the next
    // check can fail only because a parent is hidden.
    gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) {
        // Inside a closed screen: placed at once.
        if (rt) rt->SetPosition(end);
        ChangeFill(owned ? 0.f : 1.f);
        if (!show) gameObject()->SetActive(false);
        return;
    }
    if (show) {
        mover->_Move(end, speed);
        ChangeFill(owned ? 0.f : 1.f);
    } else {
        // The figure may be gone by the time the slide ends, so the callback keeps a Ref and
        // checks it instead of holding `this`.
        engine::Ref<engine::GameObject> go(gameObject());
        mover->_Move(end, speed, [go] {
            if (auto* g = go.get()) g->SetActive(false);
        });
    }
}

PlayerPreview* CharacterContainer::Figure(int number) {
    auto it = listPreview.find(number);
    // An entry whose figure no longer exists counts as missing, and the figure is made again below
    // under the same number.
    if (it != listPreview.end() && it->second) return it->second.get();
    auto* go = engine::Instantiate(pathPrefix + std::to_string(number), parent.get());
    if (!go) return nullptr;
    if (auto* rt = engine::RectTransform::Of(go)) rt->SetPosition(posSpawn);
    auto* p = go->GetComponent<PlayerPreview>();
    if (!p) p = go->AddComponent<PlayerPreview>();
    listPreview[number] = engine::Ref<PlayerPreview>(p);
    return p;
}

// Indexes count from 0 and figure numbers from 1, so index 0 asks for "HeroFigure/Figure1".
void CharacterContainer::GetPreview(int index, engine::Vec2 start, engine::Vec2 end, bool show, bool owned) {
    if (auto* p = Figure(index + 1)) p->Change(fSpeed, start, end, show, owned);
}

void CharacterContainer::UnlockCharacter(int index) {
    // Goes through Figure, so a hero that was never shown gets its figure made here, waiting at
    // posSpawn.
    if (auto* p = Figure(index + 1)) p->Normal();
}

void tStatus::Focus(bool b) {
    if (auto* g = tRects[0].get()) g->SetActive(!b);
    if (auto* g = tRects[1].get()) g->SetActive(b);
}

void tStatus::Select(bool b) {
    if (auto* g = tRects[2].get()) g->SetActive(b);
}

// Resets the previous marker before touching the new one, so choosing the same index twice still
// works. With lateId 2, a call for index 5 returns marker 2 to normal and then changes marker 5.
// An index out of range just clears the old marker.
void tStatusManager::SelectCharacter(int index, bool select, bool focus) {
    auto at = [this](int i) -> tStatus* { return i >= 0 && i < int(tsStatus.size()) ? tsStatus[size_t(i)].get() : nullptr; };
    if (auto* late = at(lateId)) {
        late->Focus(false);
        late->Select(false);
    }
    if (auto* s = at(index)) {
        // `select` wins over `focus`: the selected mark is switched on and `focus` is ignored.
        if (select)
            s->Select(true);
        else
            s->Focus(focus);
    }
    lateId = index;
}

void CharInfo::SyncData(float attack, float health) {
    // Index 0 is attack and 1 is health. Both are shares of a full bar, so 1.3 shows as full.
    if (auto* a = imgsFill[0].get()) a->fillAmount = std::clamp(attack, 0.f, 1.f);
    if (auto* h = imgsFill[1].get()) h->fillAmount = std::clamp(health, 0.f, 1.f);
}

void UIEffectManager::Start() {
    if (!instance_) instance_ = engine::Ref<UIEffectManager>(this);
}

void UIEffectManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (instance_.get() == this) instance_.reset();
}

void UIEffectManager::PlayEffectBuyHero() {
    // The effect is made once and replayed on later purchases, until DestroyEffectBuyHero drops it
    // and the next purchase makes a new one.
    if (!parBuyHero) {
        auto* go = engine::Instantiate(pathEffectBuyHero, nullptr, kBuyHeroPosition);
        if (!go) return;
        parBuyHero = engine::Ref<engine::ParticleSystem>(go->GetComponent<engine::ParticleSystem>());
    }
    if (auto* p = parBuyHero.get()) p->Play();
}

void UIEffectManager::DestroyEffectBuyHero() {
    if (auto* p = parBuyHero.get()) engine::Destroy(p->gameObject());
    parBuyHero.reset();
}

void UIEffectManager::UpgradeCharacter() {
    if (auto* p = parS.get()) p->Play();
}

namespace {
/// A burst of gold sparks that plays once, on real time (hero screens also run while the game is paused).
engine::GameObject* Sparks(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Making the object must not fire the burst; PlayEffectBuyHero starts it explicitly.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->useUnscaledTime = true;
    ps->duration = 1;
    ps->startLifetime = 0.9f;
    ps->startSpeedMin = 2;
    ps->startSpeedMax = 5;
    ps->startSize = 0.25f;
    // At 60 a second for 1 second a burst is about 60 sparks, and the last of them fade at about
    // 1.9 seconds.
    ps->rateOverTime = 60;
    ps->startColor = {1, 0.85f, 0.3f, 1};
    return go;
}
}  // namespace

void UIEffectManager::RegisterTemplates() {
    engine::Resources::RegisterTemplate(kBuyHeroTemplate, [] { return Sparks("EffectBuyHero"); });
    // The standing figures: the hero's figure picture on a small shadow, greyed while the hero is not owned.
    for (int n = 1; n <= HeroRules::kAllHeroes; ++n)
        engine::Resources::RegisterTemplate("HeroFigure/Figure" + std::to_string(n), [n] {
            auto* root = engine::UIBuilder::CreateRect("Figure" + std::to_string(n), nullptr);
            root->SetSize({260, 420});
            auto* shadow = engine::UIBuilder::CreateImage("Shadow", root->transform(), {0, 0, 0, 0.35f}, "ui/Circle");
            // The body is 380 high around 0, so its feet are at -190, where the shadow is centred.
            shadow->rectTransform()->SetSize({240, 50}).SetPosition({0, -190});
            shadow->raycastTarget = false;
            auto* body = engine::UIBuilder::CreateImage("Body", root->transform());
            body->rectTransform()->SetSize({200, 380}).SetPosition({0, 0});
            body->raycastTarget = false;
            body->preserveAspect = true;
            if (auto ui = CharacterUI::Load(n)) body->SetSprite(ui->Spr);
            auto* preview = root->gameObject()->AddComponent<PlayerPreview>();
            // Replaces any list Awake may have gathered, so only the body is greyed and the shadow
            // keeps its colour.
            preview->sprs = {engine::Ref<engine::Image>(body)};
            return root->gameObject();
        });
}

}  // namespace game
