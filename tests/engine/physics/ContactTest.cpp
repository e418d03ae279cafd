// Contact events: buffering, per-collider pairs, who receives them, and callbacks that change the world.
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"

#include <utility>

using namespace physicstest;

// Steps a small physics world and checks which contact and trigger callbacks reach which
// component, in what order and with what data. A typical test drops or rests a body on the ground,
// attaches a recording component, calls StepPhysics and compares counts or the ordered list of
// changes, which holds enters and exits but no stays. The step in which a pair begins delivers
// Enter alone, and each later touching step delivers one Stay. Exit comes with the step that finds
// the pair apart, or at once when a collider leaves the simulation. The later tests change bodies,
// joints and listeners from inside a callback.
TEST_F(PhysicsTest, EnterStayExitWithPointsNormalsAndRelativeVelocity) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // With radius 0.5 the ball's lowest point starts 1 above the ground. It lands at about sqrt(2
    // * 9.81 * 1) = 4.4, which is why the relative velocity below must exceed 3.
    auto* ball = Ball({2, 1.5f});
    auto* log = ball->AddComponent<ContactLog>();
    // The loop stops in the very step that delivers Enter, so the stay counts further down start
    // from a known step. The fall takes about 0.45 s, or 23 steps of 0.02 s, so 60 is only an
    // upper bound.
    for (int i = 0; i < 60 && log->enters.empty(); ++i) StepPhysics();
    ASSERT_EQ(log->enters.size(), 1u);
    const Collision2D& c = log->enters[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider2D>());  // the other side
    EXPECT_EQ(c.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, Rb(ball));
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).point.x, 2, 0.01);
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.05);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4);  // from the ground towards the ball
    EXPECT_GT(c.relativeVelocity.y, 3);              // ground minus ball, before the impact was resolved
    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_NEAR(groundLog->enters[0].GetContact(0).normal.y, -1, 1e-4);
    // Each side gets the other side's velocity minus its own, so the two values are opposite: 0 -
    // (-4.4) for the ball and -4.4 - 0 for the ground.
    EXPECT_NEAR(groundLog->enters[0].relativeVelocity.y, -c.relativeVelocity.y, 1e-5);

    // Five steps give exactly five stays because the Enter step sent no Stay of its own.
    StepPhysics(5);
    EXPECT_EQ(log->Count("Stay:Ground"), 5);
    EXPECT_EQ(groundLog->Count("Stay:Ball"), 5);
    EXPECT_NEAR(log->stays.back().GetContact(0).normal.y, 1, 1e-4);
    // The move takes the ball well clear of the ground, but the pair ends only when the next step
    // looks at it.
    Rb(ball)->SetPosition({2, 5});
    StepPhysics();
    EXPECT_EQ(log->Changes(), (std::vector<std::string>{"Enter:Ground", "Exit:Ground"}));
    EXPECT_EQ(groundLog->Changes(), (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
}

// Box2D makes contacts per pair of fixtures, while a collider may own several. Enter must come
// once, with the first touching part, and Exit once, when the last part has left, however the
// parts come and go in between.
TEST_F(PhysicsTest, CapsuleFixturesCountAsOneColliderPair) {
    Ground();
    auto* a = GameObject::Create("Lying");
    // Both capsules are 1 high. This one spans 0.1 to 1.1 and the other 1.2 to 2.2, so each has a
    // gap of 0.1 to close and both contacts begin within the 30 steps.
    a->transform()->SetPosition({0, 0.6f});
    a->AddComponent<Rigidbody2D>();
    auto* cap = a->AddComponent<CapsuleCollider2D>();
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    cap->SetSize({3, 1});
    auto* b = GameObject::Create("OnTop");
    b->transform()->SetPosition({0, 1.7f});
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<CapsuleCollider2D>()->SetSize({3, 1});
    b->GetComponent<CapsuleCollider2D>()->SetDirection(CapsuleDirection2D::Horizontal);
    auto* log = a->AddComponent<ContactLog>();
    StepPhysics(30);
    EXPECT_EQ(log->Count("Enter:Ground"), 1);
    EXPECT_EQ(log->Count("Enter:OnTop"), 1);
    EXPECT_GE(log->stays.back().contactCount, 2);  // one collider, several touching parts
    // The two pairs are Lying with Ground and Lying with OnTop, whatever the number of touching
    // fixtures.
    EXPECT_EQ(Sys().Contacts().TouchingPairCount(), 2);
    // The new spans, 5.5 to 6.5 and 3.5 to 4.5, touch neither each other nor the ground, so both
    // pairs end in the same step.
    Rb(b)->SetPosition({0, 6});
    Rb(a)->SetPosition({0, 4});
    StepPhysics();
    EXPECT_EQ(log->Count("Exit:Ground"), 1);
    EXPECT_EQ(log->Count("Exit:OnTop"), 1);
    // Two enters and two exits. A larger number would mean that a pair was reported as ended and
    // begun again while parts of it still touched.
    EXPECT_EQ(log->Changes().size(), 4u);
}

// The collider sits on a child of the body's object. An event goes to the collider's own object
// and to the body's object, but not further down to children of the collider's object.
TEST_F(PhysicsTest, EventsReachTheColliderObjectAndItsBodyObject) {
    Ground();
    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0.5f});
    body->AddComponent<Rigidbody2D>();
    auto* bodyLog = body->AddComponent<ContactLog>();
    auto* foot = GameObject::Create("Foot", body->transform());
    foot->AddComponent<CircleCollider2D>();
    auto* footLog = foot->AddComponent<ContactLog>();
    auto* bystander = GameObject::Create("Bystander", foot->transform())->AddComponent<ContactLog>();
    StepPhysics(5);
    EXPECT_EQ(footLog->Count("Enter:Ground"), 1);
    EXPECT_EQ(bodyLog->Count("Enter:Ground"), 1);
    // The body's listener is still told which collider touched, so it can tell its parts apart.
    EXPECT_EQ(bodyLog->enters[0].otherCollider, foot->GetComponent<Collider2D>());
    EXPECT_TRUE(bystander->events.empty());
}

