// The weapons' templates and their place in the fighters and the fight scene.
#include "game/combat/weapons/WeaponsSetup.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRecipe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/WeaponGift.h"
#include "game/combat/weapons/BotWeaponButtons.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/combat/weapons/PlayerWeaponPick.h"
#include "game/combat/weapons/TriggerWeapon.h"
#include "game/combat/weapons/WeaponConnect.h"
#include "game/combat/weapons/WeaponControl.h"
#include "game/combat/weapons/WeaponManager.h"
#include "game/combat/weapons/WeaponPick.h"
#include "game/combat/weapons/WeaponPlayer.h"
#include "game/combat/weapons/WeaponPlayerCantro.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/shell/core/ObjectPool.h"

namespace game::WeaponsSetup {

namespace {

/// Where a hand grips, in the hand limb's frame (the fist's end of its capsule), world units.
constexpr engine::Vec2 kGripPoint{0, -0.75f};
// Register makes templates for the WeaponID values 1 to 17; an id above that gets none until this
// is raised.
constexpr int kWeaponCount = 17;

/// A second part hanging from the blade's end on a chain: the number of links, each link's length, the part's
/// radius and mass, and its colour. No links: the weapon has no second part.
struct ChainLook {
    // BuildWeapon tests this count before it uses the other fields, so 0 switches the whole chain
    // off.
    int links = 0;
    float linkLength = 0.3f, radius = 0.3f, mass = 0.5f;
    engine::Color colour{0.42f, 0.46f, 0.5f, 1};
};

// The defaults describe a plain blade; LookOf keeps them for each field that is absent or refused.
struct WeaponLook {
    float length = 1.4f, width = 0.16f;
    engine::Color colour{0.8f, 0.82f, 0.85f, 1};
    WeaponType type = WeaponType::N;
    ChainLook chain;
};

/// The "chain" entry of a weapon's look; a bad field keeps its default, a bad link count leaves the chain off.
ChainLook ChainOf(WeaponID id, const nlohmann::json& w) {
    ChainLook chain;
    auto it = w.find("chain");
    // An entry without a "chain" key is an ordinary weapon, so nothing is logged.
    if (it == w.end()) return chain;
    if (!it->is_object()) {
        spdlog::warn("WeaponPrefabs/Looks: {}.chain is not an object; the weapon has no chain", Name(id));
        return chain;
    }
    auto links = it->find("links");
    // The type is tested before get<int>() is called, so text never reaches the conversion. A
    // value written as 3.0 is refused too, because the JSON library stores it as a float.
    if (links == it->end() || !links->is_number_integer() || links->get<int>() < 1 || links->get<int>() > 12) {
        spdlog::warn("WeaponPrefabs/Looks: {}.chain.links is not a whole number in 1..12; the weapon has no chain", Name(id));
        return chain;
    }
    // From here on the chain exists; a bad field below costs only that field.
    chain.links = links->get<int>();
    // Writes `out` only for a number within lo..hi, bounds included. An absent key is silent,
    // while a bad one logs the value that stays: a radius of 2 is above 1, so 0.3 is kept.
    auto num = [&](const char* key, float& out, float lo, float hi) {
        auto f = it->find(key);
        if (f == it->end()) return;
        if (!f->is_number() || f->get<float>() < lo || f->get<float>() > hi) {
            spdlog::warn("WeaponPrefabs/Looks: {}.chain.{} is not a number in {}..{}; {} is used", Name(id), key, lo, hi, out);
            return;
        }
        out = f->get<float>();
    };
    num("linkLength", chain.linkLength, 0.1f, 1);
    num("radius", chain.radius, 0.1f, 1);
    num("mass", chain.mass, 0.05f, 5);
    if (auto c = it->find("colour"); c != it->end()) {
        if (auto colour = engine::ColorFromJson(*c))
            chain.colour = *colour;
        else
            spdlog::warn("WeaponPrefabs/Looks: {}.chain.colour is not a colour", Name(id));
    }
    return chain;
}

// Starts from the defaults and overwrites only the fields the entry gives in a valid form, so
// callers get a drawable look whatever the file holds.
WeaponLook LookOf(WeaponID id) {
    WeaponLook look;
    auto j = engine::Resources::LoadJson("WeaponPrefabs/Looks");
    // The empty iterator used when there is no object is never compared, since the test below
    // stops at `j` or is_object() first.
    auto weapons = j && j->is_object() ? j->find("weapons") : nlohmann::json::const_iterator{};
    if (!j || !j->is_object() || weapons == j->end() || !weapons->is_object() || !weapons->contains(Name(id))) {
        engine::Log::WarnOnce(std::string("weapon-look:") + Name(id),
                              std::string("WeaponPrefabs/Looks: no entry for ") + Name(id) + "; a plain blade is drawn");
        return look;
    }
    const auto& w = weapons->at(Name(id));
    // Follows the same rule as the reader in ChainOf: a length of 5 is above 4, so 1.4 stays.
    auto num = [&](const char* key, float& out, float lo, float hi) {
        auto it = w.find(key);
        if (it == w.end()) return;
        if (!it->is_number() || it->get<float>() < lo || it->get<float>() > hi) {
            spdlog::warn("WeaponPrefabs/Looks: {}.{} is not a number in {}..{}; {} is used", Name(id), key, lo, hi, out);
            return;
        }
        out = it->get<float>();
    };
    num("length", look.length, 0.3f, 4);
    num("width", look.width, 0.05f, 1);
    if (auto it = w.find("colour"); it != w.end()) {
        if (auto c = engine::ColorFromJson(*it))
            look.colour = *c;
        else
            spdlog::warn("WeaponPrefabs/Looks: {}.colour is not a colour", Name(id));
    }
    if (auto it = w.find("type"); it != w.end() && it->is_string()) {
        const std::string t = it->get<std::string>();
        // Any text other than "V" and "D" gives N without a warning.
        look.type = t == "V" ? WeaponType::V : t == "D" ? WeaponType::D : WeaponType::N;
    }
    look.chain = ChainOf(id, w);
    return look;
}

// The size is applied as local scale, which children would inherit. The art therefore gets an
// object of its own, and bodies and colliders stay on unscaled ones.
engine::SpriteRenderer* Box(engine::GameObject* parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                            engine::Color colour, int order) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(size);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Square");
    sr->color = colour;
    sr->sortingLayerName = "p1";
    sr->sortingOrder = order;
    return sr;
}

/// The chain and its part below the blade's end at `end` (root-local): links hinged one to the next, the first to
/// the weapon; the part welded to the last link. All of it rests kinematic until the weapon is ready in a hand.
void BuildChain(engine::GameObject* root, engine::Rigidbody2D* rootBody, float end, const ChainLook& look) {
    // Positions run downwards from `end`. The examples below use the default blade, whose end is
    // at -1.55, with three links of 0.3 and a part radius of 0.3.
    const float L = look.linkLength;
    auto* connect = engine::GameObject::Create("Connect", root->transform());
    // The part's centre lies below the whole chain by one radius: -1.55 - 0.9 - 0.3 = -2.75.
    connect->transform()->SetLocalPosition({0, end - look.links * L - look.radius});
    auto* partBody = connect->AddComponent<engine::Rigidbody2D>();
    partBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    partBody->SetSimulated(false);
    partBody->SetMass(look.mass);
    connect->AddComponent<engine::CircleCollider2D>()->SetRadius(look.radius);
    auto* weld = connect->AddComponent<engine::FixedJoint2D>();
    // The weld stays off here; its connected body and anchors are set after the loop, once the
    // last link exists.
    weld->enabled = false;
    auto* attack = connect->AddComponent<CacheAttack>();
    attack->_NAME = "WEAPON";
    auto* clash = connect->AddComponent<CacheCollision>();
    auto* pick = connect->AddComponent<WeaponPick>();
    // Sends a grip on this part to WeaponConnect, since this object carries no WeaponControl.
    pick->bOfConnect = true;
    auto* part = connect->AddComponent<WeaponConnect>();
    part->rg2d = partBody;
    part->fj2d = weld;
    part->cacheATK = attack;
    part->cacheCollision = clash;
    // The part is first in `parts`; the links follow in order from the blade downwards.
    part->parts.push_back(engine::Ref<engine::GameObject>(connect));
    connect->AddComponent<Projectile>();

    engine::Rigidbody2D* previous = rootBody;
    // The point where the next joint attaches, in the frame of `previous`: the blade's end for the
    // weapon body, the lower end for a link.
    engine::Vec2 previousEnd{0, end};
    for (int i = 0; i < look.links; ++i) {
        auto* link = engine::GameObject::Create("Rope" + std::to_string(i + 1), root->transform());
        // A link's origin is its middle, hence the half step: the first centre is at -1.55 - 0.15
        // = -1.70, the second at -2.00.
        link->transform()->SetLocalPosition({0, end - (i + 0.5f) * L});
        auto* body = link->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // Heavy enough beside the part, and long enough to turn, that the chain holds together when swung.
        body->SetMass(0.2f);
        link->AddComponent<engine::BoxCollider2D>()->SetSize({0.08f, L});
        auto* hinge = link->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(previous);
        // The link's upper end, half a length above its middle, must coincide with the previous
        // body's end, or the hinge would jerk the link when enabled. For the first link, -1.70 +
        // 0.15 = -1.55, the blade's end.
        hinge->SetAnchor({0, L / 2});
        hinge->SetConnectedAnchor(previousEnd);
        hinge->enabled = false;
        auto* rope = link->AddComponent<RopeConnect>();
        rope->rg2d = body;
        rope->hj2d = hinge;
        part->ropes.push_back(engine::Ref<RopeConnect>(rope));
        part->parts.push_back(engine::Ref<engine::GameObject>(link));
        Box(link, "LinkArt", {}, {0.07f, L * 0.9f}, look.colour, 43);
        // Moves the attachment on, so the next hinge, or the weld after the loop, joins the lower
        // end of this link.
        previous = body;
        previousEnd = {0, -L / 2};
    }
    weld->SetConnectedBody(previous);
    // The top of the part meets the lower end of the last link: -2.75 + 0.3 and -2.30 - 0.15 both
    // give -2.45.
    weld->SetAnchor({0, look.radius});
    weld->SetConnectedAnchor(previousEnd);

    auto* ball = engine::GameObject::Create("PartArt", connect->transform());
    ball->transform()->SetLocalScale({look.radius * 2, look.radius * 2});
    auto* sr = ball->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite("Shapes/Circle");
    sr->color = look.colour;
    sr->sortingLayerName = "p1";
    sr->sortingOrder = 44;
    // Each bar passes through the centre and sticks out on both sides, so four bars at 45 degree
    // steps show eight spikes. Their order 43 keeps the middles behind the ball at 44.
    for (float angle : {0.f, 45.f, 90.f, 135.f}) {
        auto* spike = Box(connect, "Spike", {}, {look.radius * 2.6f, look.radius * 0.35f}, look.colour, 43);
        spike->transform()->SetLocalRotation(angle);
    }
}

/// A weapon: the root body with its joint, attack data and pick logic; "Collider" holds the blade's shape.
/// The grip sits at the root's origin and the blade runs down its local y axis, continuing the holding hand.
engine::GameObject* BuildWeapon(WeaponID id, bool player) {
    const WeaponLook look = LookOf(id);
    auto* root = engine::GameObject::Create(std::string(player ? "P_" : "Weapon_") + Name(id));
    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    auto* joint = root->AddComponent<engine::FixedJoint2D>();
    joint->SetFrequency(0);
    // The joint is off while the weapon lies free; WeaponControl reaches it through the reference
    // set below.
    joint->enabled = false;
    root->AddComponent<CacheAttack>()->_NAME = "WEAPON";
    auto* config = root->AddComponent<WeaponConfig>();
    config->weaponID = id;
    config->weaponType = look.type;
    auto* control = root->AddComponent<WeaponControl>();
    control->fixedJoint2D = joint;
    // Relies on CacheAttack having been added above; with the two swapped, the lookup would come
    // back empty.
    control->cacheAT = root->GetComponent<CacheAttack>();
    root->AddComponent<WeaponPick>();
    root->AddComponent<MyWeapon>();

    auto* collider = engine::GameObject::Create("Collider", root->transform());
    auto* blade = engine::GameObject::Create("Blade", collider->transform());
    auto* box = blade->AddComponent<engine::BoxCollider2D>();
    box->SetSize({look.width, look.length});
    // The blade begins 0.15 below the grip and is centred on its own length: for 1.4 the centre is
    // at -0.85 and the lower end at -1.55. BladeArt repeats this formula, so both must change
    // together or the drawn blade and its collider drift apart.
    box->SetOffset({0, -0.15f - look.length / 2});

    const engine::Color handle{0.25f, 0.18f, 0.12f, 1};
    Box(root, "Handle", {0, -0.08f}, {look.width * 1.1f, 0.3f}, handle, 45);
    // The orders put the guard (46) over the handle (45), and the handle over the blade (44).
    Box(root, "Guard", {0, -0.24f}, {look.width * 2.4f, 0.07f}, handle, 46);
    Box(root, "BladeArt", {0, -0.15f - look.length / 2}, {look.width, look.length}, look.colour, 44);
    if (look.chain.links > 0) {
        // Passes the blade's lower end, -0.15 - length, as the point the first link hangs from.
        BuildChain(root, rb, -0.15f - look.length, look.chain);
        // Has to follow BuildChain, which creates the component; a weapon without a chain leaves
        // wConnect empty.
        control->wConnect = root->GetComponentInChildren<WeaponConnect>();
    }
    return root;
}

engine::GameObject* BuildWeaponRange() {
    auto* go = engine::GameObject::Create("WeaponPlayer");
    // If the layer name is unknown, the object keeps the layer it was created with.
    if (int layer = engine::Layers::NameToLayer("WithDefault"); layer >= 0) go->SetLayer(layer);
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(WeaponPlayer::kRange);
    // As a trigger the circle only reports overlaps to WeaponPlayer; a solid one of this radius
    // would push everything near the hero away.
    circle->SetIsTrigger(true);
    go->AddComponent<WeaponPlayer>();
    return go;
}

/// Grip triggers on both hands; the swing driver on the hero.
void Extend(const FighterBuild& b) {
    if (!b.root) return;
    // Only the player's side gets the driver, because the arm and target seams reach it through
    // its single Instance.
    if (b.side == ClassChar::Player) b.root->AddComponent<WeaponPlayerCantro>();
    for (BodyID id : {BodyID::HandL, BodyID::HandR}) {
        auto it = b.limbs.find(id);
        // A fighter built without this hand just gets no grip on that side; the other hand is
        // still fitted.
        if (it == b.limbs.end() || !it->second) continue;
        auto* go = engine::GameObject::Create("posWeapon", it->second->transform());
        // Set in the hand limb's frame, so the trigger moves and turns with the hand.
        go->transform()->SetLocalPosition(kGripPoint);
        go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        go->AddComponent<TriggerWeapon>()->bLeft = id == BodyID::HandL;
    }
}

// The handle of the fighter extension now in place; 0 means none.
int extensionId = 0;

}  // namespace

