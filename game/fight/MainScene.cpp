// The Main scene's objects.
#include "game/fight/MainScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/items/ItemServices.h"
#include "game/combat/items/PropertisContact.h"
#include "game/combat/items/UIItem.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/combat/traps/ObjectManager.h"
#include "game/combat/traps/TrapSets.h"
#include "game/fight/LogicEnemy.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/JoystickSetting.h"
#include "game/fighters/health/PlayerManager.h"
#include "game/fighters/seams/FightHooks.h"
#include "game/fighters/stats/Character.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"

namespace game {

namespace {

/// A static block of the arena: a "Ground" collider with a flat sprite.
engine::GameObject* Block(const char* name, engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int ground) {
    auto* go = engine::GameObject::Create(name);
    go->tag = "Ground";
    if (ground >= 0) go->SetLayer(ground);
    go->transform()->SetPosition(centre);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* art = engine::GameObject::Create("Sprite", go->transform());
    art->transform()->SetLocalScale(size);
    auto* sr = art->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "Default";
    sr->sortingOrder = 5;
    return go;
}

void Backdrop(engine::Vec2 centre, engine::Vec2 size, engine::Color colour, int order) {
    auto* go = engine::GameObject::Create("Backdrop");
    go->transform()->SetPosition(centre);
    go->transform()->SetLocalScale(size);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "Default";
    sr->sortingOrder = order;
}

}  // namespace

CharacterID MainScene::SelectedHero() {
    std::string name = BadLogic::bTryLevel && !CharacterData::TryCharacterID.empty() ? CharacterData::TryCharacterID
                                                                                     : CharacterData::CurrentCharacterID();
    auto id = CharacterIDFromName(name);
    if (!id || *id == CharacterID::None) {
        if (name != "None") spdlog::warn("Main: unknown hero \"{}\"; C1 fights", name);
        return CharacterID::C1;
    }
    return *id;
}

namespace {
/// Until the campaign's enemy line-up exists, the arena's enemy fights with its own hero record's
/// level-0 stats, so a demo fight lasts more than one hit.
class ArenaLineUp final : public engine::Behaviour, public EnemyBookkeeping {
public:
    void Awake() override {
        if (auto* router = LogicEnemy::Instance()) router->RegisterBookkeeping(ModeGame::Single, this, this);
    }
    void SendHealthEnemy(const std::string&, float) override {}
    bool RemoveEnemy() override { return false; }
    std::optional<CharacterStat> GetStat(const std::string& id) override {
        auto record = Character::Load(id);
        if (!record) return std::nullopt;
        CharacterStat s;
        s.ATK = record->Get(UPGRADE_TYPE::ATK, 0);
        s.DEF = record->Get(UPGRADE_TYPE::DEF, 0);
        s.HP = record->Get(UPGRADE_TYPE::HP, 0);
        s.SPD = record->Get(UPGRADE_TYPE::SPEED, 0);
        // Hero speeds sit in the band the enemy speed rule jumps over; keep the stand-in below it.
        if (s.SPD.Value >= 2 && s.SPD.Value < 100) s.SPD.Value = 1.9f;
        return s;
    }
};
}  // namespace

void MainScene::Build() {
    FightLayers::Setup();
    int ground = engine::Layers::NameToLayer("Ground");

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, kFloorTop + 4.4f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = kViewHalfHeight;
    camera->backgroundColor = engine::Color{0.16f, 0.19f, 0.26f, 1};
    // The battle camera follows the fighters inside the arena, at this arena's scale.
    auto* battle = cam->AddComponent<CameraControl>();
    battle->sizeOr = battle->sizeTemp = kViewHalfHeight;
    battle->sizeZoom = 1;
    battle->xWidthLimit = kHalfWidth;
    auto marker = [](const char* name, float y) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({0, y});
        return go->transform();
    };
    battle->tLimitTop = marker("LimitTop", kCeiling);
    battle->tLimitBot = marker("LimitBot", kFloorTop - 0.8f);

