// The victory pose: facing, the two waypoints, the held body and the limbs following the animated targets.
#include "game/combat/finish/AnimSkill.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "game/combat/finish/CinematicLastHit.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/view/CameraControl.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

namespace {

/// The limbs a pose moves: the upper body, whose other limbs follow their parents.
constexpr const char* kPosedLimbs[] = {"BodyT", "Head", "ArmL", "HandL", "ArmR", "HandR"};

}  // namespace

// The animator starts disabled and "IKS" inactive, so nothing poses the hero until ActiveSkill
// switches both on. The limb targets carry the same names as the limbs under "Body", which is how
// ActiveSkill and FollowTargets pair them.
AnimSkill* AnimSkill::AddTo(engine::GameObject* root, float feet) {
    auto* bottom = engine::GameObject::Create("Bottom", root->transform());
    bottom->transform()->SetLocalPosition({0, -feet});
    auto* iks = engine::GameObject::Create("IKS", root->transform());
    for (const char* limb : kPosedLimbs) engine::GameObject::Create(limb, iks->transform());
    auto* animator = iks->AddComponent<engine::Animator>();
    animator->LoadController(kController);
    animator->enabled = false;
    iks->SetActive(false);
    auto* skill = root->AddComponent<AnimSkill>();
    skill->anim = animator;
    skill->tIKS = iks->transform();
    skill->tBottom = bottom->transform();
    engine::Ref<AnimSkill> ref(skill);
    animator->RegisterEvent(
        "CallSkill",
        [ref] {
            if (ref) ref->CallSkill();
        },
        skill);
    animator->RegisterEvent(
        "EndSkill",
        [ref] {
            if (ref) ref->EndSkill();
        },
        skill);
    return skill;
}

// Captures the standing rotation and height that the pose returns to, so the root must already
// stand in place. The limit stays 1 unit inside the arena and never goes below 0: a width limit of
// 12 gives 11, one of 0.5 gives 0.
void AnimSkill::Start() {
    quaNormal = transform()->LocalRotation();
    yPos_Idle = transform()->Position().y;
    if (auto* cam = CameraControl::Instance.get()) xLimit = std::min(xLimit, std::max(cam->xWidthLimit - 1.f, 0.f));
}

void AnimSkill::ActiveSkill(engine::Transform* t) {
    if (!t) return;
    tTarget = t;
    engine::Vec2 hero = transform()->Position(), enemy = t->Position();
    const bool right = enemy.x > hero.x;
    transform()->SetLocalScale({right ? 1.f : -1.f, 1});

    // Only the marker's x survives in `target`; its height is replaced by the standing height
    // below.
    target = tBottom ? tBottom->Position() : hero;
    const float shift = right ? -kStandOff : kStandOff;
    if (auto* finish = GetComponent<CinematicLastHit>()) finish->isLeft = !right;
    // The step back is taken from the hero's own place, not measured from the enemy. With the hero
    // at x 4 and the enemy at 5, the hero goes to 1; at a distance of 3 or more it stays at its x.
    // The clamps below can shorten the step.
    if (std::fabs(enemy.x - hero.x) < kStandOff) target.x += shift;
    targetBefore = target;
    target.y = yPos_Idle;
    target.x = engine::mathf::Clamp(target.x, -xLimit, xLimit);
    targetBefore.x = engine::mathf::Clamp(targetBefore.x, -xLimit, xLimit);
    // With a standing height of -5.4 and a rangeFix of 4, the first waypoint is at -1.4. A
    // negative rangeFix leaves it at the feet marker's height.
    if (yPos_Idle <= yPos_Idle + rangeFix) targetBefore.y = yPos_Idle + rangeFix;

    bSkillNow = true;
    bMove = false;
    if (auto* body = GetComponent<RgContainer>()) body->ActiveSkill();
    // Rest poses are read again for each pose. A limb whose joint does not hang on another
    // PartBody keeps an empty parent and becomes the fixed start of a chain in FollowTargets.
    rest_.clear();
    if (auto* limbs = transform()->Find("Body")) {
        for (auto* child : limbs->Children()) {
            auto* part = child->gameObject()->GetComponent<PartBody>();
            if (!part) continue;
            Rest r{part->quaNormal, part->localPosNormal, ""};
            auto* joint = part->hj2d.get();
            auto* parentBody = joint ? joint->ConnectedBody() : nullptr;
            if (parentBody && parentBody->gameObject()->GetComponent<PartBody>()) r.parent = parentBody->gameObject()->name;
            rest_[child->gameObject()->name] = r;
        }
    }
    // Targets begin at the rest angles, so the limbs show no turn until the animator moves them.
    if (tIKS) {
        for (auto* goal : tIKS->Children())
            if (auto it = rest_.find(goal->gameObject()->name); it != rest_.end()) goal->SetLocalRotation(it->second.angle);
        tIKS->gameObject()->SetActive(true);
    }
    // The upper bound is left out, giving 2, 3 or 4, the controller's three triggers.
    const std::string trigger = std::to_string(engine::Random::Range(2, 5));
    if (anim) {
        anim->enabled = true;
        anim->SetTrigger(trigger);
    }
    spdlog::info("finish: victory pose {} facing {}", trigger, right ? "right" : "left");
    // This ends only the turning and moving in Update. "IKS" stays active, so the limbs keep
    // following the animated targets.
    TaskUtil::Schedule(
        this, [this] { ExitSync(); }, kPoseTime);
    StartCoroutine(MoveFirst());
}

