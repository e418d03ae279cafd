// The message codec: every client kind survives a round trip (also through its event name), the member
// rules of the wire format, and the decode table of received values.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "protocol/Messages.h"

using namespace QVNet;
using nlohmann::json;

namespace {

// Mixes filled and empty members on purpose: the platform has no value, extClientData is a record
// without content, and the token has a text that the masking test can search for.
CSInitSession SampleInit() {
    CSInitSession m;
    m.whatChanged = "{3:coin}{4:hero}";
    ClientData c;
    c.gameId = "com.example";
    c.sequence = 4;
    c.deviceId = "UnSupported";
    c.mobileDeviceInfo = MobileDeviceInfo{std::nullopt, "Linux", "desktop"};
    c.extClientData = ExtClientData{};
    ServerData s;
    s.code = 12;
    s.token = "secret";
    m.accountData = AccountData{c, s};
    return m;
}

}  // namespace

// Each message is encoded, an empty one of the same kind is made from its event name, and that one
// decodes the body. Encoding it again must give equal JSON, so a member lost or changed on the way
// shows up as a difference.
TEST(MessageCodec, EveryClientKindRoundTripsThroughItsEventName) {
    CSLevelLog level;
    level.level = 7;
    level.difficulty = "easy";
    level.duration = 61;
    level.status = "pass";
    level.where = "Level_7";
    CSAdLog ad;
    ad.sessionId = "s1";
    ad.type = "RewardedVideo";
    ad.level = 3;
    CSLoadGameLog load;
    // 2 to the power of 40 does not fit in 32 bits, so a load time squeezed through an int would
    // not come back equal.
    load.timeLoadGame = int64_t(1) << 40;
    CSResourceLog resource;
    resource.amount = -5;
    resource.currency = "GEM";
    CSUpdateAdLog update;
    update.sessionId = "s1";
    update.status = "Success";
    const CSMessage* all[] = {&level, &ad, &load, &resource, &update};
    for (const CSMessage* m : all) {
        SCOPED_TRACE(m->TypeName());
        const json body = m->Encode();
        auto fresh = CSMessage::Make(m->GetEvent());
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(fresh->DecodeFrom(body));
        EXPECT_EQ(fresh->Encode(), body);
        EXPECT_EQ(fresh->TypeName(), m->TypeName());
    }
    // The session message goes through the same trip on its own, since it carries records nested
    // two levels deep.
    auto init = SampleInit();
    auto back = CSMessage::Make(CoreEvents::CS_INIT_SESSION);
    ASSERT_TRUE(back->DecodeFrom(init.Encode()));
    EXPECT_EQ(back->Encode(), init.Encode());
    // Make knows client kinds only: the name of a server message and an unknown name both give
    // null, which callers have to check.
    EXPECT_EQ(CSMessage::Make("sc_init_session"), nullptr);
    EXPECT_EQ(CSMessage::Make("rm -rf"), nullptr);
}

TEST(MessageCodec, MembersFollowTheWireRules) {
    auto init = SampleInit();
    // One nested record and one text are emptied, because the format treats the two differently:
    // the record's key disappears, while the text's key stays with null.
    init.accountData->clientData->appsflyerData.reset();
    init.accountData->clientData->name.reset();
    const json body = init.Encode();
    const json& client = body["accountData"]["clientData"];
    EXPECT_FALSE(client.contains("appsflyerData")) << "a missing nested record is left out";
    ASSERT_TRUE(client.contains("name"));
    EXPECT_TRUE(client["name"].is_null()) << "a missing text is sent as null";
    EXPECT_EQ(client["extClientData"], json::object());
    EXPECT_TRUE(client["mobileDeviceInfo"]["platform"].is_null());
    EXPECT_EQ(body["accountData"]["serverData"]["code"], 12);
    // Own members first, the base class's last.
    std::vector<std::string> order;
    // Fields calls this once for each member with its name and value. The value is ignored; only
    // the order of the names is kept.
    auto names = [&](const char* n, auto&) { order.push_back(n); };
    init.Fields(names);
    EXPECT_EQ(order, (std::vector<std::string>{"whatChanged", "accountData", "clientTime"}));
    SCInitSession sc;
    // The lambda appends to the same list, so the names of the first message have to go first.
    order.clear();
    sc.Fields(names);
    EXPECT_EQ(order.front(), "type");
    EXPECT_EQ(order.back(), "localTimeString");
}

