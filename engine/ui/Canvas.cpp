// Canvas scaling, the walk over a canvas's hierarchy in drawing order, and drawing it as a screen overlay.
#include "engine/ui/Canvas.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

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
        if (c->IsBehaviour())  // a graphic is a behaviour: the plain components need no cast
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && c->IsAlive() && g->raycastTarget && g->isActiveAndEnabled())
                return go;
    return nullptr;
}

}  // namespace

// The pointer's view of a root canvas, kept between queries. `entries` lists the objects the walk meets in
// drawing order (each subtree follows its object); an object the walk does not enter (inactive, or a nested
// canvas that is disabled or draws on its own) is listed without its subtree. Each entry keeps what the walk
// read from the live objects, so that a query can tell what changed by comparing, and what it derived from it.
// A UI component made anywhere (EventSystem::NoteStructureChange) or a change of the hierarchy has the listing
// gathered again; a component gone changes its object's component count.
struct Canvas::HitCache {
    /// The five layout fields of a RectTransform, as stored there one after the other.
    struct RectFields {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    struct Entry {
        std::shared_ptr<detail::Life> life;  // the object's
        GameObject* go = nullptr;
        const Transform* t = nullptr;
        int parent = -1;
        size_t end = 0;        // one past the last entry of its subtree
        bool alive = false;
        bool active = false;
        bool entered = false;  // false: listed, not walked into
        bool masks = false;
        bool target = false;  // an enabled raycast-target graphic is on it
        bool nestedEnabled = false, nestedOverride = false;
        bool invertible = false;
        size_t compCount = 0;
        size_t childCount = 0;  // of the transform, as listed
        const RectTransform* rt = nullptr;
        const Canvas* nested = nullptr;  // a Canvas on an object below the root
        const Mask* mask = nullptr;
        size_t graphicBegin = 0, graphicCount = 0;  // into `graphics`
        // The layout's inputs as last read.
        RectFields rect{};
        float localRotation = 0;
        Vec2 localScale;
        // Derived.
        UILayout layout;
        Affine inverse;
        std::optional<Rect> clip;
    };
    std::vector<Entry> entries;
    std::vector<Entry> relisted;      // a subtree listed again, before it goes in
    std::vector<size_t> newChildren;  // in `relisted`: the children gathered anew
    std::vector<const Graphic*> graphics;
    std::vector<char> pruned;  // per query: masked away at the point
    uint64_t structure = 0, hierarchy = 0;
    // The root's inputs: the screen and the canvas's scaling fields.
    Vec2 screen{-1, -1};
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    bool expandOnWide = false;
    float scaleFactor = 1;
    // The last answer, kept while nothing changes and the point stays.
    bool answered = false;
    Vec2 lastPoint;
    GameObject* lastHit = nullptr;
    size_t lastHitIndex = 0;

    static RectFields FieldsOf(const RectTransform& rt) {
        return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.sizeDelta, rt.anchoredPosition};
    }
    bool AnyTarget(const Entry& e) const {
        // The object is alive and active here, and so are its graphics (its component count has not changed).
        for (size_t k = 0; k < e.graphicCount; ++k)
            if (const Graphic* g = graphics[e.graphicBegin + k]; g->raycastTarget && bool(g->enabled)) return true;
        return false;
    }
    static bool SameLayoutInputs(const Entry& e) {
        // Bit for bit: the layout of the same bits is the same layout.
        float rotation = e.t->LocalRotation();
        Vec2 scale = e.t->LocalScale();
        if (std::memcmp(&rotation, &e.localRotation, sizeof rotation) != 0 || std::memcmp(&scale, &e.localScale, sizeof scale) != 0)
            return false;
        if (!e.rt) return true;
        const RectTransform& rt = *e.rt;
        // Field by field as whole words (asked of every entry over the hit in every frame).
        return Bits(rt.anchoredPosition) == Bits(e.rect.anchoredPosition) && Bits(rt.sizeDelta) == Bits(e.rect.sizeDelta) &&
               Bits(rt.anchorMin) == Bits(e.rect.anchorMin) && Bits(rt.anchorMax) == Bits(e.rect.anchorMax) &&
               Bits(rt.pivot) == Bits(e.rect.pivot);
    }
    static uint64_t Bits(Vec2 v) {
        static_assert(sizeof(Vec2) == sizeof(uint64_t));
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    }
    static void ReadLayoutInputs(Entry& e) {
        e.localRotation = e.t->LocalRotation();
        e.localScale = e.t->LocalScale();
        if (e.rt) e.rect = FieldsOf(*e.rt);
    }
    std::optional<Rect> ChildClip(const Entry& e) const {
        if (!e.masks) return e.clip;
        return e.clip ? Intersect(*e.clip, Bounds(e.layout)) : Bounds(e.layout);
    }