TEST_F(PhysicsTest, TriggersReportOverlapsAndDoNotCollide) {
    auto* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // The ball starts with its lowest point at 1.0, above the zone's top at 0.5. In 40 steps (0.8
    // s) it falls about 3.2, to around y = -2, so it has entered and left the zone by then.
    auto* ball = Ball({0, 1.2f}, 0.2f);
    auto* log = ball->AddComponent<ContactLog>();
    StepPhysics(40);  // falls through the zone
    EXPECT_LT(ball->transform()->Position().y, -1);
    EXPECT_EQ(log->Changes(), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(zoneLog->Changes(), (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_GT(log->Count("TriggerStay:Zone"), 0);
    EXPECT_TRUE(log->enters.empty());
}

TEST_F(PhysicsTest, LeavingColliderSendsExitAtOnce) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> leave;
        bool immediate;  // Exit before the next step
    };
    // The flag separates changes that end the contact inside the call itself from Destroy, which
    // takes effect only when the frame ends.
    std::vector<Case> cases = {
        {"collider disabled", [](GameObject* b) { b->GetComponent<Collider2D>()->enabled = false; }, true},
        {"object deactivated", [](GameObject* b) { b->SetActive(false); }, true},
        {"body unsimulated", [](GameObject* b) { b->GetComponent<Rigidbody2D>()->SetSimulated(false); }, true},
        {"object destroyed", [](GameObject* b) { Destroy(b); }, false},  // at the end of the frame
        {"turned into a trigger", [](GameObject* b) { b->GetComponent<Collider2D>()->SetIsTrigger(true); }, true},
    };
    for (auto& c : cases) {
        auto* ground = Ground();
        // The log sits on the ground because the ball may be gone by the time the Exit is checked.
        auto* groundLog = ground->AddComponent<ContactLog>();
        auto* ball = Ball({0, 0.5f});
        // The reference turns false once the ball is destroyed, which lets the cleanup below skip
        // a ball that its case has already removed.
        Ref<GameObject> ballRef(ball);
        StepPhysics(3);
        ASSERT_EQ(groundLog->Count("Enter:Ball"), 1) << c.what;
        c.leave(ball);
        EXPECT_EQ(groundLog->Count("Exit:Ball"), c.immediate ? 1 : 0) << c.what;
        StepPhysics(2);
        // The count must still be 1: an Exit sent at once is not repeated by the next steps. In
        // the trigger case the new overlap is logged under trigger names and does not add to it.
        EXPECT_EQ(groundLog->Count("Exit:Ball"), 1) << c.what;
        h.world().DestroyImmediate(ground);
        if (ballRef) h.world().DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, RebuiltShapesKeepTheirContact) {
    auto* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ball = Ball({0, 0.5f});
    auto* log = ball->AddComponent<ContactLog>();
    StepPhysics(3);
    // New shapes mean that the old Box2D contact ends and another begins. Listeners must see
    // neither, because the two colliders are still touching when the next step is over.
    ball->transform()->SetLocalScale({-1, 1});  // mirrored: shapes rebuilt, still on the ground
    StepPhysics(2);
    ball->GetComponent<CircleCollider2D>()->SetRadius(0.55f);
    // The body is kinematic only between two steps. No step sees it in that state, so the contact
    // carries on without Exit or Enter.
    Rb(ball)->SetBodyType(RigidbodyType2D::Kinematic);
    Rb(ball)->SetBodyType(RigidbodyType2D::Dynamic);
    StepPhysics(2);
    EXPECT_EQ(log->Changes(), std::vector<std::string>{"Enter:Ground"});
    // A kinematic body does not touch static ones: that contact really ends after the next step.
    Rb(ball)->SetBodyType(RigidbodyType2D::Kinematic);
    // Unlike disabling the collider, a change of body type sends no Exit inside the call. The pair
    // gets until the next step to prove that it still touches.
    EXPECT_EQ(groundLog->Count("Exit:Ball"), 0);
    StepPhysics();
    EXPECT_EQ(groundLog->Changes(), (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
}

// Box2D locks its world during a step and does not let bodies, fixtures or joints be created or
// destroyed then. The changes made here from onEnter therefore work only if the events are
// delivered while the world is unlocked.
TEST_F(PhysicsTest, CallbacksMayChangeTheWorld) {
    struct Case {
        const char* what;
        std::function<void(GameObject* self, const Collision2D& c)> onEnter;
        std::function<void(GameObject* self)> check;
    };
    std::vector<Case> cases = {
        {"destroy the other object", [](GameObject*, const Collision2D& c) { Destroy(c.gameObject); },
         [](GameObject*) { EXPECT_EQ(GameObject::Find("Target"), nullptr); }},
        {"switch to kinematic",
         [](GameObject* self, const Collision2D&) { self->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic); },
         [](GameObject* self) { EXPECT_TRUE(self->GetComponent<Rigidbody2D>()->IsKinematic()); }},
        {"break a joint", [](GameObject* self, const Collision2D&) { self->GetComponent<HingeJoint2D>()->enabled = false; },
         [](GameObject* self) { EXPECT_EQ(self->GetComponent<HingeJoint2D>()->Native(), nullptr); }},
        {"destroy a joint and its body",
         [](GameObject* self, const Collision2D&) {
             // Destroy takes effect at the end of the frame, so the GetComponent in the next
             // statement still finds this hinge and can reach its connected body.
             Destroy(self->GetComponent<HingeJoint2D>());
             Destroy(self->GetComponent<HingeJoint2D>()->ConnectedBody()->gameObject());
         },
         [](GameObject* self) { EXPECT_EQ(self->GetComponent<HingeJoint2D>(), nullptr); }},
        {"make a joint",
         [](GameObject* self, const Collision2D& c) {
             // This is a second hinge on the same object, which is why the check looks at the last
             // one in the list.
             auto* j = self->AddComponent<HingeJoint2D>();
             j->SetConnectedBody(c.rigidbody);
         },
         [](GameObject* self) { EXPECT_NE(self->GetComponents<HingeJoint2D>().back()->Native(), nullptr); }},
        {"spawn a body where it hit",
         [](GameObject*, const Collision2D& c) {
             auto* go = GameObject::Create("Spawned");
             go->transform()->SetPosition(c.GetContact(0).point);
             go->AddComponent<Rigidbody2D>();
             go->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
         },
         [](GameObject*) { EXPECT_NE(GameObject::Find("Spawned")->GetComponent<Rigidbody2D>()->Body(), nullptr); }},
        {"disable the other collider", [](GameObject*, const Collision2D& c) { c.collider->enabled = false; },
         [](GameObject* self) { EXPECT_EQ(self->GetComponent<ContactLog>()->Count("Exit:Target"), 1); }},
    };
    for (auto& c : cases) {
        // The target's top is at 0.25 and the ball's lowest point at 2.7. At speed 15 the ball
        // covers about 0.3 per step and closes the gap of 2.45 in under ten of the 20 steps.
        auto* target = Box({0, 0}, {2, 0.5f}, RigidbodyType2D::Dynamic, "Target");
        Rb(target)->SetGravityScale(0);
        auto* anchor = Box({-3, 3}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic, "Anchor");
        Rb(anchor)->SetGravityScale(0);
        auto* self = Ball({0, 3}, 0.3f, "Self");
        auto* hinge = self->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(Rb(anchor));
        hinge->SetEnableCollision(true);
        Rb(self)->SetVelocity({0, -15});
        auto* log = self->AddComponent<ContactLog>();
        // The ball may bounce and enter again, so the count limits the change to the first hit.
        // The case is captured by reference, which holds because the ball is destroyed before the
        // loop moves on.
        log->onEnter = [&c, self, log](const Collision2D& col) {
            if (col.gameObject && col.gameObject->name == "Target" && log->Count("Enter:Target") == 1) c.onEnter(self, col);
        };
        StepPhysics(20);
        ASSERT_GE(log->Count("Enter:Target"), 1) << c.what;
        c.check(self);
        // Further steps after the check show that the world still runs with the changed bodies and
        // joints.
        StepPhysics(5);
        // Cases remove or add different objects, so the cleanup looks each one up by name and
        // skips those that are not there.
        for (auto& go : {"Target", "Anchor", "Self", "Spawned"})
            if (auto* g = GameObject::Find(go)) h.world().DestroyImmediate(g);
    }
}

TEST_F(PhysicsTest, ListenersAddedWhileTouchingHearTheStaysOnEitherObject) {
    // Nobody listens while the pairs begin; the listeners come later, on the body's object (the collider is on
    // a child) and on the ground, and hear every step from then on with the contact points filled in.
    auto* ground = Ground();
    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0.5f});
    body->AddComponent<Rigidbody2D>();
    auto* foot = GameObject::Create("Foot", body->transform());
    auto* footCollider = foot->AddComponent<CircleCollider2D>();
    auto* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 0.5f});
    auto* area = zone->AddComponent<BoxCollider2D>();
    area->SetSize({2, 2});
    area->SetIsTrigger(true);
    StepPhysics(5);
    // The pairs are Foot with Ground and Foot with Zone. The zone also overlaps the ground, but
    // Box2D makes no contact between two static bodies.
    ASSERT_EQ(Sys().Contacts().TouchingPairCount(), 2);

    auto* bodyLog = body->AddComponent<ContactLog>();
    StepPhysics(2);
    EXPECT_EQ(bodyLog->Count("Stay:Ground"), 2);
    EXPECT_EQ(bodyLog->Count("TriggerStay:Zone"), 2);
    ASSERT_FALSE(bodyLog->stays.empty());
    // This refers into the log's own list and is read only before the next step, which appends
    // another stay.
    const Collision2D& stay = bodyLog->stays.back();
    EXPECT_EQ(stay.otherCollider, footCollider);
    ASSERT_GE(stay.contactCount, 1);
    EXPECT_NEAR(stay.GetContact(0).normal.y, 1, 1e-4);

    auto* groundLog = ground->AddComponent<ContactLog>();
    StepPhysics();
    // The entry names the object that holds the other collider, Foot, and not the object of its
    // body.
    EXPECT_EQ(groundLog->Count("Stay:Foot"), 1);
    ASSERT_GE(groundLog->stays.back().contactCount, 1);
    EXPECT_NEAR(groundLog->stays.back().GetContact(0).normal.y, -1, 1e-4);
    EXPECT_EQ(bodyLog->Count("Stay:Ground"), 3);
    // A listener that arrives late is not sent an Enter for a pair that had already begun.
    EXPECT_TRUE(groundLog->Changes().empty());
}

