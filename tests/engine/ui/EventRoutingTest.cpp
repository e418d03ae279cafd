// Pointer routing: the topmost target wins, blockers stop what is under them, lifted controls pass, and
// disabled, inactive or non-interactable controls get no clicks; listeners, presses, drags and colour states.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {
/// A button at the centre of `parent` that counts its clicks.
struct Counted {
    Button* button;
    int clicks = 0;
};
// The click listener keeps the address of the Counted, so it is made on the heap, where it does
// not move. Hold the returned pointer for as long as the button may be clicked, or the listener
// writes to freed memory.
std::unique_ptr<Counted> MakeButton(const std::string& name, Transform* parent, Vec2 pos = {0, 0}) {
    auto c = std::make_unique<Counted>();
    c->button = UIBuilder::CreateButton(name, parent, name);
    RectTransform::Of(c->button)->SetPosition(pos);
    c->button->onClick.AddListener([p = c.get()] { ++p->clicks; });
    return c;
}
}  // namespace

// Clicks are aimed at a control's centre, so whatever is drawn over that spot gets them. B sits 50
// units to the right and still covers A's centre, which is why a click meant for A counts for B
// until the order changes.
TEST(UIEvents, TopmostTargetWinsByDrawingOrder) {
    uitest::Scene s;
    auto a = MakeButton("A", s.root());
    auto b = MakeButton("B", s.root(), {50, 0});  // a later sibling overlapping A: drawn over it
    // TopmostHit names the object whose graphic was hit, here a label, and not the control that
    // will handle the click.
    EXPECT_EQ(EventSystem::Get()->TopmostHit(RectTransform::Of(a->button)->ScreenCenter())->name, "Text")
        << "the label is hit; the click goes up to its button";
    s.Click(a->button);
    EXPECT_EQ(a->clicks, 0);
    EXPECT_EQ(b->clicks, 1);

    b->button->transform()->SetAsFirstSibling();
    s.Click(a->button);
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 1);

    // Canvases stack by sorting order, whatever order they were made in.
    Canvas* top = UIBuilder::CreateCanvas("Top", 5);
    Canvas* bottom = UIBuilder::CreateCanvas("Bottom", -5);
    auto onTop = MakeButton("OnTop", top->transform());
    auto below = MakeButton("Below", bottom->transform());
    s.Click(below->button);
    EXPECT_EQ(onTop->clicks, 1);
    // The 1 is A's click from before: neither Below nor A gained one here.
    EXPECT_EQ(below->clicks + a->clicks, 1);
}

TEST(UIEvents, BlockerStopsWhatIsUnderItAndLiftedControlsPass) {
    uitest::Scene s;
    auto under = MakeButton("Under", s.root());
    Image* blocker = UIBuilder::CreateBlocker("Blocker", s.root());
    s.Click(under->button);
    EXPECT_EQ(under->clicks, 0) << "a full-screen raycast image stops the click";

    // Lifted by sibling order: a control placed after the blocker is over it.
    auto popup = MakeButton("PopupButton", s.root(), {0, 0});
    s.Click(popup->button);
    EXPECT_EQ(popup->clicks, 1);
    EXPECT_EQ(under->clicks, 0);

    // Lifted by a sorting override: a nested canvas draws (and is hit) above the rest.
    popup->button->gameObject()->SetActive(false);
    // With the popup switched off, the blocker is again the topmost thing over Under. The canvas
    // goes on the button's own object, so its image and label are lifted together while the
    // sibling order stays as it was.
    auto* lift = under->button->gameObject()->AddComponent<Canvas>();
    lift->overrideSorting = true;
    lift->sortingOrder = 1;
    s.Click(under->button);
    EXPECT_EQ(under->clicks, 1);

    // A disabled nested canvas hides its subtree altogether: nothing there to press.
    lift->enabled = false;
    s.Click(under->button);
    EXPECT_EQ(under->clicks, 1);

    // A blocker that is not a raycast target does not block.
    lift->enabled = true;
    // Dropping the override puts Under back below the blocker, so a click that gets through is due
    // to the blocker's flag and not to the lift.
    lift->overrideSorting = false;
    blocker->raycastTarget = false;
    s.Click(under->button);
    EXPECT_EQ(under->clicks, 2);
}

