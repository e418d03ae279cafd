// The messages between the game and its server: the two base classes, the event names, the account payload
// and every concrete message.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "protocol/DictionaryUtils.h"

namespace QVNet {

namespace CoreEvents {
// The event names as they travel: "cs_" from client to server, "sc_" from server to client.
// GetEvent returns them and CSMessage::Make looks client kinds up by them, so a changed string no
// longer matches what the other side or a stored message uses.
inline constexpr const char* CS_INIT_SESSION = "cs_init_session";
inline constexpr const char* SC_INIT_SESSION = "sc_init_session";
inline constexpr const char* CS_UPDATE_ACCOUNT = "cs_update_account";
inline constexpr const char* SC_UPDATE_ACCOUNT_RSP = "sc_update_account_rsp";
// This one has no client counterpart, just as cs_level_log and cs_resource_log have no server
// reply of their own.
inline constexpr const char* SC_CLIENT_CONFIG = "sc_client_config";
inline constexpr const char* CS_LEVEL_LOG = "cs_level_log";
inline constexpr const char* CS_RESOURCE_LOG = "cs_resource_log";
inline constexpr const char* CS_AD_LOG = "cs_ad_log";
inline constexpr const char* SC_AD_LOG = "sc_ad_log";
inline constexpr const char* CS_UPDATE_AD_LOG = "cs_update_ad_log";
inline constexpr const char* SC_UPDATE_AD_LOG = "sc_update_ad_log";
inline constexpr const char* CS_LOAD_GAME_LOG = "cs_load_game_log";
inline constexpr const char* SC_LOAD_GAME_LOG = "sc_load_game_log";
inline constexpr const char* CS_FORCE_UPDATE_VERSION = "cs_force_update_version";
inline constexpr const char* SC_FORCE_UPDATE_VERSION = "sc_force_update_version";
inline constexpr const char* CS_FORCE_CLOSE = "cs_force_close";
inline constexpr const char* SC_FORCE_CLOSE = "sc_force_close";
}  // namespace CoreEvents

/// The device's local wall-clock time as whole milliseconds since 1970-01-01 00:00 of that clock.
int64_t LocalNowMillis();

class IMessage {
public:
    // Messages are owned through unique_ptr to a base class, so deleting them has to reach the
    // concrete destructor.
    virtual ~IMessage() = default;
    virtual std::string GetEvent() const = 0;
};

/// Client to server. Every kind can be stored in the important-message file.
class CSMessage : public IMessage {
public:
    // Stamped when the object is built, not when it is sent. Decoding a stored message puts the
    // stored time back if the JSON has one; otherwise the construction time stays.
    int64_t clientTime = LocalNowMillis();

    // Neither this name nor the event name is among the encoded fields, so whoever stores or sends
    // the JSON has to keep the event name beside it to find the kind again.
    virtual std::string TypeName() const = 0;
    virtual nlohmann::json Encode() const = 0;
    // After false the message may hold a mix of new and old values and should be discarded.
    virtual bool DecodeFrom(const nlohmann::json& dict) = 0;
    virtual std::unique_ptr<CSMessage> Clone() const = 0;

    /// A fresh message of the client kind with event name `event`; null for any other name.
    static std::unique_ptr<CSMessage> Make(const std::string& event);

protected:
    // Member templates cannot be virtual, so each concrete Fields calls this itself, after its own
    // fields. A class that forgets the call neither writes nor reads clientTime.
    template <class V>
    void BaseFields(V& v) {
        v("clientTime", clientTime);
    }
};

/// Server to client.
class SCMessage : public IMessage {
public:
    static constexpr int SUCCESS = 0;
    static constexpr int ERROR = 1;
    static constexpr const char* MESSAGE_SUCCESS = "Success";
    static constexpr const char* MESSAGE_ERROR = "Error";

    // Starts as success, so a server message that carries no "status" reads as one that succeeded.
    int status = SUCCESS;
    std::optional<std::string> message;
    // Stays 0 when the server sends no time, so 0 cannot be told apart from an absent value.
    int64_t timeServer = 0;
    std::optional<std::string> localTimeString;

