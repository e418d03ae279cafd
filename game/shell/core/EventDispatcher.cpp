// The event hub.
#include "game/shell/core/EventDispatcher.h"

#include <algorithm>

namespace Marlok {

// Keeps one shared list of callbacks per event and lets listeners come and go while a post is
// running. RegisterListener and RemoveListener change a list through Writable, which copies it if
// a post still holds it. EventSubscriptions pairs each token with its event, so that a component
// can give back what it registered.
EventDispatcher::List& EventDispatcher::Writable(game::EventID id) {
    auto& list = _listeners[int(id)];
    // Copy on write: a post in progress keeps iterating the list it started with.
    if (!list)
        list = std::make_shared<List>();
    else if (list.use_count() > 1)
        list = std::make_shared<List>(*list);
    return *list;
}

EventDispatcher::Token EventDispatcher::RegisterListener(game::EventID id, Callback cb) {
    Token t = nextToken_++;
    Writable(id).push_back({t, std::move(cb)});
    return t;
}

void EventDispatcher::RemoveListener(game::EventID id, Token token) {
    auto it = _listeners.find(int(id));
    if (it == _listeners.end() || !it->second) return;
    auto& cur = *it->second;
    // Looking before calling Writable spares a copy of the list when the token is unknown.
    if (std::none_of(cur.begin(), cur.end(), [&](const Entry& e) { return e.token == token; })) return;
    auto& list = Writable(id);
    for (auto e = list.rbegin(); e != list.rend(); ++e)
        if (e->token == token) {
            // base() of a reverse iterator lies one element further on: for the last of three
            // entries it is index 3, while next(e).base() is index 2, the entry itself.
            list.erase(std::next(e).base());
            break;
        }
}

void EventDispatcher::PostEvent(game::EventID id, const game::EventParam& param) {
    auto it = _listeners.find(int(id));
    if (it == _listeners.end()) return;
    if (!it->second || it->second->empty()) {
        _listeners.erase(it);
        return;
    }
    // This extra reference raises use_count above 1, which is what makes Writable copy; it also
    // keeps the list alive if a callback empties the map.
    std::shared_ptr<List> snapshot = it->second;
    for (auto& e : *snapshot) {
        try {
            if (e.cb) e.cb(param);
        } catch (const std::exception& ex) {
            spdlog::error("event {}: a listener failed: {}", game::Name(id), ex.what());
        } catch (...) {
            spdlog::error("event {}: a listener failed", game::Name(id));
        }
    }
}

int EventDispatcher::ListenerCount(game::EventID id) const {
    auto it = _listeners.find(int(id));
    return it == _listeners.end() || !it->second ? 0 : int(it->second->size());
}

}  // namespace Marlok

namespace game {

void EventSubscriptions::Add(EventID id, Marlok::EventDispatcher::Callback cb) {
    if (auto* hub = Marlok::EventDispatcher::Instance()) tokens_.emplace_back(id, hub->RegisterListener(id, std::move(cb)));
}

void EventSubscriptions::Clear() {
    if (tokens_.empty()) return;
    auto* w = engine::World::Current();
    // Existing is used so that clearing does not create a hub just to remove from it.
    auto* hub = w && !w->IsQuitting() ? Marlok::EventDispatcher::Existing() : nullptr;
    if (hub)
        for (auto& [id, t] : tokens_) hub->RemoveListener(id, t);
    tokens_.clear();
}

void PostEvent(EventID id, const EventParam& param) {
    auto* w = engine::World::Current();
    if (!w || w->IsQuitting()) return;
    if (auto* hub = Marlok::EventDispatcher::Instance()) hub->PostEvent(id, param);
}

}  // namespace game
