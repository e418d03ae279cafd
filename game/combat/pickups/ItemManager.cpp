// The arena pickups: the kind's deck, the wait for low health and the clock, the throw and the badges.
#include "game/combat/pickups/ItemManager.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/items/PropertisContact.h"
#include "game/shell/saved/GameData.h"

namespace game {

namespace {
// Readies one pickup object per kind up front, draws a kind from a deck without putting the number
// back, and throws the matching object once low health and the fight clock both allow it. Awake
// has to fill the deck and the pickup map before Start makes the first draw. The low-health event
// starts a coroutine that ends in Throw, which gives the pickup two callbacks: one restores the
// walls, the other passes the kind to the buff hub. The hub later reports a buff's end to
// DisablePropertis. IndexOf must follow the order of listPath, because its result indexes listPath
// and keys listItemReady.
int IndexOf(TypeItem kind) {
    switch (kind) {
        case TypeItem::SHIELD:
            return 1;
        case TypeItem::STRENGTH:
            return 2;
        case TypeItem::SPEED:
            return 3;
        default:
            return 0;
    }
}
}  // namespace

void ItemManager::Awake() {
    listID.clear();
    for (int i = 0; i < 10; ++i) listID.push_back(i);
    int playerLayer = engine::Layers::NameToLayer("Player");
    // The negative layer is still handed to the pickups below; their contact test rejects it, so
    // they can be thrown but not picked.
    if (playerLayer < 0)
        engine::Log::WarnOnce("pickup-player-layer", "ItemManager: no layer \"Player\"; no pickup can be picked");
    for (int i = 0; i < int(listPath.size()); ++i) {
        std::string path = kPrefix + listPath[size_t(i)];
        engine::GameObject* go = engine::Instantiate(path);  // logs a missing template
        auto* pickup = go ? go->GetComponent<TemScript>() : nullptr;
        // A kind that fails to build is left out of the map while the others go on; Throw warns if
        // that kind is the one drawn.
        if (!pickup) {
            if (go) spdlog::warn("ItemManager: template \"{}\" has no TemScript", path);
            continue;
        }
        listItemReady[i] = engine::Ref<TemScript>(pickup);
        bListItemCreated[size_t(i)] = true;
        pickup->iLayer = playerLayer;
        pickup->Ready();
    }
}

void ItemManager::Start() {
    RamdomTypeItem();
    bReady = false;
    engine::Ref<ItemManager> self(this);
    _HealthLower.Add(EventID::HealthLower, [self](const EventParam&) {
        if (auto* m = self.get()) m->HealthLower();
    });
    ActiveAllPropertis();
    // OnDestroy clears only the event subscription, so the callback left with the hub must test
    // its Ref before it touches the manager.
    if (auto* hub = PropertisContact::Instance.get())
        hub->RigisterDisableUIItem([self](TypeItem kind) {
            if (auto* m = self.get()) m->DisablePropertis(kind);
        });
}

void ItemManager::ActiveAllPropertis() {
    // Only attack and speed are noted, since theirs are the badges that DisablePropertis may hide.
    bUPs[0] = GameData::GetBeforeUP(UPGRADE_TYPE::ATK);
    bUPs[1] = GameData::GetBeforeUP(UPGRADE_TYPE::SPEED);
    auto* badges = uiItem.get();
    if (!badges) return;
    for (auto type : {UPGRADE_TYPE::ATK, UPGRADE_TYPE::DEF, UPGRADE_TYPE::SPEED, UPGRADE_TYPE::HP})
        if (GameData::GetBeforeUP(type)) badges->Active(type);
}

void ItemManager::OnDestroy() { _HealthLower.Clear(); }

TypeItem ItemManager::KindOf(int n) const {
    if (n <= numberHP - 1) return TypeItem::HEALTH;
    // With counts 4, 3 and 2, shieldEnd is 6: 0 to 3 give health, 4 to 6 shield, 7 and 8 speed,
    // and 9 strength. Strength takes whatever is left over, so numberATK is not read; raising
    // numberHP to 5 in the same ten-number deck would leave no strength at all.
    int shieldEnd = numberHP + numberShield - 1;
    if (n <= shieldEnd) return TypeItem::SHIELD;
    if (n > shieldEnd + numberSpeed) return TypeItem::STRENGTH;
    return TypeItem::SPEED;
}

void ItemManager::RamdomTypeItem() {
    // An empty deck keeps the previous kind, so a later throw repeats it.
    if (listID.empty()) return;
    int pick = engine::Random::Range(0, int(listID.size()));
    int n = listID[size_t(pick)];
    listID.erase(listID.begin() + pick);
    typeNext = KindOf(n);
    indexItemSpawn = IndexOf(typeNext);
}

void ItemManager::HealthLower() {
    _HealthLower.Clear();  // once per fight
    StartCoroutine(WaitClock());
}

// The clock is polled each frame. Health running low at 12 s waits until the timer passes 30,
// while at 45 s the loop is skipped and the throw comes one frame later.
engine::Routine ItemManager::WaitClock() {
    while (SlowmotionManager::timer <= fDelaySpawn) co_await engine::NextFrame{};
    bReady = true;
    co_await engine::NextFrame{};
    Throw();
}

void ItemManager::Throw() {
    auto it = listItemReady.find(indexItemSpawn);
    tempScript = it != listItemReady.end() ? it->second : engine::Ref<TemScript>();
    auto* pickup = tempScript.get();
    if (!pickup) {
        // Leaving before the walls are touched keeps the arena closed when there is nothing to let
        // in.
        engine::Log::WarnOnce("pickup-missing",
                              "ItemManager: the pickup " + listPath[size_t(indexItemSpawn)] + " is missing; nothing is thrown");
        return;
    }
    // The wall on the side of the throw is switched off so that the pickup can enter; the first
    // contact brings it back through ActiveWall.
    if (auto* w = wallLeft.get()) w->SetActive(!bLeft);
    if (auto* w = wallRight.get()) w->SetActive(bLeft);
    // With bLeft false and a marker at x = -9, direction is -1, the start is at x = 9, and a power
    // of 10000 gives the force (-10000, 2500), inward and slightly up.
    direction = bLeft ? 1 : -1;
    engine::Vec2 marker = posStart ? posStart->Position() : engine::Vec2{};
    lastStart_ = {marker.x * float(direction), marker.y - float(engine::Random::Range(1, 10))};
    lastForce_ = engine::Vec2{float(direction), 0.25f} * fPower;
    engine::Ref<ItemManager> self(this);
    pickup->AddForce(
        lastForce_, lastStart_,
        [self] {
            if (auto* m = self.get()) m->ActiveWall();
        },
        [self](TypeItem kind) {
            if (auto* m = self.get()) m->OnAcviteItem(kind);
        });
}

void ItemManager::ActiveWall() {
    if (auto* w = wallLeft.get()) w->SetActive(true);
    if (auto* w = wallRight.get()) w->SetActive(true);
}

void ItemManager::OnAcviteItem(TypeItem kind) {
    auto* hub = PropertisContact::Instance.get();
    if (!hub) {
        engine::Log::WarnOnce("pickup-no-hub", "ItemManager: no buff hub in this fight; the pickup grants nothing");
        return;
    }
    auto* badges = uiItem.get();
    switch (kind) {
        case TypeItem::HEALTH:
            hub->RestoreHealth(0);
            break;
        case TypeItem::SHIELD:
            hub->ActiveShield(0);
            break;
        case TypeItem::STRENGTH:
            // The badge lights only if the hub reports the boost as applied. The badge numbers
            // here, 1 and 4, must match those in DisablePropertis.
            if (hub->UpATK(0, 0) && badges) badges->Active(1);
            break;
        case TypeItem::SPEED:
            if (hub->UpSpeed() && badges) badges->Active(4);
            break;
        case TypeItem::None:
            break;
    }
}

void ItemManager::DisablePropertis(TypeItem kind) {
    auto* badges = uiItem.get();
    if (!badges) return;
    if (kind == TypeItem::STRENGTH && !bUPs[0]) badges->Disable(1);
    if (kind == TypeItem::SPEED && !bUPs[1]) badges->Disable(4);
}

void ItemManager::Update() {
    auto* world = engine::World::Current();
    if (!world || !world->Config().debugKeys) return;
    // J does nothing until a first Throw has set tempScript. Throw looks the index up again, so
    // pressing R in between changes which pickup J throws.
    if (engine::Input::GetKeyDown("J") && tempScript) Throw();
    if (engine::Input::GetKeyDown("R")) RamdomTypeItem();
}

ItemManager* ItemManager::Build(engine::Vec2 start, engine::GameObject* left, engine::GameObject* right, UIItem* badges) {
    auto* go = engine::GameObject::Create("ItemManager");
    auto* marker = engine::GameObject::Create("PickupStart", go->transform());
    marker->transform()->SetPosition(start);
    auto* m = go->AddComponent<ItemManager>();
    // Start reads uiItem for the pre-fight badges, so these references must be set before it runs;
    // Awake uses none of them.
    m->posStart = engine::Ref<engine::Transform>(marker->transform());
    m->wallLeft = engine::Ref<engine::GameObject>(left);
    m->wallRight = engine::Ref<engine::GameObject>(right);
    m->uiItem = engine::Ref<UIItem>(badges);
    return m;
}

}  // namespace game
