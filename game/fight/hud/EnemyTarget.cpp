// The off-screen pointer.
#include "game/fight/hud/EnemyTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace game {

namespace {
// Half the height is enough because the strips have their pivot at the centre, so the limits are
// symmetric around 0. A missing strip gives 0, which leaves no vertical travel.
float StripHalfHeight(const engine::Ref<engine::Transform>& strip) {
    auto* t = strip.get();
    return t ? engine::RectTransform::Of(t->gameObject())->rect().h / 2 : 0;
}
}  // namespace

void EnemyTarget::Awake() {
    lefted = true;
    if (tLeft) Dock(tLeft.get(), 1);
    float left = StripHalfHeight(tLeft), right = StripHalfHeight(tRight);
    leftLimit = {-left, left};
    rightLimit = {-right, right};
}

// Reparents without keeping the world position, then puts the pointer at its rest position in the
// new strip. A scaleX of -1 mirrors it for the right edge, which SyncPos has to undo when it turns
// the arrow.
void EnemyTarget::Dock(engine::Transform* strip, float scaleX) {
    transform()->SetParent(strip, false);
    engine::RectTransform::Of(gameObject())->SetPosition(originalPos);
    transform()->SetLocalScale({scaleX, 1});
}

void EnemyTarget::SetUI(std::shared_ptr<engine::Sprite> spr, bool nativeSize) {
    auto* img = imgAva.get();
    if (!img) return;
    img->sprite = std::move(spr);
    if (nativeSize) img->SetNativeSize();
}

void EnemyTarget::On() {
    // SyncPos calls this every frame, so the early return keeps the running timer and the chosen
    // side from being reset while tracking.
    if (bSync) return;
    bSync = true;
    if (auto* v = view.get()) v->SetActive(true);
    timerOff = 0;
    bPosed = false;
}

void EnemyTarget::SyncPos(engine::Vec2 pos, engine::Vec2 posP) {
    On();
    timerOff += engine::Time::deltaTime;
    auto* cam = engine::Camera::main();
    auto* rect = engine::RectTransform::Of(gameObject());
    // The world point under the pointer itself: the arrow's angle is measured from there to the
    // target, while the side below is chosen from the player's position.
    engine::Vec2 p = cam ? cam->ScreenToWorldPoint(rect->ScreenCenter()) : engine::Vec2{};
    float angle = std::atan2(pos.y - p.y, pos.x - p.x);

    // The side is chosen once per tracking stretch, so a target crossing the player's x does not
    // make the pointer jump between edges. Equal x counts as right.
    if (!bPosed) {
        bool left = pos.x < posP.x;
        if (left && !lefted && tLeft) {
            Dock(tLeft.get(), 1);
            lefted = true;
            bposed = true;
        } else if (!left && lefted && tRight) {
            Dock(tRight.get(), -1);
            lefted = false;
            bposed = true;
        }
        bPosed = true;
    }
    auto* strip = (lefted ? tLeft : tRight).get();
    if (bposed && strip && cam) {
        engine::Vec2 local = engine::RectTransform::Of(strip->gameObject())->ScreenToLocalPoint(cam->WorldToScreenPoint(pos));
        const auto& limit = lefted ? leftLimit : rightLimit;
        // Follows the target's height but stays inside the strip. With a strip 340 units high the
        // limits are -170 and 170, so a target at 300 is shown at 170.
        rect->SetPosition({0, std::clamp(local.y, limit[0], limit[1])});
    }
    if (auto* arrow = tArrow.get()) {
        // Degrees on screen; on the mirrored right strip a local turn shows the other way round.
        float degrees = angle * 57.29578f - 90;
        // The head points up at rest, hence the 90 taken off: a target straight above gives 0, one
        // straight to the right gives -90. On the right strip that becomes a local 90, which the
        // mirroring shows as -90 again.
        arrow->SetLocalRotation(lefted ? degrees : -degrees);
    }
}

// Shares timerOff with SyncPos, so tracked time counts toward the minimum: after 0.4 s of tracking
// the pointer stays about 0.6 s more. The side is released even while it is still up, so tracking
// that resumes in that time chooses again without restarting the timer.
void EnemyTarget::Off() {
    if (bSync) {
        if (timerOff >= kMinShown) {
            bSync = false;
            if (auto* v = view.get()) v->SetActive(false);
        } else {
            timerOff += engine::Time::deltaTime;
        }
    }
    bPosed = false;
}

EnemyTarget* EnemyTarget::Build(engine::Transform* hud, const char* name, engine::Vec2 rest) {
    using engine::UIBuilder;
    engine::World::Batch batch;  // wakes once it is wired
    auto strip = [&](const char* side, float x) {
        auto* r = UIBuilder::CreateRect(std::string(name) + side, hud);
        // The anchors span the height and the size adds 0 to it, so a strip is always 0.32 of the
        // HUD's height.
        r->SetAnchors({x, kStripBottom}, {x, kStripTop}).SetPivot({0.5f, 0.5f}).SetSize({180, 0});
        // Half the strip's width of 180 inward, so its outer side lies on the screen edge.
        r->SetPosition({x == 0 ? 90.f : -90.f, 0});
        return r->transform();
    };
    auto* left = strip("Left", 0);
    auto* right = strip("Right", 1);
    auto* root = UIBuilder::CreateRect(name, left);
    root->SetSize({150, 150});
    auto* view = UIBuilder::CreateRect("View", root->transform());
    view->SetSize({150, 150});
    // The arrow turns about the pointer's centre; its head sits outside the icon, pointing up at rest.
    auto* arrow = UIBuilder::CreateRect("Arrow", view->transform());
    arrow->SetSize({150, 150});
    auto* head = UIBuilder::CreateImage("Head", arrow->transform(), engine::Color::White(), "ui/Arrow");
    head->raycastTarget = false;
    head->rectTransform()->Place({0.5f, 1}, {0, 14}, {56, 40});
    auto* back = UIBuilder::CreateImage("Back", view->transform(), {0.05f, 0.06f, 0.09f, 0.85f}, "ui/Circle");
    back->raycastTarget = false;
    back->rectTransform()->SetSize({124, 124});
    auto* icon = UIBuilder::CreateImage("Icon", view->transform(), engine::Color::White(), "");
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    icon->rectTransform()->SetSize({96, 96});
    auto* pointer = root->gameObject()->AddComponent<EnemyTarget>();
    pointer->imgAva = icon;
    pointer->tArrow = arrow->transform();
    pointer->tLeft = left;
    pointer->tRight = right;
    pointer->view = view->gameObject();
    pointer->originalPos = rest;
    // Only the view is switched off. The root stays active so that the component can wake and
    // measure its strips, and On can show the view later.
    view->gameObject()->SetActive(false);
    return pointer;
}

}  // namespace game
