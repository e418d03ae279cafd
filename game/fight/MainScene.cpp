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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/ArenaBlocks.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/items/PropertisContact.h"
#include "game/combat/items/UIItem.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/combat/skills/SkillsSetup.h"
#include "game/combat/traps/ObjectManager.h"
#include "game/combat/traps/TrapSets.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/fight/FightContext.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/tutorial/JoystickTutorial.h"
#include "game/fight/tutorial/MyTarget.h"
#include "game/fight/tutorial/TutorialStar.h"
#include "game/fight/tutorial/UITutorial.h"
#include "game/fight/LogicEnemy.h"
#include "game/fight/flow/INFOGAME.h"
#include "game/fight/hud/AvatarLoader.h"
#include "game/fight/hud/EnemyHUD.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/hud/UIEnemyStatus.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/lineup/EnemySpawner.h"
#include "game/fight/lineup/LogLevel.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/results/UIContinue.h"
#include "game/fight/results/UIKO.h"
#include "game/fight/results/UILose.h"
#include "game/fight/tutorial/TutorialLoseUpgrade.h"
#include "game/fight/results/UIWin.h"
#include "game/fight/start/FightStart.h"
#include "game/fight/start/MenuCantro.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/control/JoystickSetting.h"
#include "game/fighters/control/PlayerSpawn.h"
#include "game/fighters/control/SyncJoystick.h"
#include "game/fighters/health/PlayerManager.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/heroes/Character.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/saved/TutorialData.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