    virtual std::string TypeName() const = 0;
    // Without a message text the line still ends in the separator, as in "QVNet.SCAdLog: ".
    virtual std::string ToString() const { return TypeName() + ": " + message.value_or(""); }
    virtual bool DecodeFrom(const nlohmann::json& dict) = 0;
    virtual nlohmann::json Encode() const = 0;

    /// One fresh instance of every server message kind.
    static std::vector<std::unique_ptr<SCMessage>> AllKinds();

protected:
    // As on the client side, each concrete Fields calls this after its own fields; without it the
    // status and the server time would be dropped silently.
    template <class V>
    void BaseFields(V& v) {
        v("status", status);
        v("message", message);
        v("timeServer", timeServer);
        v("localTimeString", localTimeString);
    }
};

/// Codec plumbing shared by the concrete messages.
template <class D, class Base>
class Message : public Base {
public:
    // The cast to D picks the concrete Fields at compile time, which a virtual call could not do
    // for a template. D must therefore be the very class that derives from this one, and its
    // Fields must be public.
    nlohmann::json Encode() const override { return DictionaryUtils::encode(static_cast<const D&>(*this)); }
    // Decodes over the present values: names absent from `dict` keep what the object already
    // holds, so a fresh instance is needed when old values must not show through.
    bool DecodeFrom(const nlohmann::json& dict) override { return DictionaryUtils::Decode(static_cast<D&>(*this), dict); }
};
// Adds copying for client messages only; SCMessage declares no Clone, so the server side gets by
// with a plain alias.
template <class D>
class ClientMessage : public Message<D, CSMessage> {
public:
    // The copy constructor takes clientTime along, so a clone carries the time of its original,
    // not of the copying. Members are held by value, so the two are independent afterwards.
    std::unique_ptr<CSMessage> Clone() const override { return std::make_unique<D>(static_cast<const D&>(*this)); }
};
template <class D>
using ServerMessage = Message<D, SCMessage>;

// Account payload -------------------------------------------------------------------------------------------

struct AttributionData {
    // Text fields accept any JSON: a value that is not a string is kept as its serialized form, so
    // the object {"a":1} arrives here as the text {"a":1}.
    std::optional<std::string> conversionData;
    std::optional<std::string> appsflyerId;
    template <class V>
    void Fields(V& v) {
        v("conversionData", conversionData);
        v("appsflyerId", appsflyerId);
    }
};

// With nothing set, this still encodes as an object with three null entries. To leave the block
// out of the JSON, the optional that holds it must be empty.
struct MobileDeviceInfo {
    std::optional<std::string> platform;
    std::optional<std::string> os;
    std::optional<std::string> deviceName;
    template <class V>
    void Fields(V& v) {
        v("platform", platform);
        v("os", os);
        v("deviceName", deviceName);
    }
};

// Has no fields, yet its presence shows: a set ExtClientData is written as {} and an empty
// optional is left out. Decoding accepts any object and ignores its keys.
struct ExtClientData {
    template <class V>
    void Fields(V&) {}
};

// Unset members are written in two ways: the texts appear as null, while appsflyerData,
// mobileDeviceInfo and extClientData are left out entirely.
struct ClientData {
    std::optional<std::string> gameId;
    std::optional<AttributionData> appsflyerData;
    std::optional<std::string> deviceId;
    std::optional<std::string> fbId;
    std::optional<std::string> name;
    // Not optional, so it is written even at 0.
    int sequence = 0;
    std::optional<std::string> language;
    std::optional<std::string> appVersion;
    std::optional<MobileDeviceInfo> mobileDeviceInfo;
    std::optional<ExtClientData> extClientData;
    template <class V>
    void Fields(V& v) {
        v("gameId", gameId);
        v("appsflyerData", appsflyerData);
        v("deviceId", deviceId);
        v("fbId", fbId);
        v("name", name);
        v("sequence", sequence);
        v("language", language);
        v("appVersion", appVersion);
        v("mobileDeviceInfo", mobileDeviceInfo);
        v("extClientData", extClientData);
    }
};

// The flags must arrive as JSON true or false; null or an absent name leaves them false. A number
// such as 1 fails, and the failure travels up through ServerData and AccountData until DecodeFrom
// of the whole message returns false.
struct ExtServerData {
    bool blacklist = false;
    bool whitelist = false;
    bool reset = false;
    template <class V>
    void Fields(V& v) {
        v("blacklist", blacklist);
        v("whitelist", whitelist);
        v("reset", reset);
    }
};

struct ServerData {
    // Must arrive as a number: 3.7 is cut to 3, but the text "5" makes the decode fail.
    // MaskSecrets hides this field and `token` by their key names, so renaming either key would
    // let its value into the log.
    int code = 0;
    std::optional<std::string> token;
    std::optional<std::string> country;
    std::optional<ExtServerData> extServerData;
    template <class V>
    void Fields(V& v) {
        v("code", code);
        v("token", token);
        v("country", country);
        v("extServerData", extServerData);
    }
};

// Nested records are replaced, not merged. If "clientData" is present, a fresh ClientData is
// filled and put in place of the old one, so a name absent from it falls back to its default. Null
// empties the optional, and an absent key leaves the old record alone.
struct AccountData {
    std::optional<ClientData> clientData;
    std::optional<ServerData> serverData;
    template <class V>
    void Fields(V& v) {
        v("clientData", clientData);
        v("serverData", serverData);
    }
};

// Session and account ---------------------------------------------------------------------------------------

class CSInitSession : public ClientMessage<CSInitSession> {
public:
    // Unset, it is still written, as null; an unset accountData leaves no key at all.
    std::optional<std::string> whatChanged;
    std::optional<AccountData> accountData;
    std::string GetEvent() const override { return CoreEvents::CS_INIT_SESSION; }
    std::string TypeName() const override { return "QVNet.CSInitSession"; }
    template <class V>
    void Fields(V& v) {
        v("whatChanged", whatChanged);
        v("accountData", accountData);
        BaseFields(v);
    }
};

// Carries the same fields as CSInitSession and differs in event and type name. The two lists are
// separate, so a field added to one does not reach the other.
class CSUpdateAccount : public ClientMessage<CSUpdateAccount> {
public:
    std::optional<std::string> whatChanged;
    std::optional<AccountData> accountData;
    std::string GetEvent() const override { return CoreEvents::CS_UPDATE_ACCOUNT; }
    std::string TypeName() const override { return "QVNet.CSUpdateAccount"; }
    template <class V>
    void Fields(V& v) {
        v("whatChanged", whatChanged);
        v("accountData", accountData);
        BaseFields(v);
    }
};

class SCInitSession : public ServerMessage<SCInitSession> {
public:
    // The values for `type`. Decoding does not check against them, so code that branches on `type`
    // must also expect other numbers.
    static constexpr int TYPE_INVALID_TOKEN = -1;
    static constexpr int TYPE_OK = 0;
    static constexpr int TYPE_CREATE_NEW = 1;
    static constexpr int TYPE_NEED_UPDATE = 2;
    // Separate from the inherited `status`. The default equals TYPE_OK, so a reply without "type"
    // reads as OK.
    int type = 0;
    // Empty when the reply has no account or sends null; test it before use.
    std::optional<AccountData> account;
    std::string GetEvent() const override { return CoreEvents::SC_INIT_SESSION; }
    std::string TypeName() const override { return "QVNet.SCInitSession"; }
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("account", account);
        BaseFields(v);
    }
};

