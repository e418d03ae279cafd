// Builds the fighters from the skeleton and the heroes' looks; registers the templates.
#include "game/fighters/body/FighterTemplate.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/body/AutoGravity.h"
#include "game/fighters/body/BodyConfig.h"
#include "game/fighters/body/BodyType.h"
#include "game/fighters/body/Head.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/body/StatusKv.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/health/PlayerShield.h"
#include "game/fighters/stats/CharacterConfig.h"

namespace game {

namespace {

using engine::Vec2;
using nlohmann::json;

// Turns two JSON assets, a skeleton shared by all heroes and a look per hero, into a complete
// fighter: a root, a Body object and one jointed, drawn capsule per limb. ParseSkeleton checks the
// limbs and keeps them in file order, and Build relies on that order to find the body each limb
// hangs from. Build then hands the finished object to the registered extensions, which share one
// list for the whole program. RegisterTemplates ties Build to the resource paths by which fighters
// are requested.
struct LimbDef {
    BodyID id = BodyID::None;
    BodyType type = BodyType::None;
    BodyID connect = BodyID::None;
    Vec2 joint, origin, size{0.3f, 1}, offset;
    float angle = 0;
    bool horizontal = false, head = false;
    float gravityScale = 1;
    std::string colour;
};

// The member values double as defaults: ParseSkeleton passes them as fallbacks, so an absent key
// leaves them in place. Lengths are in world units before the hero's scale is applied.
struct Skeleton {
    float rootMass = 12, rootLinearDrag = 2, rootAngularDrag = 5, rootGravity = 0, rootRadius = 0.3f;
    Vec2 body;
    BodyID centerLimb = BodyID::BodyT;
    Vec2 centerOffset;
    Vec2 groundLeft{-1, -1}, groundRight{1, -1};
    float groundRadius = 0.4f;
    std::vector<LimbDef> limbs;
};

// The map goes from the colour key a limb names to its tint. Build paints a limb grey when its key
// is not here.
struct Look {
    std::map<std::string, engine::Color> colours;
    float scale = 1, bulk = 1, head = 1;
    engine::Color outline{0.11f, 0.13f, 0.19f, 1};
};

// A skeleton is a few world units tall: geometry from the data is kept to these bounds, so that no absurd
// value reaches the physics engine (Box2D stops the program on shapes it cannot handle).
constexpr float kMaxReach = 10;    // world units from the root
constexpr float kMinLimb = 0.01f;  // world units
constexpr float kMaxLimb = 10;     // world units
constexpr float kMaxMass = 1000;   // kilograms
constexpr float kMaxDrag = 1000;
constexpr float kMaxGravity = 10;  // times the world's gravity

// Gives nullopt both for an absent key and for an unknown name. BodyID::None is a valid result,
// which callers treat differently: it is refused as a limb's own id but accepted as "connect",
// where it means the root.
std::optional<BodyID> ReadBodyID(const engine::JsonReader& j, const char* key) {
    if (!j.Has(key)) return std::nullopt;
    std::string name = j.String(key);
    for (int i = 0; i < 14; ++i)
        if (name == Name(BodyID(i))) return BodyID(i);
    return std::nullopt;
}

std::shared_ptr<Skeleton> ParseSkeleton(const engine::JsonReader& j) {
    auto s = std::make_shared<Skeleton>();
    auto r = j.Object("root");
    s->rootMass = r.Float("mass", s->rootMass, 0, kMaxMass);
    s->rootLinearDrag = r.Float("linearDrag", s->rootLinearDrag, 0, kMaxDrag);
    s->rootAngularDrag = r.Float("angularDrag", s->rootAngularDrag, 0, kMaxDrag);
    s->rootGravity = r.Float("gravityScale", s->rootGravity, -kMaxGravity, kMaxGravity);
    s->rootRadius = r.Float("colliderRadius", s->rootRadius, kMinLimb, kMaxLimb);
    // The range allows 0, which would leave the root without mass, so 0 falls back to the default
    // of 12.
    if (!(s->rootMass > 0)) s->rootMass = 12;
    s->body = j.Vector("body", {}, -kMaxReach, kMaxReach);
    if (j.Has("center")) {
        auto c = j.Object("center");
        s->centerLimb = ReadBodyID(c, "limb").value_or(BodyID::BodyT);
        s->centerOffset = c.Vector("offset", {}, -kMaxReach, kMaxReach);
    }
    auto g = j.Object("checkGround");
    s->groundLeft = g.Vector("left", s->groundLeft, -kMaxReach, kMaxReach);
    s->groundRight = g.Vector("right", s->groundRight, -kMaxReach, kMaxReach);
    s->groundRadius = g.Float("radius", s->groundRadius, kMinLimb, kMaxLimb);
    // Indexed by the BodyID value. An entry is set once that body is accepted, so it answers both
    // "is this a duplicate?" and "may a later limb hang from it?".
    bool seen[14] = {};
    seen[0] = true;  // the root
    if (!j.Has("limbs") || !j.Find("limbs")->is_array()) {
        spdlog::error("{}: no limbs", j.File());
        return nullptr;
    }
    for (auto& l : j.Items("limbs", 64)) {
        LimbDef limb;
        auto id = ReadBodyID(l, "id");
        auto connect = ReadBodyID(l, "connect");
        // With duplicate ids the first accepted entry wins.
        if (!id || *id == BodyID::None || seen[int(*id)]) {
            l.Warn("id", "is not a new limb name (\"" + engine::Excerpt(l.String("id", "?")) + "\"); the limb is skipped");
            continue;
        }
        // Parents must come before children in the file. A skipped limb is not marked as seen, so
        // limbs that connect to it are skipped as well, down the whole chain.
        if (!connect || !seen[int(*connect)]) {
            l.Warn("connect", std::string("of limb ") + Name(*id) + " names no body built before it; the limb is skipped");
            continue;
        }
        limb.id = *id;
        limb.connect = *connect;
        limb.type = BodyTypeFromName(l.String("type", "None")).value_or(BodyType::None);
        limb.joint = l.Vector("joint", {}, -kMaxReach, kMaxReach);
        // Without an origin the limb's object sits on its joint, and the hinge anchor in Build
        // comes out at the limb's local (0, 0).
        limb.origin = l.Vector("origin", limb.joint, -kMaxReach, kMaxReach);
        limb.angle = l.Float("angle", 0, -360, 360);
        limb.size = l.Vector("size", limb.size, kMinLimb, kMaxLimb);
        limb.offset = l.Vector("offset", {}, -kMaxReach, kMaxReach);
        limb.horizontal = l.Bool("horizontal", false);
        limb.head = l.Bool("head", false);
        limb.gravityScale = l.Float("gravityScale", 1, -kMaxGravity, kMaxGravity);
        limb.colour = l.String("colour");
        seen[int(limb.id)] = true;
        s->limbs.push_back(limb);
    }
    // A missing limb is only reported; the fighter is still built from the others.
    for (int i = 1; i < 14; ++i)
        if (!seen[i]) spdlog::warn("Fighter/Skeleton: no limb {}", Name(BodyID(i)));
    return s;
}

// The parsed skeleton is shared through the cache, so it is handed out as const and Build works on
// scaled copies of its values.
std::shared_ptr<const Skeleton> LoadSkeleton() {
    return engine::Resources::Cached<const Skeleton>("Fighter/Skeleton", []() -> std::shared_ptr<const Skeleton> {
        auto j = engine::Resources::LoadJson("Fighter/Skeleton");
        if (!j) return nullptr;
        return ParseSkeleton(engine::JsonReader(*j, "Fighter/Skeleton.json"));
    });
}

// Applies the data in layers: the side's outline, then the hero's own colours and proportions,
// then the zombie colours. A hero without an entry returns before the last two, so its zombie is
// plain grey too, though the outline still holds.
Look LookOf(CharacterID hero, ClassChar side, bool zombie) {
    Look look;
    auto file = engine::Resources::LoadJson("Fighter/Looks");
    if (!file) return look;
    engine::JsonReader j(*file, "Fighter/Looks.json");
    if (auto* c = j.Object("outline").Find(side == ClassChar::Player ? "Player" : "Enemy"))
        look.outline = engine::ColorFromJson(*c).value_or(look.outline);
    auto h = j.Object("heroes").Object(Name(hero));
    if (!h.Has("scale") && h.Node().empty()) {
        engine::Log::WarnOnce(std::string("look:") + Name(hero),
                              std::string("Fighter/Looks: no look for ") + Name(hero) + "; grey");
        return look;
    }
    // Colours share the node with the numbers "scale", "bulk" and "head", hence the string test.
    for (auto& [key, value] : h.Node().items()) {
        if (value.is_string())
            if (auto c = engine::ColorFromJson(value)) look.colours[key] = *c;
    }
    look.scale = h.Float("scale", 1, 0.5f, 2.f);
    look.bulk = h.Float("bulk", 1, 0.5f, 2.f);
    look.head = h.Float("head", 1, 0.5f, 2.f);
    // Replaces only the keys listed under "zombie"; any other colour stays the hero's.
    if (zombie)
        if (auto* z = j.Find("zombie"); z && z->is_object())
            for (auto& [key, value] : z->items())
                if (auto c = engine::ColorFromJson(value)) look.colours[key] = *c;
    return look;
}

// Clamping keeps each channel at two digits. The default outline, for example, gives 0.11 * 255 =
// 28.05, rounded to 28 or 1C, and the whole colour becomes #1C2130FF.
std::string Hex(engine::Color c) {
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char buf[16];
    snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

/// A capsule image of `size` world units (100 pixels a unit), white with an outline, drawn once per size.
std::shared_ptr<engine::Sprite> CapsuleSprite(Vec2 size, engine::Color outline, float outlineWidth, engine::Color fill) {
    // A limb of 0.3 by 1 units becomes 30 by 100 pixels. The lower limit of 2 keeps very small
    // limbs from rounding to an empty image.
    int w = std::max(2, int(std::lround(size.x * 100))), h = std::max(2, int(std::lround(size.y * 100)));
    // The key must hold every input that alters the image; leaving one out would give two
    // different capsules the same cached sprite.
    std::string key = "fighter-capsule:" + std::to_string(w) + "x" + std::to_string(h) + ":" + Hex(outline) + ":" +
                      std::to_string(outlineWidth) + ":" + Hex(fill);
    return engine::Resources::Cached<engine::Sprite>(key, [=]() {
        json recipe = {{"shape", "capsule"},          {"width", w},        {"height", h},
                       {"pixelsPerUnit", 100},        {"fill", Hex(fill)}, {"outline", Hex(outline)},
                       {"outlineWidth", outlineWidth}};
        return engine::Sprite::FromRecipe(recipe, key);
    });
}

engine::SpriteRenderer* AddSprite(engine::GameObject* go, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                                  int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->color = color;
    sr->sortingLayerName = "p1";
    sr->sortingOrder = order;
    return sr;
}

// Ids count up from 1 and are not reused, even after ClearExtensions, so an old id cannot remove a
// newer extension.
struct Extensions {
    int next = 1;
    std::vector<std::pair<int, FighterTemplate::Extension>> list;
};
// A function-local static is created on first use, so an extension may be added even during the
// static initialisation of another source file.
Extensions& Exts() {
    static Extensions e;
    return e;
}

}  // namespace

std::string FighterTemplate::PlayerPath(CharacterID hero) { return std::string("CharacterPrefabs/") + Name(hero); }
std::string FighterTemplate::EnemyPath(CharacterID hero) { return std::string("EnemiesPrefabs/") + Name(hero) + "_Enemy"; }
std::string FighterTemplate::ZombiePath(CharacterID hero) { return EnemyPath(hero) + "_Zombie"; }

engine::GameObject* FighterTemplate::Build(CharacterID hero, ClassChar side, bool zombie) {
    auto sk = LoadSkeleton();
    if (!sk) {
        engine::Log::WarnOnce("fighter-skeleton", "Fighter/Skeleton missing or unreadable: no fighter can be built");
        return nullptr;
    }
    const bool player = side == ClassChar::Player;
    // The zombie flag counts only for enemies; a player fighter ignores it.
    const Look look = LookOf(hero, side, zombie && side == ClassChar::Enemy);
    const float s = look.scale;
    const int group = player ? kPlayerGroup : kEnemyGroup;
    const int layerInPlay = RgContainer::kLayerInPlay;

    auto* root = engine::GameObject::Create(player ? Name(hero) : std::string(Name(hero)) + "_Enemy");
    if (player) root->tag = "Player";
    root->SetLayer(layerInPlay);
    auto* rootRb = root->AddComponent<engine::Rigidbody2D>();
    rootRb->SetMass(sk->rootMass);
    rootRb->SetLinearDrag(sk->rootLinearDrag);
    rootRb->SetAngularDrag(sk->rootAngularDrag);
    rootRb->SetGravityScale(sk->rootGravity);
    rootRb->SetCollisionGroup(group);
    // The root's own shape only gives it a turning inertia: a trigger, so it never blocks anything.
    auto* rootShape = root->AddComponent<engine::CircleCollider2D>();
    rootShape->SetRadius(sk->rootRadius * s);
    rootShape->SetIsTrigger(true);
    root->AddComponent<StatusKv>()->classChar = side;
    root->AddComponent<RgContainer>();
    auto* config = root->AddComponent<CharacterConfig>();
    config->characterID = hero;
    root->AddComponent<HealthScript>();
    root->AddComponent<RagdollControl>()->rg2d = rootRb;
    auto* autoGravity = root->AddComponent<AutoGravity>();

    Vec2 bodyPos = sk->body * s;
    auto* body = engine::GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition(bodyPos);

    auto* ground = engine::GameObject::Create("checkGround", root->transform());
    for (auto [name, at] : {std::pair{"Left", sk->groundLeft}, std::pair{"Right", sk->groundRight}}) {
        auto* side_ = engine::GameObject::Create(name, ground->transform());
        side_->transform()->SetLocalPosition(at * s);
        auto* trigger = side_->AddComponent<engine::CircleCollider2D>();
        trigger->SetRadius(sk->groundRadius * s);
        trigger->SetIsTrigger(true);
    }

    FighterBuild build{root, side, hero, {}};
    std::map<BodyID, engine::GameObject*> objects;
    objects[BodyID::None] = root;
    for (const LimbDef& limb : sk->limbs) {
        auto cfg = BodyConfig::Load(side, limb.id);
        auto* go = engine::GameObject::Create(Name(limb.id), body->transform());
        go->SetLayer(layerInPlay);
        if (limb.type != BodyType::None) go->tag = Name(limb.type);
        // Skeleton points are relative to the root, but the limb is a child of Body, so Body's
        // position is subtracted. With body y 1, origin y 2 and scale 1.5, the local y is 3 - 1.5
        // = 1.5, and Body's own 1.5 brings it back to 3.
        go->transform()->SetLocalPosition(limb.origin * s - bodyPos);
        go->transform()->SetLocalRotation(limb.angle);

        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetMass(cfg->mass);
        rb->SetGravityScale(limb.gravityScale);
        rb->SetCollisionGroup(group);

        // Bulk thickens a limb without lengthening it, and a head takes its own factor on both
        // axes. With scale 1.2 and bulk 1.5, an upright limb of 0.3 by 1 becomes 0.54 by 1.2. For
        // a horizontal limb the thickness is y, so the factors swap.
        float sizeScale = limb.head ? s * look.head : s;
        float widthScale = limb.head ? sizeScale : s * look.bulk;
        Vec2 size = limb.horizontal ? Vec2{limb.size.x * sizeScale, limb.size.y * widthScale}
                                    : Vec2{limb.size.x * widthScale, limb.size.y * sizeScale};
        Vec2 offset = limb.offset * sizeScale;
        auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
        capsule->SetDirection(limb.horizontal ? engine::CapsuleDirection2D::Horizontal : engine::CapsuleDirection2D::Vertical);
        capsule->SetSize(size);
        capsule->SetOffset(offset);
        capsule->SetSharedMaterial(cfg->phyMa2D);

        // A connect of None finds the root, which was put in the map before the loop.
        engine::Rigidbody2D* connected =
            objects.count(limb.connect) ? objects[limb.connect]->GetComponent<engine::Rigidbody2D>() : rootRb;
        auto* hinge = go->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(connected);
        // The joint is given relative to the root but passed as a world point. This holds only
        // while the root is unmoved at the world origin, so do not place the fighter before its
        // hinges are made.
        hinge->SetAnchor(go->transform()->InverseTransformPoint(limb.joint * s));
        engine::FixedJoint2D* fixed = nullptr;
        if (cfg->bAddFixedJoint) {
            fixed = go->AddComponent<engine::FixedJoint2D>();
            fixed->SetConnectedBody(connected);
            fixed->SetFrequency(cfg->frequency);
            fixed->SetDampingRatio(cfg->dampingRatio);
        }

        // The sprite chain: main sprite, its hit flash (hidden), and the flash's bone overlay.
        engine::Color colour =
            look.colours.count(limb.colour) ? look.colours.at(limb.colour) : engine::Color{0.6f, 0.6f, 0.62f, 1};
        int order = limb.id == BodyID::Head && config->bFixOderLayerForHead ? 150 : cfg->orderInLayer;
        auto* main = engine::GameObject::Create("Sprite", go->transform());
        main->transform()->SetLocalPosition(offset);
        // The fill is white so that the renderer's colour can tint it, which lets limbs of equal
        // size and outline share one image whatever their colour.
        auto* sprMain = AddSprite(main, CapsuleSprite(size, look.outline, 3, engine::Color::White()), colour, order);
        auto* hitGo = engine::GameObject::Create("Hit", main->transform());
        auto* sprHit = AddSprite(hitGo, CapsuleSprite(size, engine::Color::White(), 0, engine::Color::White()),
                                 engine::Color::White(), order);
        auto* boneGo = engine::GameObject::Create("Bone", hitGo->transform());
        Vec2 boneSize = limb.horizontal ? Vec2{size.x * 0.8f, size.y * 0.4f} : Vec2{size.x * 0.4f, size.y * 0.8f};
        auto* sprBone = AddSprite(
            boneGo, CapsuleSprite(boneSize, engine::Color{0.55f, 0.52f, 0.47f, 1}, 2, engine::Color{0.96f, 0.95f, 0.9f, 1}),
            engine::Color::White(), order + 1);
        // Switching off Hit also hides Bone, its child, so one switch controls the whole flash.
        hitGo->SetActive(false);

        auto* part = go->AddComponent<PartBody>();
        part->bodyId = limb.id;
        part->bodyType = limb.type;
        part->hj2d = hinge;
        part->rg2d = rb;
        part->colls = {capsule};
        part->fixedJoint = fixed;
        part->sprMain = sprMain;
        // The main sprite comes first, then flash and bone; a head adds its eye as a fourth entry
        // below.
        part->sprs = {sprMain, sprHit, sprBone};
        if (limb.id == BodyID::Head) {
            go->AddComponent<Head>();
            // An eye, so that the stick figure shows which way it faces.
            auto* eye = engine::GameObject::Create("Eye", main->transform());
            eye->transform()->SetLocalPosition(Vec2{size.x * 0.25f, size.y * 0.08f});
            // Both sides derive from the width, so the eye stays round on a tall head. A width of
            // 0.6 gives an eye 0.084 across, set 0.15 towards +x.
            Vec2 eyeSize{size.x * 0.14f, size.x * 0.14f};
            part->sprs.push_back(AddSprite(eye, CapsuleSprite(eyeSize, engine::Color::Clear(), 0, engine::Color::White()),
                                           look.outline, order + 1));
        }
        // Recorded at the end of each pass, so that later limbs can connect to this one and the
        // extensions can find its PartBody.
        objects[limb.id] = go;
        build.limbs[limb.id] = part;
    }

    // If the chosen limb was skipped in parsing, the point hangs from the root, so AutoGravity
    // still has a height to read.
    auto* centreLimb = objects.count(sk->centerLimb) ? objects[sk->centerLimb] : root;
    auto* centre = engine::GameObject::Create("tCenter", centreLimb->transform());
    centre->transform()->SetLocalPosition(sk->centerOffset * s);
    autoGravity->tCenter = centre->transform();

    // Looping over a copy keeps the iterators valid when the list changes. An extension added
    // during this loop first runs for the next fighter, and one removed during it still runs for
    // this one.
    auto list = Exts().list;  // an extension may add another
    for (auto& [id, ext] : list)
        if (ext) ext(build);
    return root;
}

void FighterTemplate::RegisterTemplates() {
    for (int i = 1; i <= 15; ++i) {
        auto hero = CharacterID(i);
        // The hero is captured by value because the loop variable is gone by the time the template
        // is used.
        engine::Resources::RegisterTemplate(PlayerPath(hero), [hero] { return Build(hero, ClassChar::Player); });
        engine::Resources::RegisterTemplate(EnemyPath(hero), [hero] { return Build(hero, ClassChar::Enemy); });
        engine::Resources::RegisterTemplate(ZombiePath(hero), [hero] { return Build(hero, ClassChar::Enemy, true); });
    }
    engine::Resources::RegisterTemplate("Effects/Shield", [] {
        auto* go = engine::GameObject::Create("Shield");
        go->AddComponent<PlayerShield>();
        auto* ring = engine::GameObject::Create("Ring", go->transform());
        ring->transform()->SetLocalScale({2.1f, 2.1f});
        auto* sr = ring->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("ui/Ring");
        sr->color = engine::Color{0.55f, 0.9f, 1.f, 0.85f};
        sr->sortingLayerName = "p1";
        // Above the fixed head order of 150 and the eye at 151.
        sr->sortingOrder = 200;
        return go;
    });
}

// Extensions run in the order they were added and affect only fighters built afterwards. Keep the
// returned id, as RemoveExtension needs it.
int FighterTemplate::AddExtension(Extension extension) {
    int id = Exts().next++;
    Exts().list.emplace_back(id, std::move(extension));
    return id;
}

// An unknown or already removed id changes nothing, and the remaining extensions keep their order.
void FighterTemplate::RemoveExtension(int id) {
    auto& l = Exts().list;
    std::erase_if(l, [id](auto& e) { return e.first == id; });
}

void FighterTemplate::ClearExtensions() { Exts().list.clear(); }

}  // namespace game
