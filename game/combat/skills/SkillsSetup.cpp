// The skill templates of the fifteen heroes, the hero's skill markers and the fight scene's host.
#include "game/combat/skills/SkillsSetup.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/skills/AxePow.h"
#include "game/combat/skills/Hopper.h"
#include "game/combat/skills/LazePow.h"
#include "game/combat/skills/PowH9Connect.h"
#include "game/combat/skills/PunchConnect.h"
#include "game/combat/skills/PunchPow.h"
#include "game/combat/skills/SharkPow.h"
#include "game/combat/skills/SkillContainer.h"
#include "game/combat/skills/SkillPow.h"
#include "game/combat/skills/TNTPow.h"
#include "game/combat/skills/ThunderPow.h"
#include "game/combat/skills/WavePow.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"

namespace game::SkillsSetup {

namespace {

using engine::Color;
using engine::Ref;
using engine::Vec2;

/// Skills draw above the fighters and their weapons.
constexpr const char* kLayer = "p10";

/// The look of one particle effect.
struct Effect {
    Color start, end;
    int burst = 0;   // particles at the start of each cycle
    float rate = 0;  // particles per second
    float lifetime = 0.5f;
    float speedMin = 1, speedMax = 3;
    float size = 0.5f;
    float cone = 180;  // half-angle around the object's up direction, degrees
    float gravity = 0;
    float duration = 1;  // one cycle, seconds of game time
    bool loop = false;
    float turn = 0;  // the effect object's own turn, degrees (turns the cone)
    const char* sprite = nullptr;
};

engine::ParticleSystem* Particles(const char* name, engine::Transform* parent, const Effect& e) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalRotation(e.turn);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = e.loop;
    ps->duration = e.duration;
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->rateOverTime = e.rate;
    if (e.burst > 0) ps->bursts = {engine::ParticleBurst{0, e.burst}};
    ps->startLifetime = e.lifetime;
    ps->startSpeedMin = e.speedMin;
    ps->startSpeedMax = e.speedMax;
    ps->startSize = e.size;
    ps->coneAngle = e.cone;
    ps->gravityModifier = e.gravity;
    ps->startColor = e.start;
    ps->endColor = e.end;
    ps->maxParticles = 400;
    if (e.sprite) ps->sprite = engine::Sprite::Load(e.sprite);
    ps->sortingLayerName = kLayer;
    ps->sortingOrder = 110;
    return ps;
}

engine::Transform* Piece(const char* name, engine::Transform* parent, const char* sprite, Vec2 size, Color colour,
                         float turn = 0) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalScale(size);
    go->transform()->SetLocalRotation(turn);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->color = colour;
    sr->sortingLayerName = kLayer;
    sr->sortingOrder = 105;
    return go->transform();
}

Color Fade(Color c) { return {c.r, c.g, c.b, 0}; }

enum class Kind { Generic, Punch, Axe, Laze, Shark, Thunder, TNT, Wave };

/// One hero's skill: its kind, colour and the designer numbers of that kind.
struct HeroSkill {
    Kind kind;
    Color colour;
    float speed = 0;         // flight or rising speed, world units per second of game time
    const char* sound = "";  // sound stem of the generic skill and the explosives
    bool randomPos = false;  // generic skill: start beside the target
    bool arrow = false;      // generic skill: start far to the left
    float extra = 0;         // laser height, or hop height of the explosives
};

