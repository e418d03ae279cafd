// Builders of the battle-effect templates and the reading of their designer values.
#include "game/fighters/view/EffectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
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

// Builds the game objects of the battle effects in code and lays designer values from a JSON
// settings asset over them. RegisterEffectTemplates ties resource paths to builders; a builder
// creates its objects and components, sets starting values, then looks up its entry with Section
// and applies it. That order matters: what is set before the entry is applied serves as the
// default, and a missing entry leaves it standing. The pools inside the effect manager hold only
// resource paths, which name other templates registered here.
const nlohmann::json& Section(const char* section, const std::string& name) {
    // Static because the function returns a reference: a local object would be gone when the
    // caller reads it. An empty object has no keys, so the defaults stay.
    static const nlohmann::json empty = nlohmann::json::object();
    auto settings = engine::Resources::LoadJson(EffectPaths::kSettings);
    if (!settings || !settings->is_object()) return empty;
    auto s = settings->find(section);
    if (s == settings->end() || !s->is_object()) return empty;
    auto e = s->find(name);
    if (e == s->end()) {
        // Only a missing entry is logged here; a missing asset or section returns the empty object
        // without a message from this function.
        engine::Log::WarnOnce("EffectSettings." + name, "[Effects] no settings for \"" + name + "\"; defaults used");
        return empty;
    }
    return *e;
}

/// The settings entry `name` read with checks: a bad field keeps its default and says so.
engine::JsonReader Reader(const nlohmann::json& j, const std::string& name) {
    // Built once and shared by the readers; the extension is added because the resource path is
    // written without it.
    static const std::string file = std::string(EffectPaths::kSettings).append(".json");
    return engine::JsonReader(j, file, name);
}

// Leaves `out` untouched when the key is absent or its value is not a colour, so callers pass the
// field that already holds the default. Only the second case is logged.
void ReadColor(const engine::JsonReader& j, const char* key, engine::Color& out) {
    auto* it = j.Find(key);
    if (!it) return;
    if (auto c = engine::ColorFromJson(*it))
        out = *c;
    else
        j.Warn(key, "is not a colour; the default is kept");
}

/// A particle system on a new object named `name` under `parent`, set from the settings entry `entry`.
engine::ParticleSystem* Particles(const std::string& name, engine::Transform* parent, const std::string& entry) {
    // `name` and `entry` are separate so that several objects can share one settings entry.
    auto* go = engine::GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Starting values, set before the entry is applied. The entry may change loop, simulationSpace
    // and rateOverTime, but playOnAwake is not among the keys read, so it stays off. With a rate
    // of 0, emission over time happens only if the entry asks for it.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->rateOverTime = 0;
    ApplyParticleSettings(*ps, Section("particles", entry), entry);
    return ps;
}

// The name serves twice: as the object's name and as the key of its style in the "texts" section.
engine::GameObject* FloatingText(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* text = go->AddComponent<engine::WorldText>();
    text->alignment = engine::TextAlignment::Center;
    text->anchor = engine::TextAnchor::MiddleCenter;
    // Applied before the script is added, so the designer's colour is already in place when
    // TextMeshScript::Awake copies it as the base colour.
    ApplyTextStyle(*text, Section("texts", name), name);
    auto* script = go->AddComponent<TextMeshScript>();
    script->textMesh = text;
    return go;
}

// The pool gets the path of a template, not an object, so that path has to be registered by
// RegisterEffectTemplates.
ObjectPool* Pool(const std::string& name, engine::Transform* parent, const std::string& path, int startCount = 3) {
    auto* pool = engine::GameObject::Create(name, parent)->AddComponent<ObjectPool>();
    pool->path = path;
    pool->startCount = startCount;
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
    // Gives parsHand0 and parsHand1, both set from the single entry "parsHand", so a change to
    // that entry affects both.
    for (int i = 0; i < 2; ++i) m->parsHand[size_t(i)] = Particles("parsHand" + std::to_string(i), t, "parsHand");
    // A fight's exchanges keep up to about eight damage texts rising at once: all made while the fight loads.
    m->textDame = Pool("textDame", t, EffectPaths::kTextDame, 8);
    m->textHit = Pool("textHit", t, EffectPaths::kTextHit);
    m->textLogKill = Pool("textLogKill", t, EffectPaths::kTextLogKill);
    m->parBloodBreak = Pool("parBloodBreak", t, EffectPaths::kBloodBreak);
    auto* green = engine::GameObject::Create("posGreen", t);
    // A local position: the point sits 4 units above the manager's origin and follows it when it
    // moves.
    green->transform()->SetLocalPosition({0, 4});
    m->posGreen = green->transform();
    return root;
}

// Does not go through Particles: loop and rateOverTime are not preset here, so the component's own
// values hold unless the entry "BloodBreak" changes them.
engine::GameObject* BuildBloodBreak() {
    auto* go = engine::GameObject::Create("BloodBreak");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = engine::ParticleSpace::World;
    ApplyParticleSettings(*ps, Section("particles", "BloodBreak"), "BloodBreak");
    go->AddComponent<BloodBreak>()->parS = ps;
    return go;
}

