// Builds the frame every animated popup shares: a root that fills the screen with the popup driver and the
// shared open/close animation ("anim/Popup/Popup"), a dimmed backdrop (first child), and the framed panel
// (second child) whose first child is the content panel. Popup templates fill the content panel.
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AnimatorPopUpScript;

struct PopupParts {
    AnimatorPopUpScript* popup = nullptr;
    /// The framed panel that the animation scales.
    engine::RectTransform* frame = nullptr;
    /// The content panel (AnimatorPopUpScript::Panels).
    engine::RectTransform* content = nullptr;
    engine::Text* title = nullptr;
};

class PopupBuilder {
public:
    /// Resource path of the shared popup animation controller.
    static constexpr const char* kController = "anim/Popup/Popup";

    /// A popup `size` canvas units large titled `title`, starting hidden. With `ownCanvas` the root is a canvas of
    /// its own (for popups made under objects that are not UI, such as the persistent manager).
    static PopupParts Create(const std::string& name, engine::Transform* parent, engine::Vec2 size, const std::string& title,
                             bool ownCanvas);
    /// Sorting order of popups that have a canvas of their own: above the screens, below the toasts.
    static constexpr int kSortingOrder = 500;
    /// Plays the closing sound and `anim`'s closing, then destroys `popup` (at once when there is no driver).
    static void HideAndDestroy(AnimatorPopUpScript* anim, engine::GameObject* popup);
};

}  // namespace game
