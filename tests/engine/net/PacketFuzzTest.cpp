// Seeded random mutation of real packets through the packet decoders: no crash, no throw, and every
// packet that decodes encodes back to text that decodes to the same packet.
#include <gtest/gtest.h>

#include <random>

#include "engine/net/EngineIoPacket.h"
#include "engine/net/SocketIoPacket.h"

using namespace engine::net;

namespace {

// Feeds damaged copies of well-formed frames through the decoders in the order a received frame
// would take. Mutate edits a seed, the Engine.IO decoder takes off the outer type, and the rest
// goes to the handshake decoder for an open frame or to the Socket.IO decoder for a message.
// Refusal is a valid outcome at each stage; what gets accepted must survive encoding and a second
// decoding unchanged. A second test aims at nesting depth and oversized numbers directly.
const char* kSeeds[] = {
    R"(0{"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})",
    "2",
    "3probe",
    "40",
    R"(40{"sid":"xyz"})",
    R"(40/admin,{"token":"t"})",
    R"(42["cs_init_session",{"deviceId":"d","seq":3,"changes":[1,2.5,null,true,"\u00e9"]}])",
    R"(42/chat,17["msg",{"a":{"b":[[]]}}])",
    R"(4317[{"ok":true}])",
    R"(44{"message":"Invalid namespace"})",
    "41",
    R"(451-["up",{"_placeholder":true,"num":0}])",
};

// Applies one to four random edits to its own copy, each working on the result of the one before.
std::string Mutate(std::string s, std::mt19937& rng) {
    // Ends in a raw 0xff and an explicit NUL. Taking 1 off sizeof below drops only the implicit
    // terminator, so the NUL can still be drawn.
    static const char alphabet[] = "0123456789[]{}\",:/-_ntrufalse\\\xff\x00";
    std::uniform_int_distribution<int> op(0, 5);
    int steps = 1 + int(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // Earlier edits can leave the text empty, and the remainder by zero must then be avoided.
        // Otherwise the index is below the size, so it is a valid position for every edit.
        size_t at = s.empty() ? 0 : rng() % s.size();
        char c = alphabet[rng() % (sizeof alphabet - 1)];
        switch (op(rng)) {
            case 0:
                if (!s.empty()) s[at] = c;
                break;
            case 1:
                s.insert(s.begin() + long(at), c);
                break;
            case 2:
                if (!s.empty()) s.erase(at, 1 + rng() % 3);
                break;
            case 3:
                s = s.substr(0, at);
                break;  // truncation
            case 4:
                s.insert(at, s.substr(at, rng() % 8));
                break;  // duplication
            default:
                s.insert(at, std::string(rng() % 64, '['));
                break;  // nesting
        }
    }
    return s;
}

}  // namespace

TEST(PacketFuzzTest, MutatedPacketsNeverCrashAndRoundTripWhenAccepted) {
    // The fixed seed brings a failing text back on the next run. Another standard library may give
    // a different sequence, because uniform_int_distribution is not specified exactly.
    std::mt19937 rng(20261227);
    int accepted = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string text = Mutate(kSeeds[rng() % std::size(kSeeds)], rng);
        std::optional<EngineIoPacket> frame;
        ASSERT_NO_THROW(frame = EngineIoPacket::Decode(text)) << text;
        if (!frame) continue;
        if (frame->type == EngineIoType::Open) {
            // The handshake may be refused here; only an exception counts as a failure.
            ASSERT_NO_THROW(EngineIoHandshake::Decode(frame->data)) << text;
            continue;
        }
        if (frame->type != EngineIoType::Message) continue;
        std::optional<SocketIoPacket> packet;
        ASSERT_NO_THROW(packet = SocketIoPacket::Decode(frame->data)) << text;
        if (!packet) continue;
        ++accepted;
        std::string again;
        ASSERT_NO_THROW(again = packet->Encode()) << text;
        auto back = SocketIoPacket::Decode(again);
        ASSERT_TRUE(back) << text << " -> " << again;
        EXPECT_EQ(back->type, packet->type) << text;
        EXPECT_EQ(back->nsp, packet->nsp) << text;
        EXPECT_EQ(back->id, packet->id) << text;
        EXPECT_EQ(back->data, packet->data) << text;
    }
    EXPECT_GT(accepted, 100);  // the mutations still reach the deeper checks
}

TEST(PacketFuzzTest, DeepNestingAndHugeNumbersAreHandled) {
    // A deeply nested value is refused outright: printing or walking it later would overflow the stack.
    std::string deep = "42[\"e\"," + std::string(100000, '[') + std::string(100000, ']') + "]";
    std::string error;
    // Dropping the first character removes the Engine.IO type, as the outer decoder would.
    EXPECT_FALSE(SocketIoPacket::Decode(std::string_view(deep).substr(1), &error));
    EXPECT_EQ(error, "JSON nested too deep");
    // With the payload array itself this is 101 levels deep, which must still be accepted.
    std::string shallow = "2[\"e\"," + std::string(100, '[') + std::string(100, ']') + "]";
    EXPECT_TRUE(SocketIoPacket::Decode(shallow));
    // The number is beyond the range of a double. Either result is fine, as long as nothing is
    // thrown.
    EXPECT_NO_THROW(SocketIoPacket::Decode("2[\"e\",1e999999]"));
    EXPECT_NO_THROW(SocketIoPacket::Decode("299999999999999[\"e\"]"));
}
