// The fight's arena pickups: once the hero's health first runs low, one pickup (health, shield, strength or speed,
// drawn from a deck of ten: 4 health, 3 shield, 2 speed, 1 strength) is thrown in from the side after the fight
// clock passes 30 s. Also shows the pre-fight boosts on the buff badges and hides a pickup's badge when its buff
// ends.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/combat/items/TypeItem.h"
#include "game/combat/items/UIItem.h"
#include "game/combat/pickups/TemScript.h"
#include "game/shell/core/EventDispatcher.h"

namespace game {

class ItemManager : public engine::Behaviour {
public:
    /// The throw's starting marker (its x is mirrored for a throw from the right).
    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::GameObject> wallLeft, wallRight;
    engine::Ref<TemScript> tempScript;
    float fPower = 10000;
    engine::Ref<UIItem> uiItem;
    /// Throws from the left side (else from the right).
    bool bLeft = false;
    int direction = -1;
    /// The fight clock must be above this many seconds.
    float fDelaySpawn = 30;
    EventSubscriptions _HealthLower;
    bool bReady = false;
    /// The kind to throw, as an index into listPath.
    int indexItemSpawn = 0;
    std::array<std::string, 4> listPath{"ItemHealth", "ItemShield", "ItemStrength", "ItemSpeed"};
    int numberHP = 4, numberShield = 3, numberSpeed = 2, numberATK = 1;
    /// The deck: numbers 0..9 not yet drawn.
    std::vector<int> listID;
    TypeItem typeNext = TypeItem::None;
    std::map<int, engine::Ref<TemScript>> listItemReady;
    /// [0] the pre-fight attack boost is on, [1] the pre-fight speed boost is on.
    std::array<bool, 2> bUPs{};
    std::array<bool, 4> bListItemCreated{};

    /// Prefix of the pickup templates.
    static constexpr const char* kPrefix = "ItemPrefabs/";

    /// The deck and the four pickups, readied.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// The debug keys (with --debug-keys only): J throws the pickup again, R draws the kind again.
    void Update() override;

    /// The pre-fight boosts of this fight: each boosted stat's badge shown, and the attack and speed boosts noted
    /// in bUPs so that a pickup's end leaves their badges on.
    void ActiveAllPropertis();
    /// Draws the kind from the deck (nothing when it is empty).
    void RamdomTypeItem();
    /// The kind a deck number stands for.
    TypeItem KindOf(int n) const;
    /// The hero's health ran low: waits for the clock, then throws.
    void HealthLower();
    /// Throws the drawn pickup into the arena.
    void Throw();
    /// The pickup's first contact: both walls back.
    void ActiveWall();
    /// The hero picked the pickup: its buff through the hub.
    void OnAcviteItem(TypeItem kind);
    /// A timed buff ended: its badge goes unless a pre-fight boost keeps it.
    void DisablePropertis(TypeItem kind);
    /// The throw's starting point of the last throw.
    engine::Vec2 lastStart() const { return lastStart_; }
    /// The throw's force of the last throw.
    engine::Vec2 lastForce() const { return lastForce_; }

    /// Builds the pickups' manager for an arena: the starting marker (left side) and the two side walls.
    static ItemManager* Build(engine::Vec2 start, engine::GameObject* left, engine::GameObject* right, UIItem* badges);

private:
    engine::Routine WaitClock();
    engine::Vec2 lastStart_, lastForce_;
};

}  // namespace game