// The prefixes must match WeaponManager's pathP and path, which build the same string for the
// lookup; if they differ, Create finds no template and makes no weapon.
std::string TemplatePath(WeaponID id, bool player) {
    return std::string(player ? "WeaponPrefabs/P_" : "WeaponPrefabs/Weapon_") + Name(id);
}

// Registers a player and an enemy template for each weapon id, 34 in all, then the hero's range
// and the fighter extension. It may run again, since the extension of an earlier call is replaced.
void Register() {
    for (int i = 1; i <= kWeaponCount; ++i) {
        auto id = WeaponID(i);
        for (bool player : {true, false})
            engine::Resources::RegisterTemplate(TemplatePath(id, player), [id, player] { return BuildWeapon(id, player); });
    }
    engine::Resources::RegisterTemplate("WeaponPlayer", BuildWeaponRange);
    // Two live extensions would run Extend twice for a fighter and put two grip triggers on each
    // hand.
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = FighterTemplate::AddExtension(Extend);
}

// Takes back only the fighter extension; the registered templates stay.
void Unregister() {
    if (extensionId != 0) FighterTemplate::RemoveExtension(extensionId);
    extensionId = 0;
}

// Fills the seams with functions that look up the manager, the swing driver or the pick assist
// when called, not now. Wiring can therefore come before those objects exist, as it does in
// BuildFight, and a call made without them has no effect beyond a possible log line.
void WireFight(FightSeams& seams) {
    seams.fight.SpawnWeapon = [](engine::Transform* root, WeaponID id, bool player) {
        if (auto* manager = WeaponManager::Instance.get())
            manager->SpawnWeapon(root, id, player);
        else
            engine::Log::WarnOnce("weapon-manager", "no weapon manager in this scene; the fighter's weapon is not made");
    };
    seams.fight.RegisterArm = [](bool left, engine::HingeJoint2D* hinge) {
        auto* swing = WeaponPlayerCantro::Instance.get();
        if (!swing) return;
        left ? swing->RegisterLeft(hinge) : swing->RegisterRight(hinge);
    };
    // Weapon gifts use the enemy-side template, as `false` is passed for the player flag. The
    // result tells the caller whether a weapon was really made: no manager, no template or the id
    // None all give false.
    seams.SpawnWeapon = [](WeaponID id, engine::Vec2 at) {
        auto* manager = WeaponManager::Instance.get();
        return manager && manager->SpawnWeapon(at, id, false) != nullptr;
    };
    seams.fight.SetAssistTarget = [](engine::Transform* enemy) {
        if (auto* swing = WeaponPlayerCantro::Instance.get()) swing->target = enemy;
    };
    seams.fight.PingDoubleWeaponStart = [] {
        if (auto* manager = WeaponManager::Instance.get()) manager->Call_PingDoubleWeaponStart();
    };
    seams.RegisterPlayerHand = [](bool left, TriggerWPStatus* status) {
        auto* pick = PlayerWeaponPick::Instance.get();
        if (!pick) return;
        (left ? pick->statusLeft : pick->statusRight) = status;
    };
}