TEST_F(PhysicsTest, ContactsReachTheComponentsThatListenInAttachOrder) {
    // Listeners and components that override nothing, mixed on one object; one listener hears only through
    // the class it derives from.
    static std::vector<std::string> heard;
    heard.clear();
    struct Named : Behaviour {
        std::string tag;
    };
    struct Stays : Named {
        void OnCollisionStay2D(const Collision2D&) override { heard.push_back(tag + ":Stay"); }
    };
    struct StaysToo : Stays {};
    struct EntersAndExits : Named {
        void OnCollisionEnter2D(const Collision2D&) override { heard.push_back(tag + ":Enter"); }
        void OnCollisionExit2D(const Collision2D&) override { heard.push_back(tag + ":Exit"); }
    };
    struct Quiet : Named {};
    Ground();
    // The gap of 0.1 takes about seven steps to close. The loop below stops at the first event, so
    // nothing but the Enter step has been heard when the list is compared.
    auto* ball = Ball({0, 0.6f});
    ball->AddComponent<Stays>()->tag = "A";
    ball->AddComponent<Quiet>()->tag = "B";
    ball->AddComponent<EntersAndExits>()->tag = "C";
    ball->AddComponent<StaysToo>()->tag = "D";
    ball->AddComponent<Quiet>()->tag = "E";
    for (int i = 0; i < 30 && heard.empty(); ++i) StepPhysics();
    EXPECT_EQ(heard, (std::vector<std::string>{"C:Enter"}));
    heard.clear();
    StepPhysics(2);
    // Within one step the order is that of attachment, A before D; the second step then repeats
    // it. B, C and E add nothing because they do not override the stay callback.
    EXPECT_EQ(heard, (std::vector<std::string>{"A:Stay", "D:Stay", "A:Stay", "D:Stay"}));
    heard.clear();
    Rb(ball)->SetPosition({0, 5});
    StepPhysics();
    EXPECT_EQ(heard, (std::vector<std::string>{"C:Exit"}));
}

