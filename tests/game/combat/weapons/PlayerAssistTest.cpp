// The player's pick assist (which hand goes for an offered weapon) and the arm swing with its button.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/combat/weapons/PlayerButtonConnect.h"
#include "game/combat/weapons/PlayerWeaponPick.h"
#include "game/combat/weapons/WeaponPlayerCantro.h"
#include "game/combat/weapons/WeaponTestKit.h"
#include "game/combat/weapons/WeaponsSetup.h"

using namespace weapontest;
using namespace game;

class AssistTest : public WeaponTest {};

// Hands at x -1 and 1 are offered a weapon at several places. Busy flags outrank distance, which
// decides only when both hands are free or both are busy.
TEST_F(AssistTest, HandChoiceByBusyHandsAndDistance) {
    auto* pick = GameObject::Create("Assist")->AddComponent<PlayerWeaponPick>();
    Hand left = MakeHand(ClassChar::Player, {-1, 0}, true);
    Hand right = MakeHand(ClassChar::Player, {1, 0}, false);
    StepPhysics();
    // The cases compare the assist's choice with these two statuses, so both hands must already
    // sit in its left and right slots before the loop starts.
    ASSERT_EQ(pick->statusLeft.get(), left.status());
    ASSERT_EQ(pick->statusRight.get(), right.status());
    auto* cache = GameObject::Create("Offered")->AddComponent<CacheWeapon>();
    struct Case {
        // Distance is measured from each hand. At 0 both are 1 away and the tie goes left; at 0.01
        // the right hand is 0.99 away against 1.01. At 5 with the right hand busy, the left one is
        // chosen although it is 6 away against 4.
        float targetX;
        bool leftBusy, rightBusy;
        bool chooseLeft, swap;
    } cases[] = {
        {0, false, false, true, false},                                      // equal distance: the left hand
        {0.01f, false, false, false, false},                                 // right strictly nearer
        {5, true, false, false, false},      {5, false, true, true, false},  // the free hand however far
        {-5, false, true, true, false},      {5, true, true, false, true},   // both busy: swap with the nearer
        {-5, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The flags and the weapon's place are set before Show, because the choice is read
        // straight after it with no frame in between.
        left.status()->bPicked = c.leftBusy;
        right.status()->bPicked = c.rightBusy;
        cache->transform()->SetPosition({c.targetX, 0});
        pick->Show(cache->transform(), cache);
        EXPECT_EQ(pick->ChosenStatus(), c.chooseLeft ? left.status() : right.status()) << c.targetX;
        EXPECT_EQ(pick->bSwap, c.swap) << c.targetX;
        EXPECT_EQ(pick->currentRg2d.get(), (c.chooseLeft ? left : right).limb->GetComponent<engine::Rigidbody2D>());
        // Closes this offer so that the next case begins with a fresh Show.
        pick->Hide();
    }
}

// The weapon lies 30 units off, too far to reach in 0.2 s, so the drag is still under way when the
// fight ends.
TEST_F(AssistTest, OfferHidesWhenTheWeaponIsTakenAndTheDragEndsWithTheFight) {
    auto* pick = GameObject::Create("Assist")->AddComponent<PlayerWeaponPick>();
    Hand right = MakeHand(ClassChar::Player, {0, 0});
    StepPhysics();
    auto* cache = GameObject::Create("Offered")->AddComponent<CacheWeapon>();
    cache->transform()->SetPosition({30, 0});
    pick->Show(cache->transform(), cache);
    pick->Pick();
    RunFrames(0.2);
    const float moved = right.limb->transform()->Position().x;
    EXPECT_GT(moved, 5);
    EXPECT_LT(moved, 30);
    Marlok::EventDispatcher::Instance()->PostEvent(EventID::OnEndGame, EventParam("W"));
    RunFrames(0.2);
    // The same 0.2 s that carried the hand more than 5 units may now move it by 1.1 at most, which
    // leaves room for a little drift but not for a continued pull.
    EXPECT_NEAR(right.limb->transform()->Position().x, moved, 1.1f);
    cache->bPicked = true;
    // The taken flag is set directly on the weapon, and the offer has one frame to notice it and
    // close.
    h.Step();
    EXPECT_FALSE(pick->bShow);
}

namespace {
/// Two upper arms hinged to a fixed shoulder at `x` = -0.5 and +0.5; limits -40..20 degrees when `limited`.
std::array<engine::HingeJoint2D*, 2> Shoulders(bool limited) {
    auto* body = GameObject::Create("Torso");
    body->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    std::array<engine::HingeJoint2D*, 2> hinges{};
    for (int i = 0; i < 2; ++i) {
        auto* arm = GameObject::Create(i == 0 ? "ArmL" : "ArmR");
        arm->transform()->SetPosition({i == 0 ? -0.5f : 0.5f, 0});
        auto* rb = arm->AddComponent<engine::Rigidbody2D>();
        // Without gravity the arm hangs still until its motor turns it, so the swing tests see the
        // motor's work alone.
        rb->SetGravityScale(0);
        arm->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 1});
        auto* hinge = arm->AddComponent<engine::HingeJoint2D>();
        hinge->SetConnectedBody(body->GetComponent<engine::Rigidbody2D>());
        // The box is 1 tall and centred on the arm, so 0.5 up is its top end: the arm turns about
        // its shoulder, not its middle.
        hinge->SetAnchor({0, 0.5f});
        hinge->SetUseLimits(limited);
        hinge->SetLimits({-40, 20});
        hinges[size_t(i)] = hinge;
    }
    return hinges;
}
}  // namespace