class SCUpdateAccountRsp : public ServerMessage<SCUpdateAccountRsp> {
public:
    // Has the same name as ClientData::sequence. It stays 0 if the reply leaves it out, which
    // looks the same as a real 0.
    int sequence = 0;
    std::string GetEvent() const override { return CoreEvents::SC_UPDATE_ACCOUNT_RSP; }
    std::string TypeName() const override { return "QVNet.SCUpdateAccountRsp"; }
    template <class V>
    void Fields(V& v) {
        v("sequence", sequence);
        BaseFields(v);
    }
};

// Logs, client configuration and control messages ---------------------------------------------------------

class CSLevelLog : public ClientMessage<CSLevelLog> {
public:
    int level = 0;
    std::optional<std::string> difficulty;
    // An int, so a larger decoded value is held at 2147483647.
    int duration = 0;
    // A text of this log, unrelated to the numeric SCMessage::status of server messages.
    std::optional<std::string> status;
    std::optional<std::string> where;
    std::string GetEvent() const override { return CoreEvents::CS_LEVEL_LOG; }
    std::string TypeName() const override { return "QVNet.CSLevelLog"; }
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("difficulty", difficulty);
        v("duration", duration);
        v("status", status);
        v("where", where);
        BaseFields(v);
    }
};

class CSResourceLog : public ClientMessage<CSResourceLog> {
public:
    std::optional<std::string> flowType;
    std::optional<std::string> itemType;
    std::optional<std::string> itemId;
    std::optional<std::string> currency;
    // Signed, so a negative amount survives encoding and decoding. Out-of-range input is held at
    // the limit: 3000000000 becomes 2147483647.
    int amount = 0;
    int level = 0;
    std::string GetEvent() const override { return CoreEvents::CS_RESOURCE_LOG; }
    std::string TypeName() const override { return "QVNet.CSResourceLog"; }
    template <class V>
    void Fields(V& v) {
        v("flowType", flowType);
        v("itemType", itemType);
        v("itemId", itemId);
        v("currency", currency);
        v("amount", amount);
        v("level", level);
        BaseFields(v);
    }
};