TEST_F(PhysicsTest, ListenersChangedDuringADeliveryAreEachCalledOnceInAttachOrder) {
    // Three listeners A, B, C with a quiet component between B and C, on a ball resting on the ground. In the
    // first Stay step one listener changes the object's components; what that step and the next one deliver.
    static std::vector<std::string> heard;
    struct Listener : Behaviour {
        std::string tag;
        std::function<void(Listener*)> onStay;
        void OnCollisionStay2D(const Collision2D&) override {
            heard.push_back(tag);
            // The handler is moved out of the member before it runs. It therefore runs once only,
            // and the function being executed lives in a local, which survives when the handler
            // destroys this very listener. Nothing of the listener may be touched after the call.
            if (auto f = std::exchange(onStay, nullptr)) f(this);
        }
    };
    struct Quiet : Behaviour {};
    struct Case {
        const char* what;
        const char* changer;
        std::function<void(Listener* self, GameObject* ball)> change;
        std::vector<std::string> first, second;
    };
    auto find = [](GameObject* ball, const std::string& tag) -> Listener* {
        for (auto* l : ball->GetComponents<Listener>())
            if (l->tag == tag) return l;
        return nullptr;
    };
    // Destroys during the delivery itself, whereas Destroy waits for the end of the frame and
    // leaves the component listening until then.
    auto now = [](Object* o) { World::Current()->DestroyImmediate(o); };
    // The first list is what the step with the change delivers, the second what the following step
    // delivers. If B destroys A, A has already been called, so the first list is A, B, C and the
    // second B, C. If A destroys B, B is not called at all. An added listener is heard in the same
    // step, after the others.
    std::vector<Case> cases = {
        {"nothing changes", "A", [](Listener*, GameObject*) {}, {"A", "B", "C"}, {"A", "B", "C"}},
        {"a later listener destroyed at once", "A", [&](Listener*, GameObject* b) { now(find(b, "B")); }, {"A", "C"}, {"A", "C"}},
        {"an earlier listener destroyed at once", "B", [&](Listener*, GameObject* b) { now(find(b, "A")); }, {"A", "B", "C"}, {"B", "C"}},
        {"the listener destroys itself at once", "B", [&](Listener* self, GameObject*) { now(self); }, {"A", "B", "C"}, {"A", "C"}},
        {"a quiet component destroyed at once", "B", [&](Listener*, GameObject* b) { now(b->GetComponent<Quiet>()); }, {"A", "B", "C"}, {"A", "B", "C"}},
        {"a listener added", "B",
         [](Listener*, GameObject* b) { b->AddComponent<Listener>()->tag = "D"; }, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        {"an earlier listener destroyed and one added", "C",
         [&](Listener*, GameObject* b) {
             // Removing two earlier listeners shifts the rest. Counted from A, the order A, B,
             // quiet, C becomes quiet, C, D, so C moves from index 3 to 1 and D lands at 2. A loop
             // that simply went on to index 4 would miss D.
             now(find(b, "A"));
             now(find(b, "B"));
             b->AddComponent<Listener>()->tag = "D";
         },
         {"A", "B", "C", "D"}, {"C", "D"}},
        {"a later listener destroyed when the frame ends", "A", [&](Listener*, GameObject* b) { Destroy(find(b, "C")); }, {"A", "B", "C"}, {"A", "B"}},
        // Disabled behaviours still hear contacts, as before.
        {"a later listener disabled", "A", [&](Listener*, GameObject* b) { find(b, "C")->enabled = false; }, {"A", "B", "C"}, {"A", "B", "C"}},
        {"the object destroyed at once", "A", [&](Listener*, GameObject* b) { now(b); }, {"A"}, {}},
        {"a later listener turns its stays off", "A", [&](Listener*, GameObject* b) { find(b, "C")->HearStays(false); }, {"A", "B"}, {"A", "B"}},
        {"the listener turns its stays off", "B", [](Listener* self, GameObject*) { self->HearStays(false); }, {"A", "B", "C"}, {"A", "C"}},
        {"every listener turns its stays off", "C",
         [&](Listener*, GameObject* b) {
             // C is the last to be called, so all three have been heard before the stays go off.
             // Only the next step is silent.
             for (auto* l : b->GetComponents<Listener>()) l->HearStays(false);
         },
         {"A", "B", "C"}, {}},
    };
    Ground();
    for (const Case& c : cases) {
        // With radius 0.5 the ball starts 0.05 deep in the ground, so the pair begins in the very
        // first step.
        auto* ball = Ball({0, 0.45f});
        for (const char* tag : {"A", "B", "C"}) {
            if (std::string(tag) == "C") ball->AddComponent<Quiet>();
            ball->AddComponent<Listener>()->tag = tag;
        }
        StepPhysics();  // the pair begins: Enter only
        heard.clear();
        // Set only after the Enter step, so the change happens in the first step that delivers
        // stays.
        find(ball, c.changer)->onStay = [&c, ball](Listener* self) { c.change(self, ball); };
        StepPhysics();
        EXPECT_EQ(heard, c.first) << c.what;
        heard.clear();
        StepPhysics();
        EXPECT_EQ(heard, c.second) << c.what;
        if (auto* b = GameObject::Find("Ball")) h.world().DestroyImmediate(b);
        StepPhysics();
    }
}

TEST_F(PhysicsTest, StaysTurnedOffAreNotDeliveredUntilTurnedBackOn) {
    // Two stay listeners on a ball resting on the ground and one on the ground (the pair's first side); each row
    // turns stays off or back on before a step and says who hears that step. Enter and Exit still come while
    // the stays are off.
    struct Listener : Behaviour {
        std::string tag;
        std::vector<std::string>* heard = nullptr;
        void OnCollisionEnter2D(const Collision2D&) override { heard->push_back(tag + ":Enter"); }
        void OnCollisionStay2D(const Collision2D&) override { heard->push_back(tag); }
        void OnCollisionExit2D(const Collision2D&) override { heard->push_back(tag + ":Exit"); }
    };
    std::vector<std::string> heard;
    auto* ground = Ground();
    auto* ball = Ball({0, 0.45f});
    Listener* l[3];
    l[0] = ball->AddComponent<Listener>();
    l[1] = ball->AddComponent<Listener>();
    l[2] = ground->AddComponent<Listener>();
    const char* tags[] = {"A", "B", "G"};
    for (int i = 0; i < 3; ++i) {
        l[i]->tag = tags[i];
        l[i]->heard = &heard;
        l[i]->HearStays(false);  // before the pair begins: Enter only
    }
    StepPhysics();
    // The ground is the pair's first side, so its listener is called before those on the ball,
    // although it was added last.
    EXPECT_EQ(heard, (std::vector<std::string>{"G:Enter", "A:Enter", "B:Enter"}));
    struct Row {
        std::vector<std::pair<int, bool>> turn;
        std::vector<std::string> heard;
    };
    // The settings carry over from row to row, starting with all three off. In the fourth row B is
    // turned on twice but heard once, and in the sixth a single switch-off silences it, so the
    // setting is a plain on or off and not a count.
    const std::vector<Row> rows = {
        {{}, {}},
        {{{1, true}}, {"B"}},
        {{{0, true}, {1, false}}, {"A"}},
        {{{1, true}, {1, true}}, {"A", "B"}},
        {{{0, false}, {2, true}}, {"G", "B"}},
        {{{1, false}, {2, false}}, {}},
        {{{0, true}}, {"A"}},
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        for (auto [who, on] : rows[r].turn) l[who]->HearStays(on);
        heard.clear();
        StepPhysics();
        EXPECT_EQ(heard, rows[r].heard) << "row " << r;
    }
    for (Listener* x : l) x->HearStays(false);
    heard.clear();
    Rb(ball)->SetPosition({0, 5});
    StepPhysics();
    EXPECT_EQ(heard, (std::vector<std::string>{"G:Exit", "A:Exit", "B:Exit"}));
}

TEST_F(PhysicsTest, StaysFollowAColliderToTheBodyItMovesTo) {
    // A foot touching the ground moves from a body nobody listens on to one with a listener, and back
    // (switched off while it moves, as a collider finds its body when it is switched on): the stays are
    // heard exactly while it is on the second body.
    Ground();
    GameObject* bodies[2];
    for (int i = 0; i < 2; ++i) {
        bodies[i] = GameObject::Create(i == 0 ? "First" : "Second");
        bodies[i]->transform()->SetPosition({0, 0.45f});
        // Without gravity the body that has no collider at the moment stays in place instead of
        // falling away from the foot's next position.
        bodies[i]->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    }
    auto* log = bodies[1]->AddComponent<ContactLog>();
    auto* foot = GameObject::Create("Foot", bodies[0]->transform());
    auto* shape = foot->AddComponent<CircleCollider2D>();
    shape->SetRadius(0.5f);
    for (int move = 0; move < 3; ++move) {
        const int on = move % 2;
        if (move > 0) {
            shape->enabled = false;
            foot->transform()->SetParent(bodies[on]->transform(), false);
            shape->enabled = true;
        }
        // These steps take up the Enter that follows a move. Clearing the log afterwards leaves
        // exactly the two steps below to be counted.
        StepPhysics(2);
        log->events.clear();
        StepPhysics(2);
        EXPECT_EQ(log->Count("Stay:Ground"), on == 1 ? 2 : 0) << "move " << move;
    }
}