    /// Lists `t` and (when the walk enters it) its subtree at the end of `out`.
    void Gather(std::vector<Entry>& out, const Transform* t, int parent, bool start) {
        size_t index = out.size();
        out.emplace_back();
        {
            Entry& e = out.back();
            GameObject* go = t->gameObject();
            e.life = go->LifeToken();
            e.go = go;
            e.t = t;
            e.parent = parent;
            e.alive = go->IsAlive();
            e.active = e.alive && go->activeInHierarchy();
            if (e.active) {
                const auto& comps = go->Components();
                e.compCount = comps.size();
                e.rt = go->GetComponent<RectTransform>();
                e.mask = go->GetComponent<Mask>();
                e.masks = e.mask && e.mask->isActiveAndEnabled();
                if (!start) e.nested = go->GetComponent<Canvas>();
                if (e.nested) {
                    e.nestedEnabled = bool(e.nested->enabled);
                    e.nestedOverride = e.nested->overrideSorting;
                }
                e.graphicBegin = graphics.size();
                for (auto& c : comps)
                    // A graphic is a behaviour: the plain components (the rectangle above all) need no cast.
                    if (c->IsBehaviour())
                        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && c->IsAlive()) graphics.push_back(g);
                e.graphicCount = graphics.size() - e.graphicBegin;
                e.target = AnyTarget(e);
                e.entered = !(e.nested && (!e.nestedEnabled || e.nestedOverride));
                e.childCount = t->Children().size();
                ReadLayoutInputs(e);
            }
        }
        if (out[index].active && out[index].entered)
            for (const Transform* child : t->Children()) Gather(out, child, int(index), false);
        out[index].end = out.size();
    }

    /// Lists entry i's object and its subtree again in place of the old listing of them and lays them out:
    /// what changed below one object costs that subtree, not the canvas. False for the root (the whole listing
    /// is gathered again with the screen's scaling).
    bool Regather(size_t i) {
        if (i == 0) return false;
        relisted.clear();
        Gather(relisted, entries[i].t, -1, false);
        Splice(i);
        if (Entry& e = entries[i]; e.active && e.entered) {
            const Entry& p = entries[size_t(e.parent)];
            Layout(i, p.layout, ChildClip(p));
        }
        return Packed();
    }

    /// After entry i's children came, went or changed places: lists its children again, keeping the listing (and
    /// the layouts) of each child that is still there and gathering and laying out only the new ones.
    bool RegatherChildren(size_t i) {
        relisted.clear();
        relisted.push_back(entries[i]);
        relisted.front().childCount = entries[i].t->Children().size();
        newChildren.clear();
        for (const Transform* child : entries[i].t->Children()) {
            size_t old = 0;
            for (size_t j = i + 1; j < entries[i].end; j = entries[j].end)
                if (entries[j].t == child && entries[j].life->alive && child->gameObject()->LifeToken() == entries[j].life) {
                    old = j;
                    break;
                }
            const size_t base = relisted.size();
            if (!old) {
                newChildren.push_back(base);
                Gather(relisted, child, 0, false);
                continue;
            }
            for (size_t x = old; x < entries[old].end; ++x) {
                relisted.push_back(entries[x]);
                Entry& n = relisted.back();
                n.parent = x == old ? 0 : int(std::ptrdiff_t(n.parent) - std::ptrdiff_t(old) + std::ptrdiff_t(base));
                n.end = n.end - old + base;
            }
        }
        Splice(i);
        const Entry& p = entries[i];
        for (size_t k : newChildren)
            if (Entry& c = entries[i + k]; c.active && c.entered) Layout(i + k, p.layout, ChildClip(p));
        return Packed();
    }

    /// Puts `relisted` (entry i's subtree listed anew, its places counted from its first entry) in place of the
    /// old listing of that subtree.
    void Splice(size_t i) {
        const size_t oldEnd = entries[i].end;
        const int parent = entries[i].parent;
        for (size_t k = 1; k < relisted.size(); ++k) {
            relisted[k].parent += int(i);
            relisted[k].end += i;
        }
        relisted.front().parent = parent;
        relisted.front().end = i + relisted.size();
        const std::ptrdiff_t delta = std::ptrdiff_t(relisted.size()) - std::ptrdiff_t(oldEnd - i);
        // The objects around keep their places in drawing order: their subtrees' ends and (past the subtree)
        // their parents' places move by the subtree's change in size.
        for (int a = parent; a >= 0; a = entries[size_t(a)].parent)
            entries[size_t(a)].end = size_t(std::ptrdiff_t(entries[size_t(a)].end) + delta);
        for (size_t k = oldEnd; k < entries.size(); ++k) {
            Entry& e = entries[k];
            e.end = size_t(std::ptrdiff_t(e.end) + delta);
            if (e.parent >= int(oldEnd)) e.parent = int(std::ptrdiff_t(e.parent) + delta);
        }
        entries.erase(entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(oldEnd));
        entries.insert(entries.begin() + std::ptrdiff_t(i), std::make_move_iterator(relisted.begin()),
                       std::make_move_iterator(relisted.end()));
        relisted.clear();
        answered = false;
    }

    /// The graphics of old listings stay behind in `graphics`; past a bound the whole listing is gathered again,
    /// which packs them.
    bool Packed() const { return graphics.size() <= 2 * entries.size() + 64; }

    /// Lays out entry i and its subtree inside a parent laid out as `parent`, clipped to `clip`.
    void Layout(size_t i, const UILayout& parent, const std::optional<Rect>& clip) {
        Entry& e = entries[i];
        ReadLayoutInputs(e);
        e.layout = RectTransform::ChildLayout(parent, e.rt, e.t);
        Derive(i, clip);
    }
    void Derive(size_t i, const std::optional<Rect>& clip) {
        Entry& e = entries[i];
        e.clip = clip;
        e.invertible = Invertible(e.layout.toCanvas);
        if (e.invertible) e.inverse = e.layout.toCanvas.Inverse();
        std::optional<Rect> childClip = ChildClip(e);
        for (size_t j = i + 1; j < e.end; j = entries[j].end)
            // Something below may have gone since the last check (which then gathers everything again): read no
            // object that is no more.
            if (Entry& c = entries[j]; c.active && c.entered && c.life->alive && c.go->Components().size() == c.compCount)
                Layout(j, e.layout, childClip);
    }

    bool SameRoot(const Canvas& c) const {
        Vec2 now = Draw2D::ScreenSize();
        return now.x == screen.x && now.y == screen.y && c.referenceResolution.x == referenceResolution.x &&
               c.referenceResolution.y == referenceResolution.y && c.matchWidthOrHeight == matchWidthOrHeight &&
               c.expandOnWide == expandOnWide;
    }

    void Build(const Canvas& c, uint64_t structureNow) {
        const size_t listed = entries.size();
        entries.clear();
        entries.reserve(listed);
        graphics.clear();
        answered = false;
        structure = structureNow;
        hierarchy = Transform::HierarchyVersion();
        screen = Draw2D::ScreenSize();
        referenceResolution = c.referenceResolution;
        matchWidthOrHeight = c.matchWidthOrHeight;
        expandOnWide = c.expandOnWide;
        scaleFactor = c.scaleFactor();
        Gather(entries, c.transform(), -1, true);
        Entry& root = entries.front();
        if (!root.active) return;
        root.layout = RectTransform::LayoutOf(c.transform());
        Derive(0, std::nullopt);
    }

    /// After a change of the hierarchy (objects made, moved or destroyed anywhere): lists again the subtrees
    /// whose children no longer match their objects, children matched by identity (a new object may sit where a
    /// destroyed one was). False when the whole listing must be gathered again.
    bool BringStructure() {
        for (size_t i = 0; i < entries.size();) {
            const Entry& e = entries[i];
            bool alive = e.life->alive;
            if (alive != e.alive) {
                // Gone: its parent's children changed with it (the parent's other children are looked at again).
                if (e.parent < 0) return false;
                size_t p = size_t(e.parent);
                if (!RegatherChildren(p)) return false;
                i = p + 1;
                continue;
            }
            if (alive && e.active && e.entered && !SameChildIdentities(e) && !RegatherChildren(i)) return false;
            ++i;
        }
        return true;
    }

    /// The entry's children are the listed ones, in the listed order, and the same objects.
    bool SameChildIdentities(const Entry& e) const {
        if (!SameChildren(e)) return false;
        for (size_t j = size_t(&e - entries.data()) + 1; j < e.end; j = entries[j].end)
            if (entries[j].t->gameObject()->LifeToken() != entries[j].life) return false;
        return true;
    }

    /// The entry's children are the listed ones, in the listed order (by address).
    bool SameChildren(const Entry& e) const {
        size_t j = size_t(&e - entries.data()) + 1;
        for (const Transform* child : e.t->Children()) {
            if (j >= e.end || entries[j].t != child) return false;
            j = entries[j].end;
        }
        return j == e.end;
    }

    enum class Same { Yes, Moved, Children, No };
    /// One entry against its object, the listing's structure holding: No when it must be gathered again (it
    /// came or went, its components or nested canvas or mask changed), Children when its children changed
    /// places, Moved when its target flag or layout inputs changed.
    Same Compare(const Entry& e) const {
        if (!e.alive) return Same::Yes;
        if (e.go->activeInHierarchy() != e.active) return Same::No;
        if (!e.active) return Same::Yes;
        if (e.go->Components().size() != e.compCount) return Same::No;
        if (e.nested && (bool(e.nested->enabled) != e.nestedEnabled || e.nested->overrideSorting != e.nestedOverride))
            return Same::No;
        if (!e.entered) return Same::Yes;
        if (e.mask && bool(e.mask->enabled) != e.masks) return Same::No;
        // While the hierarchy's version stands (it is brought in before any comparing), no transform took or left a
        // parent or changed places among its siblings: its children can only have grown by objects made under it.
        if (e.t->Children().size() != e.childCount) return Same::Children;
        if (AnyTarget(e) != e.target || !SameLayoutInputs(e)) return Same::Moved;
        return Same::Yes;
    }

    /// Brings the last answer up to date without looking beneath it, when that is enough: the point is the same
    /// and the hit and its parents are as they were (what lies beneath the hit cannot change it). What is drawn
    /// over the hit may have moved: it is laid out again in place and looked at for a hit. False when the answer
    /// must be found from the whole listing (which is then brought up to date first).
    bool Refresh(Vec2 p) {
        if (!answered || p.x != lastPoint.x || p.y != lastPoint.y) return false;
        const size_t from = lastHit ? lastHitIndex : 0;
        if (lastHit) {
            for (int a = entries[from].parent; a >= 0; a = entries[size_t(a)].parent)
                if (Compare(entries[size_t(a)]) != Same::Yes) return false;
            if (Compare(entries[from]) != Same::Yes) return false;
        }
        const size_t above = lastHit ? from + 1 : 0;
        bool moved = false;
        for (size_t i = above; i < entries.size(); ++i) {
            Entry& e = entries[i];
            Same same = Compare(e);
            if (same == Same::Yes) continue;
            if (same != Same::Moved || i == 0) {
                // What was laid out here no longer shows in the answer: it is found again in full.
                if (moved) answered = false;
                return false;
            }
            moved = true;
            e.target = AnyTarget(e);
            if (!SameLayoutInputs(e)) {
                const Entry& parent = entries[size_t(e.parent)];  // laid out already: over the hit, or one of its parents
                Layout(i, parent.layout, ChildClip(parent));
            }
        }
        if (moved)
            if (size_t hit = Scan(above, p); hit != kNone) {
                lastHit = entries[hit].go;
                lastHitIndex = hit;
            }
        return true;
    }

    static constexpr size_t kNone = ~size_t(0);
    /// The last entry from `from` on with a raycast target under the point, or kNone. The parents of the entries
    /// before `from` are taken as not masked away at the point (they hold the hit there).
    size_t Scan(size_t from, Vec2 p) {
        pruned.assign(entries.size(), 0);
        for (size_t i = from; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            bool parentPruned = e.parent >= int(from) && pruned[size_t(e.parent)];
            pruned[i] = !e.active || !e.entered || parentPruned || (e.clip && !e.clip->Contains(p));
        }
        for (size_t i = entries.size(); i-- > from;) {
            const Entry& e = entries[i];
            if (!pruned[i] && e.target && e.invertible && e.layout.rect.Contains(e.inverse.Apply(p))) return i;
        }
        return kNone;
    }

    /// True when a raycast target is listed in entry i's subtree (itself included).
    bool SubtreeHasTarget(size_t i) const {
        for (size_t j = i; j < entries[i].end; ++j)
            if (entries[j].target) return true;
        return false;
    }

    /// Brings every entry up to date: false when the listing must be gathered again. Entries whose rectangle or
    /// transform moved are laid out again in place (with their subtrees), an object whose activity, components,
    /// children or mask changed is listed again with its subtree; `relevant` is set when a target came, went or
    /// moved (a moving subtree without targets cannot change an answer).
    bool Update(bool& relevant) {
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            switch (Compare(e)) {
                case Same::Yes:
                    break;
                case Same::Children:
                    if (!RegatherChildren(i)) return false;
                    relevant = true;
                    --i;  // looked at once more with its children listed: it may have moved as well
                    break;
                case Same::No:
                    if (!Regather(i)) return false;
                    relevant = true;
                    i = entries[i].end - 1;  // its subtree is fresh
                    break;
                case Same::Moved:
                    if (bool target = AnyTarget(e); target != e.target) {
                        e.target = target;
                        relevant = true;
                    }
                    if (!SameLayoutInputs(e)) {
                        if (i == 0) return false;  // the root's layout: gathered again with the screen's
                        const Entry& p = entries[size_t(e.parent)];
                        Layout(i, p.layout, ChildClip(p));
                        relevant = relevant || SubtreeHasTarget(i);
                    }
                    break;
            }
        }
        return true;
    }

    void Prepare(const Canvas& c, uint64_t structureNow) {
        if (entries.empty() || structureNow != structure || !SameRoot(c)) Build(c, structureNow);
    }

    GameObject* Topmost(const Canvas& c, uint64_t structureNow, Vec2 screenPoint) {
        bool fresh = !entries.empty() && structureNow == structure && SameRoot(c);
        bool relevant = false;
        if (fresh && hierarchy != Transform::HierarchyVersion()) {
            fresh = BringStructure();
            hierarchy = Transform::HierarchyVersion();
        }
        const Vec2 asked = screenPoint / scaleFactor;
        if (fresh && Refresh(asked)) return lastHit;
        if (!fresh || !Update(relevant)) {
            Build(c, structureNow);
            relevant = true;
        }
        if (!relevant && answered && asked.x == lastPoint.x && asked.y == lastPoint.y) return lastHit;
        const Vec2 p = screenPoint / scaleFactor;  // the scaling may have been read again
        answered = true;
        lastPoint = p;
        lastHit = nullptr;
        if (size_t hit = Scan(0, p); hit != kNone) {
            lastHit = entries[hit].go;
            lastHitIndex = hit;
        }
        return lastHit;
    }
};