class CSAdLog : public ClientMessage<CSAdLog> {
public:
    // SCAdLog and CSUpdateAdLog carry a field of the same name. Nothing here fills it, so the
    // sender has to set it or it goes out as null.
    std::optional<std::string> sessionId;
    std::optional<std::string> type;
    std::optional<std::string> adId;
    std::optional<std::string> adSource;
    std::optional<std::string> adName;
    std::optional<std::string> adWhere;
    int level = 0;
    std::string GetEvent() const override { return CoreEvents::CS_AD_LOG; }
    std::string TypeName() const override { return "QVNet.CSAdLog"; }
    template <class V>
    void Fields(V& v) {
        v("sessionId", sessionId);
        v("type", type);
        v("adId", adId);
        v("adSource", adSource);
        v("adName", adName);
        v("adWhere", adWhere);
        v("level", level);
        BaseFields(v);
    }
};

// Repeats none of the ad's details: apart from the time stamp, sessionId is the one field it has
// in common with CSAdLog.
class CSUpdateAdLog : public ClientMessage<CSUpdateAdLog> {
public:
    std::optional<std::string> sessionId;
    std::optional<std::string> status;
    std::string GetEvent() const override { return CoreEvents::CS_UPDATE_AD_LOG; }
    std::string TypeName() const override { return "QVNet.CSUpdateAdLog"; }
    template <class V>
    void Fields(V& v) {
        v("sessionId", sessionId);
        v("status", status);
        BaseFields(v);
    }
};

class CSLoadGameLog : public ClientMessage<CSLoadGameLog> {
public:
    // 64 bits wide, so it is not cut to the int range as `level` is.
    int64_t timeLoadGame = 0;
    int level = 0;
    std::string GetEvent() const override { return CoreEvents::CS_LOAD_GAME_LOG; }
    std::string TypeName() const override { return "QVNet.CSLoadGameLog"; }
    template <class V>
    void Fields(V& v) {
        v("timeLoadGame", timeLoadGame);
        v("level", level);
        BaseFields(v);
    }
};

// Sends nothing but clientTime. Decoding an empty object succeeds and leaves the construction time
// in place.
class CSForceClose : public ClientMessage<CSForceClose> {
public:
    std::string GetEvent() const override { return CoreEvents::CS_FORCE_CLOSE; }
    std::string TypeName() const override { return "QVNet.CSForceClose"; }
    template <class V>
    void Fields(V& v) {
        BaseFields(v);
    }
};

