// The fighter templates on the arena floor: what each template holds, standing, knock-back, the burst of a
// defeated body and revival. Leaves PNGs of an idle, a knocked-back and a defeated fighter in the test output.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "game/fighters/body/AutoGravity.h"
#include "game/fighters/body/PlayerLogic.h"
#include "game/fighters/body/RagdollControl.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

namespace {

// Height of the floor's top surface. The standing checks measure the root against it, and kStand
// puts a root 2.75 above it, at y 0.15, inside the band from -0.7 to 0.6 that Standing accepts.
constexpr float kFloor = -2.6f;
constexpr Vec2 kStand{0, kFloor + 2.75f};

/// The fighter's pose measures used by the standing checks.
struct Pose {
    float headAboveRoot, feetBelowRoot, torsoTilt;
    Vec2 root;
};
// Reads the pose from the limbs' bodies. The feet value takes the higher foot, so one raised leg
// is enough to lower it and fail a check. The tilt goes through DeltaAngle, which wraps full
// turns: a torso at 350 degrees counts as tilted by 10, not 350.
Pose PoseOf(GameObject* root) {
    auto* c = root->GetComponent<RgContainer>();
    Pose p;
    p.root = root->transform()->Position();
    p.headAboveRoot = c->Get(BodyID::Head)->WorldCenterOfMass().y - p.root.y;
    p.feetBelowRoot = p.root.y - std::max(c->Get(BodyID::FootL)->Position().y, c->Get(BodyID::FootR)->Position().y);
    p.torsoTilt = std::fabs(engine::mathf::DeltaAngle(0, c->Get(BodyID::BodyT)->Rotation()));
    return p;
}
::testing::AssertionResult Standing(GameObject* root) {
    // The root band is tied to kFloor, so this check fits fighters on the lower floor alone. Lying
    // down fails it through the head height or the tilt, and sinking or floating fails it through
    // the root height. On failure the message carries the measured pose, so a broken bound can be
    // read from the log.
    Pose p = PoseOf(root);
    if (p.headAboveRoot > 1.0f && p.feetBelowRoot > 2.0f && p.torsoTilt < 20 && p.root.y > kFloor + 1.9f &&
        p.root.y < kFloor + 3.2f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << root->name << " not standing: head +" << p.headAboveRoot << ", feet -"
                                         << p.feetBelowRoot << ", torso tilt " << p.torsoTilt << ", root at " << p.root.x << ","
                                         << p.root.y;
}

class FighterBodyTest : public FightTest {
protected:
    // The floor exists before a test body runs, so a fighter spawned at kStand has ground below it
    // from its first step.
    FighterBodyTest() { Floor(kFloor); }

    /// Side walls and a ceiling of "Ground" around the floor, like the fight arena's.
    void Walls(float halfWidth = 13, float ceiling = 9) {
        int ground = engine::Layers::NameToLayer("Ground");
        // The boxes are 2 thick and centred 1 unit outside the given limits, so their inner faces
        // lie exactly on them. With halfWidth 13 the left wall is centred at -14 and spans -15 to
        // -13; the ceiling spans y 9 to 11 and is 30 wide, reaching the outer edges of both walls
        // and leaving no gap in the corners.
        for (auto [centre, size] :
             {std::pair{Vec2{-halfWidth - 1, 0}, Vec2{2, 40}}, std::pair{Vec2{halfWidth + 1, 0}, Vec2{2, 40}},
              std::pair{Vec2{0, ceiling + 1}, Vec2{2 * halfWidth + 4, 2}}}) {
            auto* go = GameObject::Create("Wall");
            go->tag = "Ground";
            // The layer matters for a burst body: loose limbs collide with "Ground" but ignore
            // layer 0, so walls left on layer 0 would let them fly through.
            go->SetLayer(ground);
            go->transform()->SetPosition(centre);
            go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        }
    }

    // Picks the template path by side, so the same hero can be made as player or enemy. Mirroring
    // flips the root's x scale after the template is built and is skipped when nothing was
    // instantiated; the caller then gets null.
    GameObject* Spawn(CharacterID hero, ClassChar side, Vec2 at = kStand, bool mirrored = false) {
        std::string path = side == ClassChar::Player ? FighterTemplate::PlayerPath(hero) : FighterTemplate::EnemyPath(hero);
        auto* go = engine::Instantiate(path, nullptr, at);
        if (go && mirrored) go->transform()->SetLocalScale({-1, 1});
        return go;
    }
    /// Opens an offscreen screen with a camera on `centre` for the PNGs.
    void Screen(Vec2 centre, float halfHeight = 4, int width = 480, int height = 360) {
        // Has to run before Png, which saves what this device draws. The floor picture is 1 unit
        // high and centred half a unit under kFloor, so its upper edge lies on the surface the
        // fighters stand on.
        h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(width, height);
        auto* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(centre);
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = halfHeight;
        c->backgroundColor = {0.2f, 0.22f, 0.28f, 1};
        auto* floorArt = GameObject::Create("FloorArt");
        floorArt->transform()->SetPosition({0, kFloor - 0.5f});
        floorArt->transform()->SetLocalScale({60, 1});
        auto* sr = floorArt->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite("Shapes/Square");
        sr->color = {0.35f, 0.27f, 0.2f, 1};
    }
    // Saving a picture also moves the simulation on by one step, which counts toward the timing of
    // any check that follows it.
    void Png(const std::string& file) {
        StepPhysics();
        EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath(file)));
    }
};

}  // namespace

