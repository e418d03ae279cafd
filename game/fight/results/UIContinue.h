// The continue offer after a first loss: five seconds to watch a rewarded video and fight on.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class UIButton;
class VideoReadyButton;

class UIContinue : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIContinue";
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Text> textTime;
    engine::Ref<UIButton> btnNo, btnYes;
    /// Releases Yes once a video is ready.
    engine::Ref<VideoReadyButton> videoYes;
    float time = 0, timer = 0;
    std::function<void(bool)> cb;
    bool bShowNo = false;
    bool bRevival = false;
    /// The gauge value (1 full).
    float fill = 1;

    /// Starts the offer; `callback` gets the outcome once, then the offer destroys itself.
    void Play(float duration, std::function<void(bool)> callback);
    void ClickYes();
    void ClickNo();
    void Update() override;
    static void RegisterTemplate();

private:
    void Close(bool outcome);
    bool counting_ = false;
    bool endMark_ = false;
    bool closed_ = false;
};

}  // namespace game
