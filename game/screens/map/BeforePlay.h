// The pre-fight popup of a level chosen on the map screen: the map's name and picture, the player's stamina, the
// one-fight boosts bought with gems or, when the gems fall short, for a rewarded video (each raises one stat of the
// hero by 15 % in the next fight), and the start of the fight, also for a rewarded video. Opening it may also offer
// the rate-us popup.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class AnimatorPopUpScript;

/// One boost button's designer values.
struct BoostPrice {
    UPGRADE_TYPE type = UPGRADE_TYPE::None;
    int priceGem = 0;
};
/// The boost buttons "BeforePlay/BoostPrices": their stats and gem prices.
struct BoostPrices {
    static constexpr const char* kPath = "BeforePlay/BoostPrices";
    std::vector<BoostPrice> boosts;
    /// The table, or (logged) one boost of each stat at 10 gems when it is missing or holds none.
    static std::vector<BoostPrice> Load();
};
void ReadJson(const engine::JsonReader& j, BoostPrices& out);

class BeforeUP : public engine::Behaviour {
public:
    /// Real seconds the waiting overlay stays up before a granted boost shows as active.
    static constexpr float kActiveDelaySeconds = 0.25f;

    UPGRADE_TYPE type = UPGRADE_TYPE::None;
    int priceGem = 0;
    engine::Ref<engine::Text> textGem;
    engine::Ref<UIButton> btnClick;
    /// Shown once the boost is bought / while its price is shown / while the button offers a video.
    engine::Ref<engine::GameObject> rectActive, rectGem, rectVideo;
    bool bActive = false;
    /// The button offers the boost for a rewarded video (the gems fall short and a video is ready).
    bool bVideo = false;

    /// Re-reads the boost's flag each time the popup shows the button.
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Short of gems, turns the button into a video offer the first frame a video is ready; gems that come in bring
    /// the price back.
    void Update() override;
    void Refresh();
    /// Buys with gems, or asks for the video when the button offers one.
    void Click();
    /// The boost is granted (gems spent or video watched): its flag is saved now, the waiting overlay shows and
    /// kActiveDelaySeconds of real time later the button shows it as active. false does nothing.
    void CallbackActive(bool granted);
    /// The rewarded video's placement for this boost, "boost_" + the stat.
    std::string VideoPlacement() const;

    /// Spends the price and sets the boost's flag in one step; false (nothing spent) when the boost is active
    /// already or the gems fall short.
    static bool Buy(UPGRADE_TYPE type, int priceGem);

private:
    void ShowActive();
    void ShowVideoOffer();
    void AnswerVideo(bool watched);
    /// A video was asked for and has not answered.
    bool asking_ = false;
    /// Granted, the active look still to come.
    bool pendingActive_ = false;
};

class BeforePlayUI : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    /// Real seconds after a video that was not watched before the video button may be pressed again.
    static constexpr float kVideoResetSeconds = 0.5f;

    engine::Ref<engine::Text> textNameMap, textSubMap, textLevel, textGem, textCurrentStamina;
    engine::Ref<engine::Image> imgPreviewMap;
    /// FIGHT, close, and the fight started for a rewarded video.
    engine::Ref<UIButton> btnFight, btnExit, btnVideo;
    std::vector<engine::Ref<BeforeUP>> boosts;
    /// The level tutorial's hint inside the popup, shown while that tutorial runs.
    engine::Ref<engine::GameObject> rectTutorial;

    void Start() override;
    void Update() override;
    void Show();
    void Hide();
    void ClickFight();
    /// The player's stamina ("Stamina") as a plain number.
    void UpdateTextStamina();
    /// Asks for the fight's rewarded video; the button stays disabled until the video has answered.
    void ClickVideo();
    /// The video's answer: watched starts the chosen level's fight as FIGHT does (and stops the menu music); not
    /// watched disables the button and checks again kVideoResetSeconds of real time later (ResetCheck).
    void CallBackVideo(bool watched);
    /// Enables the video button when a rewarded video is ready.
    void ResetCheck();
    /// The rewarded video's placement for the chosen level, "playlevel_" + its number in the campaign.
    std::string VideoPlacement() const;

private:
    /// The opening animation has ended.
    void Opened();
    bool asking_ = false;
    engine::RoutineHandle reset_;
};

class BeforePlayManager : public engine::Behaviour {
public:
    static constexpr const char* pathRateUS = "UI/UIRateUS";
    static BeforePlayManager* Instance() { return instance_.get(); }

    engine::Ref<BeforePlayUI> beforePlayUI;
    /// The blocker over the map page.
    engine::Ref<engine::GameObject> rectBLockMap;
    /// The parent of the rate-us popup.
    engine::Ref<engine::Transform> rectUI;

    void Awake() override;
    void OnDestroy() override;
    /// Opens the popup for the level chosen on the map; then offers the rate-us popup by its rule.
    void ShowBeforePlay();
    void LockMap();
    void UnlockMap();
    /// Hides the level tutorial's hint in the popup.
    void HideTutorialFight();
    /// Shows the saved stamina in the popup.
    void UpdateStamina();

    /// The rate-us rule of a level within its map (1..15).
    static bool OffersRateUs(int levelInMap);

private:
    static inline engine::Ref<BeforePlayManager> instance_;
};

}  // namespace game
