// Collecting, sorting and drawing renderers per camera, then the screen-space overlays.
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Keeps the registered renderers, cameras and overlays and draws them once per frame. Render takes
// one sorted list of renderers, draws it for each active camera inside that camera's clip
// rectangle, then draws the overlays with the clip reset. Renderers and overlays are drawn from
// copies and checked again just before their turn, because a draw may change what is registered.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
// Also sweeps out references whose object is gone; an item that is not listed changes nothing
// else.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }), list.end());
}
}  // namespace

void RenderSystem::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(Renderer* r) { RemoveItem(renderers_, r); }
void RenderSystem::AddCamera(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::RemoveCamera(Camera* c) { RemoveItem(cameras_, c); }

void RenderSystem::AddOverlay(RenderOverlay* o) {
    // The list holds raw pointers that Render calls through, so null and duplicates are kept out
    // here.
    if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}
void RenderSystem::RemoveOverlay(RenderOverlay* o) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), o), overlays_.end());
}

std::vector<Camera*> RenderSystem::Cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Creation order, unlike registration order, stays the same when a camera is disabled and
    // enabled again.
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->CreationIndex() < b->CreationIndex(); });
    return out;
}

std::vector<Renderer*> RenderSystem::SortedRenderers() const {
    struct Item {
        int layer, order;
        uint64_t creation;
        Renderer* r;
    };
    std::vector<Item> items;
    items.reserve(renderers_.size());
    for (auto& ref : renderers_)
        if (Renderer* r = ref.get(); r && r->isActiveAndEnabled())
            items.push_back({r->SortingLayerIndex(), r->sortingOrder, r->CreationIndex(), r});
    // Layer outweighs order: layer 0 with order 9 draws before layer 1 with order -5. Creation
    // indices differ between renderers, so the unstable sort still has one result.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.creation < b.creation;
    });
    std::vector<Renderer*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.r);
    return out;
}

void RenderSystem::Render() {
    // Zeroed before the early return, so a frame that is not drawn reports 0.
    lastDrawCount_ = 0;
    RenderDevice* dev = Draw2D::Device();
    if (!dev || !dev->Drawing()) return;
    baked_.NextFrame();
    Draw2D::ResetClip();
    std::vector<Ref<Renderer>> sorted;
    for (Renderer* r : SortedRenderers()) sorted.emplace_back(r);
    for (Camera* cam : Cameras()) {
        CameraView view = cam->View();
        Draw2D::PushClipRect(view.pixelRect);
        Rect pr = view.pixelRect;
        // Fills only this camera's rectangle. Alpha is forced to 1 so that the background covers
        // what an earlier camera drew there.
        Draw2D::Quad(nullptr,
                     {Vec2{pr.x, pr.y}, Vec2{pr.x + pr.w, pr.y}, Vec2{pr.x + pr.w, pr.y + pr.h}, Vec2{pr.x, pr.y + pr.h}},
                     Color{cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1});
        for (auto& ref : sorted) {
            // A draw may disable or destroy others (rare, but never read a dead renderer).
            Renderer* r = ref.get();
            if (!r || !r->isActiveAndEnabled()) continue;
            r->Draw(view);
            // Counts per camera: 3 renderers seen by 2 cameras make 6.
            ++lastDrawCount_;
        }
        Draw2D::ResetClip();
    }
    auto overlays = overlays_;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](RenderOverlay* a, RenderOverlay* b) { return a->OverlayOrder() < b->OverlayOrder(); });
    for (RenderOverlay* o : overlays) {
        // Looks for the address only, so a pointer that has left the list is not followed.
        if (std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) continue;  // removed meanwhile
        o->DrawOverlay();
        Draw2D::ResetClip();
    }
}

}  // namespace engine
