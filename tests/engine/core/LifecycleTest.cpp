// Callback order, activation, deferred destroy and Ref liveness.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// The probes and tickers of all tests append here as they are called, so the position of an entry
// is the order of the call. It is global because the callbacks have no other way back to the test.
std::vector<std::string> gLog;

// Each callback leaves one entry of the form tag.Callback, so a test can tell both which component
// was called and for what.
struct Probe : Behaviour {
    std::string tag_;
    explicit Probe(std::string t) : tag_(std::move(t)) {}
    void Awake() override { gLog.push_back(tag_ + ".Awake"); }
    void OnEnable() override { gLog.push_back(tag_ + ".OnEnable"); }
    void Start() override { gLog.push_back(tag_ + ".Start"); }
    void FixedUpdate() override { gLog.push_back(tag_ + ".FixedUpdate"); }
    void Update() override { gLog.push_back(tag_ + ".Update"); }
    void OnDisable() override { gLog.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag_ + ".OnDestroy"); }
};

/// In Awake it looks for its sibling, which must already exist even though it is awake later.
struct Finder : Behaviour {
    bool sawOther = false;
    void Awake() override { sawOther = GameObject::Find("B") != nullptr; }
};

// Gives the first occurrence only, so a callback that ran in several frames counts by its earliest
// call. A call that was never made gives -1, which is lower than any real position; keep that in
// mind when adding an order check with EXPECT_LT.
int Index(const std::string& what) {
    auto it = std::find(gLog.begin(), gLog.end(), what);
    return it == gLog.end() ? -1 : int(it - gLog.begin());
}

class Lifecycle : public ::testing::Test {
protected:
    // The harness is a member and so is built before SetUp runs; clearing here drops whatever was
    // logged up to then, including entries left by the previous test.
    void SetUp() override { gLog.clear(); }
    // GoogleTest makes a new fixture object for each test, so each one starts with its own
    // harness.
    testkit::Harness h;
};
}  // namespace

TEST_F(Lifecycle, SceneAndTemplateAwakeBeforeAnyStart) {
    SceneManager::Register("LifeScene", 50, [] {
        GameObject::Create("A")->AddComponent<Probe>("A");
        GameObject::Create("B")->AddComponent<Probe>("B");
        GameObject::Create("F")->AddComponent<Finder>();
    });
    Resources::RegisterTemplate("Test/Pair", [] {
        auto* root = GameObject::Create("T");
        root->AddComponent<Probe>("T");
        GameObject::Create("TC", root->transform())->AddComponent<Probe>("TC");
        return root;
    });
    // The scene is built and awake by the time this call returns: the result of Finder's Awake is
    // read below without a frame in between.
    SceneManager::LoadScene("LifeScene");
    EXPECT_TRUE(FindObjectOfType<Finder>()->sawOther);
    EXPECT_EQ(Index("A.Start"), -1);  // nothing starts before the first frame
    EXPECT_LT(Index("B.Awake"), Index("B.OnEnable"));

    // The template is made before the first frame as well, so its two objects must wake before the
    // scene's objects start.
    auto* t = Instantiate("Test/Pair", nullptr, {1, 2});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform()->Position(), Vec2(1, 2));
    h.Step();
    // A is the first to start and TC the last to wake. Comparing each Awake with A.Start and each
    // Start with TC.Awake therefore shows that the two phases do not overlap.
    for (const char* n : {"A", "B", "T", "TC"}) {
        std::string s = n;
        EXPECT_LT(Index(s + ".Awake"), Index("A.Start")) << s;
        EXPECT_LT(Index(s + ".Start"), Index(s + ".Update")) << s;
        EXPECT_GT(Index(s + ".Start"), Index("TC.Awake")) << s;
    }
}

