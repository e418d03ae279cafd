// The pre-fight popup of a level chosen on the map screen: the map's name and picture, the one-fight boosts bought
// with gems (each raises one stat of the hero by 15 % in the next fight), and the start of the fight. Opening it
// may also offer the rate-us popup.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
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
    UPGRADE_TYPE type = UPGRADE_TYPE::None;
    int priceGem = 0;
    engine::Ref<engine::Text> textGem;
    engine::Ref<UIButton> btnClick;
    /// Shown once the boost is bought / while its price is shown.
    engine::Ref<engine::GameObject> rectActive, rectGem;
    bool bActive = false;

    /// Re-reads the boost's flag each time the popup shows the button.
    void OnEnable() override;
    void Start() override;
    void Refresh();
    void Click();

    /// Spends the price and sets the boost's flag in one step; false (nothing spent) when the boost is active
    /// already or the gems fall short.
    static bool Buy(UPGRADE_TYPE type, int priceGem);
};

class BeforePlayUI : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textNameMap, textSubMap, textLevel, textGem;
    engine::Ref<engine::Image> imgPreviewMap;
    engine::Ref<UIButton> btnFight, btnExit;
    std::vector<engine::Ref<BeforeUP>> boosts;
    /// The level tutorial's hint inside the popup, shown while that tutorial runs.
    engine::Ref<engine::GameObject> rectTutorial;

    void Start() override;
    void Update() override;
    void Show();
    void Hide();
    void ClickFight();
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

    /// The rate-us rule of a level within its map (1..15).
    static bool OffersRateUs(int levelInMap);

private:
    static inline engine::Ref<BeforePlayManager> instance_;
};

}  // namespace game
