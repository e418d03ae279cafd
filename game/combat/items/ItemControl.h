// The fight's item bar: one button each for a heal, a shield, an attack boost and a weapon gift, with counts kept
// in saved data and a rewarded video when an item is used up. The gift drops a weapon drawn from a saved deck
// (each of the ten weapons once before any comes again) into the arena 2 s of game time after use.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "game/combat/items/ButtonItem.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class ItemControl : public engine::Behaviour {
public:
    /// Weapons in the gift deck: W1..W10.
    static constexpr int kDeckSize = 10;
    /// Game seconds from a gift's use to its drop.
    static constexpr float kGiftDelay = 2;

    engine::Ref<engine::GameObject> tHUD;
    std::vector<engine::Ref<ButtonItem>> btnItems;
    std::vector<ItemType> typeItems;
    /// Cool-down seconds of each button.
    std::vector<float> durations;
    float fRateHealth = 80;
    float fDurationShield = 10;
    float fRateATK = 1;
    float fDurationATK = 20;
    engine::Ref<engine::Transform> player;
    /// Images that show the next gift weapon.
    std::vector<engine::Ref<engine::Image>> imgsWp;
    std::vector<int> numbers;
    /// The gift deck: weapon numbers still to draw, in deck order.
    std::vector<int> listWp;
    /// Weapon pictures (sprite paths) by weapon number - 1.
    std::vector<std::string> sprs;
    /// Markers of the gift area: [0] its top and half width, [1] its bottom.
    std::array<engine::Ref<engine::Transform>, 2> tItems;
    std::array<float, 2> limitsXwp{}, limitsYwp{};
    /// The countdown shown at the drop spot.
    engine::Ref<engine::WorldText> textWp;
    EventSubscriptions _UpdateItem;
    float timerWp = 0;
    int indexNextWp = 1;

    void Start() override;
    void OnDestroy() override;
    /// The gift's countdown and drop.
    void Update() override;

    /// Uses the item of button `index`: grants it and, when granted, spends one (not below 0). A refused grant
    /// (the buff runs, a gift is pending, no receiver) spends nothing; one paid for by a watched video is kept as
    /// one more in the saved count instead. Answers whether it was used.
    bool Call(int index, bool fromVideo = false);
    /// Reads every count again from saved data and shows it.
    void UpdateItem();
    /// Draws the next gift from the deck, saves the deck (refilled 1..10 once empty) and shows its picture.
    void NextGift();
    /// A gift counts down.
    bool GiftPending() const { return giftPending_; }
    /// Where the gift drops.
    engine::Vec2 GiftSpot() const { return spot_; }

    /// The deck read from its saved text: decimal numbers 1..10 joined by "_", none twice; nullopt otherwise.
    static std::optional<std::vector<int>> ParseDeck(const std::string& text);
    static std::string DeckText(const std::vector<int>& deck);
    /// 1..10 in order.
    static std::vector<int> FullDeck();

    /// Builds the bar under a fight HUD canvas: the four buttons, the gift picture and countdown, and the gift
    /// area's markers (world positions: [0] top corner, [1] bottom).
    static ItemControl* Build(engine::Transform* hud, engine::Vec2 areaTop, engine::Vec2 areaBottom);

private:
    bool StartGift();
    void DropGift();
    void LoadDeck();
    void SaveDeck() const;
    engine::Routine FindPlayer();
    engine::Vec2 HeroPosition() const;

    bool giftPending_ = false;
    engine::Vec2 spot_;
};

}  // namespace game
