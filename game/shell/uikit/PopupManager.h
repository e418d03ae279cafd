// The one listener of NotEnoughCoin: turns the wallet's shortage text ("GOLD_1,250_+750_750") into a fresh
// not-enough popup under the persistent manager, so the popup outlives the screen that asked.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/uikit/NotEnoughCoinPopup.h"

namespace game {

class PopupManager : public engine::Behaviour {
public:
    /// The live manager; when there is none, one is made on a new persistent object "Singleton - PopupManager".
    static PopupManager* Instance();
    static bool HasInstance();

    /// The NotEnoughCoin listener, removed with the manager.
    EventSubscriptions _NotEnoughCoin;
    /// Resource path of the popup template.
    std::string pathPrefixNotEnough = "UI/UINotEnoughCoin";

    /// Splits the shortage text at "_" (currency word, current total, "+" shortfall, shortfall) and opens the
    /// popup; "GEM" (exact) means gems, any other word coins. A text without a numeric fourth field still opens
    /// the popup, without the top-up video (logged).
    void NotEnoughCoin(const std::string& text);
    /// Creates the popup template under the object tagged "Manager" (else at the root); null when it cannot.
    NotEnoughCoinPopup* CreateNotEnough();

    /// A second manager removes itself; the first one becomes the instance, kept across scene changes.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<PopupManager> instance;
};

}  // namespace game
