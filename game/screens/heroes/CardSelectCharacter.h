// One hero card of the card carousel: the hero's picture, name, class badge, stars, skill icon and caption, own
// weapon and four current stats, and either the way to obtain it (coin or gem price, videos, a share, a lock) or,
// once owned, its select and upgrade buttons. The carousel sets it up, moves and scales it and gives it the focus;
// the card handles its own buttons, its focus look with a fading shade, and its unlock.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/heroes/Character.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/Scaler.h"

namespace game {

class CardSelectCharacterManager;
class UnlockVideo;

/// The card's star row: its children are the star pictures, in order.
class StarsCharacter : public engine::Behaviour {
public:
    static constexpr const char* kFull = "Image/STAR/STAR3";
    static constexpr const char* kHalf = "Image/STAR/STAR2";
    /// Full stars for the whole part of `number`, then a half star for a fractional part; other stars stay as made.
    void SetStar(float number);
};

/// The card's skill caption, opened and closed by the skill icon.
class SubPowCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rectSub;
    engine::Ref<engine::Text> textSub;
    bool bShow = false;

    void SetSub(const std::string& text);
    /// Opens the caption when closed, closes it when open.
    void Show();
    void Hide();
};

/// The card's class badge.
class TypeCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgType;
    engine::Ref<engine::Text> textTitle;
    /// Title = the class name; icon = "Image/TypeChar/" + the class number.
    void Setup(TYPE_CHAR type);
};

class CardSelectCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textIndex;
    engine::Ref<engine::GameObject> rectLock, rectUnlock;
    engine::Ref<engine::Text> textName, textSelected;
    engine::Ref<engine::Image> imgCharacter, imgSelect, imgCheck, imgFade, imgFocus, imgWeapon;
    engine::Ref<engine::Button> btnUpgrade, btnSelect, btnBuy, btnTry;
    engine::Ref<Scaler> scaler;
    engine::Ref<Mover> mover;
    std::array<engine::Ref<engine::Text>, 4> textStats;
    bool bUnlocked = false;
    bool bFocus = false;
    bool bSelected = false;
    /// The hero index (hero number - 1).
    float ID = 0;
    TYPE_UNLOCK TypeUnlock = TYPE_UNLOCK::None;
    engine::Ref<engine::GameObject> rectGold, rectGem, rectShareFB, rectTwitter, rectVideoCount;
    engine::Ref<engine::Text> textGold, textGem, textVideoCount;
    float ValueToUnlock = 0;
    engine::Ref<engine::GameObject> layerSetting;
    /// [0] tint of an owned hero's figure and weapon, [1] of a hero not owned.
    engine::Color colorStatus[2] = {engine::Color::White(), {0.25f, 0.25f, 0.3f, 1}};
    engine::Ref<engine::GameObject> btnBuyNormal, btnBuyLock;
    bool bAvailaibleUnlock = false;
    std::string textLock;
    uint8_t alphaNormal = 0;
    engine::Ref<SubPowCharacter> subPowCharacter;
    engine::Ref<StarsCharacter> starsCharacter;
    engine::Ref<engine::Image> imgPow;
    engine::Ref<TypeCharacter> typeCharacter;
    /// The carousel holding the card (its select, try and confirm operations).
    engine::Ref<CardSelectCharacterManager> manager;
    /// The video unlock of a hero obtained by videos or a share; added by the set-up.
    engine::Ref<UnlockVideo> unlockVideo;

    /// "C" + hero number.
    std::string HeroName() const;
    /// Sets the card up for hero index `index` (once, when the carousel is created).
    void Validate(float index, bool focus, bool selected);
    /// Moves to `target` (local position) at `speed`; a card taking the focus ends the carousel's page change on arrival.
    void _Move(engine::Vec2 target, float speed, bool isFocus);
    void _Scale(float value, float speed);
    void ChangeSelected(bool selected);
    /// The buy button's press.
    void ClickBuy();
    /// Pays the coin or gem price, then unlocks; nothing when already owned or when the payment is refused.
    bool CallbackYes();
    void UnlockCharacter();
    /// The hero can be bought now: not owned, and its coin or gem price is at hand.
    bool AvailableUnlock() const;
    /// Starts the buy-hero tutorial on this card (switched off: the carousel never asks).
    void StartTutorial();
    /// Re-reads the four stats.
    void RefeshData();

    bool GetUnlocked() const { return bUnlocked; }
    float GetValueToUnlock() const { return ValueToUnlock; }
    TYPE_UNLOCK GetTypeUnlock() const { return TypeUnlock; }
    std::shared_ptr<engine::Sprite> GetSpr() const;
    int Price() const { return int(ValueToUnlock); }
    /// The shade's alpha now (0..255).
    int FadeAlpha() const;

    void Start() override;

    /// Shows the owned or not-owned panel, the tint and the focus look.
    void ApplyOwnedLook();

private:
    void BindOwned();
    void SetUpUnlock(const Character& record);
    void WriteStats(const Character& record);
    void ShowVideoCount(int watched);
    engine::Routine FadeShade();
    void FocusArrived();
    engine::RoutineHandle fade_;
    std::shared_ptr<const Character> record_;
    bool ownedBound_ = false;
};

}  // namespace game