    // The arena: floor, walls and ceiling of "Ground", a wall painting behind.
    const float t = 2;  // thickness
    Backdrop({0, kFloorTop + 3.2f}, {2 * kHalfWidth, 6.4f}, engine::Color{0.22f, 0.25f, 0.33f, 1}, 0);
    Backdrop({0, kFloorTop + 0.12f}, {2 * kHalfWidth, 0.24f}, engine::Color{0.42f, 0.33f, 0.24f, 1}, 6);
    Block("Floor", {0, kFloorTop - t / 2}, {2 * kHalfWidth + 2 * t, t}, engine::Color{0.30f, 0.23f, 0.17f, 1}, ground);
    auto* wallLeft = Block("WallLeft", {-kHalfWidth - t / 2, (kFloorTop + kCeiling) / 2}, {t, kCeiling - kFloorTop},
                           engine::Color{0.12f, 0.13f, 0.17f, 1}, ground);
    auto* wallRight = Block("WallRight", {kHalfWidth + t / 2, (kFloorTop + kCeiling) / 2}, {t, kCeiling - kFloorTop},
                            engine::Color{0.12f, 0.13f, 0.17f, 1}, ground);
    Block("Ceiling", {0, kCeiling + t / 2}, {2 * kHalfWidth + 2 * t, t}, engine::Color{0.12f, 0.13f, 0.17f, 1}, ground);

    // The router, after the arena it measures and before the fighters that report to it.
    auto* router = engine::GameObject::Create("LogicEnemy");
    router->AddComponent<LogicEnemy>(ModeGame::Single);
    router->AddComponent<ArenaLineUp>();
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    if (engine::Resources::HasTemplate(EffectPaths::kEffectManager)) engine::Instantiate(EffectPaths::kEffectManager);
    // The fight's sound effects load with the scene, not on the first hit (which would stall that frame).
    AudioManager::Instance();
    // The fight clock and the slow motions.
    engine::GameObject::Create("SlowmotionManager")->AddComponent<SlowmotionManager>();
    // The buff hub, before the fighters that register with it; the item bar, the badges and the arena pickups.
    engine::GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
    auto* hud = engine::UIBuilder::CreateCanvas("FightHUD", 10);
    hud->gameObject()->AddComponent<PlayerManager>()->BuildBar(hud->transform());
    auto* badges = hud->gameObject()->AddComponent<UIItem>();
    badges->Build(hud->transform());
    ItemControl::Build(hud->transform(), {kHalfWidth - 1, kCeiling - 1.5f}, {0, kFloorTop + 1});
    ItemManager::Build({-(kHalfWidth + 2.5f), kCeiling - 0.5f}, wallLeft, wallRight, badges);
    // The movement joystick: drag with the mouse, or arrows/WASD; shown on the left while "JoyLeft" is on.
    auto* joyPanel = engine::GameObject::Create("JoystickPanel", hud->transform());
    auto* stick = engine::UIBuilder::CreateJoystick("JoystickLeft", joyPanel->transform(), 150, engine::JoystickSide::Left);
    joyPanel->AddComponent<JoystickSetting>()->joyLeft = stick->transform();
    // The weapon manager before the fighters whose weapons it makes; the pick assist and its buttons.
    WeaponsSetup::BuildFight(hud->transform());

    // The fighters; the player and enemy spawners will place them once they exist.
    CharacterID hero = SelectedHero();
    engine::Instantiate(FighterTemplate::PlayerPath(hero), nullptr, kPlayerStart);
    CharacterID foe = hero == CharacterID::C2 ? CharacterID::C3 : CharacterID::C2;
    if (auto* enemy = engine::Instantiate(FighterTemplate::EnemyPath(foe), nullptr, kEnemyStart)) {
        enemy->transform()->SetLocalScale({-1, 1});  // facing the hero
        engine::Ref<engine::GameObject> foeRef(enemy);
        ItemServices::GetEnemyPos = [foeRef]() -> std::optional<engine::Vec2> {
            if (auto* e = foeRef.get(); e && e->activeInHierarchy()) return e->transform()->Position();
            return std::nullopt;
        };
        // Until the line-up exists, the arena's enemy enters with its own hero record's weapon.
        if (auto record = Character::Load(foe); record && record->weaponID != WeaponID::None)
            FightHooks::CallSpawnWeapon(enemy->transform(), record->weaponID, false);
    }
    // Every third campaign fight has traps; the line-up will take this step over.
    TrapSets::CreateTrapp();
    // Until the fight's countdown exists, the fight starts at once.
    BadLogic::bReady = true;
}

void MainScene::Register() {
    engine::SceneManager::Register("Main", int(SceneName::Main), [] { Build(); });
}

}  // namespace game