// Only a particle system with no script beside it. As playOnAwake is off, nothing built here
// starts it. The component's own rateOverTime is kept unless the entry sets one.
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
    // The order must match the indices of Mrk::circles: 0 is the player's circle and 1 the
    // enemies', as Mrk::Player and Mrk::Enemy use them.
    const char* names[] = {"CirclePlayer", "CircleEnemy"};
    for (int i = 0; i < 2; ++i) {
        auto* go = engine::GameObject::Create(names[i], root->transform());
        auto* col = go->AddComponent<engine::CircleCollider2D>();
        col->SetIsTrigger(true);
        // Starts almost at a point; the largest radius comes from maxRadius below.
        col->SetRadius(0.001f);
        auto* c = go->AddComponent<CirlceMrk>();
        c->circle = col;
        // Both circles read the same entry, so they share speed and maxRadius. The component's own
        // values are the fallbacks.
        auto r = Reader(j, "markers.CirlceMrk");
        c->speed = r.Float("speed", c->speed, 0, 1000);
        c->maxRadius = r.Float("maxRadius", c->maxRadius, 0, 100);
        mrk->circles[size_t(i)] = c;
        // Only the circle is switched off; the root with the Mrk component is left active.
        go->SetActive(false);
    }
    return root;
}

}  // namespace

// Numeric fields pass their present value as the fallback, so the result depends on what the
// builder set beforehand. The two numbers after it are the range given to the reader.
void ApplyParticleSettings(engine::ParticleSystem& ps, const nlohmann::json& entry, const std::string& name) {
    // Section checks that the section is an object but not the entry itself, so an entry of
    // another kind ends here and changes nothing.
    if (!entry.is_object()) return;
    auto j = Reader(entry, name);
    ps.duration = j.Float("duration", ps.duration, 0, 3600);
    ps.loop = j.Bool("loop", ps.loop);
    ps.startLifetime = j.Float("startLifetime", ps.startLifetime, 0, 600);
    // Two forms are accepted: [2, 5] sets the lower speed to 2 and the upper to 5, while a plain 3
    // sets both to 3. Without the key the range stays as it was.
    if (auto* speed = j.Find("startSpeed"); speed && speed->is_array()) {
        engine::Vec2 range = j.Vector("startSpeed", {ps.startSpeedMin, ps.startSpeedMax}, -1000, 1000);
        ps.startSpeedMin = range.x;
        ps.startSpeedMax = range.y;
    } else if (speed) {
        ps.startSpeedMin = ps.startSpeedMax = j.Float("startSpeed", ps.startSpeedMin, -1000, 1000);
    }
    ps.startSize = j.Float("startSize", ps.startSize, 0, 100);
    ps.gravityModifier = j.Float("gravityModifier", ps.gravityModifier, -100, 100);
    ReadColor(j, "startColor", ps.startColor);
    ReadColor(j, "endColor", ps.endColor);
    ps.coneAngle = j.Float("coneAngle", ps.coneAngle, 0, 360);
    ps.rateOverTime = j.Float("rateOverTime", ps.rateOverTime, 0, 10000);
    ps.maxParticles = j.Int("maxParticles", ps.maxParticles, 0, 10000);
    ps.useUnscaledTime = j.Bool("useUnscaledTime", ps.useUnscaledTime);
    // The presence test keeps the builder's choice when the key is absent; once present, any
    // string other than "local" means world space.
    if (j.Has("simulationSpace"))
        ps.simulationSpace = j.String("simulationSpace") == "local" ? engine::ParticleSpace::Local : engine::ParticleSpace::World;
    // A list replaces the present bursts as a whole, so an empty list removes them. A value that
    // is not a list leaves them alone, because the clearing comes after the check.
    if (j.Has("bursts") && j.Find("bursts")->is_array()) {
        ps.bursts.clear();
        for (auto& b : j.Items("bursts", 64)) {
            // The kinds are checked before reading, since the fallbacks of 0 would otherwise turn
            // a bad entry into a burst. For example, [0.5, 20] adds a burst of 20 at time 0.5,
            // while [0.5, "20"] is logged and skipped.
            if (b.IsArray() && b.Size() == 2 && b.Node()[0].is_number() && b.Node()[1].is_number())
                ps.bursts.push_back({b.Float(0, 0, 0, 3600), b.Int(1, 0, 0, 10000)});
            else
                j.Warn("bursts", "holds an entry that is not [time, count]; it is skipped");
        }
    }
    // Loaded only when named, so a sprite set earlier survives an entry without this key.
    if (j.Has("sprite")) ps.sprite = engine::Sprite::Load(j.String("sprite"));
    ps.sortingLayerName = j.String("sortingLayer", ps.sortingLayerName);
    ps.sortingOrder = j.Int("sortingOrder", ps.sortingOrder, -32768, 32767);
}

// Sets the look only, not the words. For the floating texts the colour read here becomes the base
// colour that SetTextNormal shows.
void ApplyTextStyle(engine::WorldText& text, const nlohmann::json& entry, const std::string& name) {
    if (!entry.is_object()) return;
    auto j = Reader(entry, name);
    text.size = j.Float("size", text.size, 0, 1000);
    ReadColor(j, "color", text.color);
    text.sortingLayerName = j.String("sortingLayer", text.sortingLayerName);
    text.sortingOrder = j.Int("sortingOrder", text.sortingOrder, -32768, 32767);
}

void RegisterEffectTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate(EffectPaths::kEffectManager, BuildEffectManager);
    // The three texts share one builder, so each lambda supplies the name that picks its style.
    Resources::RegisterTemplate(EffectPaths::kTextDame, [] { return FloatingText("TextDame"); });
    Resources::RegisterTemplate(EffectPaths::kTextHit, [] { return FloatingText("TextHit"); });
    Resources::RegisterTemplate(EffectPaths::kTextLogKill, [] { return FloatingText("TextLogKill"); });
    Resources::RegisterTemplate(EffectPaths::kBloodBreak, BuildBloodBreak);
    Resources::RegisterTemplate(EffectPaths::kEffectWin, BuildEffectWin);
    Resources::RegisterTemplate(EffectPaths::kMrk, BuildMrk);
}

}  // namespace game