TEST_F(Lifecycle, StartRunsBeforeFirstFixedUpdate) {
    GameObject::Create("P")->AddComponent<Probe>("P");
    h.Step(2);  // 2 frames of 1/60 s give one physics step
    // Makes sure a physics step took place, so that the order below is between two real entries.
    ASSERT_NE(Index("P.FixedUpdate"), -1);
    EXPECT_LT(Index("P.Start"), Index("P.FixedUpdate"));
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsGoNull) {
    auto* go = GameObject::Create("Doomed");
    auto* p = go->AddComponent<Probe>("D");
    // One Ref watches the component and one its object, since destroying the object must empty
    // both.
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    // This frame enables and starts the probe, so that the destroy has an OnDisable to call before
    // OnDestroy.
    h.Step();
    Destroy(go);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_LT(Index("D.OnDisable"), Index("D.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("Later");
    Ref<GameObject> r(go);
    // The checks fall at 0.4 s and 0.6 s, 0.1 s on either side of the delay, so rounding to whole
    // frames does not decide the result.
    Destroy(go, 0.5f);
    h.AdvanceSeconds(0.4);
    EXPECT_TRUE(r);
    h.AdvanceSeconds(0.2);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, ActiveVersusEnabled) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    auto* p = child->AddComponent<Probe>("C");
    h.Step();
    // Drops the entries of waking and the first frame, so the exact comparison below sees only
    // what switching the parent off causes.
    gLog.clear();
    // OnDisable runs inside this call, not at the next frame. The child keeps its own active flag,
    // which is why switching the parent back on is enough to enable it again.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(gLog, std::vector<std::string>{"C.OnDisable"});
    h.Step();
    EXPECT_EQ(Index("C.Update"), -1);
    parent->SetActive(true);
    EXPECT_EQ(gLog.back(), "C.OnEnable");
    // Looks like a plain field, but the assignment itself calls OnDisable, as the last log entry
    // shows before any frame runs.
    p->enabled = false;
    EXPECT_EQ(gLog.back(), "C.OnDisable");
    gLog.clear();
    h.Step();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(Lifecycle, InactiveObjectIsNotAwakeUntilActivated) {
    auto* go = GameObject::Create("Sleeper");
    // The object is switched off before the probe is attached, so the probe never sees it active
    // until the call below, which wakes it at once.
    go->SetActive(false);
    go->AddComponent<Probe>("S");
    EXPECT_EQ(Index("S.Awake"), -1);
    go->SetActive(true);
    EXPECT_NE(Index("S.Awake"), -1);
}

TEST_F(Lifecycle, TransformHierarchyKeepsWorldPose) {
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0});
    a->transform()->SetRotation(90);
    a->transform()->SetLocalScale({2, 2});
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({10, 4});
    // SetParent keeps the world pose unless told otherwise, so the local pose is worked out anew
    // against a parent at (10, 0), turned by 90 and scaled by 2.
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->Position().x, 10, 1e-4);
    EXPECT_NEAR(b->transform()->Position().y, 4, 1e-4);
    EXPECT_NEAR(b->transform()->LocalPosition().x, 2, 1e-4);  // (0,4) rotated -90 and halved
    EXPECT_NEAR(b->transform()->LocalPosition().y, 0, 1e-4);
    // The local scale becomes 0.5 to cancel the parent's 2, and the local rotation -90 to cancel
    // its 90. The tolerances allow for rounding in the sines and cosines.
    EXPECT_NEAR(b->transform()->LossyScale().x, 1, 1e-5);
    EXPECT_NEAR(b->transform()->Rotation(), 0, 1e-4);
    auto* c = GameObject::Create("C", a->transform());
    // B is already child 0, so C, created under the same parent, comes second.
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->Find("B"), b->transform());
    // A slash in the name walks down the hierarchy: the object A first, then its child B.
    EXPECT_EQ(GameObject::Find("A/B"), b);
    // Leaving the parent keeps the world pose too, so y is still 4.
    b->transform()->SetParent(nullptr);
    EXPECT_NEAR(b->transform()->Position().y, 4, 1e-4);
}