// Both passes expect the same motor phases, so the turn from down to up must not depend on the
// joint reporting a limit.
TEST_F(AssistTest, SwingGoesDownThenUpThenStopsAlsoWithoutReachingALimit) {
    for (bool limited : {true, false}) {
        auto* swing = GameObject::Create("Hero")->AddComponent<WeaponPlayerCantro>();
        WeaponPlayerCantro::Instance = swing;
        auto hinges = Shoulders(limited);
        swing->RegisterLeft(hinges[0]);
        swing->RegisterRight(hinges[1]);
        auto* foe = GameObject::Create("Foe");
        // From x -10 the left arm at -0.5 is 9.5 away and the right one at 0.5 is 10.5 away.
        foe->transform()->SetPosition({-10, 0});
        swing->target = foe->transform();
        StepPhysics();
        swing->Attack();
        ASSERT_EQ(swing->iLeft, 0);  // the arm nearer to the target
        std::vector<float> phases;   // the motor speeds seen, in order, 0 once the motor is off
        for (int i = 0; i < 200; ++i) {
            // A motor that is off counts as 0, whatever speed the joint still holds. Only changes
            // are stored, so many steps at -600 give one entry, and a swing that started again
            // would add a fourth.
            float speed = hinges[0]->UseMotor() ? hinges[0]->Motor().motorSpeed : 0;
            if (phases.empty() || phases.back() != speed) phases.push_back(speed);
            StepPhysics();
        }
        EXPECT_EQ(phases, (std::vector<float>{-600, 600, 0})) << limited;
        EXPECT_FALSE(hinges[1]->UseMotor());
        // A destroyed target: the right arm swings.
        h.world().DestroyImmediate(foe);
        swing->Attack();
        EXPECT_EQ(swing->iLeft, 1);
        // The next pass builds its own arms and swing, so this pass's must be gone first.
        for (auto* hinge : hinges) h.world().DestroyImmediate(hinge->gameObject());
        h.world().DestroyImmediate(swing->gameObject());
    }
}