Canvas::Canvas() { EventSystem::NoteStructureChange(); }
Canvas::~Canvas() = default;

GameObject* Canvas::TopmostRaycastTarget(Vec2 canvasPoint) const {
    return TopmostIn(transform(), RectTransform::LayoutOf(transform()), std::nullopt, true, canvasPoint);
}

GameObject* Canvas::TopmostRaycastTargetAtScreen(Vec2 screen) const {
    if (!isRootCanvas()) return TopmostRaycastTarget(ScreenToCanvasPoint(screen));  // its layout hangs on its parents'
    EventSystem* es = EventSystem::Find();
    if (!es) return TopmostRaycastTarget(ScreenToCanvasPoint(screen));
    return TopmostOfRootAtScreen(screen, es->StructureSerial());
}

GameObject* Canvas::TopmostOfRootAtScreen(Vec2 screen, uint64_t structure) const {
    if (!hits_) hits_ = std::make_unique<HitCache>();
    return hits_->Topmost(*this, structure, screen);
}

void Canvas::PreparePointerLayout() const {
    EventSystem* es = EventSystem::Find();
    if (!es || !isRootCanvas()) return;
    if (!hits_) hits_ = std::make_unique<HitCache>();
    hits_->Prepare(*this, es->StructureSerial());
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
