// The buy-hero tutorial of the hero card carousel: it lifts the card's buy button above a dim layer, then its select
// button, with hint panels and a pointing hand. The carousel starts it only while `TutorialData::bCompleteBuyHero`
// reads false, which it never does: the hooks are here, idle.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class Mover;
class UIButton;

class BuyHeroTutorial : public engine::Behaviour {
public:
    static constexpr const char* kOverlay = "Tutorial/UITutorialBuyHero";
    static BuyHeroTutorial* Instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> btnBuy, btnSelect;
    /// The dim layer, a copy of the card's input cover.
    engine::Ref<engine::GameObject> rectSetting;
    /// The hint panels' handler ("Show1", "Hide1", "Show2", "Hide2") and their removal.
    std::function<void(const std::string&)> ShowTutorialBuy;
    std::function<void()> ClearAllPanel;
    std::array<engine::Ref<engine::Transform>, 2> parentOfButton;
    std::array<int, 2> siblingOfButton{};

    void Init(engine::Button* buy, engine::GameObject* cover, engine::Button* select);
    void ShowButtonBuy();
    void ShowButtonSelect();
    void OnClickSelect();
    void OnEndTutorial();
    void OnSkipTutorial() { OnEndTutorial(); }
    void RegisterClearAllPanel(std::function<void()> a) { ClearAllPanel = std::move(a); }
    void EndDrag(std::function<void(const std::string&)> a) { ShowTutorialBuy = std::move(a); }

    void OnDestroy() override;

private:
    void OnClickBuy();
    void PutBack();
    static inline engine::Ref<BuyHeroTutorial> instance_;
};

class UITutorialBuyHero : public engine::Behaviour {
public:
    static constexpr const char* kPanels = "Tutorial/UITutorialBuyHeroConnect";
    void Start() override;
};

class BuyHeroConnect : public engine::Behaviour {
public:
    std::function<void()> OnSkip;
    /// The three hint panels (template).
    std::array<engine::Ref<engine::GameObject>, 3> rects;

    void Start() override;
    void OnDrag();
    void ShowTutorialBuy(const std::string& text);
    void ClickSkip();
    void ClearAllPanel();
};

/// A hand that points by moving to its target and jumping back, again and again.
class HandBuyHero : public engine::Behaviour {
public:
    engine::Vec2 target{};
    float fSpeed = 1000;
    engine::Vec2 posStart{};
    engine::Ref<Mover> mover;

    void Start() override;

private:
    void Go();
};

/// Wrappers that each take over one button during the tutorial.
class TutorialCharacterShow : public engine::Behaviour {
public:
    void Init(engine::Button* button);
};
class TutorialConfirmBuyHero : public engine::Behaviour {
public:
    void Init(engine::Button* button);
};

void RegisterBuyHeroTutorialTemplates();

}  // namespace game