// At half speed, 4 real seconds are 2 game seconds and leave the fill at 0.5, so the whole
// cool-down is 4 game seconds, or 8 real ones.
TEST_F(AssistTest, SwingButtonCoolsDownInGameTimeWithADrainingFill) {
    auto* panel = GameObject::Create("Panel");
    auto* buttons = panel->AddComponent<PlayerButtonConnect>();
    auto* skill = GameObject::Create("Skill", panel->transform())->AddComponent<ButtonSkill>();
    skill->active = GameObject::Create("Active", skill->transform())->transform();
    buttons->btnSkill = skill;
    buttons->imgFill = GameObject::Create("Fill")->AddComponent<engine::Image>();
    auto* swing = GameObject::Create("Hero")->AddComponent<WeaponPlayerCantro>();
    WeaponPlayerCantro::Instance = swing;
    auto hinges = Shoulders(true);
    // Only the right arm is registered and no target is set, the case in which the right arm
    // swings.
    swing->RegisterRight(hinges[1]);
    h.Step();
    EXPECT_FALSE(buttons->bBlockSkill);
    engine::Time::timeScale = 0.5f;
    buttons->ClickAttackWeapon();
    EXPECT_TRUE(buttons->bBlockSkill);
    EXPECT_FALSE(skill->active->gameObject()->activeSelf());
    RunFrames(4);  // 2 s of game time
    EXPECT_NEAR(buttons->imgFill->fillAmount, 0.5f, 0.02f);
    // The motor is forced off first, so a click that got through the block would show as a motor
    // running again.
    hinges[1]->SetUseMotor(false);
    buttons->ClickAttackWeapon();  // during the cool-down: nothing
    EXPECT_FALSE(hinges[1]->UseMotor());
    // 7.9 real seconds make 3.95 game seconds, still blocked; 0.2 more make 4.05, past the end.
    // The refused click therefore did not restart the cool-down either.
    RunFrames(3.9);
    EXPECT_TRUE(buttons->bBlockSkill);
    RunFrames(0.2);
    EXPECT_FALSE(buttons->bBlockSkill);
    EXPECT_TRUE(skill->active->gameObject()->activeSelf());
    EXPECT_LE(buttons->imgFill->fillAmount, 0.f);
    // The time scale is static and outlives the test's objects, so it goes back to normal here.
    engine::Time::timeScale = 1;
}

// Positions are compared after each full frame, so a circle placed before the hand's last move of
// that frame would be caught trailing behind it.
TEST_F(AssistTest, TheOfferCirclesSitOnTheDraggedHandAndTheWeaponAtEveryFrameEnd) {
    WeaponsSetup::BuildFight(nullptr);  // the fight's assist, with its line and circles
    auto* pick = PlayerWeaponPick::Instance.get();
    ASSERT_TRUE(pick && pick->circleA && pick->cirlceB);
    Hand right = MakeHand(ClassChar::Player, {0, 0});
    StepPhysics();
    auto* cache = GameObject::Create("Offered")->AddComponent<CacheWeapon>();
    cache->transform()->SetPosition({30, 2});
    // A turned weapon, off the hand's height, tells a circle that follows it from one left at its
    // default pose.
    cache->transform()->SetRotation(35);
    pick->Show(cache->transform(), cache);
    pick->Pick();
    int moving = 0;
    for (int frame = 0; frame < 12; ++frame) {
        const engine::Vec2 before = right.limb->transform()->Position();
        h.Step();
        auto* hand = pick->start.get();
        ASSERT_TRUE(hand);
        if (engine::Vec2::Distance(before, hand->Position()) > 0.01f) ++moving;
        EXPECT_LT(engine::Vec2::Distance(pick->circleA->Position(), hand->Position()), 1e-4f) << "frame " << frame;
        EXPECT_NEAR(pick->circleA->Rotation(), hand->Rotation(), 1e-3f);
        EXPECT_LT(engine::Vec2::Distance(pick->cirlceB->Position(), cache->transform()->Position()), 1e-4f);
        EXPECT_NEAR(pick->cirlceB->Rotation(), 35, 1e-3f);
    }
    // A hand at rest would pass the position checks trivially, so at least 6 of the 12 frames must
    // show real movement.
    EXPECT_GT(moving, 5) << "the hand was not dragged";
    EXPECT_TRUE(pick->circleA->gameObject()->activeSelf());
    cache->bPicked = true;
    h.Step();
    EXPECT_FALSE(pick->circleA->gameObject()->activeSelf());
}
