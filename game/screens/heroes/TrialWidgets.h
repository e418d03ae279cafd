// The select screen's trial and video widgets: the countdown of a day-long trial (TimeTryCharacter) and the
// button that unlocks a hero after a number of watched rewarded videos (UnlockVideo).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class TimeTryCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::Image> imgBar;
    /// 0-based index of the hero.
    int currentID = 0;
    /// Fraction of the day left.
    float _value = 0;
    bool bSameDay = true;
    bool _timerComplete = false;
    bool bConfiged = false;
    /// The device's time of day as "H:M:S"; tests inject their own clock.
    std::function<std::string()> clock;
    /// Told when the trial has been removed (the screen then stops counting the hero as owned).
    std::function<void(int index)> onExpired;

    void Show(bool b);
    /// Sets the countdown up for hero index `index` from its saved start time and the clock.
    void SyncData(int index);
    /// Clears the hero's trial flag and tells the screen.
    void Remove();
    /// "HH:MM:SS" of a span in milliseconds, whole days dropped.
    static std::string GetRemainingTime(double milliseconds);

    void Update() override;

private:
    void Refresh();
};

class UnlockVideo : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "unlockchar";

    engine::Ref<engine::Text> textCountVideo;
    engine::Ref<UIButton> btn;
    int _Count = 0;
    int _currentId = 0;
    int _maxCount = 0;
    bool bLock = false;
    std::function<void()> _UnlockHero;
    /// Told the saved count after each counted video (the hero card writes it).
    std::function<void(int count)> onCount;
    // The ads facade; unset: the game's ads facade (tests give their own).
    std::function<bool()> checkVideo;
    std::function<void(std::function<void(bool)>, const std::string&, int)> showVideo;
    std::function<int()> levelPlay;

    /// Takes the hero index, the videos needed and the action run once the count is reached.
    void Sync(int index, int needed, std::function<void()> unlock);
    void Check();
    void UpdateText();
    /// Asks for one rewarded video.
    void ClickUnlock();
    /// The video's answer: a watched video counts and is saved; otherwise the button waits for the next video.
    void OnVideo(bool watched);

    void Start() override;

private:
    engine::Routine WaitForVideo();
    bool waiting_ = false;
};

}  // namespace game
