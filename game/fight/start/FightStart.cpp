// Countdown, doors and background.
#include "game/fight/start/FightStart.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/fight/FightContext.h"
#include "game/fight/FightTutorial.h"
#include "game/fight/lineup/EnemyManager.h"
#include "game/fight/tutorial/TutorialManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/Mover.h"

namespace game {

// Picks one of three starts. In the tutorial fight bReady stays false until the tutorial calls
// IgnoreReady. Normally the countdown template is built under rectUI and UIReady::Open raises
// bReady when it ends. With bIgnoreReday set, bReady is raised here and IgnoreReady follows
// shortly after.
void ReadyManager::Awake() {
    if (FightTutorial::On()) {
        BadLogic::bReady = false;
        StartCoroutine(RegisterWithTutorial());
        return;
    }
    if (!bIgnoreReday) {
        BadLogic::bReady = false;
        if (!engine::Resources::HasTemplate(pathPrefix) || !engine::Instantiate(pathPrefix, rectUI.get())) {
            spdlog::warn("ReadyManager: no countdown template; the fight starts at once");
            BadLogic::bReady = true;
            IgnoreReady();
        }
        return;
    }
    BadLogic::bReady = true;
    // The wait lets the other scene objects wake first: IgnoreReady reads bSurvival, which
    // SurvivalManager sets in its own Awake.
    TaskUtil::Schedule(
        this, [this] { IgnoreReady(); }, 0.25f);
}

// Looks for the manager once a frame, because MenuCantro::CreateTutorial may create it after this
// object wakes. The callback is kept by the manager, so it holds a Ref and does nothing if this
// object has gone by then.
engine::Routine ReadyManager::RegisterWithTutorial() {
    while (!TutorialManager::Instance()) co_await engine::NextFrame{};
    engine::Ref<ReadyManager> self(this);
    TutorialManager::Instance()->RegisterReady([self] {
        if (auto* p = self.get()) p->IgnoreReady();
    });
}

void ReadyManager::IgnoreReady() {
    // A survival run gets no OpenDoor from here, just its pause button.
    if (BadLogic::bSurvival) {
        if (!FightTutorial::On()) PostEvent(EventID::PauseButton, true);
        return;
    }
    // Posted before the started_ check, so a repeated tutorial call posts it again. DoorFight has
    // dropped its subscription by then and does not react twice.
    PostEvent(EventID::OpenDoor);
    if (FightTutorial::On()) {
        // The tutorial's start stands in for the countdown: once, and it clears the boosts as the countdown would.
        if (started_) return;
        started_ = true;
        BadLogic::bReady = true;
        if (auto* m = MusicManager::Instance()) m->PlayStartFight();
        GameData::ClearBeforeUP();
        if (auto* manager = EnemyManager::Instance()) manager->SpawnEnemy();
    }
}

// started_ records that the countdown really ran; OnDisable will not open the fight without it.
void UIReady::Start() {
    started_ = true;
    Play();
    TaskUtil::ScheduleWithTimeScale(
        this,
        [] {
            if (AudioManager::HasInstance()) AudioManager::Instance()->Play("321Fight");
        },
        0.2f);
}

// Shows the current number, then counts down. From 3 the screen shows 3, 2, 1, and count is 0 when
// the last CallBack comes. With the default timings that is 3 x 0.7 s for the digits, 2 x 0.01 s
// between them, 0.5 s empty and 0.4 s of "FIGHT!", about 3 s in all.
void UIReady::Play() {
    if (textCount) textCount->text = std::to_string(count);
    if (textEffect) textEffect->text = std::to_string(count);
    --count;
    TaskUtil::Schedule(
        this, [this] { CallBack(); }, kDigit);
}

// Play has already lowered count, so a value above 0 means another digit is due. At 0 both texts
// are hidden, which leaves the short empty beat before Fight.
void UIReady::CallBack() {
    if (count > 0) {
        TaskUtil::Schedule(
            this, [this] { Play(); }, 0.01f);
        return;
    }
    if (textCount) textCount->gameObject()->SetActive(false);
    if (textEffect) textEffect->gameObject()->SetActive(false);
    TaskUtil::Schedule(
        this, [this] { Fight(); }, 0.5f);
}

void UIReady::Fight() {
    if (textEffect) {
        textEffect->text = "FIGHT!";
        textEffect->gameObject()->SetActive(true);
    }
    // Switching the object off is what starts the fight: it triggers OnDisable, which calls Open.
    // Removing this step would leave bReady false.
    TaskUtil::Schedule(
        this, [this] { gameObject()->SetActive(false); }, kFinal);
}

void UIReady::OnDisable() {
    // The final call switches the screen's object off; a screen merely removed starts nothing.
    if (started_ && !opened_ && !gameObject()->activeSelf()) Open();
}

void UIReady::Open() {
    // Set before anything else, so that a further OnDisable, for instance from the Destroy below,
    // cannot open the fight twice.
    opened_ = true;
    PostEvent(EventID::OpenDoor);
    BadLogic::bReady = true;
    if (auto* m = MusicManager::Instance()) m->PlayStartFight();
    // The boosts this fight loaded with, known since then: the frame writes them off without reading them.
    if (auto* fight = FightContext::Current())
        GameData::ClearBeforeUP(fight->boostsAtLoad);
    else
        GameData::ClearBeforeUP();
    engine::Destroy(gameObject());
}

namespace {
// Builds the full-screen countdown. Both texts start empty because Play writes the first digit
// when Start runs.
engine::GameObject* BuildReady() {
    engine::World::Batch batch;
    auto* root = engine::UIBuilder::CreateRect("UIReady", nullptr);
    root->Stretch();
    auto* ui = root->gameObject()->AddComponent<UIReady>();
    ui->textEffect = engine::UIBuilder::CreateText("Effect", root->transform(), "", 220, engine::TextAnchor::MiddleCenter,
                                                   engine::Color{1, 0.85f, 0.2f, 1});
    ui->textEffect->rectTransform()->SetSize({900, 300});
    ui->textCount = engine::UIBuilder::CreateText("Count", root->transform(), "", 200, engine::TextAnchor::MiddleCenter,
                                                  engine::Color::White());
    ui->textCount->rectTransform()->SetSize({900, 300});
    // The texts lie over the fight's HUD, so they must not catch touches meant for what is beneath
    // them.
    ui->textEffect->raycastTarget = ui->textCount->raycastTarget = false;
    return root->gameObject();
}
}  // namespace

// kTemplate has to stay equal to ReadyManager::pathPrefix, the name under which the countdown is
// looked up.
void UIReady::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildReady); }