TEST_F(FighterBodyTest, EveryTemplateHoldsTheWholeFighter) {
    // Counts the builds through the extension hook, which must run once for each instantiated
    // template: 15 heroes on 2 sides make 30.
    int extended = 0;
    FighterTemplate::AddExtension([&](const FighterBuild& b) {
        ++extended;
        EXPECT_EQ(b.limbs.size(), 13u);
    });
    for (int i = 1; i <= 15; ++i)
        for (ClassChar side : {ClassChar::Player, ClassChar::Enemy}) {
            CharacterID hero = CharacterID(i);
            // The heroes are spread 4 units apart, from x -28 for the first to 28 for the last.
            // The root is destroyed at the end of each pass.
            GameObject* root = Spawn(hero, side, {float(i) * 4 - 32, kStand.y});
            SCOPED_TRACE(root->name);
            ASSERT_TRUE(root);
            auto* rootRb = root->GetComponent<Rigidbody2D>();
            ASSERT_TRUE(rootRb && root->GetComponent<RagdollControl>() && root->GetComponent<RgContainer>() &&
                        root->GetComponent<HealthScript>() && root->GetComponent<AutoGravity>());
            EXPECT_EQ(root->GetComponent<StatusKv>()->classChar, side);
            EXPECT_EQ(root->GetComponent<CharacterConfig>()->characterID, hero);
            // Compares both ways: a player must carry the tag and an enemy must not.
            EXPECT_EQ(root->CompareTag("Player"), side == ClassChar::Player);
            // The side is expressed by the collision group, not by the layer, since both sides'
            // limbs share the in-play layer. The limbs are compared with the root's group further
            // down, because a limb left in another group would collide by different rules from the
            // rest of its fighter.
            EXPECT_EQ(rootRb->CollisionGroup(),
                      side == ClassChar::Player ? FighterTemplate::kPlayerGroup : FighterTemplate::kEnemyGroup);
            EXPECT_TRUE(root->GetComponent<AutoGravity>()->tCenter);
            engine::Transform* ground = root->transform()->Find("checkGround");
            ASSERT_TRUE(ground);
            EXPECT_EQ(ground->gameObject()->GetComponentsInChildren<engine::CircleCollider2D>().size(), 2u);

            auto limbs = Limbs(root);
            ASSERT_EQ(limbs.size(), 13u);
            // A set of ids catches a limb built twice: 13 limbs with one repeated id would pass
            // the size check above but leave 12 entries here.
            std::set<BodyID> ids;
            for (PartBody* part : limbs) {
                SCOPED_TRACE(Name(part->bodyId));
                ids.insert(part->bodyId);
                EXPECT_NE(part->bodyType, BodyType::None);
                // The tag names the kind of limb (bodyType), not the individual limb (bodyId), so
                // two limbs of the same kind share a tag.
                EXPECT_EQ(part->gameObject()->tag, Name(part->bodyType));
                EXPECT_EQ(part->gameObject()->layer(), RgContainer::kLayerInPlay);
                EXPECT_EQ(part->rg2d->CollisionGroup(), rootRb->CollisionGroup());
                ASSERT_EQ(part->colls.size(), 1u);
                ASSERT_TRUE(part->hj2d && part->hj2d->ConnectedBody());
                // The sprite chain: main sprite, hit flash (hidden), bone.
                auto* mainObj = part->transform()->GetChild(0)->gameObject();
                EXPECT_EQ(mainObj->GetComponent<engine::SpriteRenderer>(), part->sprMain.get());
                auto* flash = mainObj->transform()->GetChild(0)->gameObject();
                EXPECT_FALSE(flash->activeSelf());
                EXPECT_TRUE(flash->GetComponent<engine::SpriteRenderer>());
                EXPECT_TRUE(flash->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>());
                EXPECT_GE(part->sprs.size(), 3u);
                // Holds in both directions: a limb configured for a fixed joint must have one, and
                // any other limb must have none.
                EXPECT_EQ(part->fixedJoint.get() != nullptr, part->bodyConfig->bAddFixedJoint);
            }
            EXPECT_EQ(ids.size(), 13u);
            auto* container = root->GetComponent<RgContainer>();
            auto* bodyT = container->GetPart(BodyID::BodyT);
            EXPECT_EQ(bodyT->hj2d->ConnectedBody(), rootRb);
            // An anchor of about zero length means the hinge sits at the limb's own origin, so the
            // upper torso turns about that point on the root's body.
            EXPECT_LT(bodyT->hj2d->Anchor().Length(), 1e-5f);
            auto* head = container->GetPart(BodyID::Head);
            // The head must hang on the body of the root's first grandchild. The lookup goes by
            // child index, so reordering the template's hierarchy breaks this check even when the
            // joints are right.
            EXPECT_EQ(head->hj2d->ConnectedBody(),
                      root->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>());
            EXPECT_LT(head->hj2d->Anchor().Length(), 1e-5f);
            engine::Destroy(root);
        }
    EXPECT_EQ(extended, 30);
}

