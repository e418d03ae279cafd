// The lose screen: skip the level for a video, replay, menu, upgrade or buy hero, each through the loading scene.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIButton;
class GifDropDailyManager;
class VideoReadyButton;

class UILose : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UILose";
    /// The panel's size and rise above the screen's middle (canvas units), as the win screen's.
    static constexpr engine::Vec2 kFrame{1000, 700};
    static constexpr float kFrameRise = 50;
    engine::Ref<UIButton> btnToMenu, btnReplay, btnBuyHero, btnUpgrade, btnSkip;
    /// The daily star track under the screen (none in the first-fight tutorial).
    engine::Ref<GifDropDailyManager> tStar;
    /// Releases the skip button once a video is ready.
    engine::Ref<VideoReadyButton> videoSkip;
    /// The empty row kept for the daily star track (the track lays itself out in it).
    engine::Ref<engine::RectTransform> rectStarTrack;

    /// On creation: the lose-screen tutorial hook where it belongs (it stays inert).
    void Awake() override;
    void Start() override;
    void Update() override;
    void ClickSkip();
    void ClickReplay();
    void ClickToMenu();
    void ClickUpgrade();
    void ClickBuyHero();
    static void RegisterTemplate();

private:
    bool wired_ = false;
    float botLook_ = 0;
};

}  // namespace game
