// What the body and health ask of the fighter components that the hit, motion, control and AI code add:
// small interfaces those components implement, found on the fighter's objects by type.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/shell/core/GameTypes.h"

namespace game {

/// A limb's hit handler (BodyHit), on the limb's object.
class ILimbHit {
public:
    virtual ~ILimbHit() = default;
    /// Tells the handler which limb it sits on (limb creation).
    virtual void SetBodyId(BodyID id) = 0;
    /// The limb leaves the fight (its fighter is defeated): attack-side caches over.
    virtual void Over() = 0;
    /// After a revival: the limb is back in the fight, its attack-side caches live and its own over flag clear.
    virtual void Reset() = 0;
};

/// A fighter's motion primitives (Movement), on the root.
class IFighterMotion {
public:
    virtual ~IFighterMotion() = default;
    /// A stunned fighter cannot be steered.
    virtual void SetStun(bool stunned) = 0;
    /// Adds a limb's velocity reset, called with 0 when the fighter is revived.
    virtual void RegisterReste(std::function<void(int)> reset) = 0;
};

/// The player's steering (PlayerControl), on the player's root.
class IPlayerControl {
public:
    virtual ~IPlayerControl() = default;
    /// Stops steering for good (death).
    virtual void Freeze() = 0;
};

/// An enemy's AI (AIMovement), on the enemy's root; its component is switched off when the enemy dies.
class IEnemyAI {
public:
    virtual ~IEnemyAI() = default;
};

/// A checked handle to a component known by one of the interfaces above: null once the component is gone.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    /// Takes the first component of `go` that implements I (null when none does).
    static InterfaceRef Find(const engine::GameObject* go) {
        InterfaceRef r;
        if (!go) return r;
        for (auto& c : go->Components())
            if (auto* i = dynamic_cast<I*>(c.get()); i && c->IsAlive()) {
                r.owner_ = c.get();
                r.iface_ = i;
                break;
            }
        return r;
    }
    I* get() const { return owner_ ? iface_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    engine::Component* component() const { return owner_.get(); }

private:
    engine::Ref<engine::Component> owner_;
    I* iface_ = nullptr;
};

}  // namespace game
