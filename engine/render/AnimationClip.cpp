// Reading animation clips.
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Fills a clip from JSON: curves bound to named properties, timed events, and a length. ReadJson
// resolves each property through PropertyFromName, an exact, case-sensitive match, and leaves the
// keys to the curve's own ReadJson. Load gets shared, read-only clips through Resources.
std::optional<AnimatedProperty> AnimationClip::PropertyFromName(const std::string& n) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
        {"rotation", AnimatedProperty::Rotation},    {"scale.x", AnimatedProperty::ScaleX},
        {"scale.y", AnimatedProperty::ScaleY},       {"color.r", AnimatedProperty::ColorR},
        {"color.g", AnimatedProperty::ColorG},       {"color.b", AnimatedProperty::ColorB},
        {"color.a", AnimatedProperty::ColorA},       {"alpha", AnimatedProperty::ColorA},
        {"active", AnimatedProperty::Active},
    };
    for (auto& [name, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) { return Resources::Load<AnimationClip>(path); }

void ReadJson(const JsonReader& j, AnimationClip& clip) {
    clip.name = j.String("name");
    clip.loop = j.Bool("loop", false);
    // Lists are emptied first, so reading into a used clip does not append to its old content.
    clip.curves.clear();
    clip.events.clear();
    float last = 0;
    for (auto& c : j.Items("curves")) {
        std::string prop = c.String("property");
        auto p = AnimationClip::PropertyFromName(prop);
        if (!p) {
            c.Warn("property", "names an unknown property \"" + Excerpt(prop) + "\"; the curve is skipped");
            continue;
        }
        AnimationBinding b;
        b.path = c.String("path");
        b.property = *p;
        ReadJson(c, b.curve);
        // `last` tracks the latest curve end or event time: curves ending at 1.5 and an event at 2
        // give a default length of 2.
        last = std::max(last, b.curve.EndTime());
        clip.curves.push_back(std::move(b));
    }
    for (auto& e : j.Items("events")) {
        AnimationEvent ev;
        ev.function = e.String("function");
        // Without this check an event with no time would take the default 0 and sit at the clip's
        // start.
        if (!e.Has("time") || ev.function.empty()) {
            e.Warn("function", "is an event without a time or a function; skipped");
            continue;
        }
        ev.time = e.Float("time", 0, 0, AnimationCurve::kMaxTime);
        last = std::max(last, ev.time);
        clip.events.push_back(std::move(ev));
    }
    // Stable, so events with the same time keep their order in the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.length = j.Float("length", last, 0, AnimationCurve::kMaxTime);
}

}  // namespace engine