// The raw this is enough here because OnDestroy clears the subscription.
void DoorFight::Start() {
    _OpenDoor.Add(EventID::OpenDoor, [this](const EventParam&) { OpenDoor(); });
}

void DoorFight::OpenDoor() {
    // Dropped first, so the doors open once however many times OpenDoor is posted.
    _OpenDoor.Clear();
    spdlog::info("fight starts");
    engine::Ref<DoorFight> self(this);
    if (moverBot) moverBot->_Move(listPos[1], fSpeed);
    // The top door's arrival ends the doors and destroys this object; the bottom door has no
    // callback, so its way should be no longer than the top one's. Without a top door there is
    // nothing to wait for and EndMode runs at once. The callback goes through a Ref because it
    // fires later, from the mover.
    if (moverTop)
        moverTop->_Move(listPos[0], fSpeed, [self] {
            if (auto* p = self.get()) p->EndMode();
        });
    else
        EndMode();
    if (!FightTutorial::On()) PostEvent(EventID::PauseButton, true);
}

void DoorFight::EndMode() { engine::Destroy(gameObject()); }

// GetIDMap is called even when bDontCreate is set, so the saved number moves on although no
// background is built.
void BackgroundManager::Awake() {
    lateMap = TaskUtil::GetInt("BackgroundManager_LateMap", 0);
    int id = GetIDMap();
    if (!bDontCreate) CreateMap(id);
    // The music starts a second into the fight: its bank (tracks made from their recipes) is read now, while
    // the fight loads, rather than in a frame of the fight (it is kept for the fights after this one).
    engine::Resources::Load<AudioData>(MusicManager::kBank);
    // So is the music player itself, when the fight is the first scene (its first use would otherwise look
    // through every object of the fight for one).
    MusicManager::Instance();
    TaskUtil::ScheduleWithTimeScale(
        this, [this] { _Start(); }, 1.f);
}

int BackgroundManager::GetIDMap() {
    // The upper bound is exclusive, so this draws 1 to 4, and a number equal to the last one is
    // drawn again: after map 3, draws of 3, 3, 1 give 1. With nothing saved lateMap is 0, which no
    // draw can match, so all four are possible. The loop needs a range of at least two numbers to
    // end.
    int n = engine::Random::Range(1, 5);
    while (n == lateMap) n = engine::Random::Range(1, 5);
    lateMap = n;
    TaskUtil::SetInt("BackgroundManager_LateMap", n);
    return n;
}

// Id 2 gives "MapBackground/Map2". A missing template is logged and the fight goes on without a
// background.
void BackgroundManager::CreateMap(int id) {
    std::string path = fmt::format("{}Map{}", pathPrefix, id);
    if (!engine::Resources::HasTemplate(path) || !engine::Instantiate(path, nullptr, engine::Vec2{}))
        spdlog::warn("BackgroundManager: no background {}", path);
}

void BackgroundManager::_Start() {
    // Draws map1 to map5, independently of the background number chosen in GetIDMap.
    if (auto* m = MusicManager::Instance()) m->Play("map" + std::to_string(engine::Random::Range(1, 6)));
}

void BackgroundManager::RegisterTemplates() {
    // Four arena moods: the wall painting behind the fighters in a colour of its own.
    static const engine::Color colours[4] = {
        {0.22f, 0.25f, 0.33f, 1}, {0.30f, 0.22f, 0.26f, 1}, {0.20f, 0.29f, 0.24f, 1}, {0.31f, 0.28f, 0.20f, 1}};
    // The names run from Map1 to Map4 and must cover the range drawn in GetIDMap; a fifth colour
    // needs both the loop and that range widened.
    for (int i = 0; i < 4; ++i) {
        engine::Color c = colours[i];
        // The builder runs later, at Instantiate, so the colour and index are captured by value;
        // references to the loop's variables would be dangling by then.
        engine::Resources::RegisterTemplate(fmt::format("{}Map{}", pathPrefix, i + 1), [c, i] {
            auto* go = engine::GameObject::Create(fmt::format("Map{}", i + 1));
            auto* art = engine::GameObject::Create("Wall", go->transform());
            art->transform()->SetLocalPosition({0, 0.6f});
            art->transform()->SetLocalScale({26, 6.4f});
            auto* sr = art->AddComponent<engine::SpriteRenderer>();
            sr->SetSprite("Shapes/Square");
            sr->color = c;
            sr->sortingLayerName = "Default";
            sr->sortingOrder = 1;
            return go;
        });
    }
}

}  // namespace game
