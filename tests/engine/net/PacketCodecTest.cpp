// Engine.IO and Socket.IO packet text forms, the open handshake, and address helpers.
#include <gtest/gtest.h>

#include "engine/net/EngineIoPacket.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/Url.h"

using namespace engine::net;
using nlohmann::json;

// Pins the wire text of both packet layers and the address helpers with fixed strings. Accepted
// Socket.IO texts are decoded, compared field by field and encoded again, while malformed ones
// must fail and give a reason. An Engine.IO frame is the outer layer: its message data is itself a
// Socket.IO packet, which is why the two decoders are tested apart. The address tests cover
// splitting, query coding and the masking of secrets.
TEST(SocketIoPacketTest, DecodesTheFormsPeersSend) {
    struct Case {
        const char* text;
        SocketIoType type;
        const char* nsp;
        int64_t id;
        json data;
    };
    // An id of -1 means the packet has none, and null data means no payload. Only the first digit
    // is the type, so 212["x"] is an event with id 12; in 2/chat,12[...] the namespace runs up to
    // the comma and the id follows it. The texts must stay compact JSON without the default
    // namespace, since the loop compares Encode() with them byte for byte.
    const Case cases[] = {
        {"0", SocketIoType::Connect, "/", -1, nullptr},
        {R"(0{"token":"x"})", SocketIoType::Connect, "/", -1, {{"token", "x"}}},
        {R"(0/admin,{"sid":"abc"})", SocketIoType::Connect, "/admin", -1, {{"sid", "abc"}}},
        {"1", SocketIoType::Disconnect, "/", -1, nullptr},
        {R"(2["hello",1,{"a":[true,null]}])", SocketIoType::Event, "/", -1, json::array({"hello", 1, {{"a", {true, nullptr}}}})},
        {R"(2/chat,12["msg","hi"])", SocketIoType::Event, "/chat", 12, json::array({"msg", "hi"})},
        {R"(212["x"])", SocketIoType::Event, "/", 12, json::array({"x"})},
        {R"(37[])", SocketIoType::Ack, "/", 7, json::array()},
        {R"(4{"message":"Invalid namespace"})", SocketIoType::ConnectError, "/", -1, {{"message", "Invalid namespace"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto p = SocketIoPacket::Decode(c.text, &error);
        ASSERT_TRUE(p) << error;
        EXPECT_EQ(p->type, c.type);
        EXPECT_EQ(p->nsp, c.nsp);
        EXPECT_EQ(p->id, c.id);
        EXPECT_EQ(p->data, c.data);
        EXPECT_EQ(p->Encode(), c.text);  // what we send reads back the same
    }
}

TEST(SocketIoPacketTest, RefusesMalformedPacketsWithAReason) {
    // The last id, 1234567890123456789, would still fit an int64_t, so the decoder is expected to
    // stop at a tighter bound than its type.
    const char* bad[] = {
        "",                                           // nothing
        "9",                                          // unknown type
        "2",                                          // event without payload
        "2[]",                                        // event without a name
        "2[1,2]",                                     // name not text
        R"(2{"a":1})",                                // event payload not an array
        R"(2["x",)",                                  // bad JSON
        "2[\"x\"]garbage",                            // trailing bytes
        "2/chat[\"x\"]",                              // namespace without its comma
        "0[1]",                                       // connect payload not an object
        "3[]",                                        // ack without id
        R"(51-["x",{"_placeholder":true,"num":0}])",  // binary attachments
        "21234567890123456789[\"x\"]",                // id out of range
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Fresh for each text, so a reason left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(SocketIoPacket::Decode(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SocketIoPacketTest, EventBuilderSpreadsArrayArgumentsAndKeepsSingleValues) {
    EXPECT_EQ(SocketIoPacket::MakeEvent("e", json::array({1, "two"})).Encode(), R"(2["e",1,"two"])");
    EXPECT_EQ(SocketIoPacket::MakeEvent("e", json{{"k", 1}}).Encode(), R"(2["e",{"k":1}])");
    EXPECT_EQ(SocketIoPacket::MakeEvent("e", json::array()).Encode(), R"(2["e"])");
    // The outer array is the argument list, so a list meant as one argument has to be wrapped once
    // more: [[1]] sends the single argument [1].
    EXPECT_EQ(SocketIoPacket::MakeEvent("e", json::array({json::array({1})}), "/n").Encode(), R"(2/n,["e",[1]])");
    // Invalid UTF-8 in a value is replaced rather than throwing out of the game.
    EXPECT_NO_THROW(SocketIoPacket::MakeEvent("e", json::array({std::string("\xff\xfe")})).Encode());
    auto p = SocketIoPacket::Decode(R"(2["e",1,"two"])");
    ASSERT_TRUE(p);
    // The name is the first element of the payload array and the arguments are the rest, the
    // reverse of what MakeEvent joins.
    EXPECT_EQ(p->EventName(), "e");
    EXPECT_EQ(p->EventArgs(), json::array({1, "two"}));
}

TEST(EngineIoPacketTest, FramesAndHandshake) {
    auto ping = EngineIoPacket::Decode("2probe");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->type, EngineIoType::Ping);
    EXPECT_EQ(ping->data, "probe");
    // The message type puts a 4 in front of the Socket.IO text, so the event 2["a"] travels as
    // 42["a"].
    EXPECT_EQ((EngineIoPacket{EngineIoType::Message, "2[\"a\"]"}.Encode()), "42[\"a\"]");
    EXPECT_FALSE(EngineIoPacket::Decode(""));
    EXPECT_FALSE(EngineIoPacket::Decode("7"));
    EXPECT_FALSE(EngineIoPacket::Decode("b4AAA"));  // base64 binary is a polling form, not ours

    EngineIoHandshake h;
    h.sid = "s1";
    // The two times differ, so a codec that swapped them would fail the comparison.
    h.pingInterval = 300;
    h.pingTimeout = 200;
    auto back = EngineIoHandshake::Decode(h.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sid, "s1");
    EXPECT_EQ(back->pingInterval, 300);
    EXPECT_EQ(back->pingTimeout, 200);

    // Each of the JSON objects breaks one rule: sid missing, empty or not text, an interval below
    // zero, a timeout that is not a number.
    for (const char* bad : {"", "[]", R"({"pingInterval":100})", R"({"sid":""})", R"({"sid":"a","pingInterval":-5})",
                            R"({"sid":"a","pingTimeout":"soon"})", R"({"sid":7})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(EngineIoHandshake::Decode(bad));
    }
}

TEST(UrlTest, SplitsAddressesAndQueries) {
    // The host keeps its case, the port stays text, and the fragment is cut off instead of ending
    // up in the query.
    auto u = ParseUrl("wss://Example.com:8443/socket.io/?a=1#frag");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "wss");
    EXPECT_EQ(u->host, "Example.com");
    EXPECT_EQ(u->port, "8443");
    EXPECT_EQ(u->path, "/socket.io/");
    EXPECT_EQ(u->query, "a=1");
    // A missing port is filled in from the scheme, and a missing path becomes "/", even when a
    // query follows the host directly.
    EXPECT_EQ(ParseUrl("https://h")->port, "443");
    EXPECT_EQ(ParseUrl("http://h?x=1")->path, "/");
    EXPECT_EQ(ParseUrl("ws://[::1]:9/")->host, "::1");
    for (const char* bad : {"h:80", "ftp://h/", "http://", "http://:80/", "http://h:8o/"}) EXPECT_FALSE(ParseUrl(bad)) << bad;

    QueryParameters q = {{"name", "a b&c=d"}, {"empty", ""}, {"ü", "1/2"}};
    EXPECT_EQ(DecodeQuery(EncodeQuery(q)), q);
    // A leading question mark and the empty piece between two ampersands are skipped, a name
    // without "=" gets an empty value, and an escape that is not hex stays as written.
    EXPECT_EQ(DecodeQuery("?x=1&&y&z=%zz"), (QueryParameters{{"x", "1"}, {"y", ""}, {"z", "%zz"}}));
}

TEST(UrlTest, MasksTokensAndKeysBeforeLogging) {
    struct Case {
        const char* url;
        const char* masked;
    };
    // Names match in any letter case and after percent-decoding, so to%6Ben counts as token, yet
    // the output keeps the original spelling. Only the value is replaced: a bare token without "="
    // stays as it is, and so does the fragment.
    const Case cases[] = {
        {"https://h/p?token=abc&v=1", "https://h/p?token=***&v=1"},
        {"https://h/p?v=1&apiKey=s3cret#top", "https://h/p?v=1&apiKey=***#top"},
        {"https://h/p?access_token=a&KEY=b&keep=c", "https://h/p?access_token=***&KEY=***&keep=c"},
        {"https://h/p?to%6Ben=a", "https://h/p?to%6Ben=***"},
        {"https://h/p", "https://h/p"},
        {"https://h/p?flag&token", "https://h/p?flag&token"},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.url), c.masked);
}
