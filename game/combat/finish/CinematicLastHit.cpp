// The finish on the last enemy, the continue's revival, the hero's health ratio and the dormant last-hit countdown.
#include "game/combat/finish/CinematicLastHit.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/combat/finish/AnimSkill.h"
#include "game/combat/finish/UIFinishHim.h"
#include "game/combat/finish/TutorialPow.h"
#include "game/combat/finish/UILastHit.h"
#include "game/combat/skills/SkillContainer.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/fighters/control/PlayerControl.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/heroes/CharacterSex.h"
#include "game/fighters/view/CameraControl.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/core/TaskUtil.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

// The first live hero becomes the instance and fills the fight's hooks. A later one still
// registers with its own health and stores its revival spot, but leaves the hooks alone.
void CinematicLastHit::Awake() {
    if (!instance_) instance_ = this;
    bTutorial = !TutorialData::bPowCompleted();
    engine::Ref<CinematicLastHit> self(this);
    if (auto* health = GetComponent<HealthScript>()) {
        health->RegisterEnd([self] {
            if (self) self->OnEnd();
        });
        engine::Ref<HealthScript> h(health);
        _OnRevival = [h] {
            if (h) h->Revival();
        };
    }
    posOriginal = transform()->Position();
    quaNormal = transform()->Rotation();
    if (instance_.get() != this) return;
    // The fighters reach the finish through their fight's hooks; they always ask the hero of the running fight.
    auto* seams = FightSeams::Current();
    if (!seams) return;
    // OnDestroy uses this serial to reach the same fight's hooks again, rather than those of
    // whichever fight is current by then.
    seams_ = seams->Serial();
    seams->hits.ActionLastHit = [](engine::Transform* t) {
        CinematicLastHit* c = Instance();
        // False tells the caller that no finish was started.
        if (!c) return false;
        c->target = t;
        c->ActionLastHit();
        return true;
    };
    seams->hits.bPowing = [] {
        CinematicLastHit* c = Instance();
        return c && c->bPowing;
    };
    seams->fight.SetRateHealth = [](float r) {
        if (CinematicLastHit* c = Instance()) c->rateHealth = r;
    };
}

// The reference is emptied first, so a spare is handed out once and OnDestroy no longer destroys
// it. With no spare left, a new object is made from the template; without a HUD the result is
// null, which callers must check.
engine::GameObject* CinematicLastHit::TakeSpare(engine::Ref<engine::GameObject>& spare, const std::string& templ) {
    engine::GameObject* go = spare.get();
    spare = {};
    if (!go || !HUD) return HUD ? engine::Instantiate(templ, HUD.get()) : nullptr;
    go->transform()->SetParent(HUD.get(), false);
    go->SetActive(true);
    return go;
}

void CinematicLastHit::OnDestroy() {
    // The settings handler captures a bare `this`, so it must be gone before the component is.
    onSettings_.Clear();
    // Spares never used go with their hero.
    for (auto* spare : {&spareLastHit_, &spareFinishHim_})
        if (auto* go = spare->get()) engine::Destroy(go);
    // Only the hero that filled the hooks may empty them; another one going away must not cut off
    // the running finish.
    if (instance_.get() != this) return;
    auto* seams = FightSeams::Live(seams_);
    if (!seams) return;
    seams->hits.ActionLastHit = nullptr;
    seams->hits.bPowing = nullptr;
    seams->fight.SetRateHealth = nullptr;
}

