// The upgrade screen "Upgrade", opened on top of the menu: the four stats of one hero of C1..C10, each raised a
// level at a time for coins or gems, with player-level gates (stricter for coins). Two panels take turns as the
// player pages through the heroes; a hero not owned is shown under a lock and its stats cannot be bought.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// One level pip: empty, reached, or blinking as the next level to buy.
class BoxUpgrade : public engine::Behaviour {
public:
    engine::Ref<engine::Image> background, active, effect;
    float duration = 0.15f;
    bool isCurrent = false;

    void Clear();
    void SetActive();
    /// Starts blinking (active and effect swap every `duration` game seconds).
    void SetCurrent();
    void OnDisable() override;

private:
    engine::Routine Blink();
};

/// One floating gain text ("ATK +1.5").
class TextUpgrade : public engine::Behaviour {
public:
    engine::Vec2 target{0, 60};
    bool bPlaying = false;
    engine::Ref<engine::Text> text;
    engine::Ref<Mover> mover;

    void Play(const std::string& s);
    void Stop();
    void Awake() override;

private:
    engine::Routine Fade();
    engine::Vec2 start_{};
};

class EffectUpgrade : public engine::Behaviour {
public:
    std::vector<engine::Ref<TextUpgrade>> texts;
    void Play(const std::string& s);
};

class UIUpgradeReport : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<engine::Text> textTitle, textSub;
    void Show(const std::string& title, const std::string& sub);
    void Hide();
};

/// The fading image of the lock overlay.
class LockPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Image> img;
    int minValue = 20, maxValue = 120;
    engine::Ref<engine::GameObject> tBtnUnlock;
    void Show();
    void Hide();
    void OnDisable() override;

private:
    engine::Routine FadeTo(int from, int to, bool showButton);
};

class UpgradeHeroManager;

/// One stat row: level pips, value, the two prices and buttons.
class StatHero : public engine::Behaviour {
public:
    UPGRADE_TYPE UT = UPGRADE_TYPE::None;
    std::vector<engine::Ref<BoxUpgrade>> listBoxUpgarde;
    engine::Ref<engine::Text> textValue, textCoin, textGem;
    engine::Ref<UIButton> btnCoin, btnGem;
    int priceCoin = 0, priceGem = 0;
    float lateValue = 0;

    void SetInfo(const Stat& stat, bool refresh);
    void ClickCoin();
    void ClickGem();
    void Start() override;

private:
    void Upgrade();
    /// The ATK row gives the upgrade tutorial its two purchases, once, while that tutorial runs.
    void HandOverTutorialClicks();
    int level_ = 0;
    bool bRegister = false;
};

/// One panel of the hero carousel.
class TabUpgrade : public engine::Behaviour {
public:
    engine::Ref<StatHero> rows[4];
    /// Entry side, centre, exit side (local canvas units).
    engine::Vec2 listPos[3]{};
    float fSpeed = 3600;
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<engine::Text> textName;
    engine::Ref<Mover> mover;
    /// Where the lock overlay sits inside the panel.
    engine::Ref<engine::Transform> lockHolder;

    /// Fills the panel with the hero shown.
    void LoadData();
    /// Slides from `from` to `to`; arriving at the centre loads the data, arriving elsewhere hides the panel.
    void Slide(engine::Vec2 from, engine::Vec2 to, bool toCentre);
};

class UpgradeContainer : public engine::Behaviour {
public:
    engine::Ref<TabUpgrade> tabs[2];
    engine::Ref<UIButton> btnNext, btnPrev;
    int currentTab = 0, lateTab = 1;

    void Next();
    void Prev();
    void Start() override;
};

class UpgradeHeroManager : public engine::Behaviour {
public:
    static UpgradeHeroManager* Instance() { return instance_.get(); }

    int idCharacter = 0;
    int numberCharacter = 10;
    std::shared_ptr<const Character> character;
    std::shared_ptr<const CharacterUI> characterUI;
    bool currentHeroUnlocked = false;
    std::shared_ptr<const GoldGemUpgradeData> listGG;
    int maxLevelFuntion = 15;
    engine::Ref<engine::GameObject> rectLockHero;
    engine::Ref<LockPanel> lockPanel;
    engine::Ref<EffectUpgrade> effect;
    engine::Ref<UIUpgradeReport> uiUpgradeReport;
    /// The upgrade tutorial runs on this screen (`BadLogic::bTutorialUpgrade` when it opened; never set in play).
    bool bTutorial = false;

    /// The price row of raising a stat from `currentLevel`; nullopt when there is none.
    std::optional<GoldGemUpgrade> GG(int currentLevel) const;
    int GetCurrentUpgradeLevel(UPGRADE_TYPE ut) const;
    /// Stores level + 1 unless that passes the highest level.
    void UpgradeLevel(UPGRADE_TYPE ut);
    void PlayEffect(const std::string& text, UPGRADE_TYPE ut);
    void SendReport(const std::string& title, const std::string& sub);
    /// Loads the hero of idCharacter (record, display asset, owned flag).
    void Switch();
    /// Shows the lock overlay in `panel` only for a hero not owned.
    void CheckLock(TabUpgrade* panel);
    void Next();
    void Prev();
    /// The VIP gem discount of the player's tier, in percent.
    float GemDiscount() const;
    std::string HeroName() const { return "C" + std::to_string(idCharacter + 1); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<UpgradeHeroManager> instance_;
};

/// The screen's back button and opener.
class UpgradeMenu : public engine::Behaviour {
public:
    void ClickBackToMenu();
    void Start() override;
};

struct UpgradeScene {
    static void Register();
    static void Build();
};

}  // namespace game
