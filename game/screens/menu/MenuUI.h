// The main menu's button panel: wires each menu button to its action and starts the menu music.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class MenuUI : public engine::Behaviour {
public:
    // What the menu asks of screens still to come (the heroes screen, the lucky wheel); nothing in the game fills
    // them in yet (app/README.md "Seams"), and unset ones log.
    /// Asks whether the selected hero may fight; the callback hears the answer.
    static inline std::function<void(std::function<void(bool)>)> CheckFight;
    /// Opens the lucky wheel (false: its ordinary spin buttons).
    static inline std::function<void(bool)> CreateSpin;

    engine::Ref<UIButton> btnArena, btnSurvial, btnCampaign, btnShop, btnMission;
    engine::Ref<UIButton> ubtnPlusCoin, ubtnSeting, ubtnAchievement, ubtnReward, ubtnRank, ubtnSpin;
    /// The stamina counter's plus button (opens the stamina screen); may be absent.
    engine::Ref<UIButton> ubtnPlusStamina;
    /// The full-screen input blocker, hidden when not in use.
    engine::Ref<engine::GameObject> tLock;
    /// The coin counter; may be absent.
    engine::Ref<engine::Text> textCoin;
    /// The campaign's previous, next-to-play and following level numbers, under the campaign button; the level
    /// picker fills them.
    engine::Ref<engine::Text> textOldLevel, textLevel, textNextLevel;
    /// The --autoplay bot's campaign press waits while another bot of this menu (the hero screen's) holds it.
    int botHolds = 0;

    void ClickCampaign();
    /// The answer of the campaign check (name as the callers know it).
    void CallbackCampaipn(bool ok);
    void ClickShop();
    void ClickPlusCoin();
    void ClickPlusGem();
    void ClickPlusStamina();
    void ClickSetting();
    void ClickAchievement();
    void ClickReward();
    void ClickRank();
    void ClickSpin();
    /// ARENA and MISSIONS lead nowhere yet: their buttons look locked, and a press says so for a moment.
    void ClickArena() { ShowLocked("ARENA"); }
    void ClickMission() { ShowLocked("MISSIONS"); }
    /// The note under the mode buttons ("ARENA is locked for now"), shown for kLockedNoteSeconds of real time.
    void ShowLocked(const std::string& what);
    static constexpr float kLockedNoteSeconds = 2;
    engine::Ref<engine::Text> textLocked;
    /// Opens the survival entry over the menu; while survival is locked, the lock notice.
    void ClickSurvival();

    void Start() override;
    void Update() override;
};

}  // namespace game