// Once the tutorial is done, the panel and the banner are built hidden here and wait for
// TakeSpare. During the tutorial, the panel goes straight onto the HUD with its guide, and
// StartWaitLastHit later reuses it.
void CinematicLastHit::Start() {
    bCooldowned = true;
    joyLeft_ = SettingData::JoyLeft();
    onSettings_.Add(EventID::ChangeSetting, [this](const EventParam&) { joyLeft_ = SettingData::JoyLeft(); });
    engine::GameObject* hud = engine::GameObject::Find("HUD");
    if (!hud) hud = engine::GameObject::Find("FightHUD");
    HUD = hud ? hud->transform() : nullptr;
    if (!bTutorial) {
        if (!HUD) return;
        auto spare = [](const std::string& templ) -> engine::GameObject* {
            if (!engine::Resources::HasTemplate(templ)) return nullptr;
            engine::World::Batch batch;  // switched off before any of it awakes
            engine::GameObject* go = engine::Instantiate(templ, nullptr);
            if (go) go->SetActive(false);
            return go;
        };
        spareLastHit_ = spare(path);
        spareFinishHim_ = spare(pathFinishHim);
        return;
    }
    engine::GameObject* panel = HUD ? engine::Instantiate(path, HUD.get()) : nullptr;
    uiLastHit = panel ? panel->GetComponent<UILastHit>() : nullptr;
    engine::GameObject* guide = panel && engine::Resources::HasTemplate("Tutorial/panelTutorial")
                                    ? engine::Instantiate("Tutorial/panelTutorial", panel->transform())
                                    : nullptr;
    if (!guide) spdlog::warn("CinematicLastHit: no skill tutorial in this fight; the last-hit panel waits without its guide");
    // The skill tutorial's hook, on an object of its own that shows nothing.
    auto* hook = engine::GameObject::Create("TutorialPow", transform());
    hook->AddComponent<TutorialPow>()->Init(HUD.get(), guide);
}

void CinematicLastHit::OnEnd() {
    if (auto* cursor = transform()->Find("Cursor")) cursor->gameObject()->SetActive(false);
}

// `target` must be set before this call, as both the fight's hook and LastHit do. bPowing then
// stays true until EndLastHit.
void CinematicLastHit::ActionLastHit() {
    PostEvent(EventID::BreakWeapon);
    if (bTutorial) PostEvent(EventID::TutorialPow, "Hide");
    if (auto* cam = CameraControl::Instance.get()) cam->LastHitTarget(target.get());
    bPowing = true;
    // A new finish: the hero's skill may finish the last enemy ("FINISH HIM" and the last-hit button with its
    // countdown), or it bursts at once.
    finished_ = false;
    // Clearing these flags lets the component run another finish; left set, they would block
    // BreakBody or the button.
    waitStarted_ = false;
    pressed_ = false;
    if (StartWaitLastHit()) return;
    // No countdown belongs to an immediate burst, so Update is kept idle.
    bCooldowned = true;
    if (callBackFinishHim) callBackFinishHim(true);
    BreakBody();
}

// Returns true when the countdown now owns the finish, and false when the caller must burst the
// enemy itself. It needs a skill to launch, a HUD, a target and a panel, and all are checked
// before the wait begins.
bool CinematicLastHit::StartWaitLastHit() {
    auto* host = SkillContainer::Instance();
    if (!host || !host->aCallSkill || !HUD || !target) return false;
    if (!uiLastHit) {
        engine::GameObject* panel = TakeSpare(spareLastHit_, path);
        uiLastHit = panel ? panel->GetComponent<UILastHit>() : nullptr;
    }
    if (!uiLastHit) return false;
    waitStarted_ = true;
    auto* config = target->gameObject()->GetComponentInParent<CharacterConfig>();
    // This comes before the button is armed, because it supplies the callBackFinishHim that a
    // press or the end of the countdown calls.
    CreateFinishHim(config ? Name(config->characterID) : "");
    engine::Ref<CinematicLastHit> self(this);
    uiLastHit->SetUp(
        [self] {
            if (self) self->PressLastHit();
        },
        joyLeft_);
    durationCd = kCountdown;
    // Clearing this flag is what starts the countdown in Update.
    bCooldowned = false;
    uiLastHit->Cooldown(1);
    spdlog::info("finish: the last hit waits {} s for the hero's skill", kCountdown);
    return true;
}

