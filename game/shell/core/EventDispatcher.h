// The event hub: callbacks per EventID, called at once on the poster's thread.
#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/shell/core/EventParam.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/core/Singleton.h"

namespace Marlok {

class EventDispatcher final : public game::Singleton<EventDispatcher> {
public:
    using Callback = std::function<void(const game::EventParam&)>;
    /// Names one registration; removal takes it back (C++ callbacks cannot be compared).
    using Token = int;

    /// Appends a callback to the event's list (a callback registered twice runs twice).
    Token RegisterListener(game::EventID id, Callback cb);
    /// Removes the registration named by the token; unknown events or tokens change nothing.
    void RemoveListener(game::EventID id, Token token);
    /// Calls every callback of the event in registration order. Changes made by a callback take effect
    /// from the next post; a callback that throws is logged and the others still run.
    void PostEvent(game::EventID id, const game::EventParam& param = {});
    /// Number of registrations of the event (for tests and diagnostics).
    int ListenerCount(game::EventID id) const;

    void OnDestroy() override { _listeners.clear(); }

private:
    struct Entry {
        Token token;
        Callback cb;
    };
    using List = std::vector<Entry>;
    List& Writable(game::EventID id);
    std::unordered_map<int, std::shared_ptr<List>> _listeners;
    Token nextToken_ = 1;
};

}  // namespace Marlok

namespace game {

/// Registrations a component holds; removes them all when cleared or destroyed.
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }
    void Add(EventID id, Marlok::EventDispatcher::Callback cb);
    void Clear();

private:
    std::vector<std::pair<EventID, Marlok::EventDispatcher::Token>> tokens_;
};

/// Posts through the hub when the game runs (does nothing at shutdown).
void PostEvent(EventID id, const EventParam& param = {});

}  // namespace game
