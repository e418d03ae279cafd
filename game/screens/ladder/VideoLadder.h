// The video reward ladder (scene "Video", behind the menu's reward button): a row of reward steps climbed one
// rewarded video at a time; each watched video pays the current step and opens the next. The day's steps come
// from one of the lists "Video/V1".."V7", chosen by the day count; step 3 is a day-long trial of the first hero of
// C2..C11 not owned. Progress is "VideoRewardData_CountVideo", started over by the day rollover.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class ScreensBot;

/// One step cell.
class UIVideoReward : public engine::Behaviour {
public:
    int indexReward = 0;
    engine::Ref<UIButton> btnVideo;
    engine::Ref<engine::GameObject> rectDone, rectLock;
    engine::Ref<engine::Transform> pos;
    engine::Ref<engine::GameObject> currentGif;
    TypeReward lateReward = TypeReward::None;

    void LoadReward(const std::string& ob, int ID, TypeReward t, bool Availaible, bool bd);
    void CreateReward(const std::string& ob, TypeReward typeReward);
    /// Starts the readiness poll of the step's button.
    void ActiveReward();
    void BlockReward();
    void ClickButton();
    void CallbackVideo(bool b);
};

class VideoRewardManager : public engine::Behaviour {
public:
    static VideoRewardManager* Instance() { return instance_.get(); }

    engine::Ref<engine::Transform> rectParent;
    std::vector<engine::Ref<UIVideoReward>> rollOptions;
    int maxReward = 0;
    int countVideo = 0;
    /// The loaded list (a copy: the hero step changes this screen's list only).
    std::vector<RollConfig> roll;
    int countDay = 0, lateIDData = 0;

    /// The list number of a day count: days 1..7 lists 1..7, then again from 1 each week; day 0 list 7.
    static int ListOfDay(int dayCount);
    /// The saved count of steps paid today.
    static int CountVideo();
    static void SetCountVideo(int count);

    void LoadData(int id);
    void ActiveReward();
    void OnCompleteVideo(int indexVideo);
    void RewardGif(const RollConfig& roll);
    bool Done(int indexVideo) const { return indexVideo < countVideo; }

    void Awake() override;
    void OnDestroy() override;

    /// The bot's visit from the menu: due while a step is left today; it watches one video and leaves.
    static bool BotDue();
    static engine::Routine BotVisit(ScreensBot& bot);

private:
    static inline engine::Ref<VideoRewardManager> instance_;
};

/// The screen's controller: opens the popup 0.1 s after it starts and unloads the scene when closed.
class VideoCantro : public engine::Behaviour {
public:
    /// Real seconds before the popup opens: a real-time wait, so the screen opens whatever the time scale.
    static constexpr float kShowDelay = 0.1f;
    engine::Ref<UIButton> btnExit;
    engine::Ref<AnimatorPopUpScript> animPop;

    void Start() override;
    void Show();
    void OnShow();
    void Hide();
    void OnHide();
    void ClickExit() { Hide(); }

    /// Registers the scene "Video" and its step icons.
    static void Register();

private:
    static void Build();
    bool closing_ = false;
};

}  // namespace game