TEST_F(FighterBodyTest, ZombieEnemiesAreEnemiesInTheZombieColours) {
    for (int i = 1; i <= 15; ++i) {
        auto hero = CharacterID(i);
        // Builds the plain and the zombie version of one hero 5 units apart, then compares the
        // colour of the main head sprite. The zombie must still count as an Enemy and have all 13
        // limbs, so the skin may change the look but not the build.
        auto* plain = engine::Instantiate(FighterTemplate::EnemyPath(hero), nullptr, kStand);
        auto* zombie = engine::Instantiate(FighterTemplate::ZombiePath(hero), nullptr, kStand + Vec2{5, 0});
        ASSERT_TRUE(plain && zombie) << Name(hero);
        EXPECT_EQ(zombie->GetComponent<StatusKv>()->classChar, ClassChar::Enemy);
        auto head = [](GameObject* root) { return root->GetComponent<RgContainer>()->GetPart(BodyID::Head)->sprMain->color; };
        EXPECT_FALSE(head(zombie) == head(plain)) << Name(hero);  // the zombie skin
        EXPECT_EQ(Limbs(zombie).size(), 13u);
        engine::Destroy(plain);
        engine::Destroy(zombie);
    }
}

TEST_F(FighterBodyTest, LayerRulesKeepFightersApartOnlyFromEachOtherSide) {
    // Limbs in play collide with each other and with the ground, while loose limbs keep the ground
    // and ignore both limbs in play and layer 0. A burst body therefore still lands on the floor
    // without shoving the fighters left standing.
    int body = RgContainer::kLayerInPlay, loose = RgContainer::kLayerLoose, ground = engine::Layers::NameToLayer("Ground");
    ASSERT_GE(ground, 0);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(body, body));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(body, ground));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(loose, ground));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(loose, body));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(loose, 0));

    // Two enemies on the same spot pass through each other; the hero and an enemy push each other apart.
    GameObject* e1 = Spawn(CharacterID::C2, ClassChar::Enemy, {-8, kStand.y});
    GameObject* e2 = Spawn(CharacterID::C3, ClassChar::Enemy, {-8, kStand.y});
    GameObject* p = Spawn(CharacterID::C1, ClassChar::Player, {8, kStand.y});
    GameObject* e3 = Spawn(CharacterID::C4, ClassChar::Enemy, {8.2f, kStand.y});
    // The layers alone would make the two enemies collide, so their staying within 0.3 shows the
    // shared collision group at work. The hero and the other enemy start 0.2 apart and must end
    // more than 0.5 apart.
    RunSeconds(1.5);
    EXPECT_LT(Vec2::Distance(e1->transform()->Position(), e2->transform()->Position()), 0.3f);
    EXPECT_GT(Vec2::Distance(p->transform()->Position(), e3->transform()->Position()), 0.5f);
}

