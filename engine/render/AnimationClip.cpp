// Reading animation clips.
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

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

void from_json(const nlohmann::json& j, AnimationClip& clip) {
    clip.name = j.value("name", "");
    clip.loop = j.value("loop", false);
    clip.curves.clear();
    clip.events.clear();
    float last = 0;
    if (auto it = j.find("curves"); it != j.end()) {
        for (auto& c : *it) {
            std::string prop = c.at("property").get<std::string>();
            auto p = AnimationClip::PropertyFromName(prop);
            if (!p) {
                Log::WarnOnce("anim-property:" + clip.name + ":" + prop,
                              "clip \"" + clip.name + "\": unknown property \"" + prop + "\" skipped");
                continue;
            }
            AnimationBinding b;
            b.path = c.value("path", "");
            b.property = *p;
            from_json(c, b.curve);
            last = std::max(last, b.curve.EndTime());
            clip.curves.push_back(std::move(b));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        for (auto& e : *it) {
            AnimationEvent ev;
            ev.time = e.at("time").get<float>();
            ev.function = e.at("function").get<std::string>();
            last = std::max(last, ev.time);
            clip.events.push_back(std::move(ev));
        }
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.length = std::max(0.f, j.value("length", last));
}

}  // namespace engine
