// The one untyped argument of hub events and scheduled actions: nothing, a text, a boolean, an int or a transform.
#pragma once
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class EventParam {
public:
    EventParam() = default;
    EventParam(std::string text) : v_(std::move(text)) {}
    EventParam(const char* text) : v_(std::string(text)) {}
    EventParam(bool b) : v_(b) {}
    EventParam(int i) : v_(i) {}
    EventParam(engine::Transform* t) : v_(engine::Ref<engine::Transform>(t)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsInt() const { return std::holds_alternative<int>(v_); }
    bool IsTransform() const { return std::holds_alternative<engine::Ref<engine::Transform>>(v_); }
    /// The text, or empty when the argument is not a text.
    const std::string& Text() const {
        static const std::string empty;
        auto* s = std::get_if<std::string>(&v_);
        return s ? *s : empty;
    }
    bool Bool() const {
        auto* b = std::get_if<bool>(&v_);
        return b && *b;
    }
    int Int() const {
        auto* i = std::get_if<int>(&v_);
        return i ? *i : 0;
    }
    /// The transform, or null when absent or destroyed.
    engine::Transform* Transform() const {
        auto* t = std::get_if<engine::Ref<engine::Transform>>(&v_);
        return t ? t->get() : nullptr;
    }

private:
    std::variant<std::monostate, std::string, bool, int, engine::Ref<engine::Transform>> v_;
};

}  // namespace game