TEST_F(FighterBodyTest, FightersStandWithinASecondAndStayUpForTenSeconds) {
    std::vector<GameObject*> fighters;
    for (int i = 1; i <= 15; ++i) {
        // Players stand on the lower floor from x -21.5 to 20.5, 3 units apart. The mirrored
        // enemies start 10 units higher at the same x, out of reach of the players.
        fighters.push_back(Spawn(CharacterID(i), ClassChar::Player, {float(i) * 3 - 24.5f, kStand.y}));
        fighters.push_back(Spawn(CharacterID(i), ClassChar::Enemy, {float(i) * 3 - 24.5f, kStand.y + 10}, true));
    }
    // Added before the first step, so the upper row has not yet begun to fall.
    Floor(kFloor + 10);  // a second floor for the mirrored enemies
    // Centred between the rows with half height 9, the view covers y -3.85 to 14.15. At 1920 by
    // 720 its half width is 24, enough for the outermost fighters.
    Screen({0, kStand.y + 5}, 9, 1920, 720);
    RunSeconds(1);
    // Height 5 separates the rows: players stand near 0.15 and enemies near 10.15. After one
    // second the lower row is checked; the upper row is checked at the end.
    for (auto* f : fighters)
        if (f->transform()->Position().y < 5) {
            EXPECT_TRUE(Standing(f));
        }
    RunSeconds(9);
    for (auto* f : fighters) {
        if (f->transform()->Position().y < 5) {
            EXPECT_TRUE(Standing(f));
        } else {  // the mirrored enemies' row, 10 units up
            // Standing would reject this row, because its root band is measured from the lower
            // floor. The pose limits are the same, without the root height.
            Pose p = PoseOf(f);
            EXPECT_TRUE(p.headAboveRoot > 1.0f && p.feetBelowRoot > 2.0f && p.torsoTilt < 20) << f->name;
        }
    }
    Png("fighter-idle-10s.png");
}

TEST_F(FighterBodyTest, DamagingHitKnocksTheFighterBackVisiblyUnderTheSpeedCap) {
    GameObject* f = Spawn(CharacterID::C1, ClassChar::Player, {-3, kStand.y});
    Walls();
    Screen({1, kStand.y}, 4.5f);
    RunSeconds(1);
    ASSERT_TRUE(Standing(f));
    Vec2 start = f->transform()->Position();
    auto* rb = f->GetComponent<Rigidbody2D>();
    f->GetComponent<RagdollControl>()->OnHit(Vec2{1, 0} * 4, true);  // 26,000 N for one step
    StepPhysics();
    float speed = rb->Velocity().Length();
    // The lower bound shows that the hit really throws the fighter. With a step of 0.02 s, 2 units
    // a step is 100 units per second, so a speed under 99 has not been clipped by the engine.
    EXPECT_GT(speed, 15);
    EXPECT_LT(speed, 99);  // Box2D's cap is 2 units a step
    // Six more steps, so the picture shows the fighter still on its way.
    RunSeconds(0.12);
    Png("fighter-knocked-back.png");
    RunSeconds(2);
    // Travel is measured about two seconds after the hit. From x -3 the upper limit of 8 ends near
    // x 5, well short of the wall face at 13, so a pass means the fighter slowed by itself rather
    // than being stopped by the wall.
    float travel = f->transform()->Position().x - start.x;
    EXPECT_GT(travel, 1.5f);
    EXPECT_LT(travel, 8);
    RunSeconds(2);
    EXPECT_TRUE(Standing(f));
}