// Only the first press during a running countdown counts. The press leaves the countdown going, so
// if the skill never reaches BreakBody, EndWaitLastHit still completes the finish.
void CinematicLastHit::PressLastHit() {
    if (bCooldowned || finished_ || pressed_) return;
    pressed_ = true;
    if (uiLastHit) uiLastHit->HideButtonLastHit();
    if (callBackFinishHim) callBackFinishHim(true);
    auto* host = SkillContainer::Instance();
    engine::Transform* t = target.get();
    if (!host || !t) return;  // the countdown's end finishes
    spdlog::info("finish: the last hit launches the hero's skill at {}", t->Root()->gameObject()->name);
    host->Attack(t);
}

void CinematicLastHit::LastHit(engine::Transform* t, const std::string&) {
    target = t;
    ActionLastHit();
}

// Both the skill's path and the countdown's end may arrive here, and finished_ lets just the first
// through. While bPowing is set, a missing body does not stop the finish: the burst is skipped,
// but the win, pose and effect still follow.
void CinematicLastHit::BreakBody() {
    // A skill that lands before the last enemy has fallen has nothing to finish; a finish runs once.
    engine::Transform* t = target.get();
    auto* body = t ? t->gameObject()->GetComponentInParent<RgContainer>() : nullptr;
    if (!bPowing && !body) {
        spdlog::info("finish: no fallen last enemy to burst yet; the strike ends nothing");
        return;
    }
    if (finished_) return;
    finished_ = true;
    bCooldowned = true;  // a countdown still running ends with this finish
    if (uiLastHit) uiLastHit->HideButtonLastHit();
    if (body) {
        spdlog::info("finish: {} bursts", t->Root()->gameObject()->name);
        body->BreakBody({0, -1});
    } else {
        spdlog::info("finish: the last enemy is already gone; the win follows");
    }
    if (auto* cam = CameraControl::Instance.get()) cam->ZoomIn(true);
    // The three follow-ups are scheduled independently, so their order depends on the delay
    // constants and not on the order of these calls.
    TaskUtil::Schedule(
        this, [this] { WinKdotO(); }, kWinDelay);
    TaskUtil::Schedule(
        this, [this] { EndSlow(); }, kPoseDelay);
    TaskUtil::Schedule(
        this, [this] { Focus(); }, kEffectDelay);
}

void CinematicLastHit::WinKdotO() {
    spdlog::info("finish: the win is posted");
    PostEvent(EventID::OnEndGame, "W");
}

void CinematicLastHit::EndSlow() {
    auto* pose = GetComponent<AnimSkill>();
    // The enemy can disappear during the delay, so the target is checked again. The camera returns
    // to the hero with or without a pose.
    if (pose && target)
        pose->ActiveSkill(target.get());
    else
        spdlog::info("finish: no victory pose ({})", pose ? "the finished enemy is gone" : "the hero has none");
    if (auto* cam = CameraControl::Instance.get()) cam->FocusPlayer(transform());
}

void CinematicLastHit::Focus() {
    if (auto* fx = EffectManager::Instance.get())
        fx->CreateEffectWin();
    else
        engine::Log::WarnOnce("finish-no-effects", "finish: no effect manager in this fight; no win effect");
}

// Control and position are restored at once; body and health follow after the delay. Control is
// revived a second time then, after the body. The references are checked because the components
// may be gone by that time.
void CinematicLastHit::Revival() {
    engine::Ref<PlayerControl> control(GetComponent<PlayerControl>());
    if (control) control->Revival();
    transform()->SetPositionAndRotation(posOriginal, quaNormal);
    engine::Ref<RgContainer> body(GetComponent<RgContainer>());
    TaskUtil::Schedule(
        this,
        [this, body, control] {
            if (body) body->Revival();
            if (control) control->Revival();
            if (_OnRevival) _OnRevival();
        },
        kRevivalDelay);
}