TEST(UIEvents, DisabledInactiveAndNonInteractableControlsGetNoClicks) {
    uitest::Scene s;
    // Front is made second at the same place, so it covers Back. Each later step first undoes the
    // switch of the step before, which leaves one cause for each result.
    auto back = MakeButton("Back", s.root());
    auto front = MakeButton("Front", s.root());

    front->button->interactable = false;
    s.Click(front->button);
    EXPECT_EQ(front->clicks, 0) << "not interactable";
    EXPECT_EQ(back->clicks, 0) << "but it still blocks what is under it";

    front->button->interactable = true;
    front->button->enabled = false;
    s.Click(front->button);
    EXPECT_EQ(front->clicks, 0) << "a disabled button ignores the click; its image still blocks";
    EXPECT_EQ(back->clicks, 0);

    front->button->enabled = true;
    front->button->gameObject()->SetActive(false);
    s.Click(back->button);
    EXPECT_EQ(front->clicks, 0);
    EXPECT_EQ(back->clicks, 1) << "an inactive object is not there for the pointer";
}

TEST(UIEvents, ListenersRunInOrderAndPressesComeFirst) {
    uitest::Scene s;
    Button* b = UIBuilder::CreateButton("B", s.root(), "B");
    std::vector<std::string> log;
    b->onClick.AddListener([&] { log.push_back("first"); });
    // The returned id is kept so that this listener can be taken out of the middle of the list
    // later.
    int second = b->onClick.AddListener([&] { log.push_back("second"); });
    // A listener added during the call waits for the next click. This one adds another at each
    // click, so after the second click two have been added but one has run.
    b->onClick.AddListener([&] {
        log.push_back("third");
        b->onClick.AddListener([&] { log.push_back("added while running"); });
    });
    // Added last yet logged first: the press is reported when the pointer goes down, the click at
    // its release.
    b->onPointerDown.AddListener([&] { log.push_back("down"); });
    s.Click(b);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "first", "second", "third"}));

    log.clear();
    b->onClick.RemoveListener(second);
    s.Click(b);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "first", "third", "added while running"}));
}

TEST(UIEvents, AClickNeedsTheReleaseOverThePressedControl) {
    uitest::Scene s;
    auto a = MakeButton("A", s.root(), {-300, 0});
    auto b = MakeButton("B", s.root(), {300, 0});
    Vec2 pa = RectTransform::Of(a->button)->ScreenCenter(), pb = RectTransform::Of(b->button)->ScreenCenter();
    // All three events are injected before a single frame runs, so they have to be taken in order:
    // pressed on A, released on B, a click for neither.
    Input::InjectPointerDown(pa);
    Input::InjectPointerMove(pb);
    Input::InjectPointerUp(pb);
    s.Frame();
    EXPECT_EQ(a->clicks + b->clicks, 0);

    // Down in one frame, up a few frames later, still one click.
    Input::InjectPointerDown(pa);
    s.Frame(3);
    EXPECT_EQ(a->clicks, 0);
    Input::InjectPointerUp(pa);
    s.Frame();
    EXPECT_EQ(a->clicks, 1);
}

TEST(UIEvents, DraggingAListTakesThePressAwayFromItsButton) {
    uitest::Scene s;
    ScrollRect* list = UIBuilder::CreateScrollView("List", s.root(), false, true);
    list->content->sizeDelta = {0, 1000};
    auto item = MakeButton("Item", list->content->transform());
    RectTransform::Of(item->button)->Place({0.5f, 1}, {0, -100}, {300, 100});

    ASSERT_TRUE(ScriptedUI::Drag(item->button, {0, 4}));  // under the drag threshold: still a tap
    s.Frame();
    EXPECT_EQ(item->clicks, 1);
    EXPECT_EQ(list->content->anchoredPosition.y, 0);

    ASSERT_TRUE(ScriptedUI::Drag(item->button, {0, 60}));  // 60 pixels = 90 canvas units at 1280x720
    s.Frame();
    EXPECT_EQ(item->clicks, 1) << "the drag went to the list";
    // The content follows the pointer at canvas scale, 60 * 1920 / 1280 = 90, and an upward drag
    // raises its y.
    EXPECT_NEAR(list->content->anchoredPosition.y, 90, 0.01f);
    // Losing the press to the list must also clear the button's pressed state, or it would stay
    // held after the release.
    EXPECT_FALSE(item->button->isPointerDown());
}

