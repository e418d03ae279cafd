// The survival revival offer: revive for 50 gems or a rewarded video, or decline; a 7-second gauge (real time)
// declines by itself when it runs out.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
class GameObject;
}  // namespace engine

namespace game {

class AnimatorPopUpScript;
class UIButton;

class UIRevival : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIRevival";
    static constexpr const char* kPlacement = "revival_";

    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Text> textGem;
    int priceGem = 50;
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnVideo, btnGem, btnExit;
    engine::Ref<engine::GameObject> rectBlock;
    float ratio = 1;
    float duration = 7;
    float timer = 0;
    bool bFilling = false;
    bool bReady = false;
    bool bRevival = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void ClickVideo();
    void ClickGem();
    void Exit();
    static void RegisterTemplate();

private:
    void SetReady(bool ready);
    void Revive();
    bool polling_ = false;
    bool done_ = false;
    /// The gauge has been stopped for good (a video asked for, or gems tried).
    bool gaugeStopped_ = false;
    float botLook_ = 0;
};

}  // namespace game