// Flies to the raised waypoint, then sets bMove so that Update takes over toward `target`.
// MoveTowards lands exactly on its goal, which makes the equality test reliable. At 40 units per
// second, a rise of 4 units takes about 0.1 s of game time.
engine::Routine AnimSkill::MoveFirst() {
    while (true) {
        engine::Vec2 p = engine::Vec2::MoveTowards(transform()->Position(), targetBefore, kMoveSpeed * engine::Time::deltaTime);
        transform()->SetPosition(p);
        if (p == targetBefore) {
            bMove = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void AnimSkill::Update() {
    if (!bSkillNow) return;
    const float dt = engine::Time::deltaTime;
    float now = transform()->LocalRotation();
    float turn = engine::mathf::DeltaAngle(now, quaNormal);
    // The turn takes the shorter way round and is capped per frame: at a dt of 0.02 s it is at
    // most 10 degrees, so it cannot overshoot.
    transform()->SetLocalRotation(now + engine::mathf::Clamp(turn, -kTurnSpeed * dt, kTurnSpeed * dt));
    if (bMove) transform()->SetPosition(engine::Vec2::MoveTowards(transform()->Position(), target, kMoveSpeed * dt));
}

void AnimSkill::LateUpdate() {
    if (tIKS && tIKS->gameObject()->activeSelf() && !rest_.empty()) FollowTargets();
}

// The limbs take the targets' angles; a limb without a target turns with its parent, and every limb's joint
// stays on its parent as that turns.
void AnimSkill::FollowTargets() {
    auto* limbs = transform()->Find("Body");
    if (!limbs) return;
    // Holds the turns already worked out in this call, so limbs sharing a parent do not walk the
    // same chain again.
    std::map<std::string, float> turn;
    // A turn is the change from the rest angle: a target at 50 over a rest angle of 20 gives 30,
    // and a child without a target takes the same 30. The depth limit stops a loop of parents from
    // recursing forever.
    std::function<float(const std::string&, int)> Turn = [&](const std::string& name, int depth) -> float {
        if (auto it = turn.find(name); it != turn.end()) return it->second;
        auto rest = rest_.find(name);
        if (rest == rest_.end()) return 0.f;
        float d = 0;
        if (auto* goal = tIKS->Find(name))
            d = goal->LocalRotation() - rest->second.angle;
        else if (!rest->second.parent.empty() && depth < 16)
            d = Turn(rest->second.parent, depth + 1);
        return turn[name] = d;
    };
    // The limbs are siblings under "Body", so the rest offset from the parent is rotated by the
    // parent's turn and added to the parent's new place. With rest positions (0,1) and (0,2), a
    // parent turned by 180 degrees puts the child at (0,0). `name` must be in rest_, since at()
    // throws otherwise.
    std::function<engine::Vec2(const std::string&, int)> Place = [&](const std::string& name, int depth) {
        const Rest& r = rest_.at(name);
        auto p = rest_.find(r.parent);
        if (p == rest_.end() || depth >= 16) return r.position;
        return Place(r.parent, depth + 1) + (r.position - p->second.position).Rotated(Turn(r.parent, 0));
    };
    for (auto& [name, r] : rest_) {
        auto* limb = limbs->Find(name);
        if (!limb) continue;
        limb->SetLocalRotation(r.angle + Turn(name, 0));
        limb->SetLocalPosition(Place(name, 0));
    }
}

}  // namespace game
