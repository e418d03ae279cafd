// The hero card carousel: a row of hero cards with the focused card in the centre and smaller ones on each side,
// paged one card at a time. It remembers the selected hero and, when it opens, pages by itself to it (or to the
// tried hero after a trial fight); it publishes the focused hero for the upgrade screen. Opened from the hero
// screen's CARDS button; a hero bought on a card is confirmed in a popup and celebrated in another.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/LightFade.h"
#include "game/shell/uikit/StatusBar.h"

namespace game {

class CardSelectCharacter;
class UIConfirmUnlockCharacter;

enum class TYPE_SHOW { TYPE_3 = 0, TYPE_5 = 1, TYPE_7 = 2 };

class CardSelectCharacterManager : public engine::Behaviour {
public:
    static CardSelectCharacterManager* Instance() { return instance_.get(); }

    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> rectBlock;
    /// The cards in page order: [0] the focused card, [1..] to its right, the last ones to its left.
    std::vector<engine::Ref<CardSelectCharacter>> listCard;
    int numberCard = 0;
    TYPE_SHOW TYPE = TYPE_SHOW::TYPE_5;
    int curPage = 0;
    int _numberShow = 2;
    bool bNext = true;
    /// Scale change per frame of the cards.
    float fSpeedScale = 0.02f;
    /// Canvas units per real second of the cards' moves.
    float fSpeedMove = 2600;
    engine::Vec2 posPageNormal{};
    engine::Ref<engine::GameObject> rectCantro;
    /// The page dots under the row: the focused card's dot is marked.
    engine::Ref<StatusBar> statusBar;
    /// The lights behind the focused and the selected card.
    engine::Ref<EffectFocus_Select> effectLights;
    std::map<int, engine::Vec2> leftPos, rightPos, leftScale, rightScale;
    bool blocked = false;
    bool bNonControl = false;
    int iCurrentCharID = 1;
    CharacterID curCharID = CharacterID::C1;
    int iCurrentCharIDFocus = 1;
    float _fSpeedScale = 0, _fSpeedMove = 0;
    bool bWaitting = false;
    /// Hero index shown by each card, in container order.
    std::vector<int> ListID{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    bool checkSelect = false;
    bool bSelectNext = true;
    int countPage = 0;
    std::string pathPrefix = "UI/UIConfirmUnlockCharacter";
    engine::Ref<UIConfirmUnlockCharacter> uiConfirmCharacter;
    /// Told when the carousel may close (after the conflict check): the host closes it.
    std::function<void()> onClosed;

    void ClickNext();
    void ClickPreview();
    /// Ends a page change: `index` is the hero index of the card now in the centre.
    void UnBlock(int index);
    /// Pages one card at a time to hero number `n`, then (0.25 s of game time later) runs `then`.
    void SelectPage(int n, std::function<void()> then);
    /// Selects hero index `index`.
    void ChangSelect(float index);
    /// Before leaving: pages back to the selected hero when another card is focused, then runs `then`.
    void CheckConflict(std::function<void()> then);
    /// A card's try button: hides the cards and asks for the trial video.
    void ClickTry(float index);
    /// The try's answer: false shows the cards again; true starts the trial fight of the tried hero.
    void CallBackTry(bool answer);
    /// Opens the confirm popup; its yes runs `yes`, then the hero-shown popup celebrates `sprite`.
    void ShowConfirmCharacter(std::function<bool()> yes, std::shared_ptr<engine::Sprite> sprite);
    /// A hero given to the player (here: the videos of a video hero are all watched): a new hero is shown and
    /// unlocked; one already owned is converted into its price.
    void UnlockCharacterDaily(int n);
    /// Every card re-reads its stats (when the upgrade screen closes).
    void RefeshData();
    void Show();
    void Hide();
    /// The card showing hero index `index`, or null.
    CardSelectCharacter* CardOf(int index) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Change(bool next);
    /// Card slot `k` is one of the row's shown or waiting slots.
    bool InRow(int k) const;
    void ActivateRow();
    void EndOpening();
    /// The buy-hero tutorial's check 0.25 s after the opening (switched off).
    void CheckBuyHeroTutorial();
    void TrialReturn();
    /// Marks the dot of the card at `index` and moves the focus light behind it.
    void ShowFocus(int index);
    engine::Routine Paging(int target, std::function<void()> then);
    int triedIndex_ = -1;
    bool waitingShown_ = false;
    int unloadListener_ = 0;
    static inline engine::Ref<CardSelectCharacterManager> instance_;
};

}  // namespace game