// C1 punches, C8 calls lightning, C9 fires a wave, C10 throws an axe, C11 fires a laser, C14 calls a shark; the
// others drop projectiles (fireballs, arrows, meteors, ice) or hop explosives at the target.
const std::array<HeroSkill, kHeroes> kSkills = {{
    {Kind::Punch, {1.0f, 0.55f, 0.15f, 1}},                                // C1
    {Kind::Generic, {1.0f, 0.35f, 0.1f, 1}, 55, "PowH2", true, false},     // C2 fireball
    {Kind::Generic, {0.75f, 0.95f, 0.4f, 1}, 90, "PowH3", true, true},     // C3 arrow volley
    {Kind::TNT, {0.85f, 0.2f, 0.15f, 1}, 0, "PowH4", false, false, 2.5f},  // C4
    {Kind::Generic, {0.7f, 0.35f, 0.2f, 1}, 45, "PowH5"},                  // C5 meteor
    {Kind::Generic, {0.55f, 0.85f, 1.0f, 1}, 60, "PowH6", true, false},    // C6 ice spike
    {Kind::TNT, {0.95f, 0.75f, 0.2f, 1}, 0, "PowH7", false, false, 3.5f},  // C7
    {Kind::Thunder, {0.65f, 0.8f, 1.0f, 1}},                               // C8
    {Kind::Wave, {0.4f, 0.9f, 1.0f, 1}},                                   // C9
    {Kind::Axe, {0.8f, 0.8f, 0.85f, 1}, 30},                               // C10
    {Kind::Laze, {1.0f, 0.2f, 0.3f, 1}, 15, "", false, false, 7.5f},       // C11
    {Kind::Generic, {0.9f, 0.9f, 0.6f, 1}, 80, "PowH12", false, true},     // C12 long arrow
    {Kind::Generic, {0.6f, 0.3f, 0.95f, 1}, 50, "PowH13"},                 // C13 dark orb
    {Kind::Shark, {0.35f, 0.55f, 0.85f, 1}, 40},                           // C14
    {Kind::Generic, {0.3f, 1.0f, 0.45f, 1}, 65, "PowH15", true, false},    // C15 poison orb
}};

void BuildGeneric(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<SkillPow>();
    pow->fSpeed = s.speed;
    pow->bRandomPos = s.randomPos;
    pow->bArrow = s.arrow;
    pow->nameSound = s.sound;
    pow->parS_Skill = Particles("parS_Skill", t, {s.colour, Fade(s.colour), 0, 120, 0.45f, 0.5f, 1.5f, 0.9f, 30, 0, 3, true});
    pow->parS_hit = Particles("parS_hit", t, {Color::White(), Fade(s.colour), 50, 0, 0.6f, 4, 9, 0.6f, 180, 0.5f});
    // The projectile itself: a round head, or a long shaft for the arrows.
    if (s.arrow)
        pow->parts.push_back(Ref<engine::Transform>(Piece("Arrow", t, "Shapes/Square", {0.25f, 2.2f}, s.colour)));
    else
        pow->parts.push_back(Ref<engine::Transform>(Piece("Orb", t, "Shapes/Circle", {1.3f, 1.3f}, s.colour)));
}

void BuildPunch(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<PunchPow>();
    pow->parS_Circle = Particles("parS_Circle", t, {s.colour, Fade(s.colour), 0, 40, 0.4f, 2, 3, 0.35f, 180, 0, 1.25f});
    auto* blow = engine::GameObject::Create("Punch", t);
    // The blow bursts out along the piece's x axis: turned 180 degrees it faces a target on the right.
    pow->parS_Punch = Particles("parS_Punch", blow->transform(),
                                {Color::White(), Fade(s.colour), 60, 0, 0.5f, 6, 12, 0.7f, 35, 0, 1, false, 90});
}

void BuildAxe(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<AxePow>();
    pow->fSpeed = s.speed;
    pow->parS_Skill = Particles("parS_Skill", t, {s.colour, Fade(s.colour), 0, 80, 0.3f, 0.2f, 1, 0.5f, 180, 0, 3, true});
    Piece("Blade", t, "Shapes/Square", {1.1f, 0.9f}, s.colour, 45);
    Piece("Handle", t, "Shapes/Square", {0.2f, 1.6f}, {0.45f, 0.3f, 0.15f, 1});
}

void BuildLaze(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<LazePow>();
    pow->fSpeed = s.speed;
    pow->fRange = s.extra;
    // The beam fires straight down from the emitter.
    pow->parS_Skill =
        Particles("parS_Skill", t, {s.colour, Fade(s.colour), 0, 140, 0.6f, 14, 16, 0.45f, 2, 0, 2.25f, false, 180});
    Piece("Emitter", t, "Shapes/Circle", {0.9f, 0.9f}, {0.3f, 0.3f, 0.35f, 1});
}

void BuildShark(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<SharkPow>();
    pow->fSpeed = s.speed;
    pow->parS_Skill =
        Particles("parS_Skill", t, {{0.8f, 0.9f, 1, 1}, Fade(s.colour), 0, 30, 0.8f, 0.5f, 1.5f, 0.5f, 60, 0, 2.3f});
    // The shark: a dense column of spray that rises with it.
    pow->parS_hit = Particles("parS_hit", t, {s.colour, Fade({0.8f, 0.9f, 1, 1}), 30, 120, 0.5f, 1, 4, 1.1f, 25, 0.3f, 1, true});
}

