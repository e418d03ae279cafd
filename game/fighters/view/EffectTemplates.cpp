// Builders of the battle-effect templates and the reading of their designer values.
#include "game/fighters/view/EffectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/WorldText.h"
#include "game/fighters/view/BloodBreak.h"
#include "game/fighters/view/CirlceMrk.h"
#include "game/fighters/view/EffectManager.h"
#include "game/fighters/view/Mrk.h"
#include "game/fighters/view/TextMeshScript.h"
#include "game/shell/core/ObjectPool.h"

namespace game {
namespace {

const nlohmann::json& Section(const char* section, const std::string& name) {
    static const nlohmann::json empty = nlohmann::json::object();
    auto settings = engine::Resources::LoadJson(EffectPaths::kSettings);
    if (!settings || !settings->is_object()) return empty;
    auto s = settings->find(section);
    if (s == settings->end() || !s->is_object()) return empty;
    auto e = s->find(name);
    if (e == s->end()) {
        engine::Log::WarnOnce("EffectSettings." + name, "[Effects] no settings for \"" + name + "\"; defaults used");
        return empty;
    }
    return *e;
}

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, const std::string& name) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::Log::WarnOnce("EffectSettings." + name + "." + key, "[Effects] \"" + name + "\": bad " + key + "; kept default");
    }
}

void ReadColor(const nlohmann::json& j, const char* key, engine::Color& out, const std::string& name) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (auto c = engine::ColorFromJson(*it))
        out = *c;
    else
        engine::Log::WarnOnce("EffectSettings." + name + "." + key, "[Effects] \"" + name + "\": bad colour " + key);
}

/// A particle system on a new object named `name` under `parent`, set from the settings entry `entry`.
engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent, const std::string& entry) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->rateOverTime = 0;
    ApplyParticleSettings(*ps, Section("particles", entry), entry);
    return ps;
}

engine::GameObject* FloatingText(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* text = go->AddComponent<engine::WorldText>();
    text->alignment = engine::TextAlignment::Center;
    text->anchor = engine::TextAnchor::MiddleCenter;
    ApplyTextStyle(*text, Section("texts", name), name);
    auto* script = go->AddComponent<TextMeshScript>();
    script->textMesh = text;
    return go;
}

ObjectPool* Pool(const std::string& name, engine::Transform* parent, const std::string& path) {
    auto* pool = engine::GameObject::Create(name, parent)->AddComponent<ObjectPool>();
    pool->path = path;
    return pool;
}

engine::GameObject* BuildEffectManager() {
    auto* root = engine::GameObject::Create("EffectManager");
    engine::Transform* t = root->transform();
    auto* m = root->AddComponent<EffectManager>();
    m->parBloodA = Particles("parBloodA", t, "parBloodA");
    Particles("parSChilBloodA", m->parBloodA->transform(), "parSChilBloodA");  // found by the manager at start
    m->parSmoke = Particles("parSmoke", t, "parSmoke");
    m->parSmokeWeapon = Particles("parSmokeWeapon", t, "parSmokeWeapon");
    m->parBloodEnd = Particles("parBloodEnd", t, "parBloodEnd");
    m->parsHealth = Particles("parsHealth", t, "parsHealth");
    m->parSPickWp = Particles("parSPickWp", t, "parSPickWp");
    m->parsWeapon = Particles("parsWeapon", t, "parsWeapon");
    m->parsShield = Particles("parsShield", t, "parsShield");
    m->parsAttack = Particles("parsAttack", t, "parsAttack");
    for (int i = 0; i < 2; ++i) m->parsHand[size_t(i)] = Particles("parsHand" + std::to_string(i), t, "parsHand");
    m->textDame = Pool("textDame", t, EffectPaths::kTextDame);
    m->textHit = Pool("textHit", t, EffectPaths::kTextHit);
    m->textLogKill = Pool("textLogKill", t, EffectPaths::kTextLogKill);
    m->parBloodBreak = Pool("parBloodBreak", t, EffectPaths::kBloodBreak);
    auto* green = engine::GameObject::Create("posGreen", t);
    green->transform()->SetLocalPosition({0, 4});
    m->posGreen = green->transform();
    return root;
}

engine::GameObject* BuildBloodBreak() {
    auto* go = engine::GameObject::Create("BloodBreak");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = engine::ParticleSpace::World;
    ApplyParticleSettings(*ps, Section("particles", "BloodBreak"), "BloodBreak");
    go->AddComponent<BloodBreak>()->parS = ps;
    return go;
}