TEST_F(FighterBodyTest, DefeatedBodyBurstsAfterAFifthOfASecondAndLiesOnTheFloor) {
    GameObject* f = Spawn(CharacterID::C1, ClassChar::Enemy);
    Walls();
    Screen({0, kStand.y});
    RunSeconds(1);
    auto* container = f->GetComponent<RgContainer>();
    // Copied while the joints are intact, since the revival check further down compares against
    // the limits from before the burst.
    std::map<BodyID, engine::JointAngleLimits2D> limits;
    for (PartBody* part : Limbs(f)) limits[part->bodyId] = part->hj2d->Limits();

    HubLog hub({EventID::SlowMotion});
    f->GetComponent<StatusKv>()->bOver = true;  // the killing blow
    container->DealthNormal();
    EXPECT_EQ(hub.events, std::vector<std::string>{"SlowMotion:1_0.2"});  // at once, from the upper torso
    EXPECT_FALSE(f->transform()->Find("checkGround")->gameObject()->activeSelf());
    // The two waits bracket the delay of 0.2 s. At 0.16 s the limbs are already marked as breaking
    // but their hinges still hold; at 0.22 s the hinges are off.
    RunSeconds(0.16);
    for (PartBody* part : Limbs(f)) {
        EXPECT_TRUE(part->hj2d->enabled) << Name(part->bodyId);
        EXPECT_TRUE(part->bBreak);
    }
    RunSeconds(0.06);
    // The root's place is taken before the push acts, as the centre from which the limbs should
    // fly apart.
    Vec2 root = f->transform()->Position();
    StepPhysics();  // the push of the burst acts in the next step
    for (PartBody* part : Limbs(f)) {
        SCOPED_TRACE(Name(part->bodyId));
        EXPECT_FALSE(part->hj2d->enabled);
        EXPECT_EQ(part->gameObject()->layer(), RgContainer::kLayerLoose);
        Vec2 away = part->transform()->Position() - root;
        // A limb almost on the root has no clear outward direction, so limbs within 0.3 are left
        // out. For the others a positive dot product means the velocity points away from the
        // centre.
        if (away.Length() > 0.3f) {
            EXPECT_GT(Vec2::Dot(part->rg2d->Velocity(), away), 0);
        }
        if (part->fixedJoint) {
            EXPECT_FALSE(part->fixedJoint->enabled);
        }
    }
    RunSeconds(3);
    // Lying means a centre of mass below y -2.0, which is 0.6 above the floor.
    for (PartBody* part : Limbs(f)) EXPECT_LT(part->rg2d->WorldCenterOfMass().y, kFloor + 0.6f) << Name(part->bodyId);
    Png("fighter-defeated.png");

    // Revival: back in play at the rest pose, joints on with the limits they had.
    container->Revival();
    EXPECT_FALSE(f->GetComponent<StatusKv>()->bOver);
    for (PartBody* part : Limbs(f)) {
        SCOPED_TRACE(Name(part->bodyId));
        EXPECT_EQ(part->gameObject()->layer(), RgContainer::kLayerInPlay);
        EXPECT_TRUE(part->hj2d->enabled);
        EXPECT_FLOAT_EQ(part->hj2d->Limits().min, limits[part->bodyId].min);
        EXPECT_FLOAT_EQ(part->hj2d->Limits().max, limits[part->bodyId].max);
        // Rest rotation and position are local to the parent, so the check holds wherever the root
        // came to lie.
        EXPECT_FLOAT_EQ(part->transform()->LocalRotation(), part->quaNormal);
        EXPECT_EQ(part->transform()->LocalPosition(), part->localPosNormal);
        EXPECT_FALSE(part->bOver);
        EXPECT_FALSE(part->bBreak);
        EXPECT_FLOAT_EQ(part->rg2d->GravityScale(), part->gravityNormal);
        if (part->fixedJoint) {
            EXPECT_TRUE(part->fixedJoint->enabled);
        }
    }
    StepPhysics(3);
    for (PartBody* part : Limbs(f)) {
        EXPECT_FALSE(part->bOver) << Name(part->bodyId);  // the posture no longer pulls the limbs down
        EXPECT_FLOAT_EQ(part->rg2d->GravityScale(), part->gravityNormal) << Name(part->bodyId);
    }
}

TEST_F(FighterBodyTest, RevivalRightAfterTheBlowCancelsThePendingBurst) {
    GameObject* f = Spawn(CharacterID::C5, ClassChar::Player);
    RunSeconds(0.5);
    auto* container = f->GetComponent<RgContainer>();
    container->DealthNormal();
    // Half of the 0.2 s delay has passed when the fighter is revived. The next 0.3 s runs well
    // beyond the moment the burst was due, so a timer left running would show up as disabled
    // joints and loose limbs.
    RunSeconds(0.1);
    container->Revival();
    RunSeconds(0.3);
    for (PartBody* part : Limbs(f)) {
        EXPECT_TRUE(part->hj2d->enabled) << Name(part->bodyId);
        EXPECT_EQ(part->gameObject()->layer(), RgContainer::kLayerInPlay) << Name(part->bodyId);
    }
    EXPECT_TRUE(f->transform()->Find("checkGround")->gameObject()->activeSelf());
}

