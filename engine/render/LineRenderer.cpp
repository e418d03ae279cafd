// Polyline triangulation: one quad per segment, joined with limited mitres.
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"

namespace engine {

void LineRenderer::Draw(const CameraView& view) {
    // Drop repeated points: they have no direction.
    std::vector<Vec2> pts;
    for (Vec2 p : positions)
        if (pts.empty() || (p - pts.back()).SqrLength() > 1e-12f) pts.push_back(p);
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0.f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = along.back();

    std::vector<Vertex2D> verts;
    std::vector<int> idx;
    verts.reserve(pts.size() * 2);
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 dirIn = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : (pts[1] - pts[0]).Normalized();
        Vec2 dirOut = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : dirIn;
        Vec2 nIn{-dirIn.y, dirIn.x}, nOut{-dirOut.y, dirOut.x};
        Vec2 n = (nIn + nOut).Normalized();
        if (n.SqrLength() < 0.5f) n = nIn;  // the line turns straight back
        float t = total > 0 ? along[i] / total : 0.f;
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        float miter = half / std::max(Vec2::Dot(n, nIn), 0.5f);  // at most twice the half width at sharp corners
        Color c = Color::Lerp(startColor, endColor, t);
        verts.push_back({view.worldToScreen.Apply(pts[i] + n * miter), c, {t, 1}});
        verts.push_back({view.worldToScreen.Apply(pts[i] - n * miter), c, {t, 0}});
        if (i > 0) {
            int a = int(i - 1) * 2;
            idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    Draw2D::Mesh(nullptr, verts, idx);
}

}  // namespace engine