// Wires the seams, then builds the weapon manager, the pick assist with its line and two rings,
// and last the HUD buttons. The seams come first so that they are filled before anything made
// later calls them.
void BuildFight(engine::Transform* hud) {
    if (auto* seams = FightSeams::Current()) WireFight(*seams);
    auto* manager = engine::GameObject::Create("WeaponManager")->AddComponent<WeaponManager>();
    // Published at once: the fighters made in the same build ask it for their weapons before it wakes.
    if (!WeaponManager::Instance) WeaponManager::Instance = manager;

    auto* assist = engine::GameObject::Create("PlayerWeaponPick");
    auto* pick = assist->AddComponent<PlayerWeaponPick>();
    auto* lineGo = engine::GameObject::Create("Line", assist->transform());
    auto* line = lineGo->AddComponent<engine::LineRenderer>();
    line->SetPositions({{}, {}});
    line->startWidth = line->endWidth = 0.06f;
    line->startColor = line->endColor = engine::Color{1, 0.9f, 0.3f, 0.8f};
    line->sortingLayerName = "p1";
    line->sortingOrder = 300;
    pick->line = line;
    auto circle = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, assist->transform());
        go->transform()->SetLocalScale({0.5f, 0.5f});
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("ui/Ring");
        sr->color = engine::Color{1, 0.9f, 0.3f, 0.9f};
        sr->sortingLayerName = "p1";
        sr->sortingOrder = 301;
        go->AddComponent<FollowAll>();  // its target is the hand or the weapon of the offer shown
        return go->transform();
    };
    pick->circleA = circle("CircleA");
    pick->cirlceB = circle("CircleB");

    // Without a HUD the manager and the pick assist still exist, but there are no buttons and
    // playerButtonConnect stays unset.
    if (!hud) return;
    auto* panel = engine::UIBuilder::CreateRect("WeaponButtons", hud);
    panel->Stretch();
    auto* buttons = panel->gameObject()->AddComponent<PlayerButtonConnect>();
    panel->gameObject()->AddComponent<BotWeaponButtons>()->buttons = buttons;
    auto button = [&](const char* name, const char* label, engine::Vec2 at) {
        auto* b = engine::UIBuilder::CreateButton(name, panel->transform(), label);
        // Both buttons share one anchor: x of -450 and -200 puts them 250 apart, and a width of
        // 220 leaves a gap of 30.
        b->GetComponent<engine::RectTransform>()->Place({1, 0}, at, {220, 220});
        // Unusable, the button is a dim face with its label; usable, a lit face lights up behind the label.
        if (auto* image = b->GetComponent<engine::Image>()) image->color = engine::Color{0.55f, 0.57f, 0.62f, 0.45f};
        auto* lit = engine::UIBuilder::CreateImage("Active", b->transform(), engine::Color{0.25f, 0.7f, 0.3f, 0.85f});
        lit->rectTransform()->Stretch();
        // The lit face covers the whole button, so it must let clicks through to it.
        lit->raycastTarget = false;
        // Siblings are drawn in order, and the face was added after the label; moved to the front
        // of the list, it no longer hides the text.
        lit->transform()->SetAsFirstSibling();
        auto* skill = b->gameObject()->AddComponent<ButtonSkill>();
        skill->active = lit->transform();
        if (auto* label = b->transform()->Find("Text"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
                text->color = engine::Color{1, 1, 1, 0.92f};
                text->fontSize = 40;
            }
        return b;
    };
    auto* weaponButton = button("ButtonWeapon", "WEAPON", {-450, 210});
    auto* swingButton = button("ButtonSkill", "SWING", {-200, 210});
    buttons->btnWp = weaponButton->GetComponent<ButtonSkill>();
    buttons->btnSkill = swingButton->GetComponent<ButtonSkill>();
    auto* fill = engine::UIBuilder::CreateImage("Fill", swingButton->transform(), engine::Color{0, 0, 0, 0.45f});
    fill->GetComponent<engine::RectTransform>()->Stretch();
    fill->type = engine::Image::Type::Filled;
    // At 0 the dark cover shows nothing; raising the amount through imgFill darkens the swing
    // button.
    fill->fillAmount = 0;
    buttons->imgFill = fill;
    pick->playerButtonConnect = buttons;
    // The click handlers hold this Ref instead of the raw pointer and test it, so a click after
    // the panel's component is gone does nothing.
    engine::Ref<PlayerButtonConnect> ref(buttons);
    weaponButton->onClick.AddListener([ref] {
        if (ref) ref->ClickWeapon();
    });
    swingButton->onClick.AddListener([ref] {
        if (ref) ref->ClickAttackWeapon();
    });
}

}  // namespace game::WeaponsSetup