TEST_F(FighterBodyTest, VictoryPoseFreezesEveryBodyAtRest) {
    GameObject* f = Spawn(CharacterID::C7, ClassChar::Player);
    RunSeconds(0.5);
    f->GetComponent<RgContainer>()->ActiveSkill();
    // Checked without a step in between: the call itself must set the pose and make the bodies
    // static, so that gravity and joints cannot move them out of it.
    EXPECT_EQ(f->GetComponent<Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Static);
    for (PartBody* part : Limbs(f)) {
        EXPECT_EQ(part->rg2d->BodyType(), engine::RigidbodyType2D::Static);
        EXPECT_FLOAT_EQ(part->transform()->LocalRotation(), part->quaNormal);
    }
}

TEST_F(FighterBodyTest, KnockedDownTwiceInSurvivalTheFighterGetsUpOntoTheFloor) {
    // The template stands on its own scales (upper body -1, legs +1, root 0); getting up gives each back.
    struct Switch {
        // The flag is static and would outlive the test. Resetting it in the destructor also
        // covers a failed ASSERT, which returns from the test early.
        Switch() { PlayerLogic::bAutoGravity = true; }
        ~Switch() { PlayerLogic::bAutoGravity = false; }
    } survival;
    GameObject* f = Spawn(CharacterID::C3, ClassChar::Player);
    Walls();
    RunSeconds(1);
    ASSERT_TRUE(Standing(f));
    auto* c = f->GetComponent<RgContainer>();
    auto* status = f->GetComponent<StatusKv>();
    auto* ag = f->GetComponent<AutoGravity>();
    std::map<BodyID, float> own;
    // The scales are recorded before the first knock and used for both rounds. A scale left wrong
    // by the first recovery would therefore show at once, and could not become the new reference
    // for the second.
    for (auto* limb : Limbs(f)) own[limb->bodyId] = limb->rg2d->GravityScale();
    float rootOwn = f->GetComponent<Rigidbody2D>()->GravityScale();
    for (int knock = 0; knock < 2; ++knock) {
        // Pressed down until the centre is under the line, then left lying a moment.
        for (int i = 0; i < 200 && !status->bDown; ++i) {
            // Presses on the head and upper torso in each step until the fighter counts as down.
            // The loop gives up after 200 steps, or 4 s, so a fighter that stays up fails the
            // assertion below rather than hanging the test.
            for (BodyID id : {BodyID::Head, BodyID::BodyT})
                c->Get(id)->AddForce({0, -4000});
            StepPhysics();
        }
        ASSERT_TRUE(status->bDown) << "knock " << knock;
        RunSeconds(0.5);
        EXPECT_LE(ag->tCenter->Position().y, 0.2f);
        // Helped back over the line at a walking pace: it gets up on its own scales.
        auto* rootRb = f->GetComponent<Rigidbody2D>();
        for (int i = 0; i < 300 && status->bDown; ++i) {
            // Pushes just while the root rises slower than 1.5, which keeps the lift from turning
            // into a launch. Lifting ends as soon as bDown clears, or after 300 steps, which is 6
            // s.
            if (rootRb->Velocity().y < 1.5f)
                for (BodyID id : {BodyID::Head, BodyID::BodyT}) c->Get(id)->AddForce({0, 3000});
            StepPhysics();
        }
        ASSERT_FALSE(status->bDown) << "knock " << knock;
        // Time to finish getting up and settle before the gravity scales and the stance are
        // compared.
        RunSeconds(5);
        EXPECT_FLOAT_EQ(f->GetComponent<Rigidbody2D>()->GravityScale(), rootOwn);
        for (auto* limb : Limbs(f)) EXPECT_FLOAT_EQ(limb->rg2d->GravityScale(), own[limb->bodyId]) << Name(limb->bodyId);
        EXPECT_TRUE(Standing(f)) << "after knock " << knock;
    }
}