void CinematicLastHit::JudgeHealth() {
    if (auto* health = GetComponent<HealthScript>()) rateHealth = health->Ratio();
}

// Clearing bPowing also changes what the fighters' hook reports and makes BreakBody require a body
// again.
void CinematicLastHit::EndLastHit() {
    bPowing = false;
    if (auto* control = GetComponent<PlayerControl>()) control->UnFreeze();
}

// Restarts Update's countdown without setting waitStarted_. In the tutorial such a countdown is
// refilled each time it runs out, so it does not end the fight by itself.
void CinematicLastHit::StartTutorialPow() {
    BadLogic::UNPAUSE();
    bCooldowned = false;
    if (callBackFinishHim) callBackFinishHim(false);
}

void CinematicLastHit::Update() {
    if (bCooldowned) return;
    // The bot presses the last-hit button once it has seen it for a moment.
    if (waitStarted_ && !pressed_ && AutoPlay::bEnabled && uiLastHit && durationCd < kCountdown - kBotLook) {
        spdlog::info("bot: presses the last-hit button");
        uiLastHit->LastHit();
        // The press can finish the enemy within the call, which sets bCooldowned; going on would
        // run the countdown of a finish already done.
        if (bCooldowned) return;
    }
    // The last hit's countdown runs in game time: it stretches in slow motion and stands still while paused.
    durationCd -= waitStarted_ ? engine::Time::deltaTime : engine::Time::unscaledDeltaTime;
    // The panel gets the share still left, from 1 down to 0: half the time gives 0.5. The last
    // frame can overshoot below zero, hence the floor.
    if (uiLastHit) uiLastHit->Cooldown(std::max(0.f, durationCd) / kCountdown);
    if (durationCd > 0) return;
    if (bTutorial && !waitStarted_)
        durationCd = kCountdown;
    else
        EndWaitLastHit();
}

// Stops the countdown first, then takes one of two ways: a last-hit wait ends in BreakBody, while
// a countdown without one lets the enemy die normally.
void CinematicLastHit::EndWaitLastHit() {
    bCooldowned = true;
    if (uiLastHit) uiLastHit->HideButtonLastHit();
    if (waitStarted_) {
        // Not pressed, or the skill has not struck yet: the finish goes on as without the button (once).
        if (!finished_) {
            spdlog::info("finish: the last hit's countdown ran out");
            if (callBackFinishHim) callBackFinishHim(true);
            BreakBody();
        }
        return;
    }
    engine::Transform* t = target.get();
    if (auto* body = t ? t->gameObject()->GetComponentInParent<RgContainer>() : nullptr) body->DealthNormal();
    // While a finish is in progress, the win is not posted from here; WinKdotO posts it after
    // BreakBody.
    if (!bPowing) PostEvent(EventID::OnEndGame, "W");
}

// Chooses the voice call and sets up the banner for the enemy named by `id`. An unknown name or a
// missing sex table falls back to the male wording.
void CinematicLastHit::CreateFinishHim(const std::string& id) {
    engine::GameObject* go = TakeSpare(spareFinishHim_, pathFinishHim);
    auto* banner = go ? go->GetComponent<UIFinishHim>() : nullptr;
    bool female = false;
    auto hero = CharacterIDFromName(id);
    if (auto sexes = CharacterSex::Load(); sexes && hero) female = sexes->Sex(*hero);
    // Rolls run from 1 to 10, so 5 of 10 pick "Finish" and the rest pick "Kill". The roll affects
    // only the voice; the banner is not told of it.
    const bool finish = engine::Random::Range(1, 11) <= 5;
    const char* call = finish ? (female ? "Finish_Her" : "Finish_Him") : (female ? "Kill_Her" : "Kill_Him");
    if (AudioManager::HasInstance()) AudioManager::Instance()->Play(call);
    // Without a banner the previous callback stays in place, so callers still test it before use.
    if (banner) callBackFinishHim = banner->SetUp(female, bTutorial);
}

}  // namespace game