void BuildThunder(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<ThunderPow>();
    // Sparks rain down onto the spot from high above.
    auto* ps = Particles("parS_Skill", t,
                         {Color::White(), Fade(s.colour), 40, 60, 0.35f, 18, 24, 0.5f, 4, 0, 0.75f, false, 180, "Effects/Spark"});
    ps->transform()->SetLocalPosition({0, 9});
    pow->parS_Skill = ps;
}

void BuildTNT(engine::GameObject* root, const HeroSkill& s) {
    auto* t = root->transform();
    auto* pow = root->AddComponent<TNTPow>();
    pow->nameSound = s.sound;
    auto* bundle = Piece("Bundle", t, "Shapes/Square", {0.9f, 0.6f}, s.colour);
    pow->tRenderer = Ref<engine::Transform>(bundle);
    auto* fire = Particles("parSFire", t, {{1, 0.9f, 0.3f, 1}, {1, 0.2f, 0, 0}, 0, 50, 0.3f, 1, 2, 0.25f, 30, 0, 1, true});
    fire->transform()->SetLocalPosition({0.3f, 0.45f});
    pow->parSFire = fire;
    pow->parS_Explosion =
        Particles("parS_Explosion", t, {{1, 0.85f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0}, 90, 0, 0.8f, 3, 10, 0.9f, 180, 0.3f});
    auto* hop = root->AddComponent<Hopper>();
    hop->hopHeight = s.extra;
    hop->fDuration = 1;
    pow->hopper = hop;
}

void BuildWave(engine::GameObject* root, const HeroSkill& s) {
    auto* pow = root->AddComponent<WavePow>();
    // The wave rolls out along the object's x axis.
    pow->parS_Skill = Particles("parS_Skill", root->transform(),
                                {s.colour, Fade(s.colour), 30, 90, 0.6f, 10, 14, 0.8f, 12, 0, 0.5f, false, -90});
}

engine::GameObject* Build(int hero) {
    const HeroSkill& s = kSkills[size_t(hero - 1)];
    auto* root = engine::GameObject::Create("C" + std::to_string(hero) + "_Pow");
    switch (s.kind) {
        case Kind::Generic:
            BuildGeneric(root, s);
            break;
        case Kind::Punch:
            BuildPunch(root, s);
            break;
        case Kind::Axe:
            BuildAxe(root, s);
            break;
        case Kind::Laze:
            BuildLaze(root, s);
            break;
        case Kind::Shark:
            BuildShark(root, s);
            break;
        case Kind::Thunder:
            BuildThunder(root, s);
            break;
        case Kind::TNT:
            BuildTNT(root, s);
            break;
        case Kind::Wave:
            BuildWave(root, s);
            break;
    }
    return root;
}

int extensionId = 0;

/// The player's hero carries its punching hand and the wave's starting point (a point on its upper torso).
void Extend(const FighterBuild& b) {
    if (!b.root || b.side != ClassChar::Player) return;
    auto limb = [&](BodyID id) -> engine::Transform* {
        auto it = b.limbs.find(id);
        return it != b.limbs.end() && it->second ? it->second->transform() : nullptr;
    };
    b.root->AddComponent<PunchConnect>()->tHand = limb(BodyID::HandR);
    auto* torso = limb(BodyID::BodyT);
    auto* point = engine::GameObject::Create("PosConnect", torso ? torso : b.root->transform());
    b.root->AddComponent<PowH9Connect>()->posConnect = point->transform();
}

}  // namespace

std::string TemplatePath(const std::string& id) { return "SkillPlayer/" + id + "_Pow"; }

void Register() {
    for (int i = 1; i <= kHeroes; ++i)
        engine::Resources::RegisterTemplate(TemplatePath("C" + std::to_string(i)), [i] { return Build(i); });
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);  // the list may have been cleared
    extensionId = FighterTemplate::AddExtension(Extend);
}

void Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

SkillContainer* BuildFight(const std::string& heroId, engine::Vec2 rest, std::function<engine::Transform*()> currentEnemy) {
    auto* go = engine::GameObject::Create("SkillContainer");
    go->transform()->SetPosition(rest);
    auto* host = go->AddComponent<SkillContainer>();
    host->currentEnemy = std::move(currentEnemy);
    host->SetData(heroId);
    return host;
}

}  // namespace game::SkillsSetup