namespace {

using arena::Backdrop;
using arena::Block;

engine::Text* StripText(const char* name, engine::Transform* parent, float x, int size) {
    auto* t = engine::UIBuilder::CreateText(name, parent, "", size, engine::TextAnchor::MiddleCenter, engine::Color::White());
    t->rectTransform()->Place({0.5f, 1}, {x, -60}, {140, 70});
    t->raycastTarget = false;
    return t;
}

/// One half of the arena doors: a dark panel over half the screen, slid away at the start.
Mover* DoorHalf(const char* name, engine::Transform* parent, float y) {
    auto* img = engine::UIBuilder::CreateImage(name, parent, engine::Color{0.08f, 0.08f, 0.1f, 1});
    img->rectTransform()->SetSize({2400, 560}).SetPosition({0, y});
    img->raycastTarget = false;
    return img->gameObject()->AddComponent<Mover>();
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

void MainScene::Build() {
    // What belongs to this fight, awake before anything of the scene that reads it; it goes with the scene.
    auto* context = engine::GameObject::Create("FightContext")->AddComponent<FightContext>();
    context->firstFight = FightContext::FirstFightPending();
    FightSeams& seams = context->seams;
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
    // A fighter reaches about this far around its torso; the view keeps them and a strip of floor in sight.
    battle->frameSide = 2;
    battle->frameBelow = 3;
    battle->frameAbove = 3;
    battle->bFrameFloor = true;
    battle->floorInView = 0.4f;
    // The joystick's corner and the bars at the top, in the HUD canvas's units.
    battle->hudLeft = 430;
    battle->hudTop = 200;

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
    auto* logic = router->AddComponent<LogicEnemy>(ModeGame::Single);
    FightRouter::Publish(logic, logic);  // before the fighters that ask for it wake
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    if (engine::Resources::HasTemplate(EffectPaths::kEffectManager)) {
        auto* effects = engine::Instantiate(EffectPaths::kEffectManager);
        // The win effect bursts where the camera looks, a little above the middle of the view, wherever the
        // fight has taken it.
        if (auto* fx = effects ? effects->GetComponent<EffectManager>() : nullptr) {
            auto* anchor = engine::GameObject::Create("posGreen", cam->transform());
            anchor->transform()->SetLocalPosition({0, kWinEffectRise});
            fx->posGreen = anchor->transform();
        }
    }
    // The fight's sound effects load with the scene, not on the first hit (which would stall that frame).
    AudioManager::Instance();
    // The fight clock and the slow motions.
    engine::GameObject::Create("SlowmotionManager")->AddComponent<SlowmotionManager>();
    // The buff hub, before the fighters that register with it; the item bar, the badges and the arena pickups.
    engine::GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
    auto* hud = engine::UIBuilder::CreateCanvas("FightHUD", 10);
    // The in-fight HUD, hidden while a result shows; the result screens and the K.O. banner sit above it.
    auto* uiGame = engine::UIBuilder::CreateRect("UIGame", hud->transform());
    uiGame->Stretch();
    hud->gameObject()->AddComponent<PlayerManager>()->BuildBar(uiGame->transform());
    AvatarLoader::Build(uiGame->transform());  // the hero's badge under the health bar
    auto* badges = hud->gameObject()->AddComponent<UIItem>();
    badges->Build(hud->transform());
    ItemControl::Build(hud->transform(), {kHalfWidth - 1, kCeiling - 1.5f}, {0, kFloorTop + 1});
    ItemManager::Build({-(kHalfWidth + 2.5f), kCeiling - 0.5f}, wallLeft, wallRight, badges);
    auto* results = engine::UIBuilder::CreateCanvas("ResultHUD", 20);
    // The movement joystick: drag with the mouse, or arrows/WASD; shown on the left while "JoyLeft" is on.
    auto* joyPanel = engine::GameObject::Create("JoystickPanel", uiGame->transform());
    auto* stick = engine::UIBuilder::CreateJoystick("JoystickLeft", joyPanel->transform(), 150, engine::JoystickSide::Left);
    joyPanel->AddComponent<JoystickSetting>()->joyLeft = stick->transform();
    SyncJoystick::Build(stick);  // the arrows toward where the stick points
    // The first fight's joystick hint, on the panel it points at.
    if (context->firstFight) joyPanel->AddComponent<JoystickTutorial>();
    // The weapon manager before the fighters whose weapons it makes; the pick assist and its buttons.
    WeaponsSetup::BuildFight(hud->transform());

    // The fight: the hero from the player spawner, the enemies one at a time from the level's line-up.
    auto* fight = engine::GameObject::Create("Fight");
    auto* manager = fight->AddComponent<EnemyManager>();
    auto* spawner = fight->AddComponent<EnemySpawner>();
    spawner->posStart = {kEnemyFar, kEnemyStart, {-kEnemyFar.x, kEnemyFar.y}};
    manager->enemySpawner = spawner;
    EnemyHUD::Build(uiGame->transform(), *manager);
    // The weapon gift's own pointer toward its drop spot; at rest below the enemy's.
    engine::Ref<EnemyTarget> giftPointer(EnemyTarget::Build(uiGame->transform(), "GiftTarget", {0, -100}));
    seams.PointerShow = [giftPointer](const std::string& sprite) {
        if (auto* p = giftPointer.get()) p->SetUI(engine::Sprite::Load(sprite), false);
    };
    seams.PointerSync = [giftPointer](engine::Vec2 hero, engine::Vec2 spot) {
        if (auto* p = giftPointer.get()) p->SyncPos(spot, hero);
    };
    seams.PointerOff = [giftPointer] {
        if (auto* p = giftPointer.get()) p->Off();
    };
    engine::Ref<EnemyManager> managerRef(manager);
    seams.GetEnemyPos = [managerRef]() -> std::optional<engine::Vec2> {
        auto* m = managerRef.get();
        auto* e = m ? m->GetEnemyPos() : nullptr;
        if (e && e->gameObject()->activeInHierarchy()) return e->Position();
        return std::nullopt;
    };
    // The hero's skill, waiting below the floor; the debug key launches it at the enemy now fighting.
    SkillsSetup::BuildFight(PlayerSpawn::ChooseHero(), {0, kFloorTop - 20}, [managerRef]() -> engine::Transform* {
        auto* m = managerRef.get();
        return m ? m->GetEnemyPos() : nullptr;
    });
    auto* info = fight->AddComponent<INFOGAME>();
    info->rectHUD = results->transform();
    info->rectUI = results->transform();
    info->maskUIGame = uiGame->gameObject();
    info->canvasHUD = hud;
    fight->AddComponent<PlayerSpawn>()->posStart = kPlayerStart;

    // The start: background, the level strip and pause button, the doors, and the countdown above them all.
    fight->AddComponent<BackgroundManager>();
    auto* strip = uiGame->gameObject()->AddComponent<LogLevel>();
    auto* levels = engine::UIBuilder::CreateRect("Levels", uiGame->transform());
    levels->Stretch();
    strip->textlate = StripText("LevelLate", levels->transform(), -150, 34);
    strip->textCur = StripText("LevelCur", levels->transform(), 0, 48);
    strip->textNext = StripText("LevelNext", levels->transform(), 150, 34);
    spawner->logLevel = strip;
    auto* cantro = uiGame->gameObject()->AddComponent<MenuCantro>();
    cantro->rectUI = results->transform();
    cantro->tLevels = levels->gameObject();
    cantro->btnPause = ScreenKit::Button("BtnPause", uiGame->transform(), "II", "ui/ButtonOrange", {0, 0}, {110, 110});
    engine::RectTransform::Of(cantro->btnPause.get())->Place({1, 1}, {-80, -80}, {110, 110});
    // The tutorial fight has the player walk in the arena before it starts: no doors hide it.
    if (!context->firstFight) {
        auto* doors = engine::UIBuilder::CreateRect("Doors", hud->transform());
        doors->Stretch();
        auto* door = doors->gameObject()->AddComponent<DoorFight>();
        door->moverTop = DoorHalf("DoorTop", doors->transform(), 270);
        door->moverBot = DoorHalf("DoorBot", doors->transform(), -270);
        door->listPos = {engine::Vec2{0, 1100}, engine::Vec2{0, -1100}};
        door->fSpeed = 1400;
    }
    auto* ready = fight->AddComponent<ReadyManager>();
    ready->rectUI = results->transform();
}

void MainScene::Register() {
    UIWin::RegisterTemplate();
    UIEnemyStatus::RegisterTemplate();
    UILose::RegisterTemplate();
    UIContinue::RegisterTemplate();
    UIKO::RegisterTemplate();
    UIReady::RegisterTemplate();
    UIPause::RegisterTemplate();
    UITutorial::RegisterTemplate();
    JoystickTutorial::RegisterTemplate();
    SubUpgrade::RegisterTemplates();
    MyTarget::RegisterTemplates();
    UITutorialStar::RegisterTemplate();
    BackgroundManager::RegisterTemplates();
    engine::SceneManager::Register("Main", int(SceneName::Main), [] { Build(); });
}

}  // namespace game
