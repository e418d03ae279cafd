// The game server's cross-promotion over plain HTTP GET: the shipped lists and clips as the game reads them, with
// this server's own addresses, and requests that try to reach outside the promotion folder (dot segments, encoded
// forms, links, sizes) refused while the Socket.IO endpoint keeps working.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/net/MainThreadQueue.h"
#include "engine/net/SocketIoClient.h"
#include "game/services/promo/CrossGameItem.h"
#include "game/services/promo/DownloadUtils.h"
#include "server/GameServer.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Got {
    int status = 0;
    std::string contentType, body;
};

/// Sends `request` as it stands (no client tidies the path) and reads the answer until the server closes.
Got Raw(unsigned short port, const std::string& request) {
    Got got;
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return got;
    }
    (void)!send(s, request.data(), request.size(), 0);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, size_t(n));
    close(s);
    const size_t end = all.find("\r\n\r\n");
    if (all.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return got;
    got.status = std::atoi(all.c_str() + 9);
    got.body = all.substr(end + 4);
    std::string head = all.substr(0, end);
    for (auto& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (size_t at = head.find("content-type: "); at != std::string::npos)
        got.contentType = head.substr(at + 14, head.find("\r\n", at) - at - 14);
    return got;
}
Got Get(unsigned short port, const std::string& target) {
    return Raw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::unique_ptr<server::GameServer> Serve(const std::string& dataDir, const std::string& promoDir, size_t maxVideo = 16u << 20,
                                          const std::string& promoUrl = "") {
    server::ServerConfig config;
    config.port = 0;
    config.dataDir = dataDir;
    config.promoDir = promoDir;
    config.promoUrl = promoUrl;
    config.maxPromoVideoBytes = maxVideo;
    auto srv = std::make_unique<server::GameServer>(config);
    EXPECT_TRUE(srv->Start());
    return srv;
}

}  // namespace

TEST(GameServerPromotion, TheShippedListsNameClipsOnThisServerThatTheGameTakesAsTheyAre) {
    testkit::TempDir data;
    const fs::path shipped = server::ServerConfig::DefaultPromoDir();
    ASSERT_TRUE(fs::is_directory(shipped / "promo-videos")) << shipped;
    auto srv = Serve(data.path, shipped.string());
    const std::string self = "http://127.0.0.1:" + std::to_string(srv->Port()) + "/";
    using game::PelmarSDK::CrossPromotion::DownloadUtils;
    using game::PelmarSDK::CrossPromotion::JsonHelper;

    for (const char* list : {"com.ragdollarena.game.cnf", "default.cnf"}) {
        SCOPED_TRACE(list);
        Got got = Get(srv->Port(), std::string("/promo-config/") + list);
        ASSERT_EQ(got.status, 200) << got.body;
        EXPECT_EQ(got.contentType, "application/json");
        auto items = JsonHelper::FromJson(got.body);
        ASSERT_TRUE(items.has_value()) << got.body;
        ASSERT_GE(items->size(), 2u);
        // The game keeps every game of the list, with every address, and the counters a player meets.
        auto safe = DownloadUtils::SafeList(*items, self);
        ASSERT_EQ(safe.size(), items->size());
        for (const auto& item : safe) {
            SCOPED_TRACE(item.Name);
            EXPECT_NE(item.PackageName, "com.ragdollarena.game");  // never the game itself
            EXPECT_GT(item.MaxNumberToShow, 0);
            EXPECT_GT(item.Capping, 0);
            EXPECT_FALSE(item.Version.empty());
            ASSERT_FALSE(item.VideoFixedUrl.empty());
            for (const std::string& address : {item.VideoFixedUrl, item.VideoFloatUrl}) {
                if (address.empty()) continue;
                ASSERT_EQ(address.rfind(self + "promo-videos/", 0), 0u) << address;
                const std::string file = address.substr(self.size() + std::string("promo-videos/").size());
                Got clip = Get(srv->Port(), "/" + address.substr(self.size()));
                ASSERT_EQ(clip.status, 200) << address;
                EXPECT_EQ(clip.contentType, "video/mp4");
                EXPECT_EQ(clip.body, Bytes(shipped / "promo-videos" / file));
                // Real clips, small enough to ship.
                EXPECT_EQ(clip.body.substr(4, 4), "ftyp");
                EXPECT_LT(clip.body.size(), 100u * 1024);
            }
        }
    }
    // A game without a list of its own gets an error status, so it falls back to the default list.
    EXPECT_EQ(Get(srv->Port(), "/promo-config/com.example.other.cnf").status, 404);
    srv->Stop();

    // Behind another address the lists name that one.
    auto named = Serve(data.path + "/named", shipped.string(), 16u << 20, "https://promo.example/arena/");
    Got got = Get(named->Port(), "/promo-config/com.ragdollarena.game.cnf");
    ASSERT_EQ(got.status, 200);
    auto items = JsonHelper::FromJson(got.body);
    ASSERT_TRUE(items && !items->empty());
    EXPECT_EQ((*items)[0].VideoFixedUrl.rfind("https://promo.example/arena/promo-videos/", 0), 0u) << got.body;
}

TEST(GameServerPromotion, NoRequestReachesOutsideTheFolderAndTheSessionEndpointStillServes) {
    testkit::TempDir data, dir;
    const fs::path root = fs::path(dir.path) / "promo";
    fs::create_directories(root / "promo-config");
    fs::create_directories(root / "promo-videos" / "dir.mp4");
    const std::string secret = "SECRET-OUTSIDE-THE-FOLDER";
    std::ofstream(root / "secret.txt") << secret;
    std::ofstream(root / "promo-config" / "secret.mp4") << secret;
    std::ofstream(fs::path(dir.path) / "outside.mp4") << secret;
    std::ofstream(root / "promo-config" / ".hidden.cnf") << R"({"Videos":[]})" << secret;
    std::ofstream(root / "promo-config" / "broken.cnf") << "{not json";
    std::ofstream(root / "promo-config" / "good.cnf") << R"({"Videos":[{"Name":"A","VideoFixedUrl":"promo-videos/ok.mp4"}]})";
    std::ofstream(root / "promo-videos" / "ok.mp4") << "clip-bytes";
    std::ofstream(root / "promo-videos" / "big.mp4") << std::string(2048, 'x');
    fs::create_symlink(root / "secret.txt", root / "promo-videos" / "link.mp4");
    fs::create_symlink(fs::path(dir.path) / "outside.mp4", root / "promo-videos" / "away.mp4");
    fs::create_symlink(fs::path(dir.path), root / "promo-videos" / "up");
    auto srv = Serve(data.path, root.string(), 1024);

    struct Case {
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"/promo-videos/ok.mp4", 200},
        {"/promo-videos/ok.mp4?v=2", 200},
        {"/promo-config/good.cnf", 200},
        {"/promo-config/broken.cnf", 500},
        {"/promo-videos/../secret.txt", 404},
        {"/promo-videos/../promo-config/secret.mp4", 404},
        {"/promo-config/../../outside.mp4", 404},
        {"/promo-videos/..%2fsecret.txt", 404},
        {"/promo-videos/%2e%2e%2fsecret.txt", 404},
        {"/promo-videos/%2E%2E/promo-config/secret.mp4", 404},
        {"/promo-videos/%252e%252e%252fsecret.txt", 404},
        {"/promo-videos/..\\secret.txt", 404},
        {"/promo-videos//etc/passwd", 404},
        {"/promo-videos/up/outside.mp4", 404},
        {"/promo-videos/link.mp4", 404},
        {"/promo-videos/away.mp4", 404},
        {"/promo-videos/big.mp4", 404},
        {"/promo-videos/dir.mp4", 404},
        {"/promo-videos/ok.mp4%00.cnf", 404},
        {"/promo-videos/", 404},
        {"/promo-config/.hidden.cnf", 404},
        {"/promo-config/secret.mp4", 404},
        {"/secret.txt", 404},
        {"/promo/secret.txt", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Got got = Get(srv->Port(), c.target);
        EXPECT_EQ(got.status, c.status) << got.body;
        EXPECT_EQ(got.body.find(secret), std::string::npos);
    }
    EXPECT_EQ(Get(srv->Port(), "/promo-videos/ok.mp4").body, "clip-bytes");
    // Relative addresses become this server's; only a GET is answered from the folder.
    EXPECT_NE(Get(srv->Port(), "/promo-config/good.cnf").body.find("http://127.0.0.1:" + std::to_string(srv->Port()) +
                                                                     "/promo-videos/ok.mp4"),
              std::string::npos);
    Got posted = Raw(srv->Port(), "POST /promo-videos/ok.mp4 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(posted.status, 200);
    EXPECT_NE(posted.body, "clip-bytes");

    // The Socket.IO endpoint beside the route still opens sessions.
    engine::net::SocketIoClient client("ws://127.0.0.1:" + std::to_string(srv->Port()));
    bool answered = false;
    client.On("sc_init_session", [&](const json&) { answered = true; });
    client.Connect();
    ASSERT_TRUE(engine::net::DrainUntil([&] { return client.IsOpen(); }, 5));
    client.Emit("cs_init_session", json{{"whatChanged", ""},
                                        {"accountData", {{"clientData", {{"sequence", 1}, {"deviceId", "d"}}}}},
                                        {"clientTime", 1}});
    EXPECT_TRUE(engine::net::DrainUntil([&] { return answered; }, 5));
}

TEST(GameServerPromotion, WithoutItsFolderEveryPromotionRequestIsNotFound) {
    testkit::TempDir data;
    auto srv = Serve(data.path, data.path + "/no-such-folder");
    EXPECT_EQ(Get(srv->Port(), "/promo-config/default.cnf").status, 404);
    EXPECT_EQ(Get(srv->Port(), "/promo-videos/tank-tumble-fixed.mp4").status, 404);
}

TEST(GameServerPromotion, ManyAnswersOfOneClipAtOnceAreWholeAndAChangedClipIsServedAnew) {
    testkit::TempDir data, dir;
    const fs::path videos = fs::path(dir.path) / "promo-videos";
    fs::create_directories(videos);
    std::string first(300 * 1024, '\0');
    for (size_t i = 0; i < first.size(); ++i) first[i] = char(i * 7 + 3);
    std::ofstream(videos / "clip.mp4", std::ios::binary) << first;
    auto srv = Serve(data.path, dir.path);

    std::vector<std::thread> readers;
    std::vector<Got> got(8);
    for (size_t i = 0; i < got.size(); ++i) readers.emplace_back([&, i] { got[i] = Get(srv->Port(), "/promo-videos/clip.mp4"); });
    for (auto& t : readers) t.join();
    for (const auto& g : got) {
        EXPECT_EQ(g.status, 200);
        EXPECT_TRUE(g.body == first) << g.body.size();
    }

    // Replaced on disk (another size): the next answer has the new bytes, not the kept ones.
    const std::string second = "a new, shorter clip";
    std::ofstream(videos / "clip.mp4", std::ios::binary | std::ios::trunc) << second;
    EXPECT_EQ(Get(srv->Port(), "/promo-videos/clip.mp4").body, second);
    fs::remove(videos / "clip.mp4");
    EXPECT_EQ(Get(srv->Port(), "/promo-videos/clip.mp4").status, 404);
}