TEST(UIEvents, MasksClipWhatThePointerCanHit) {
    uitest::Scene s;
    Image* window = UIBuilder::CreateImage("Window", s.root(), Color::White());
    window->rectTransform()->SetSize({400, 400});
    window->gameObject()->AddComponent<Mask>();
    auto inside = MakeButton("Inside", window->transform(), {0, 250});
    RectTransform::Of(inside->button)->SetSize({200, 200});  // 150..350 above the centre: half of it out of the window
    float k = 1280.f / 1920;
    // Canvas units about the centre become screen pixels, with y growing upwards: 180 * 2/3 = 120
    // gives y 480, and 300 * 2/3 = 200 gives y 560. Both points lie within the button's 150..350,
    // but the window ends at 200, so the second is cut off.
    Vec2 visible{640, 360 + 180 * k}, clipped{640, 360 + 300 * k};
    EXPECT_EQ(EventSystem::Get()->TopmostHit(clipped), nullptr);
    Input::InjectPointerDown(clipped);
    Input::InjectPointerUp(clipped);
    s.Frame();
    EXPECT_EQ(inside->clicks, 0) << "the part outside the mask cannot be pressed";
    Input::InjectPointerDown(visible);
    Input::InjectPointerUp(visible);
    s.Frame();
    EXPECT_EQ(inside->clicks, 1);
}

TEST(UIEvents, ColourStatesFollowThePointer) {
    uitest::Scene s;
    Button* b = UIBuilder::CreateButton("B", s.root(), "B");
    Graphic* g = b->targetGraphic.get();
    Vec2 centre = RectTransform::Of(b)->ScreenCenter();
    s.Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(g->tint, b->colors.normalColor);

    Input::InjectPointerMove(centre);
    s.Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->tint, b->colors.highlightedColor);

    Input::InjectPointerDown(centre);
    s.Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(g->tint, b->colors.pressedColor);
    Input::InjectPointerUp(centre);
    // The pointer leaves after the release but before the frame, so the state goes straight from
    // Pressed to Normal without a highlighted frame between.
    Input::InjectPointerMove({5, 5});
    s.Frame();
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);

    b->interactable = false;
    s.Frame();
    EXPECT_EQ(g->tint, b->colors.disabledColor);
    EXPECT_EQ(g->DrawColor().a, b->colors.disabledColor.a);

    // The button is still not interactable here, so the disabled tint left by the last frame has
    // to be taken back, not just no longer updated.
    b->transition = SelectableTransition::None;
    s.Frame();
    EXPECT_EQ(g->tint, Color::White()) << "no transition: the graphic keeps its own colour";
}

TEST(UIEvents, AControlWithoutATargetTintsTheGraphicItHasNow) {
    // The control finds its own graphic, which may be replaced or come later: the hover's tint goes to the one there now.
    struct Case {
        const char* what;
        bool graphicAtFirst;
    };
    for (const Case& c : {Case{"its graphic is replaced", true}, Case{"it had no graphic at first", false}}) {
        SCOPED_TRACE(c.what);
        uitest::Scene s;
        // Built from a bare rect instead of with CreateButton, so that targetGraphic stays unset
        // and the button has to look for a graphic itself.
        RectTransform* rt = UIBuilder::CreateRect("Plain", s.root());
        rt->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
        Image* first = c.graphicAtFirst ? rt->gameObject()->AddComponent<Image>() : nullptr;
        auto* b = rt->gameObject()->AddComponent<Button>();
        // Gives the button a frame with its first graphic, or with none; a result looked up now
        // and kept for good would be out of date below.
        s.Frame();
        if (first) World::Current()->DestroyImmediate(first);
        auto* now = rt->gameObject()->AddComponent<Image>();
        Input::InjectPointerMove(rt->ScreenCenter());
        s.Frame();
        EXPECT_EQ(b->TargetGraphic(), now);
        EXPECT_EQ(now->tint, b->colors.highlightedColor);
    }
}

