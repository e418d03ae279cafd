// The reward chests of the map screen's level pages: three per map and difficulty, at levels 4, 9 and 14. A chest
// opens by itself once its level is passed: the claim is saved and the reward paid in one step, then the opening
// popup shows what it paid (and the hero that the chest made buyable).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/heroes/UnLockHero.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class AnimatorPopUpScript;
struct MapConfig;

struct LevelReward {
    TypeReward typeReward = TypeReward::None;
    int ValueReward = 0;
};
struct ModeReward {
    /// The chests of levels 4, 9 and 14.
    std::array<LevelReward, 3> levelRewards{};
};
struct MapReward {
    /// By difficulty: Normal, Hard, SrazyHard, Nightmare.
    std::array<ModeReward, 4> modeRewards{};
};

/// The chest table "LevelReward/LevelRewardData".
struct LevelRewardData {
    static constexpr const char* kPath = "LevelReward/LevelRewardData";
    /// Map number n at index n - 1.
    std::vector<MapReward> mapReward;
    /// The chest of a map (0-based), difficulty (MODE value - 1) and chest index 0..2; none outside the table.
    LevelReward GetCurrentReward(int indexMap, int indexMode, int indexLevel) const;
};
/// Reads the table; a chest of an unknown type, a Stamina chest (there is no stamina balance) or a bad amount is
/// logged and pays nothing.
void ReadJson(const engine::JsonReader& j, LevelRewardData& out);

class LevelRewardManager : public engine::Behaviour {
public:
    static constexpr const char* kPopup = "UI/UILevelReward";
    static LevelRewardManager* Instance() { return instance_.get(); }

    std::shared_ptr<const LevelRewardData> levelRewardData;
    static constexpr std::array<int, 3> indexLevels{4, 9, 14};
    TypeReward typeReward = TypeReward::Gold;
    int ValueReward = 0;
    /// The container of the opening popups.
    engine::Ref<engine::Transform> rectUI;
    /// The opening effects of a Gold, Gem, Exp and Stamina chest.
    std::array<std::string, 4> pathEffects{"Effects/ChestGold", "Effects/ChestGem", "Effects/ChestExp", "Effects/ChestStamina"};
    /// Where an effect plays: moved onto the opening box, over the popups.
    engine::Ref<engine::Transform> posEffect;
    /// The open popup's box.
    engine::Ref<engine::Transform> boxGif;

    /// Which level-gated hero the chest of map `idMap` and level `level` makes buyable.
    static UnLockHero _unlockHero(int idMap, int level);
    /// Pays chest `indexLevelReward` of the shown map and difficulty (and makes its hero buyable once), then opens
    /// its popup. The caller has saved the claim.
    void ShowReward(int indexLevelReward);
    /// The effect of the reward being opened, on the open box; none for a chest that pays nothing.
    void PlayEffect();
    /// Plays effect `index` (reward type - 1) on the box.
    void CreateEffect(int index);
    /// Hides the effects; the next chest shows them again.
    void CloseEffect();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<LevelRewardManager> instance_;
};

class ButtonLevelReward : public engine::Behaviour {
public:
    engine::Ref<UIButton> btn;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::GameObject> rectNap, rectLight, rectLock, rectFocus, rectLightFocus;
    int idLevel = 0;
    int idLevelReward = 0;
    std::string keyReward;

    void Start() override;
    void SetUp(bool complete, bool unlocked, int indexLevel, const std::string& Title, const std::string& _keyReward,
               int indexLevelReward, bool focus);
    /// Claims the chest (saved), pays it and opens its popup.
    void ShowReward();
    /// The chest's level pressed: its pre-fight popup.
    void ClickLevel();
};

class PageReward : public engine::Behaviour {
public:
    std::array<engine::Ref<ButtonLevelReward>, 3> btns;
    static constexpr std::array<int, 3> indexLevels{4, 9, 14};
    void SetUp(const MapConfig& map, MODE mode, int maxLevel, const std::string& titleMap);
};

class UILevelReward : public engine::Behaviour {
public:
    engine::Ref<AnimatorPopUpScript> animPop;
    engine::Ref<UIButton> btnOK, btnExit;
    engine::Ref<engine::Text> textTitle, textReward, textHero;
    engine::Ref<engine::Image> imgReward, imgHero;
    engine::Ref<engine::GameObject> rectHero;
    TypeReward typeReward = TypeReward::None;
    int ValueReward = 0;

    void Start() override;
    /// Shows what the chest paid; a hero id adds the hero made buyable.
    void SetupReward(TypeReward type, int value, const std::string& idHero = {});
    void Show();
    void Hide();
    /// The box whose opening the effect marks.
    engine::Transform* GetBoxGif() const;

    static void RegisterTemplate();
};

/// A burst of sparks drawn with the interface: small images fly out of the centre and fade, on real time (the map
/// screen also runs while the game is paused), then remove themselves.
class UISparkBurst : public engine::Behaviour {
public:
    engine::Color color = engine::Color::White();
    int count = 16;
    /// Real seconds a spark lives.
    float lifetime = 0.9f;
    /// Canvas units per real second.
    float speed = 380;
    void Play();
    bool Playing() const { return !sparks_.empty(); }
    void Update() override;

private:
    struct Spark {
        engine::Ref<engine::Image> img;
        engine::Vec2 velocity;
    };
    std::vector<Spark> sparks_;
    float age_ = 0;
};

}  // namespace game
