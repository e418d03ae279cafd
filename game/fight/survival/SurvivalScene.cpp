// The survival scene's objects.
#include "game/fight/survival/SurvivalScene.h"

#include <spdlog/spdlog.h>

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
#include "game/combat/traps/ObjectManager.h"
#include "game/combat/weapons/WeaponsSetup.h"
#include "game/fight/FightContext.h"
#include "game/fight/LogicEnemy.h"
#include "game/fight/MainScene.h"
#include "game/fight/hud/AvatarLoader.h"
#include "game/fight/results/ScreenKit.h"
#include "game/fight/start/FightStart.h"
#include "game/fight/start/MenuCantro.h"
#include "game/fight/survival/SurvivalManager.h"
#include "game/fight/survival/SurvivalSpawn.h"
#include "game/fight/survival/UIRevival.h"
#include "game/fight/survival/UISurvivalWin.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/control/JoystickSetting.h"
#include "game/fighters/control/PlayerSpawn.h"
#include "game/fighters/control/SyncJoystick.h"
#include "game/fighters/health/PlayerManager.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/ObjectPool.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

namespace {
using M = MainScene;

using arena::Backdrop;
using arena::Block;

// Builds the survival fight in code: camera, arena, shared fight services, two canvases, the run's
// own components and the start sequence. Register hands Build to the scene manager, and the small
// helpers here only make HUD pieces and door halves. Order counts, because later pieces receive
// pointers to earlier ones: the walls come before the item manager, and both canvases before the
// pause menu and the end listener. After Build the components carry the run: SurvivalSpawn waits
// for the countdown, brings the enemies in and reports to SurvivalManager, and SurvivalListener
// reacts to the end event.
Mover* DoorHalf(const char* name, engine::Transform* parent, float y) {
    auto* img = engine::UIBuilder::CreateImage(name, parent, engine::Color{0.1f, 0.06f, 0.06f, 1});
    img->rectTransform()->SetSize({2400, 560}).SetPosition({0, y});
    img->raycastTarget = false;
    return img->gameObject()->AddComponent<Mover>();
}

// The three HUD texts share one line, 48 units below the top centre, and differ by x, size and
// box. Raycasts are off so that they take no touches from the controls.
engine::Text* HudText(const char* name, engine::Transform* parent, float x, int size, engine::Vec2 box) {
    auto* t = engine::UIBuilder::CreateText(name, parent, "", size, engine::TextAnchor::MiddleCenter, engine::Color::White());
    t->rectTransform()->Place({0.5f, 1}, {x, -48}, box);
    t->raycastTarget = false;
    return t;
}

/// The survival HUD across the top: alive count, turn, the turn's entered count, and the enemy health bar.
UISurvival* BuildHud(engine::Transform* parent, engine::Transform* popups) {
    auto* strip = engine::UIBuilder::CreateRect("UISurvival", parent);
    strip->Stretch();
    auto* ui = strip->gameObject()->AddComponent<UISurvival>();
    auto* plate = engine::UIBuilder::CreateImage("Plate", strip->transform(), {0, 0, 0, 0.35f});
    plate->rectTransform()->Place({0.5f, 1}, {0, -68}, {660, 116});
    plate->raycastTarget = false;
    ui->textCount = HudText("Alive", strip->transform(), -220, 46, {200, 70});
    ui->textTurn = HudText("Turn", strip->transform(), 0, 52, {300, 70});
    ui->textCountEnemy = HudText("Count", strip->transform(), 220, 40, {200, 70});
    // The ten fits SurvivalSpawn::kMaxAlive = 9: an entry is refused, and the run ends, only when
    // more than nine are already alive, so a tenth enemy can still come in.
    ui->textCount->text = "0/10";
    ui->textTurn->text = "Turn: 1";
    ui->textCountEnemy->text = "Count: 0";
    auto* back = engine::UIBuilder::CreateImage("EnemyHp", strip->transform(), {0.2f, 0.08f, 0.08f, 0.9f});
    back->rectTransform()->Place({0.5f, 1}, {0, -110}, {480, 20});
    back->raycastTarget = false;
    auto* fill = engine::UIBuilder::CreateImage("Fill", back->transform(), {0.85f, 0.2f, 0.15f, 1});
    fill->rectTransform()->Stretch();
    // A horizontal fill lets the bar shorten by its fill amount while its rect stays stretched
    // over the dark back.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    ui->imgHp = fill;
    // The revival offer opens under the transform passed in as `popups`. Build passes the
    // ResultHUD canvas, so the offer does not hang under UIGame with the fight controls.
    ui->_UI = popups;
    return ui;
}
}  // namespace

