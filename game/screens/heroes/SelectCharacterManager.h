// The menu's hero select screen: one hero of C1..C10 at a time, with its picture, standing figure, marker, attack
// and health bars, and either its unlock controls (coins, videos, level lock, a free try) or, once owned, the
// whole-hero upgrade. Showing an owned hero selects it. The campaign button asks CheckFight before every fight.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/heroes/Character.h"
#include "game/heroes/UnlockCharacter.h"
#include "game/screens/heroes/HeroFigures.h"
#include "game/screens/heroes/TrialWidgets.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class SelectCharacterManager : public engine::Behaviour {
public:
    /// The live screen; null when no menu is loaded.
    static SelectCharacterManager* Instance() { return instance_.get(); }

    engine::Ref<UnlockVideo> unlockVideo;
    engine::Ref<UIButton> btnNext, btnPreview, btnTry, btnUnlock, btnLock;
    engine::Ref<SelectCharacter> selectsCharacter[2];
    engine::Ref<tStatusManager> statusManager;
    /// [0] centre, [1] and [2] the two sides (local canvas units of the slots' and figures' parents).
    engine::Vec2 tPos[3]{};
    float fspeed = 3200;
    engine::Ref<CharInfo> charInfo;
    /// [0] the panel of a hero not owned, [1] the panel of an owned hero.
    engine::Ref<engine::GameObject> rects[2];
    engine::Ref<engine::Text> textPrice;
    engine::Ref<CharacterContainer> characterContainer;
    engine::Ref<engine::Text> textName;
    int currentID = 0;
    int bShow = 1;
    bool bBlock = false;
    std::vector<std::shared_ptr<const Character>> characterConfigs;
    int numberChar = 10;
    float maxValues[2] = {1, 1};
    int lateID = 0;
    std::vector<bool> bUnlockeds, bCanUnlockeds, bTrysHero;
    engine::Ref<engine::Text> textPriceUpgrade, textTitleUpgrade;
    engine::Ref<UIButton> btnUpgrade;
    int curCharacterLevel = 0;
    int maxCharacterLevel = 3;
    bool bAvailableUpgrade = false;
    std::vector<int> pricesUpgrade{800, 2000, 4000};
    std::string pathSelect = "UI/UISelectCharacter";
    std::string pathLockHero = "UI/UILockHero";
    engine::Ref<engine::Transform> rectHUD;
    std::vector<int> levesPlayerUnlock{0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14};
    engine::Ref<TimeTryCharacter> timeTry;
    /// The screen opened on the hero of a trial fight that ended on the unlock choice.
    bool bTriedHeroShown = false;

    /// The hero on display may fight (owned or on a running day-long trial): true at once; otherwise false at
    /// once, then the hero-not-owned popup opens.
    void CheckFight(std::function<void(bool)> callback);
    /// The owned-hero panel draws above its siblings (the menu fight tutorial's blocker).
    void ShowUpgrade();
    /// A day-long trial of hero number `n` has started: shown as owned and on trial, and selected.
    void TryHeroReward(int n);
    /// A gifted hero: owned, selected and slid to.
    void _UnlockHero(const UnlockCharacter& u);

    /// Slides to hero index `index` (from the hero list); an owned hero becomes the selection.
    void ShowHero(int index);
    /// Re-reads which heroes are owned and shows the saved selection (after the hero cards closed).
    void SyncSaved();
    void ClickNext();
    void ClickPreview();
    /// The coin unlock of the hero on display.
    void ClickUnlock();
    /// The whole-hero upgrade of the hero on display.
    void ClickUpgrade();
    /// The level lock's popup.
    void ClickLock();
    /// Starts a trial fight of the hero on display (after a video when one is ready).
    void ClickTry();
    /// The hero-not-owned popup's answer.
    void OnSelectAnswer(bool yes);

    /// The hero index of a hero name, or -1 when the name is not one of the screen's heroes.
    int IndexOnScreen(const std::string& hero) const;
    const std::string& ShownName() const { return shownName_; }

    void Awake() override;
    /// Registers the gifted-hero listener with the reward grant; OnDisable removes it.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SyncDisplay();
    void RefreshUpgrade();
    void Slide(bool forward);
    void FirstSlide();
    void CommonUnlock();
    void StartTry();
    void Expired(int index);
    bool Owned(int i) const { return i >= 0 && i < int(bUnlockeds.size()) && bUnlockeds[size_t(i)]; }
    std::string shownName_;
    /// The saved selection names a hero the screen does not list (C11..C15): it is kept until the player browses.
    bool keepSelection_ = false;
    static inline engine::Ref<SelectCharacterManager> instance_;
};

}  // namespace game
