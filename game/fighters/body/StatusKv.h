// A fighter's state flags on its root: down, being hit, defeated, legs on the ground, side, drawing layer.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class HealthScript;
class StatusKv;

/// A flag of the fighter's that its limbs' posture follows: reads as a bool; an assignment that changes it
/// brings the limbs back into the frame's updates (they leave them while it stays as it is).
class PostureFlag {
public:
    explicit PostureFlag(StatusKv* owner) : owner_(owner) {}
    PostureFlag(const PostureFlag&) = delete;
    PostureFlag& operator=(const PostureFlag& o) { return *this = bool(o); }
    PostureFlag& operator=(bool v);
    operator bool() const { return value_; }

private:
    StatusKv* owner_;
    bool value_ = false;
};

class StatusKv final : public engine::Behaviour {
public:
    /// The fighter is down (posture gravity falls).
    PostureFlag bDown{this};
    /// One of the fighter's limbs plays its hit flash; the fighter takes no limb hit meanwhile.
    bool bHiting = false;
    /// The fighter is defeated.
    PostureFlag bOver{this};
    /// The left / right lower leg touches the ground.
    bool bLegCheckL = false;
    bool bLegCheckR = false;
    /// The fighter's side (template).
    ClassChar classChar = ClassChar::None;
    /// Sorting layer of the fighter's main sprites.
    std::string _layerGraphics = "p1";
    /// The health script on this root, once looked up (looked up again when it goes).
    engine::Ref<HealthScript> health;

    /// An enemy takes its drawing layer from the fight scene's router; every fighter joins the list below.
    void Awake() override;

    /// The fighters that are awake and not destroyed, in the order they woke (inactive ones included:
    /// callers check activeInHierarchy). Spares a scan of every object for whoever looks for fighters.
    static std::vector<StatusKv*> Fighters();

    /// The same fighters walked in place, for the per-frame loops: `for (StatusKv* s : StatusKv::Walk())` lists
    /// them without building a list. A fighter that wakes during the walk is met at its end.
    class FighterWalk {
    public:
        struct End {};
        class Iterator {
        public:
            explicit Iterator(size_t i) : i_(i) { Skip(); }
            StatusKv* operator*() const { return awake_[i_].get(); }
            Iterator& operator++() {
                ++i_;
                Skip();
                return *this;
            }
            bool operator!=(End) const { return i_ < awake_.size(); }

        private:
            void Skip() {
                while (i_ < awake_.size() && !awake_[i_]) ++i_;
            }
            size_t i_;
        };
        Iterator begin() const { return Iterator(0); }
        End end() const { return {}; }
    };
    static FighterWalk Walk() { return {}; }

    /// `c` follows bDown and bOver: its Update is let back into the frame's pass whenever one of them changes.
    void AddPostureListener(engine::Component* c) { postureListeners_.emplace_back(c); }
    void PostureChanged();

private:
    std::vector<engine::Ref<engine::Component>> postureListeners_;
    static inline std::vector<engine::Ref<StatusKv>> awake_;
};

}  // namespace game