engine::GameObject* BuildEffectWin() {
    auto* go = engine::GameObject::Create("EffectWin");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->simulationSpace = engine::ParticleSpace::World;
    ApplyParticleSettings(*ps, Section("particles", "EffectWin"), "EffectWin");
    return go;
}

engine::GameObject* BuildMrk() {
    auto* root = engine::GameObject::Create("Mrk");
    auto* mrk = root->AddComponent<Mrk>();
    const nlohmann::json& j = Section("markers", "CirlceMrk");
    const char* names[] = {"CirclePlayer", "CircleEnemy"};
    for (int i = 0; i < 2; ++i) {
        auto* go = engine::GameObject::Create(names[i], root->transform());
        auto* col = go->AddComponent<engine::CircleCollider2D>();
        col->SetIsTrigger(true);
        col->SetRadius(0.001f);
        auto* c = go->AddComponent<CirlceMrk>();
        c->circle = col;
        Read(j, "speed", c->speed, "CirlceMrk");
        Read(j, "maxRadius", c->maxRadius, "CirlceMrk");
        mrk->circles[size_t(i)] = c;
        go->SetActive(false);
    }
    return root;
}

}  // namespace

void ApplyParticleSettings(engine::ParticleSystem& ps, const nlohmann::json& j, const std::string& name) {
    if (!j.is_object()) return;
    Read(j, "duration", ps.duration, name);
    Read(j, "loop", ps.loop, name);
    Read(j, "startLifetime", ps.startLifetime, name);
    if (auto it = j.find("startSpeed"); it != j.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
            ps.startSpeedMin = (*it)[0].get<float>();
            ps.startSpeedMax = (*it)[1].get<float>();
        } else if (it->is_number()) {
            ps.startSpeedMin = ps.startSpeedMax = it->get<float>();
        } else {
            engine::Log::WarnOnce("EffectSettings." + name + ".startSpeed", "[Effects] \"" + name + "\": bad startSpeed");
        }
    }
    Read(j, "startSize", ps.startSize, name);
    Read(j, "gravityModifier", ps.gravityModifier, name);
    ReadColor(j, "startColor", ps.startColor, name);
    ReadColor(j, "endColor", ps.endColor, name);
    Read(j, "coneAngle", ps.coneAngle, name);
    Read(j, "rateOverTime", ps.rateOverTime, name);
    Read(j, "maxParticles", ps.maxParticles, name);
    Read(j, "useUnscaledTime", ps.useUnscaledTime, name);
    if (auto it = j.find("simulationSpace"); it != j.end() && it->is_string())
        ps.simulationSpace = it->get<std::string>() == "local" ? engine::ParticleSpace::Local : engine::ParticleSpace::World;
    if (auto it = j.find("bursts"); it != j.end() && it->is_array()) {
        ps.bursts.clear();
        for (auto& b : *it) {
            if (b.is_array() && b.size() == 2 && b[0].is_number() && b[1].is_number())
                ps.bursts.push_back({b[0].get<float>(), b[1].get<int>()});
            else
                engine::Log::WarnOnce("EffectSettings." + name + ".bursts", "[Effects] \"" + name + "\": bad burst");
        }
    }
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) ps.sprite = engine::Sprite::Load(it->get<std::string>());
    Read(j, "sortingLayer", ps.sortingLayerName, name);
    Read(j, "sortingOrder", ps.sortingOrder, name);
}

void ApplyTextStyle(engine::WorldText& text, const nlohmann::json& j, const std::string& name) {
    if (!j.is_object()) return;
    Read(j, "size", text.size, name);
    ReadColor(j, "color", text.color, name);
    Read(j, "sortingLayer", text.sortingLayerName, name);
    Read(j, "sortingOrder", text.sortingOrder, name);
}

void RegisterEffectTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate(EffectPaths::kEffectManager, BuildEffectManager);
    Resources::RegisterTemplate(EffectPaths::kTextDame, [] { return FloatingText("TextDame"); });
    Resources::RegisterTemplate(EffectPaths::kTextHit, [] { return FloatingText("TextHit"); });
    Resources::RegisterTemplate(EffectPaths::kTextLogKill, [] { return FloatingText("TextLogKill"); });
    Resources::RegisterTemplate(EffectPaths::kBloodBreak, BuildBloodBreak);
    Resources::RegisterTemplate(EffectPaths::kEffectWin, BuildEffectWin);
    Resources::RegisterTemplate(EffectPaths::kMrk, BuildMrk);
}

}  // namespace game
