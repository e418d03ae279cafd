// The reward toasts of the persistent manager: one toast per kind (coins, health, shield, attack), shown with
// "+ " or "- " before the amount, rising for a gain and sinking for a loss.
#pragma once
#include <array>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/ToastScript.h"

namespace engine {
class Transform;
}

namespace game {

class UIToast : public engine::Behaviour {
public:
    struct Toast {
        TypeReward type;
        std::string text;
        bool plus;
    };

    /// The live toast panel (the persistent manager's); null before the manager is made.
    static UIToast* Instance() { return instance_.get(); }
    /// Shows a reward toast on the live panel ("+ " or "- " and the text): Gold the coin toast, Health/Shield/Attack
    /// their item toasts; other types show nothing. Without a panel it only logs.
    static void ShowReward(TypeReward type, const std::string& text, bool plus);

    /// The toasts asked for, oldest first (the last kMaxToastRecord).
    std::deque<Toast> toasts;
    static constexpr size_t kMaxToastRecord = 32;
    /// Indexed by kind: 0 coins, 1 health, 2 shield, 3 attack.
    std::array<engine::Ref<ToastScript>, 4> Toasts;
    /// Travel speed, canvas units per second of real time.
    float fSpeed = 240;
    /// Travel distance, canvas units: up for a gain, down for a loss.
    float yPos = 120;

    /// The coin, health, shield and attack toasts: `text` is the amount as shown, `bPlus` a gain.
    void AddCoin(const std::string& text, bool bPlus) { ShowNow(0, text, bPlus); }
    void AddHealth(const std::string& text, bool bPlus) { ShowNow(1, text, bPlus); }
    void AddShield(const std::string& text, bool bPlus) { ShowNow(2, text, bPlus); }
    void AddAttack(const std::string& text, bool bPlus) { ShowNow(3, text, bPlus); }
    /// Shows toast `index` with "+ " (gain) or "- " (loss) and `text`; an index without a toast only logs.
    void ShowNow(int index, const std::string& text, bool bPlus);

    /// Sets every toast up (resting place, tweens) and hides them.
    void Awake() override;
    void OnDestroy() override;

    /// Builds the toast panel (filling `parent`, a canvas or UI object) with its four toasts.
    static UIToast* Build(engine::Transform* parent);

private:
    static inline engine::Ref<UIToast> instance_;
};

}  // namespace game
