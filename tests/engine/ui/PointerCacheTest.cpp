// The topmost object under a point follows every change of the UI at once, between frames too: canvases keep
// what they found between questions, so after each kind of change the answer at the point asked just before
// it, and then everywhere on the screen, must be the one a full walk (RaycastAll) gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

using namespace engine;

namespace {

/// Overlapping images on the scene's canvas, a plain holder with an image inside and a canvas on top.
struct Board {
    // Positions are canvas units from the parent's centre. A 1280x720 screen shows the 1920 wide
    // layout at 2/3 pixel per unit, so Corner at (170, 120) is centred near pixel (753, 440).
    // Children lie over their parent and later siblings over earlier ones, so the order of these
    // calls sets the stacking.
    explicit Board(uitest::Scene& s) {
        panel = Make("Panel", s.root(), {0, 0}, {400, 300});
        inner = Make("Inner", panel->transform(), {0, 0}, {200, 200});
        corner = Make("Corner", panel->transform(), {170, 120}, {120, 120});
        left = Make("Left", s.root(), {-250, 0}, {200, 200});
        // Holder has no graphic of its own, so only Deep can be hit here until a case adds an
        // Image to Holder.
        holder = UIBuilder::CreateRect("Holder", s.root());
        holder->Place({0.5f, 0.5f}, {320, -200}, {200, 200});
        deep = Make("Deep", holder->transform(), {0, 0}, {150, 150});
        top = UIBuilder::CreateCanvas("Top", 1);
        badge = Make("Badge", top->transform(), {-300, 0}, {100, 100});
        // Runs a frame so that each change comes after the canvases were laid out, between two
        // frames.
        s.Frame();
    }
    // Anchor and pivot are both the middle, so pos is the offset between the two centres. Static,
    // so that cases can make more images after the board is built.
    static Image* Make(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        Image* img = UIBuilder::CreateImage(name, parent, Color::White());
        img->rectTransform()->Place({0.5f, 0.5f}, pos, size);
        return img;
    }
    /// Screen centres of the images, where the questions are asked.
    std::vector<Vec2> Probes() const {
        std::vector<Vec2> out;
        for (Image* img : {panel, inner, corner, left, deep, badge}) out.push_back(img->rectTransform()->ScreenCenter());
        // Nothing covers the bottom-left corner, so this probe asks about a miss.
        out.push_back({5, 5});
        return out;
    }
    Image *panel, *inner, *corner, *left, *deep, *badge;
    RectTransform* holder;
    Canvas* top;
};

// A miss becomes "none", so it can be compared and printed like a hit. Names on the board are
// unique, which lets a name stand for its object.
std::string NameOf(GameObject* go) { return go ? go->name : "none"; }

// The reference answer: RaycastAll lists the topmost hit first, and an empty list means null.
GameObject* Walked(Vec2 p) {
    auto hits = EventSystem::Get()->RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace

// Each case runs on fresh boards, once per probe point and twice over the whole screen, and
// compares TopmostHit with Walked after the change. The cases hold no expected names: for the
// moved rectangle, Left comes to span x -180..20 and so covers the centre where Inner answered
// before, and the walk is what says so.
TEST(UIPointerCache, TheTopmostHitFollowsEveryChangeAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
    };
    const std::vector<Case> cases = {
        {"a rectangle moves", [](Board& b) { b.left->rectTransform()->anchoredPosition = {-80, 30}; }},
        {"a rectangle grows", [](Board& b) { b.inner->rectTransform()->sizeDelta = {390, 290}; }},
        {"anchors and pivot change", [](Board& b) { b.corner->rectTransform()->SetAnchors({0, 0}, {0.5f, 1}).SetPivot({0, 1}); }},
        {"a parent moves", [](Board& b) { b.panel->rectTransform()->anchoredPosition = {-300, 50}; }},
        {"a transform turns and shrinks",
         [](Board& b) {
             b.panel->transform()->SetLocalRotation(35);
             b.panel->transform()->SetLocalScale({0.5f, 0.7f});
         }},
        {"a graphic stops catching the pointer", [](Board& b) { b.inner->raycastTarget = false; }},
        {"a graphic is disabled", [](Board& b) { b.badge->enabled = false; }},
        {"an object is deactivated", [](Board& b) { b.panel->gameObject()->SetActive(false); }},
        {"an object comes back",
         [](Board& b) {
             b.holder->gameObject()->SetActive(false);
             // Asked while Holder is inactive, so the canvas has already dealt with Deep being
             // gone when it comes back.
             EventSystem::Get()->TopmostHit(b.deep->rectTransform()->ScreenCenter());
             b.holder->gameObject()->SetActive(true);
         }},
        {"an object is destroyed", [](Board& b) { World::Current()->DestroyImmediate(b.inner->gameObject()); }},
        {"a graphic is removed", [](Board& b) { World::Current()->DestroyImmediate(b.corner); }},
        {"siblings change order", [](Board& b) { b.panel->transform()->SetAsLastSibling(); }},
        {"an object changes parent", [](Board& b) { b.left->transform()->SetParent(b.panel->transform(), false); }},
        {"a graphic is added to a plain object", [](Board& b) { b.holder->gameObject()->AddComponent<Image>(); }},
        {"an object is made", [](Board& b) { Board::Make("New", b.panel->transform(), {-100, 0}, {300, 80}); }},
        {"a mask clips and stops clipping",
         [](Board& b) {
             // Corner reaches 30 units past Panel's right and top edges (170 + 60 = 230 against
             // 200), so clipping by Panel changes where it can be hit. The questions between the
             // switches make the canvas answer in each state before the next one.
             auto* mask = b.panel->gameObject()->AddComponent<Mask>();
             EventSystem::Get()->TopmostHit(b.corner->rectTransform()->ScreenCenter());
             mask->enabled = false;
             EventSystem::Get()->TopmostHit(b.corner->rectTransform()->ScreenCenter());
             mask->enabled = true;
         }},
        {"a nested canvas draws on its own",
         [](Board& b) {
             auto* lift = b.left->gameObject()->AddComponent<Canvas>();
             lift->overrideSorting = true;
             // Above Top, which was made with order 1, so Left now wins over Badge where they
             // overlap.
             lift->sortingOrder = 2;
         }},
        {"a nested canvas is disabled",
         [](Board& b) {
             auto* nested = b.inner->gameObject()->AddComponent<Canvas>();
             // Makes the canvases answer with the nested canvas in place, so that disabling it has
             // to undo a known state.
             EventSystem::Get()->TopmostHit(b.inner->rectTransform()->ScreenCenter());
             nested->enabled = false;
         }},
        // One subtree listed again moves the places of the objects after it: they must still be found, moved.
        {"a subtree goes, then objects after it move one by one",
         [](Board& b) {
             b.panel->gameObject()->SetActive(false);
             EventSystem::Get()->TopmostHit({5, 5});  // a miss asks every canvas
             // Deep rides along with Holder to (-100, 150), then its own move puts its centre at
             // (-50, 110).
             b.holder->anchoredPosition = {-100, 150};
             EventSystem::Get()->TopmostHit({5, 5});  // a miss asks every canvas
             b.deep->rectTransform()->anchoredPosition = {50, -40};
         }},
        {"a subtree grows, then its parent and an object after it move",
         [](Board& b) {
             // Grown is listed inside Panel's subtree, ahead of Left and Holder, so their places
             // shift before the moves below.
             Board::Make("Grown", b.inner->transform(), {0, 0}, {40, 40});
             EventSystem::Get()->TopmostHit({5, 5});  // a miss asks every canvas
             b.panel->rectTransform()->anchoredPosition = {200, 150};
             b.holder->anchoredPosition = {-420, -150};
         }},
        {"two subtrees change in one frame",
         [](Board& b) {
             // Three changes with no question between them: the next answer has to take in a
             // hidden subtree, a new child elsewhere and a destroyed object together.
             b.inner->gameObject()->SetActive(false);
             Board::Make("Extra", b.holder->transform(), {60, 0}, {120, 60});
             World::Current()->DestroyImmediate(b.corner->gameObject());
         }},
        {"a deep object comes back inside a moved parent",
         [](Board& b) {
             b.deep->gameObject()->SetActive(false);
             EventSystem::Get()->TopmostHit(b.deep->rectTransform()->ScreenCenter());
             // Holder moves while Deep is inactive, so Deep must return at the new place, centred
             // on (-200, 100), and not where it was last seen.
             b.holder->anchoredPosition = {-200, 100};
             EventSystem::Get()->TopmostHit({5, 5});  // a miss asks every canvas
             b.deep->gameObject()->SetActive(true);
         }},
        {"an object moves to the front right under the canvas, then older ones move",
         [](Board& b) {
             b.corner->transform()->SetParent(b.panel->transform()->Parent(), false);
             // First in the list means drawn first, so Corner goes behind Panel, which covers its
             // centre until Panel moves away below.
             b.corner->transform()->SetAsFirstSibling();
             EventSystem::Get()->TopmostHit({5, 5});  // a miss asks every canvas
             b.panel->rectTransform()->anchoredPosition = {-200, -100};
             EventSystem::Get()->TopmostHit({5, 5});
             b.deep->rectTransform()->anchoredPosition = {-40, 30};
         }},
        {"an object goes from under the canvas, then one after it moves",
         [](Board& b) {
             World::Current()->DestroyImmediate(b.left->gameObject());
             EventSystem::Get()->TopmostHit({5, 5});
             b.deep->rectTransform()->anchoredPosition = {-60, -20};
         }},
        {"an object goes from under the canvas while its siblings change places",
         [](Board& b) {
             World::Current()->DestroyImmediate(b.left->gameObject());
             b.holder->transform()->SetAsFirstSibling();
             // Deep, 150 units square, now lies wholly behind the 400x300 Panel, so an answer that
             // kept the old order would wrongly name Deep at the centre.
             b.holder->anchoredPosition = {0, 0};
         }},
        {"a parent's children change places as it moves",
         [](Board& b) {
             b.inner->transform()->SetAsLastSibling();
             b.panel->rectTransform()->anchoredPosition = {150, 60};
         }},
        {"the top canvas sinks", [](Board& b) { b.top->sortingOrder = -1; }},
        {"the top canvas is hidden", [](Board& b) { b.top->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t probes = 0;
        {
            // A throwaway board, just to count the probes. The block ends its scene before the
            // rounds make their own.
            uitest::Scene s;
            probes = Board(s).Probes().size();
        }
        // Seven probes give rounds 0 to 8: 0 to 6 ask at one point, 7 and 8 sweep the screen.
        // Every round builds a new scene because a change such as a destroyed object cannot be
        // taken back.
        for (size_t k = 0; k <= probes + 1; ++k) {
            uitest::Scene s;
            Board board(s);
            EventSystem* es = EventSystem::Get();
            // The same point before and after the change, then the whole screen, then (last round) the whole screen
            // with no question before the change: the canvases laid out in the board's frame are asked first now.
            if (k < probes) {
                // Taken before the change, which may destroy the images that Probes reads.
                Vec2 p = board.Probes()[k];
                es->TopmostHit(p);
                // Nothing has changed since the first question, so this one can be answered from
                // what the canvases kept.
                es->TopmostHit(p);
                c.change(board);
                ASSERT_EQ(NameOf(es->TopmostHit(p)), NameOf(Walked(p))) << "at " << p.x << "," << p.y;
                continue;
            }
            if (k == probes)
                for (Vec2 p : board.Probes()) es->TopmostHit(p);
            c.change(board);
            // Steps of 32 by 24 pixels are 48 by 36 canvas units, finer than the smallest image of
            // the board (100). The sweep also sees changes away from the probes: Panel raised over
            // Left shows only in the strip x 507..540, which column 512 crosses.
            for (float x = 0; x <= 1280; x += 32)
                for (float y = 0; y <= 720; y += 24)
                    ASSERT_EQ(NameOf(es->TopmostHit({x, y})), NameOf(Walked({x, y}))) << "at " << x << "," << y;
        }
    }
}

TEST(UIPointerCache, AControlSlidingUnderTheStillPointerIsEnteredAndLeft) {
    // No pointer step at all while the control moves: the hover follows the control, frame by frame.
    uitest::Scene s;
    Button* button = UIBuilder::CreateButton("Slider", s.root(), "Go");
    RectTransform* rt = RectTransform::Of(button);
    rt->Place({0.5f, 0.5f}, {-400, 0}, {160, 80});
    auto& input = World::Current()->GetSystem<InputSystem>();
    // The only pointer event of the test, at the screen's centre. The button spans x -480..-320
    // from there, so it starts outside.
    input.QueuePointer(PointerEvent::Type::Move, {640, 360});
    s.Frame();
    EXPECT_FALSE(button->isPointerInside());
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);

    rt->anchoredPosition = {0, 0};
    s.Frame();
    EXPECT_TRUE(button->isPointerInside()) << "the control arrived under the pointer";
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);

    // Made after the button under the same parent, so it lies in front and catches the pointer.
    Image* cover = UIBuilder::CreateImage("Cover", s.root(), Color::White());
    cover->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    s.Frame();
    EXPECT_FALSE(button->isPointerInside()) << "a new image over it takes the pointer";

    // The cover stays in place and enabled but no longer catches the pointer, so the button behind
    // is entered again.
    cover->raycastTarget = false;
    s.Frame();
    EXPECT_TRUE(button->isPointerInside());

    rt->anchoredPosition = {400, 0};
    s.Frame();
    EXPECT_FALSE(button->isPointerInside()) << "the control left the pointer";
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
}