// Also just a time stamp; its event name alone tells it from CSForceClose.
class CSForceUpdateVersion : public ClientMessage<CSForceUpdateVersion> {
public:
    std::string GetEvent() const override { return CoreEvents::CS_FORCE_UPDATE_VERSION; }
    std::string TypeName() const override { return "QVNet.CSForceUpdateVersion"; }
    template <class V>
    void Fields(V& v) {
        BaseFields(v);
    }
};

class SCClientConfig : public ServerMessage<SCClientConfig> {
public:
    // All switches start off, so one that the server omits or sends as null stays off in a fresh
    // object. Decoding into a reused object would keep its earlier setting instead.
    bool logAd = false;
    bool logLevel = false;
    bool logInapp = false;
    bool logResource = false;
    bool logTimeLoadGame = false;
    bool updateAccount = false;
    std::string GetEvent() const override { return CoreEvents::SC_CLIENT_CONFIG; }
    std::string TypeName() const override { return "QVNet.SCClientConfig"; }
    template <class V>
    void Fields(V& v) {
        v("logAd", logAd);
        v("logLevel", logLevel);
        v("logInapp", logInapp);
        v("logResource", logResource);
        v("logTimeLoadGame", logTimeLoadGame);
        v("updateAccount", updateAccount);
        BaseFields(v);
    }
};

class SCAdLog : public ServerMessage<SCAdLog> {
public:
    // Empty if the reply lacks it or sends null, so check before copying it into a CSUpdateAdLog.
    std::optional<std::string> sessionId;
    std::string GetEvent() const override { return CoreEvents::SC_AD_LOG; }
    std::string TypeName() const override { return "QVNet.SCAdLog"; }
    template <class V>
    void Fields(V& v) {
        v("sessionId", sessionId);
        BaseFields(v);
    }
};

/// The server messages without members of their own; the client does nothing with them.
template <const char* const* Event, const char* const* Name>
class SCPlain : public ServerMessage<SCPlain<Event, Name>> {
public:
    // The parameters are pointers to named constants because a string literal cannot be a template
    // argument; one dereference gives the text.
    std::string GetEvent() const override { return *Event; }
    std::string TypeName() const override { return *Name; }
    template <class V>
    void Fields(V& v) {
        // The base depends on the template parameters, so without "this->" the compiler would not
        // look for BaseFields there.
        this->BaseFields(v);
    }
};
namespace detail {
// Pairs of event name and type name for SCPlain. "inline" gives each constant one address across
// the program; without it each source file would have its own copy, and an alias such as
// SCForceClose would name a different type in each.
inline constexpr const char* kUpdateAdLog = CoreEvents::SC_UPDATE_AD_LOG;
inline constexpr const char* kUpdateAdLogName = "QVNet.SCUpdateAdLog";
inline constexpr const char* kLoadGameLog = CoreEvents::SC_LOAD_GAME_LOG;
inline constexpr const char* kLoadGameLogName = "QVNet.SCLoadGameLog";
inline constexpr const char* kForceClose = CoreEvents::SC_FORCE_CLOSE;
inline constexpr const char* kForceCloseName = "QVNet.SCForceClose";
inline constexpr const char* kForceUpdate = CoreEvents::SC_FORCE_UPDATE_VERSION;
inline constexpr const char* kForceUpdateName = "QVNet.SCForceUpdateVersion";
}  // namespace detail
using SCUpdateAdLog = SCPlain<&detail::kUpdateAdLog, &detail::kUpdateAdLogName>;
using SCLoadGameLog = SCPlain<&detail::kLoadGameLog, &detail::kLoadGameLogName>;
using SCForceClose = SCPlain<&detail::kForceClose, &detail::kForceCloseName>;
using SCForceUpdateVersion = SCPlain<&detail::kForceUpdate, &detail::kForceUpdateName>;

}  // namespace QVNet
