// WebSocket client (ws:// and wss://) on Boost.Beast; TLS through OpenSSL.
#pragma once
#include <boost/asio/io_context.hpp>
#include <string>

#include "engine/net/WebSocketConnection.h"

namespace engine::net {

/// Starts connecting to `url` (ws or wss); the events run on `io`'s threads. The handle is usable at
/// once: messages sent before the open wait in its queue. A bad address reports onClose at once.
WebSocketPtr ConnectWebSocket(boost::asio::io_context& io, const std::string& url, const WebSocketOptions& options,
                              WebSocketEvents events);

}  // namespace engine::net
