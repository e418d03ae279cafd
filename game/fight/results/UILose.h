// The lose screen: skip the level for a video, replay, menu, upgrade or buy hero, each through the loading scene.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class UIButton;
class GifDropDailyManager;

class UILose : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UILose";
    engine::Ref<UIButton> btnToMenu, btnReplay, btnBuyHero, btnUpgrade, btnSkip;
    /// The daily star track under the screen (none in the first-fight tutorial).
    engine::Ref<GifDropDailyManager> tStar;

    void Start() override;
    void Update() override;
    void ClickSkip();
    void ClickReplay();
    void ClickToMenu();
    void ClickUpgrade();
    void ClickBuyHero();
    static void RegisterTemplate();

private:
    bool polling_ = true;
    bool wired_ = false;
    float botLook_ = 0;
};

}  // namespace game