TEST(MessageCodec, DecodeTable) {
    struct Case {
        const char* name;
        const char* body;
        bool handled;
        int sequence;  // SCUpdateAccountRsp.sequence after decoding (starts at 9)
        int status;
    };
    // Numbers outside the int range are held at its ends. For example, 4294967301 is 2^32 + 5 and
    // would become 5 if cut to 32 bits, and 18446744073709551615 would become -1 if read as
    // signed; both must give INT_MAX.
    const Case cases[] = {
        {"plain", R"({"sequence":5,"status":1})", true, 5, 1},
        {"no status keeps SUCCESS", R"({"sequence":5})", true, 5, 0},
        {"3.0 stores 3", R"({"sequence":3.0})", true, 3, 0},
        {"3.9 drops the fraction", R"({"sequence":3.9})", true, 3, 0},
        {"too large a number is held at the top", R"({"sequence":1e300})", true, INT_MAX, 0},
        {"too small a number is held at the bottom", R"({"sequence":-1e300})", true, INT_MIN, 0},
        {"too large a whole number does not wrap", R"({"sequence":4294967301})", true, INT_MAX, 0},
        {"an unsigned 64-bit number does not wrap", R"({"sequence":18446744073709551615})", true, INT_MAX, 0},
        {"absent keeps the value", R"({"other":1})", true, 9, 0},
        {"null keeps the value", R"({"sequence":null})", true, 9, 0},
        {"text for a number", R"({"sequence":"5"})", false, 9, 0},
        {"object for a number", R"({"sequence":{}})", false, 9, 0},
        {"not an object", R"([1,2])", false, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCUpdateAccountRsp m;
        // Starting from 9 rather than 0 tells a value that was kept from one that was reset.
        m.sequence = 9;
        EXPECT_EQ(m.DecodeFrom(json::parse(c.body)), c.handled);
        // After a refused body only the return value counts; the numbers in those rows are not
        // compared.
        if (!c.handled) continue;
        EXPECT_EQ(m.sequence, c.sequence);
        EXPECT_EQ(m.status, c.status);
    }

    SCInitSession wrongShape;
    // A wrong type inside a nested record refuses the whole message: first the account itself is a
    // text, then a number two levels down is.
    EXPECT_FALSE(wrongShape.DecodeFrom(json::parse(R"({"type":0,"account":"nope"})")));
    EXPECT_FALSE(wrongShape.DecodeFrom(json::parse(R"({"account":{"clientData":{"sequence":"x"}}})")));
    SCInitSession ok;
    ASSERT_TRUE(ok.DecodeFrom(json::parse(R"({"type":2,"message":7,"account":{"serverData":{"code":4,"token":"t"}}})")));
    EXPECT_EQ(ok.message, "7") << "any value reads as text by its text form";
    ASSERT_TRUE(ok.account && ok.account->serverData);
    // A record absent from the body stays empty; it is not created with default values.
    EXPECT_FALSE(ok.account->clientData);
    EXPECT_EQ(ok.account->serverData->code, 4);
    EXPECT_EQ(ok.ToString(), "QVNet.SCInitSession: 7");
    SCClientConfig config;
    EXPECT_FALSE(config.DecodeFrom(json::parse(R"({"logAd":"yes"})")));
}

// The time is taken when a message is constructed, so two messages made 250 ms apart differ by
// about that much.
TEST(MessageCodec, ClientTimeIsTheLocalClockInMilliseconds) {
    CSLevelLog first;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CSLevelLog second;
    EXPECT_NEAR(double(second.clientTime - first.clientTime), 250, 100);
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const int64_t utc =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The value is the local wall clock written as milliseconds, so it differs from UTC by the
    // zone's offset. Two hours east of UTC, tm_gmtoff is 7200 and the difference is 7,200,000 ms.
    // The second of tolerance covers the time between the two readings.
    EXPECT_NEAR(double(second.clientTime - utc), double(local.tm_gmtoff) * 1000, 1000);
}

TEST(MessageCodec, LogCopiesMaskTokensAndCodes) {
    // Masking works on the encoded JSON and returns a copy for the log. The numeric code turns
    // into the text "***", so the result is no longer a body to decode.
    const json masked = MaskSecrets(SampleInit().Encode());
    const std::string text = masked.dump();
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(masked["accountData"]["serverData"]["code"], "***");
    EXPECT_EQ(masked["accountData"]["clientData"]["deviceId"], "UnSupported");
}
