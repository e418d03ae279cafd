// Building the reflex parts on a fighter's limbs from the designer table.
#include "game/fighters/motion/LimbReflexes.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/body/RgContainer.h"
#include "game/fighters/hits/CacheAttack.h"
#include "game/fighters/motion/AutoAttack.h"
#include "game/fighters/motion/TriggerAttack.h"

namespace game {

namespace {

using engine::Vec2;

// Reflex parts sit on a limb a few world units long: positions and sizes from the table are kept to these bounds.
constexpr float kMaxReach = 5;  // world units
// Lower bound of the reach and fist radii, in world units, so a zero or negative value in the
// table cannot give a circle without size.
constexpr float kMinSize = 0.02f;

// One "dart" row. The numbers here stand in for keys the row leaves out; `at` is in the limb's
// local space.
struct Dart {
    BodyID limb = BodyID::None;
    Vec2 at;
    float reach = 1.5f, fist = 0.15f, mass = 1;
};

// One "push" row. Unlike the other values, `points` has no usable default: ReadSide drops a row
// that does not give exactly two.
struct Push {
    BodyID limb = BodyID::None;
    Vec2 at;
    float reach = 0.9f, ratio = 1;
    std::array<Vec2, 2> points{};
};

struct Side {
    std::vector<Dart> darts;
    std::vector<Push> pushes;
};

struct Table {
    Side enemy, player;
};

// Compares the row's "limb" text with the names of ids 1 to 13. An empty result tells ReadSide to
// drop this row and go on with the next.
std::optional<BodyID> LimbOf(const engine::JsonReader& j) {
    std::string name = j.String("limb");
    for (int i = 1; i < 14; ++i)
        if (name == Name(BodyID(i))) return BodyID(i);
    j.Warn("limb", "names no limb (\"" + engine::Excerpt(name) + "\"); the row is skipped");
    return std::nullopt;
}

Side ReadSide(const engine::JsonReader& j) {
    Side side;
    for (auto& row : j.Items("dart", 16)) {
        auto limb = LimbOf(row);
        if (!limb) continue;
        Dart d;
        d.limb = *limb;
        d.at = row.Vector("at", {}, -kMaxReach, kMaxReach);
        d.reach = row.Float("reach", d.reach, kMinSize, kMaxReach);
        d.fist = row.Float("fist", d.fist, kMinSize, 1);
        d.mass = row.Float("mass", d.mass, 0.05f, 100);
        side.darts.push_back(d);
    }
    for (auto& row : j.Items("push", 16)) {
        auto limb = LimbOf(row);
        if (!limb) continue;
        Push p;
        p.limb = *limb;
        p.at = row.Vector("at", {}, -kMaxReach, kMaxReach);
        p.reach = row.Float("reach", p.reach, kMinSize, kMaxReach);
        p.ratio = row.Float("ratio", p.ratio, 0, 10);
        auto points = row.List("points");
        // Checked before the row is stored, because AddPush makes a point object from both entries
        // without looking at them again.
        if (points.Size() != 2) {
            row.Warn("points", "needs two points; the row is skipped");
            continue;
        }
        for (int i = 0; i < 2; ++i) p.points[size_t(i)] = points.Vector(i, {}, -kMaxReach, kMaxReach);
        side.pushes.push_back(p);
    }
    return side;
}

// Parses the asset through the resource cache, under the same path as the key. A null result means
// no table, and Add then leaves the fighter without reflex parts.
std::shared_ptr<const Table> LoadTable() {
    return engine::Resources::Cached<const Table>(LimbReflexes::kPath, []() -> std::shared_ptr<const Table> {
        auto j = engine::Resources::LoadJson(LimbReflexes::kPath);
        if (!j) return nullptr;
        engine::JsonReader r(*j, "Fighter/Reflexes.json");
        auto t = std::make_shared<Table>();
        t->enemy = ReadSide(r.Object("Enemy"));
        t->player = ReadSide(r.Object("Player"));
        return t;
    });
}

/// A child of `limb` at `at` with a kinematic body of its own that follows the limb, in the fighter's group.
engine::GameObject* PartOn(PartBody& limb, const std::string& name, Vec2 at, int group) {
    auto* go = engine::GameObject::Create(name, limb.transform());
    go->SetLayer(RgContainer::kLayerInPlay);
    go->transform()->SetLocalPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // Matters once AutoAttack turns a fist's body dynamic for a dart: gravity would then pull it
    // off its line.
    rb->SetGravityScale(0);
    rb->SetCollisionGroup(group);
    // Kinematic, so forces and contacts do not move the part and it stays where its parent limb
    // carries it.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return go;
}

// Builds a fist from two circles on one body: a small solid one that strikes and a wide trigger
// that senses, 0.15 and 1.5 units in radius by default. AutoAttack is added after the parts it
// refers to and gets them assigned here.
void AddDart(PartBody& limb, const Dart& d, int group) {
    auto* go = PartOn(limb, std::string(Name(d.limb)) + "Fist", d.at, group);
    go->tag = "Attack";
    auto* rb = go->GetComponent<engine::Rigidbody2D>();
    rb->SetMass(d.mass);
    auto* shape = go->AddComponent<engine::CircleCollider2D>();
    shape->SetRadius(d.fist);
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(d.reach);
    trigger->SetIsTrigger(true);
    auto* joint = go->AddComponent<engine::FixedJoint2D>();
    // AutoAttack finds its limb through this connection even though the joint is off; without it
    // the fist would record no resting place and would not be put back after a dart.
    joint->SetConnectedBody(limb.rg2d.get());
    joint->enabled = false;
    go->AddComponent<CacheAttack>();  // its attack is the limb's, taken at each dart
    auto* aa = go->AddComponent<AutoAttack>();
    aa->rg2d = rb;
    aa->fixedJoint2D = joint;
    // Has to be the solid circle, not the trigger: AutoAttack switches this shape off at rest, and
    // a disabled trigger could no longer start a dart.
    aa->hitShape = shape;
    // The hinge connects the limb to the body it hangs from. A limb without a hinge leaves tArm
    // unset.
    if (limb.hj2d && limb.hj2d->ConnectedBody()) aa->tArm = limb.hj2d->ConnectedBody()->transform();
    // Starts as a child of the fist; AutoAttack detaches it at the first dart, so that it keeps
    // its place while the fist flies toward it.
    aa->LocalTarget = engine::GameObject::Create("LocalTarget", go->transform())->transform();
    // The fist drawn over the end of the limb, in the limb's colour, so that a dart shows.
    if (auto* main = limb.sprMain.get()) {
        auto* look = engine::GameObject::Create("Sprite", go->transform());
        // Scale is the diameter: a fist of radius 0.15 gets 0.3, which matches the collider if the
        // sprite is one unit across.
        look->transform()->SetLocalScale({2 * d.fist, 2 * d.fist});
        auto* sr = look->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("Shapes/Circle");
        sr->color = main->color;
        sr->sortingLayerName = main->sortingLayerName;
        sr->sortingOrder = main->sortingOrder + 2;
    }
}

// Builds a sensing part with a trigger and no solid shape, so it strikes nothing itself.
void AddPush(PartBody& limb, const Push& p, int group) {
    auto* go = PartOn(limb, std::string(Name(p.limb)) + "Push", p.at, group);
    auto* trigger = go->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(p.reach);
    trigger->SetIsTrigger(true);
    auto* ta = go->AddComponent<TriggerAttack>();
    // The limb's body, not the part's own kinematic one, on which a force would have no effect.
    ta->rg2d = limb.rg2d;
    ta->ratio = p.ratio;
    for (size_t i = 0; i < 2; ++i) {
        // Children of the limb rather than of the part, so the table's points are measured from
        // the limb's origin, as `at` is, and turn with the limb.
        auto* point = engine::GameObject::Create(i == 0 ? "posAT0" : "posAT1", limb.transform());
        point->transform()->SetLocalPosition(p.points[i]);
        ta->posAT[i] = point->transform();
    }
}

}  // namespace

// Picks the table half and the collision group by the same test, so the two always agree; a side
// other than Player counts as enemy. The limbs and their bodies must exist before this is called.
void LimbReflexes::Add(const FighterBuild& b) {
    if (!b.root) return;
    auto table = LoadTable();
    if (!table) return;
    const bool player = b.side == ClassChar::Player;
    const Side& side = player ? table->player : table->enemy;
    const int group = player ? FighterTemplate::kPlayerGroup : FighterTemplate::kEnemyGroup;
    // Gives null for a limb that is absent, null or without a body, since AddDart and AddPush hand
    // the limb's body on unchecked.
    auto limbOf = [&](BodyID id) -> PartBody* {
        auto it = b.limbs.find(id);
        return it != b.limbs.end() && it->second && it->second->rg2d ? it->second : nullptr;
    };
    // Rows are not merged: two rows naming the same limb give it two separate parts.
    for (const Dart& d : side.darts)
        if (auto* limb = limbOf(d.limb)) AddDart(*limb, d, group);
    for (const Push& p : side.pushes)
        if (auto* limb = limbOf(p.limb)) AddPush(*limb, p, group);
}

}  // namespace game
