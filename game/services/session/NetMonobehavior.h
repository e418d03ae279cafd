// The component that starts the session client with the server address of the settings and keeps it
// running across scene changes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace QVNet {

class NetMonobehavior : public engine::Behaviour {
public:
    /// The one component, made on first use and kept across scene changes.
    static NetMonobehavior* Instance();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<NetMonobehavior> instance;
};

}  // namespace QVNet