TEST_F(Lifecycle, WorldMatrixFollowsEveryChangeAlongTheChain) {
    // The world matrix is asked for before and after each change up a chain Root > Mid > Leaf, and must be
    // what the chain's local poses give at that moment.
    auto* root = GameObject::Create("Root")->transform();
    auto* mid = GameObject::Create("Mid", root)->transform();
    auto* leaf = GameObject::Create("Leaf", mid)->transform();
    auto* other = GameObject::Create("Other")->transform();
    other->SetPosition({-3, 7});
    other->SetRotation(-30);
    mid->SetLocalPosition({1, 2});
    leaf->SetLocalPosition({0.5f, -1});
    // Starts with the local matrix of t and multiplies each parent's from the left, which for Leaf
    // gives Root * Mid * Leaf. It reads the local poses afresh each time, so it cannot repeat a
    // stale world matrix.
    auto fromChain = [](const Transform* t) {
        Affine m = Affine::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
        for (const Transform* p = t->Parent(); p; p = p->Parent()) m = Affine::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes are applied in turn to the same objects and build on each other: Leaf can come
    // back under Root only after it has left Mid. The negative scales bring mirrored matrices into
    // the chain.
    const std::vector<Change> changes = {
        {"root moves", [&] { root->SetPosition({4, -2}); }},
        {"root turns", [&] { root->SetRotation(35); }},
        {"mid scales", [&] { mid->SetLocalScale({2, -1}); }},
        {"leaf turns", [&] { leaf->SetLocalRotation(-80); }},
        {"mid moves to another parent", [&] { mid->SetParent(other, false); }},
        {"the new parent moves", [&] { other->SetPosition({9, 9}); }},
        {"leaf leaves its parent", [&] { leaf->SetParent(nullptr, false); }},
        {"leaf comes back under root", [&] { leaf->SetParent(root); }},
        {"leaf is placed in world space", [&] { leaf->SetPositionAndRotation({2, 3}, 15); }},
        {"root scales", [&] { root->SetLocalScale({-1, 1}); }},
        {"nothing", [] {}},
    };
    // Asking for the matrices before the change gives the transforms a chance to keep a result;
    // one that is not renewed after the change then shows up as a difference.
    for (const Change& c : changes) {
        (void)leaf->LocalToWorld();
        (void)mid->LocalToWorld();
        c.apply();
        for (const Transform* t : {root, mid, leaf}) {
            // The six parts are compared exactly, unlike the EXPECT_NEAR checks above, so a
            // difference in rounding alone fails the test.
            const Affine got = t->LocalToWorld(), want = fromChain(t);
            EXPECT_EQ(got.a, want.a) << c.what;
            EXPECT_EQ(got.b, want.b) << c.what;
            EXPECT_EQ(got.c, want.c) << c.what;
            EXPECT_EQ(got.d, want.d) << c.what;
            EXPECT_EQ(got.tx, want.tx) << c.what;
            EXPECT_EQ(got.ty, want.ty) << c.what;
        }
    }
}

TEST_F(Lifecycle, FindByNameTagAndType) {
    auto* a = GameObject::Create("Hero");
    a->tag = "Player";
    a->AddComponent<Probe>("H");
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Probe>("X");
    // From here the object is left out of Find and of the plain search by type. Only the search
    // with true counts its probe, hence 1 against 2.
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
}

namespace {
/// Logs its Update and runs what the test hooks into it.
struct Ticker : Behaviour {
    std::string tag_;
    std::function<void()> onUpdate;
    explicit Ticker(std::string t) : tag_(std::move(t)) {}
    // The entry is written before the hook runs, so a turn is logged even when the hook switches
    // components off.
    void Update() override {
        gLog.push_back(tag_);
        if (onUpdate) onUpdate();
    }
};
}  // namespace

TEST_F(Lifecycle, UpdateKeepsAttachOrderWhenBehavioursAreSwitchedDuringThePass) {
    auto* go = GameObject::Create("Tickers");
    auto* a = go->AddComponent<Ticker>("A");
    // B sits on another object but is attached between A and C. The expected A, B, C, D thus shows
    // that the order is that of attaching, not object by object, which would give A, C, D, B.
    auto* b = GameObject::Create("Other")->AddComponent<Ticker>("B");
    auto* c = go->AddComponent<Ticker>("C");
    auto* d = go->AddComponent<Ticker>("D");
    b->enabled = false;
    b->enabled = true;  // back in its place, not at the end
    h.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A", "B", "C", "D"}));
    gLog.clear();
    // A has the first turn, so this hook acts while B and D are still waiting for theirs.
    a->onUpdate = [b, d] {
        b->enabled = false;  // off and on again before its turn: it runs once, in its place
        b->enabled = true;
        d->enabled = false;  // off before its turn: it does not run
    };
    c->onUpdate = [a] {
        a->enabled = false;  // off and on after its turn: not run twice
        a->enabled = true;
    };
    h.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A", "B", "C"}));
    gLog.clear();
    // The hooks go before D is enabled again; otherwise A's would switch D off once more in the
    // next pass.
    a->onUpdate = c->onUpdate = nullptr;
    d->enabled = true;
    h.Step();
    // D has missed a whole pass and still returns to its old place.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A", "B", "C", "D"}));
}