// Each object is wired by plain assignment right after it is made. When moving a block, check
// which locals it uses: `ground`, the walls, `uiGame`, `hud`, `results` and `fight` are all read
// far below the place where they are set.
void SurvivalScene::Build() {
    engine::GameObject::Create("FightContext")->AddComponent<FightContext>();
    // Kept ahead of the layer lookup on the next line, whose result the floor, walls and ceiling
    // are built with.
    FightLayers::Setup();
    int ground = engine::Layers::NameToLayer("Ground");

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, M::kFloorTop + 4.4f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = M::kViewHalfHeight;
    camera->backgroundColor = engine::Color{0.18f, 0.14f, 0.16f, 1};
    auto* battle = cam->AddComponent<CameraControl>();
    // Both sizes start equal to the camera's own orthographic size, so the control and the camera
    // agree from the first frame.
    battle->sizeOr = battle->sizeTemp = M::kViewHalfHeight;
    battle->sizeZoom = 1;
    battle->xWidthLimit = M::kHalfWidth;
    // The limits are empty objects at x = 0; only their height carries information.
    auto marker = [](const char* name, float y) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({0, y});
        return go->transform();
    };
    battle->tLimitTop = marker("LimitTop", M::kCeiling);
    // The lower limit lies 0.8 under the floor's surface, inside the 2-unit slab, so a strip of
    // floor may be seen below the fighters' feet.
    battle->tLimitBot = marker("LimitBot", M::kFloorTop - 0.8f);
    battle->frameSide = 2;
    battle->frameBelow = 3;
    battle->frameAbove = 3;
    battle->bFrameFloor = true;
    battle->floorInView = 0.4f;

    // The arena, in the colours of the survival night.
    const float t = 2;
    // `hw`, `top` and `floor` mark the inner faces of the arena. Solid blocks are centred half a
    // thickness outside them: with t = 2 the left wall is centred at -hw - 1 and spans -hw - 2 to
    // -hw, leaving the full width free.
    const float hw = M::kHalfWidth, top = M::kCeiling, floor = M::kFloorTop;
    Backdrop({0, floor + 3.2f}, {2 * hw, 6.4f}, engine::Color{0.27f, 0.2f, 0.24f, 1}, 0);
    Backdrop({0, floor + 0.12f}, {2 * hw, 0.24f}, engine::Color{0.38f, 0.26f, 0.2f, 1}, 6);
    // Wider than the arena by one thickness on each side, so the floor runs under both walls and
    // leaves no gap at the corners. The ceiling does the same above.
    Block("Floor", {0, floor - t / 2}, {2 * hw + 2 * t, t}, engine::Color{0.26f, 0.19f, 0.15f, 1}, ground);
    auto* wallLeft = Block("WallLeft", {-hw - t / 2, (floor + top) / 2}, {t, top - floor}, engine::Color{0.13f, 0.1f, 0.12f, 1}, ground);
    auto* wallRight = Block("WallRight", {hw + t / 2, (floor + top) / 2}, {t, top - floor}, engine::Color{0.13f, 0.1f, 0.12f, 1}, ground);
    Block("Ceiling", {0, top + t / 2}, {2 * hw + 2 * t, t}, engine::Color{0.13f, 0.1f, 0.12f, 1}, ground);

    auto* router = engine::GameObject::Create("LogicEnemy");
    auto* logic = router->AddComponent<LogicEnemy>(ModeGame::Survival);
    // The one LogicEnemy fills both of the router's arguments. It is published here, ahead of the
    // player spawner and the enemy spawner, so that fighters find a router when they enter.
    FightRouter::Publish(logic, logic);
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    // The effect manager is optional: without its template the scene is still built.
    if (engine::Resources::HasTemplate(EffectPaths::kEffectManager)) engine::Instantiate(EffectPaths::kEffectManager);
    AudioManager::Instance();
    engine::GameObject::Create("SlowmotionManager")->AddComponent<SlowmotionManager>();
    engine::GameObject::Create("PropertisContact")->AddComponent<PropertisContact>();
    auto* hud = engine::UIBuilder::CreateCanvas("FightHUD", 10);
    // Groups what must vanish together at the end: health bar, badge, joystick, survival HUD and
    // pause button. The item badges, weapon buttons and doors hang from the canvas itself, which
    // is why the listener below is given both `uiGame` and `hud`.
    auto* uiGame = engine::UIBuilder::CreateRect("UIGame", hud->transform());
    uiGame->Stretch();
    hud->gameObject()->AddComponent<PlayerManager>()->BuildBar(uiGame->transform());
    AvatarLoader::Build(uiGame->transform());  // the hero's badge under the health bar
    auto* badges = hud->gameObject()->AddComponent<UIItem>();
    badges->Build(hud->transform());
    ItemControl::Build(hud->transform(), {hw - 1, top - 1.5f}, {0, floor + 1});
    // The first point is outside the arena: the left wall's outer face is at -(hw + 2), and this
    // lies half a unit beyond it. The walls are passed along, so they must already exist.
    ItemManager::Build({-(hw + 2.5f), top - 0.5f}, wallLeft, wallRight, badges);
    // A separate canvas with the higher number, 20 against 10, so that popups and the result do
    // not depend on the fight HUD, which is hidden when the run ends.
    auto* results = engine::UIBuilder::CreateCanvas("ResultHUD", 20);
    auto* joyPanel = engine::GameObject::Create("JoystickPanel", uiGame->transform());
    auto* stick = engine::UIBuilder::CreateJoystick("JoystickLeft", joyPanel->transform(), 150, engine::JoystickSide::Left);
    joyPanel->AddComponent<JoystickSetting>()->joyLeft = stick->transform();
    SyncJoystick::Build(stick);  // the arrows toward where the stick points
    WeaponsSetup::BuildFight(hud->transform());

    // The run: bookkeeping (awake before the fighters that report to it), the turns, the end and the music.
    auto* fight = engine::GameObject::Create("Survival");
    auto* manager = fight->AddComponent<SurvivalManager>();
    auto* spawn = fight->AddComponent<SurvivalSpawn>();
    // The order matters for the first entry only: GetIndexSpawn returns index 0 throughout turn 0,
    // and later picks the point farthest from the player.
    spawn->posStart = {M::kEnemyFar, {-M::kEnemyFar.x, M::kEnemyFar.y}, {6, M::kEnemyFar.y}, {-8, M::kEnemyFar.y}};
    // Manager and spawner point at each other. Setting this after AddComponent is in time, since
    // the spawner's Awake does not use the manager; only turns and entries do.
    spawn->manager = manager;
    manager->survivalSpawn = spawn;
    manager->uiSurvival = BuildHud(uiGame->transform(), results->transform());
    manager->bg = fight->AddComponent<SurvivalMusics>();
    auto* coins = fight->AddComponent<SurvivalCoin>();
    // Each pool sits on its own child of the Survival object, and the two differ only in name and
    // template path.
    auto pool = [fight](const char* name, const char* path) {
        auto* p = engine::GameObject::Create(name, fight->transform())->AddComponent<ObjectPool>();
        p->path = path;
        return p;
    };
    coins->textCoin = pool("TextCoin", EffectPaths::kTextHit);
    coins->textGem = pool("TextGem", EffectPaths::kTextLogKill);
    manager->survivalCoin = coins;
    auto* listener = fight->AddComponent<SurvivalListener>();
    listener->rectHUD = results->transform();
    listener->maskUIGame = uiGame->gameObject();
    listener->canvasHUD = hud;
    fight->AddComponent<PlayerSpawn>()->posStart = M::kPlayerStart;

    // The start: background, pause button, doors and the countdown.
    fight->AddComponent<BackgroundManager>();
    auto* cantro = uiGame->gameObject()->AddComponent<MenuCantro>();
    cantro->rectUI = results->transform();
    cantro->tLevels = manager->uiSurvival->gameObject();
    // The zero position is temporary: the next line pins the button to the top right corner, 80
    // units in from both edges.
    cantro->btnPause = ScreenKit::Button("BtnPause", uiGame->transform(), "II", "ui/ButtonOrange", {0, 0}, {110, 110});
    engine::RectTransform::Of(cantro->btnPause.get())->Place({1, 1}, {-80, -80}, {110, 110});
    auto* doors = engine::UIBuilder::CreateRect("Doors", hud->transform());
    doors->Stretch();
    auto* door = doors->gameObject()->AddComponent<DoorFight>();
    // Each half is 560 high and centred 270 from the middle, so the top one spans -10 to 550 and
    // the bottom one -550 to 10. The 20 units of overlap keep a seam from showing while the doors
    // are shut.
    door->moverTop = DoorHalf("DoorTop", doors->transform(), 270);
    door->moverBot = DoorHalf("DoorBot", doors->transform(), -270);
    // Targets in the order top, bottom. Each half travels 1100 - 270 = 830 units, which puts its
    // inner edge 820 from the middle.
    door->listPos = {engine::Vec2{0, 1100}, engine::Vec2{0, -1100}};
    door->fSpeed = 1400;
    fight->AddComponent<ReadyManager>()->rectUI = results->transform();
}

void SurvivalScene::Register() {
    // The templates are registered along with the scene, not in Build, so they are known before
    // any run asks for them.
    UIRevival::RegisterTemplate();
    UISurvivalWin::RegisterTemplate();
    engine::SceneManager::Register(Name(SceneName::Survival), int(SceneName::Survival), [] { Build(); });
}

}  // namespace game