TEST(UIEvents, TheTopmostHitIsTheFirstOfAllTheHitsEverywhere) {
    // TopmostHit walks from the top down and stops at the first target; RaycastAll collects every target in
    // drawing order. Over a screen of overlaps, a mask, a lifted control, a hidden one and stacked canvases
    // both must name the same object at every point.
    uitest::Scene s;
    auto a = MakeButton("A", s.root(), {-200, 0});
    auto b = MakeButton("B", s.root(), {-150, 20});
    Image* window = UIBuilder::CreateImage("Window", s.root(), Color::White());
    window->rectTransform()->SetSize({300, 300});
    window->rectTransform()->SetPosition({250, 0});
    window->gameObject()->AddComponent<Mask>();
    // Inside spans 60..260 above the window's centre and the mask ends at 150, so the part above
    // that must be ignored by both ways of finding hits.
    auto inside = MakeButton("Inside", window->transform(), {0, 160});
    RectTransform::Of(inside->button)->SetSize({200, 200});
    auto lifted = MakeButton("Lifted", s.root(), {-180, -10});
    // Put at the bottom of the sibling order, so that it can come out on top through its sorting
    // order alone.
    lifted->button->transform()->SetAsFirstSibling();
    auto* lift = lifted->button->gameObject()->AddComponent<Canvas>();
    lift->overrideSorting = true;
    lift->sortingOrder = 2;
    auto hidden = MakeButton("Hidden", s.root(), {250, 0});
    hidden->button->gameObject()->SetActive(false);
    auto faded = MakeButton("Faded", s.root(), {-200, -40});
    // The button's face no longer takes hits but its label still does, so Faded is reached through
    // the label.
    faded->button->targetGraphic->raycastTarget = false;
    Canvas* top = UIBuilder::CreateCanvas("Top", 1);
    auto onTop = MakeButton("OnTop", top->transform(), {0, 100});
    Canvas* bottom = UIBuilder::CreateCanvas("Bottom", -1);
    // A full-screen target in the lowest canvas catches the points the others leave free.
    UIBuilder::CreateBlocker("Floor", bottom->transform());
    s.Frame();

    EventSystem* es = EventSystem::Get();
    std::set<std::string> seen;
    // 81 columns by 61 rows give 4941 points. The steps are whole numbers, which a float holds
    // exactly, so both end values are reached.
    for (float x = 0; x <= 1280; x += 16)
        for (float y = 0; y <= 720; y += 12) {
            auto hits = es->RaycastAll({x, y});
            GameObject* expected = hits.empty() ? nullptr : hits.front().gameObject;
            GameObject* got = es->TopmostHit({x, y});
            ASSERT_EQ(got, expected) << "at " << x << "," << y << ": " << (got ? got->name : "none") << " for "
                                     << (expected ? expected->name : "none");
            // A hit is credited to its ancestors too: a label counts for its button, and Inside
            // counts for Window as well.
            for (Transform* t = got ? got->transform() : nullptr; t; t = t->Parent()) seen.insert(t->gameObject()->name);
        }
    // Agreement would prove little for a part that is covered at all the sampled points, so each
    // of these must have been on top somewhere.
    for (const char* name : {"A", "B", "Window", "Inside", "Lifted", "Faded", "OnTop", "Floor"})
        EXPECT_TRUE(seen.count(name)) << name << " was never the topmost hit: the screen does not test it";
    EXPECT_FALSE(seen.count("Hidden"));
}

