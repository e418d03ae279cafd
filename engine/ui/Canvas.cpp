// Canvas scaling, the walk over a canvas's hierarchy in drawing order, and drawing it as a screen overlay.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {
Rect Bounds(const UILayout& l) { return BoundsOf(l.CanvasCorners()); }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void Visit(const Transform* t, const UILayout& layout, const std::optional<Rect>& clip, bool start,
           const std::function<bool(const Canvas::Node&)>& enter, const std::function<void(const Canvas::Node&)>& leave) {
    GameObject* go = t->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    if (!start)
        if (auto* c = go->GetComponent<Canvas>(); c && (!c->enabled || c->overrideSorting)) return;
    auto* mask = go->GetComponent<Mask>();
    Canvas::Node n{go, layout, clip, mask && mask->isActiveAndEnabled()};
    if (!enter(n)) return;
    std::optional<Rect> childClip = clip;
    if (n.masks) childClip = clip ? Intersect(*clip, Bounds(layout)) : Bounds(layout);
    const auto& children = t->Children();
    for (size_t i = 0; i < children.size(); ++i)
        Visit(children[i], RectTransform::ChildLayout(layout, children[i]), childClip, false, enter, leave);
    if (leave) leave(n);
}
bool Invertible(const Affine& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

/// Visit backwards: the children last to first before the node itself, so that the first hit is the one a
/// walk in drawing order meets last. The same objects are skipped as there (inactive, a nested canvas that
/// draws on its own, masked away).
GameObject* TopmostIn(const Transform* t, const UILayout& layout, const std::optional<Rect>& clip, bool start, Vec2 p) {
    GameObject* go = t->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return nullptr;
    if (!start)
        if (auto* c = go->GetComponent<Canvas>(); c && (!c->enabled || c->overrideSorting)) return nullptr;
    if (clip && !clip->Contains(p)) return nullptr;
    auto* mask = go->GetComponent<Mask>();
    std::optional<Rect> childClip = clip;
    if (mask && mask->isActiveAndEnabled()) childClip = clip ? Intersect(*clip, Bounds(layout)) : Bounds(layout);
    const auto& children = t->Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = TopmostIn(children[i], RectTransform::ChildLayout(layout, children[i]), childClip, false, p))
            return hit;
    if (!Invertible(layout.toCanvas) || !layout.rect.Contains(layout.toCanvas.Inverse().Apply(p))) return nullptr;
    for (auto& c : go->Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && c->IsAlive() && g->raycastTarget && g->isActiveAndEnabled())
            return go;
    return nullptr;
}

}  // namespace

GameObject* Canvas::TopmostRaycastTarget(Vec2 canvasPoint) const {
    return TopmostIn(transform(), RectTransform::LayoutOf(transform()), std::nullopt, true, canvasPoint);
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0) || !(screen.y > 0) || !(reference.x > 0) || !(reference.y > 0)) return 1;
    float m = mathf::Clamp01(match);
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

bool Canvas::DrawsSeparately() const { return overrideSorting || isRootCanvas(); }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    const Vec2 screen = Draw2D::ScreenSize();
    const Vec2 reference = root->referenceResolution;
    const bool wide = root->expandOnWide && reference.y > 0 && screen.y > 0 && screen.x / screen.y > reference.x / reference.y;
    return ScaleFactorFor(screen, reference, wide ? 1.f : root->matchWidthOrHeight);
}

Vec2 Canvas::size() const { return Draw2D::ScreenSize() / scaleFactor(); }

Vec2 Canvas::WorldToCanvasPoint(Vec2 world, const Camera* camera) const {
    if (!camera) camera = Camera::main();
    if (!camera) {
        Log::WarnOnce("ui:nocamera", "a world point was asked for on a canvas, but there is no camera");
        return {};
    }
    return ScreenToCanvasPoint(camera->WorldToScreenPoint(world));
}

void Canvas::Walk(const std::function<bool(const Node&)>& enter, const std::function<void(const Node&)>& leave) const {
    if (!enter) return;
    Visit(transform(), RectTransform::LayoutOf(transform()), std::nullopt, true, enter, leave);
}

void Canvas::DrawOverlay() {
    if (!isActiveAndEnabled() || !DrawsSeparately()) return;
    if (EventSystem* es = EventSystem::Find()) es->RefreshBeforeDraw();
    float sf = scaleFactor();
    Affine toScreen{sf, 0, 0, sf, 0, 0};
    Walk(
        [&](const Node& n) {
            auto* mask = n.masks ? n.gameObject->GetComponent<Mask>() : nullptr;
            if (!mask || mask->showMaskGraphic) {
                UIDrawContext ctx;
                ctx.rect = n.layout.rect;
                ctx.toScreen = toScreen * n.layout.toCanvas;
                ctx.pixelsPerUnit =
                    sf * std::sqrt(n.layout.toCanvas.c * n.layout.toCanvas.c + n.layout.toCanvas.d * n.layout.toCanvas.d);
                for (auto* g : n.gameObject->GetComponents<Graphic>())
                    if (g->isActiveAndEnabled()) g->DrawGraphic(ctx);
            }
            if (n.masks) {
                Rect b = Bounds(n.layout);
                Draw2D::PushClipRect({b.x * sf, b.y * sf, b.w * sf, b.h * sf});
            }
            return true;
        },
        [](const Node& n) {
            if (n.masks) Draw2D::PopClipRect();
        });
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    if (EventSystem* es = EventSystem::Get()) {
        enableSerial_ = es->NextSerial();
        es->AddCanvas(this);
    }
    AddOverlay();
}

void Canvas::OnDisable() {
    RemoveOverlay();
    if (EventSystem* es = EventSystem::Find()) es->RemoveCanvas(this);
}

}  // namespace engine
