// What a person would see wrong on the screen now: a button or a text leaving the window, a text cut by its own
// rectangle, two buttons of one panel covering each other. Each problem is one line naming the objects.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace testkit {

// Measures the live buttons and texts by their screen rectangles and returns the faults found, so
// an empty list means none of these checks failed. Buttons are tested against the window first,
// then in pairs, and texts come last. One object can add several lines, since each test reports on
// its own.
inline std::vector<std::string> LayoutProblems(engine::Vec2 screen) {
    using engine::Rect;
    constexpr float kSlack = 2;  // pixels of rounding
    std::vector<std::string> problems;
    // Walks from the object up to its root, putting each parent in front, so a button reads like
    // "Canvas/Panel/BtnOk".
    auto name = [](engine::Component* c) {
        std::string path;
        for (engine::Transform* t = c->transform(); t; t = t->Parent())
            path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
        return path;
    };
    auto inside = [&](const Rect& r) {
        return r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= screen.x + kSlack && r.y + r.h <= screen.y + kSlack;
    };
    // The shared width and height are negative when there is a gap. With a spanning x 0 to 100 and
    // b starting at 97, w is 3 and counts if h also passes 2; starting at 98 it is 2 and does not.
    auto overlap = [](const Rect& a, const Rect& b) {
        const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return w > kSlack && h > kSlack;
    };
    auto buttons = engine::FindObjectsOfType<game::UIButton>();
    for (auto* b : buttons) {
        auto* rt = engine::RectTransform::Of(b);
        if (rt && !inside(rt->ScreenRect())) problems.push_back("button " + name(b) + " leaves the window");
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            // Only direct siblings are compared, so buttons under different parents may overlap
            // without a report.
            if (buttons[i]->transform()->Parent() != buttons[j]->transform()->Parent()) continue;
            auto* a = engine::RectTransform::Of(buttons[i]);
            auto* c = engine::RectTransform::Of(buttons[j]);
            if (a && c && overlap(a->ScreenRect(), c->ScreenRect()))
                problems.push_back("buttons " + name(buttons[i]) + " and " + name(buttons[j]) + " cover each other");
        }
    for (auto* t : engine::FindObjectsOfType<engine::Text>()) {
        if (t->ShownText().empty()) continue;
        auto* rt = engine::RectTransform::Of(t);
        if (!rt) continue;
        const Rect r = rt->ScreenRect();
        const auto& layout = t->CurrentLayout();
        float widest = 0;
        for (const auto& line : layout.lines) widest = std::max(widest, line.width);
        // Width counts only in Overflow mode; in other modes a text is reported as cut by its
        // height alone.
        const bool tooWide = t->horizontalOverflow == engine::HorizontalWrapMode::Overflow && widest > r.w + kSlack;
        const bool tooTall = layout.Height() > r.h + kSlack;
        if (tooWide || tooTall)
            problems.push_back("text \"" + t->ShownText() + "\" of " + name(t) + " is cut (" + std::to_string(int(widest)) +
                               "x" + std::to_string(int(layout.Height())) + " in " + std::to_string(int(r.w)) + "x" +
                               std::to_string(int(r.h)) + ")");
        // A text whose lines have no width draws nothing to leave the window, so it is passed
        // over.
        if (!inside(r) && widest > 0) problems.push_back("text \"" + t->ShownText() + "\" of " + name(t) + " leaves the window");
    }
    return problems;
}

}  // namespace testkit