namespace {
/// A control that counts its refreshes and, once, does something to the controls around it while refreshed.
class Watched : public Selectable {
public:
    int refreshes = 0;
    std::function<void()> once;
    void UpdateVisuals() override {
        ++refreshes;
        // The action is moved to a local and the member cleared before the call, so a refresh set
        // off by the action cannot run it again. The explicit null is needed because a moved-from
        // std::function has unspecified content.
        if (auto f = std::move(once)) {
            once = nullptr;
            f();
        }
    }
};
}  // namespace

TEST(UIEvents, ARefreshGoesOverTheControlsItBeganWithWhateverTheyChange) {
    struct Case {
        const char* what;
        int actor;  // whose refresh does it
        std::function<void(std::vector<Watched*>&, Transform*)> change;
        std::vector<int> refreshedAfter;  // of the three, -1 for one gone
    };
    auto make = [](const std::string& name, Transform* parent) {
        auto* go = GameObject::Create(name, parent);
        UIBuilder::CreateImage("Look", go->transform(), Color::White());
        return go->AddComponent<Watched>();
    };
    // The changes fall on both sides of the acting control: losing an earlier one must not make
    // the pass skip the next, and a destroyed later one must not be visited.
    const std::vector<Case> cases = {
        {"the first disables itself", 0, [](auto& w, Transform*) { w[0]->gameObject()->SetActive(false); }, {1, 1, 1}},
        {"a control disables an earlier one", 1, [](auto& w, Transform*) { w[0]->enabled = false; }, {1, 1, 1}},
        {"a control destroys a later one", 0,
         [](auto& w, Transform*) { World::Current()->DestroyImmediate(w[2]->gameObject()); }, {1, 1, -1}},
        {"a control destroys the one before it", 1,
         [](auto& w, Transform*) { World::Current()->DestroyImmediate(w[0]->gameObject()); }, {-1, 1, 1}},
        {"a control makes a new one", 0, [make](auto& w, Transform* root) { w.push_back(make("D", root)); }, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::Scene s;
        std::vector<Watched*> w;
        for (const char* name : {"A", "B", "C"}) w.push_back(make(name, s.root()));
        s.Frame();
        // A Ref turns false when its control is destroyed, while the raw pointer in w would
        // dangle, so the checks on the first three go through alive. It is filled before the
        // change, so D is not in it.
        std::vector<Ref<Watched>> alive(w.begin(), w.end());
        std::vector<int> before;
        for (Watched* x : w) before.push_back(x->refreshes);
        w[size_t(c.actor)]->once = [&] { c.change(w, s.root()); };
        // Called directly instead of through a frame, so one pass lies between the two counts. The
        // planted action runs inside this call, while the locals it captured by reference still
        // exist.
        EventSystem::Get()->RefreshSelectables(false);
        for (size_t i = 0; i < 3; ++i) {
            if (c.refreshedAfter[i] < 0) {
                EXPECT_FALSE(alive[i]) << "control " << i;
                continue;
            }
            // A control switched off during the refresh was refreshed before (itself) or is skipped (later).
            int expected = c.refreshedAfter[i];
            if (!alive[i]->isActiveAndEnabled() && int(i) > c.actor) expected = 0;
            EXPECT_EQ(alive[i]->refreshes - before[i], expected) << "control " << i;
        }
        if (w.size() > 3) {
            EXPECT_EQ(w[3]->refreshes, 1) << "a control made during the refresh waits for the next";
        }
        // The next refresh goes over the list as it is now.
        std::vector<int> mid;
        // The 0 for a destroyed control keeps the indexes in step and is never read.
        for (auto& r : alive) mid.push_back(r ? r->refreshes : 0);
        EventSystem::Get()->RefreshSelectables(false);
        for (size_t i = 0; i < 3; ++i) {
            if (alive[i]) {
                EXPECT_EQ(alive[i]->refreshes - mid[i], alive[i]->isActiveAndEnabled() ? 1 : 0) << "control " << i;
            }
        }
        if (w.size() > 3) {
            // D is in the list by now, so this pass takes it from 1 to 2.
            EXPECT_EQ(w[3]->refreshes, 2);
        }
    }
}
