// The cross-promotion cache: the merge of a received list with the cached one, the list format, and the checks that
// keep names, package ids, cache paths and addresses from outside inside their bounds.
#include <filesystem>

#include "game/services/promo/DownloadUtils.h"
#include "tests/game/services/promo/PromoTestKit.h"

using namespace promotest;
namespace fs = std::filesystem;

namespace {

// Builds a list entry as a server would send it, with no cache paths yet. Passing false for fixed
// or floating leaves that address empty, which is how a list says the game has no such video. Both
// counters get plain starting values, 5 shows and 30 of capping, that tests overwrite when they
// matter.
CrossGameItem Item(const std::string& name, const std::string& package, const std::string& version, bool fixed = true,
                   bool floating = true) {
    CrossGameItem i;
    i.Name = name;
    i.PackageName = package;
    i.Version = version;
    i.VideoFixedUrl = fixed ? "https://cdn.example/" + name + "-fixed.mp4" : "";
    i.VideoFloatUrl = floating ? "https://cdn.example/" + name + "-float.mp4" : "";
    i.MaxNumberToShow = 5;
    i.Capping = 30;
    return i;
}

/// Writes the kind's video for the entry into the cache folder and records its path in the entry.
void Cache(CrossGameItem& entry, PromoType type) {
    // The file name is worked out from the entry, so its fields must be filled in before this is
    // called.
    const std::string file = CacheController::VideoFileName(type, entry);
    // A failed assertion leaves only this helper, not the test that called it: the entry then
    // keeps an empty path and the caller goes on. Three bytes are enough because these tests look
    // at whether the file exists, not at its contents.
    ASSERT_TRUE(CacheController::WriteFile(file, {1, 2, 3}));
    entry.Cache(type) = CacheController::CachePath() + file;
}

// Joins name and package so that one vector comparison checks which games are present and in what
// order.
std::vector<std::string> Names(const std::vector<CrossGameItem>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.Name + "/" + i.PackageName);
    return out;
}

}  // namespace

TEST(PromoCache, MergeRulesDecideWhatIsDownloaded) {
    // The installed list comes last and has a default, so a row that leaves it out runs with no
    // other game installed.
    struct Case {
        const char* what;
        std::function<void(std::vector<CrossGameItem>& cached)> cache;  // what the cache file holds
        std::vector<CrossGameItem> config;
        std::vector<std::string> batch;
        nlohmann::json installed = nlohmann::json::array();
    };
    const Case cases[] = {
        {"empty cache: every game",
         [](auto&) {},
         {Item("A", "com.a.game", "1"), Item("B", "com.b.game", "1")},
         {"A/com.a.game", "B/com.b.game"}},
        {"same version, both files present: nothing",
         [](auto& c) {
             // The cached version equals the listed one and both paths lead to real files, so
             // nothing is left to fetch.
             c.push_back(Item("A", "com.a.game", "1"));
             Cache(c[0], PromoType::Fixed);
             Cache(c[0], PromoType::Float);
         },
         {Item("A", "com.a.game", "1")},
         {}},
        {"same version, float file missing: downloaded again",
         [](auto& c) {
             // Only the fixed file is recorded while the list also offers a float address, so an
             // equal version alone is not enough to skip the game.
             c.push_back(Item("A", "com.a.game", "1"));
             Cache(c[0], PromoType::Fixed);
         },
         {Item("A", "com.a.game", "1")},
         {"A/com.a.game"}},
        {"same version, no float address and the fixed file present: nothing",
         [](auto& c) {
             // The same cache state as in the row above gives the opposite result here, because
             // the listed game has no float address and so lacks nothing.
             c.push_back(Item("A", "com.a.game", "1"));
             Cache(c[0], PromoType::Fixed);
         },
         {Item("A", "com.a.game", "1", true, false)},
         {}},
        {"new name: downloaded",
         [](auto& c) {
             // A is complete, so only C is returned: the batch holds what must be downloaded, not
             // the whole list.
             c.push_back(Item("A", "com.a.game", "1"));
             Cache(c[0], PromoType::Fixed);
             Cache(c[0], PromoType::Float);
         },
         {Item("A", "com.a.game", "1"), Item("C", "com.c.game", "1")},
         {"C/com.c.game"}},
        {"same name, another package: another game",
         [](auto& c) {
             // A game is identified by name and package together, so the complete files of the
             // cached A do not count for the listed one.
             c.push_back(Item("A", "com.a.game", "1"));
             Cache(c[0], PromoType::Fixed);
             Cache(c[0], PromoType::Float);
         },
         {Item("A", "com.other.game", "1")},
         {"A/com.other.game"}},
        {"installed game never enters the batch",
         [](auto&) {},
         {Item("A", "com.a.game", "1"), Item("B", "com.b.game", "1")},
         {"B/com.b.game"},
         {"com.a.game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The world must exist before the row's cache function runs, because that function writes
        // into the cache folder of the current profile. Making it inside the loop ends each world
        // before the next row starts.
        PromoWorld w("", c.installed);
        std::vector<CrossGameItem> cached;
        c.cache(cached);
        // Rows that cache nothing write no list here, so they do not hand the merge an empty list
        // written by the test.
        if (!cached.empty()) CacheController::WriteCachePromoInfos(cached);
        auto batch = CacheController::CompareToGetNewPromo(c.config);
        EXPECT_EQ(Names(batch), c.batch);
        for (auto& item : batch) {
            // A game whose fixed file is in the cache keeps its path and downloads only what is missing.
            if (!item.VideoFixedCache.empty()) {
                EXPECT_TRUE(CacheController::IsFileExisted(item.VideoFixedCache));
            }
            // No row returns a game with a float path: either nothing was cached for it, or the
            // float file was the very part it lacked.
            EXPECT_TRUE(item.VideoFloatCache.empty());
        }
    }
}

TEST(PromoCache, ANewVersionDeletesTheOldFilesAndTakesTheListsCounters) {
    PromoWorld w;
    std::vector<CrossGameItem> cached{Item("A", "com.a.game", "1")};
    // The old entry has 1 show and a capping of 30, the new one 9 and 120. With different values
    // on each side, the checks below can tell which one the merge kept.
    cached[0].MaxNumberToShow = 1;
    Cache(cached[0], PromoType::Fixed);
    Cache(cached[0], PromoType::Float);
    CacheController::WriteCachePromoInfos(cached);
    auto fresh = Item("A", "com.a.game", "2");
    fresh.MaxNumberToShow = 9;
    fresh.Capping = 120;

    auto batch = CacheController::CompareToGetNewPromo({fresh});
    ASSERT_EQ(batch.size(), 1u);
    // Unlike a game of equal version that lacks one file, an updated game does not keep its fixed
    // path, so both videos are fetched again.
    EXPECT_TRUE(batch[0].VideoFixedCache.empty());
    // The local vector still holds the paths of version 1, which makes it possible to look for the
    // old files after the merge.
    EXPECT_FALSE(fs::exists(cached[0].VideoFixedCache));
    EXPECT_FALSE(fs::exists(cached[0].VideoFloatCache));
    // The test writes nothing after the merge, so the new version and counters found here were
    // stored by the merge itself. A size of one shows that the old entry was replaced and not
    // joined by a second.
    auto after = CacheController::GetCachePromoInfos();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Version, "2");
    EXPECT_EQ(after[0].MaxNumberToShow, 9);
    EXPECT_EQ(after[0].Capping, 120);
    EXPECT_TRUE(after[0].VideoFixedCache.empty());
    EXPECT_TRUE(after[0].VideoFloatCache.empty());
}

TEST(PromoCache, InstalledGamesLeaveTheCacheWithTheirVideosAndShowsCountDown) {
    // The folder is declared outside both worlds, so the cache written in the first is still there
    // for the second.
    testkit::TempDir profile;
    std::string aFixed, bFixed;
    {
        // The block ends this world before another opens on the same profile. The file paths are
        // copied to the outer strings because the entries go away with the block.
        PromoWorld w("", nlohmann::json::array(), profile.path);
        std::vector<CrossGameItem> cached{Item("A", "com.a.game", "1"), Item("B", "com.b.game", "1")};
        Cache(cached[0], PromoType::Fixed);
        Cache(cached[1], PromoType::Fixed);
        aFixed = cached[0].VideoFixedCache;
        bFixed = cached[1].VideoFixedCache;
        CacheController::WriteCachePromoInfos(cached);
        // Two shows of B take its stored count from 5 to 3, while A keeps its 5.
        CacheController::UpdateNumberShow(cached[1]);
        CacheController::UpdateNumberShow(cached[1]);
        auto after = CacheController::GetCachePromoInfos();
        EXPECT_EQ(after[0].MaxNumberToShow, 5);
        EXPECT_EQ(after[1].MaxNumberToShow, 3);
    }
    // The second world opens the same profile with A now reported as installed, which is what
    // makes the removal below drop A and its file but leave B alone.
    PromoWorld w("", {"com.a.game"}, profile.path);
    CacheController::RemoveGameDownloaded();
    EXPECT_EQ(Names(CacheController::GetCachePromoInfos()), (std::vector<std::string>{"B/com.b.game"}));
    EXPECT_FALSE(fs::exists(aFixed));
    EXPECT_TRUE(fs::exists(bFixed));
}

TEST(PromoCache, OutsideTextIsKeptInsideItsBounds) {
    PromoWorld w("http://127.0.0.1:9/");
    // Names that would leave the folder or hide in it, and package ids that are not ids.
    for (const std::string& name :
         std::vector<std::string>{"", "..", "../x", "a/b", "a\\b", ".hidden", std::string("a\x01") + "b", "x..y"})
        EXPECT_FALSE(IsSafeFileName(name)) << name;
    // Spaces and hyphens are allowed, since real game titles contain them.
    for (const std::string name : {"Stick Hero", "Ninja-2"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
    // An id needs at least two parts with text between the dots. That rules out a single word, a
    // dot at either end and two dots in a row.
    for (const std::string id : {"", "com", "com.", ".com.a", "com..a", "com.a;rm -rf", "com.1a", "com.a/b", "com.a b"})
        EXPECT_FALSE(IsPackageId(id)) << id;
    // Digits and underscores are accepted inside a part, while a part that starts with a digit, as
    // in com.1a above, is refused.
    EXPECT_TRUE(IsPackageId("com.quorvel.stick_hero2"));

    // The list as received: server cache paths dropped, unsafe games and addresses left out, repeats once.
    auto received = JsonHelper::FromJson(List({
        Game("Good", "com.good.game", "http://127.0.0.1:9/v.mp4", "https://cdn.example/f.mp4"),
        Game("../../etc", "com.bad.game", "https://cdn.example/v.mp4", ""),
        Game("Bad id", "not an id", "https://cdn.example/v.mp4", ""),
        Game("Files", "com.files.game", "file:///etc/passwd", "ftp://host/v.mp4"),
        Game("Good", "com.good.game", "https://cdn.example/again.mp4", ""),
    }));
    // Stops the test here on a failed parse, because the lines below dereference the result.
    ASSERT_TRUE(received);
    (*received)[0].VideoFixedCache = "/etc/passwd";
    auto safe = DownloadUtils::SafeList(*received, "http://127.0.0.1:9/");
    // One of five games remains. The second has a path as its name, the third has no valid package
    // id, the fourth offers only file and ftp addresses, and the fifth repeats the first. The
    // first of two repeats wins, as its fixed address below shows.
    ASSERT_EQ(Names(safe), (std::vector<std::string>{"Good/com.good.game"}));
    EXPECT_TRUE(safe[0].VideoFixedCache.empty());
    EXPECT_EQ(safe[0].VideoFixedUrl, "http://127.0.0.1:9/v.mp4");  // the base's own scheme
    // With an https base, plain http addresses are refused too.
    auto secure = DownloadUtils::SafeList(*received, "https://promo.example/");
    // The game stays in the list because its float address is https; only the plain http one is
    // blanked.
    ASSERT_EQ(secure.size(), 1u);
    EXPECT_TRUE(secure[0].VideoFixedUrl.empty());
    EXPECT_EQ(secure[0].VideoFloatUrl, "https://cdn.example/f.mp4");

    // A cache file edited to point outside the folder: the paths read as empty and nothing outside is deleted.
    const std::string outside = w.DataDir() + "/keep.txt";
    std::ofstream(outside) << "precious";
    CrossGameItem entry = Item("A", "com.a.game", "1");
    entry.VideoFixedCache = outside;
    // This path begins with the cache folder, so comparing beginnings would accept it. The first
    // step up cancels Fixed and the second leaves the folder.
    entry.VideoFloatCache = CacheController::CachePath() + "Fixed/../../keep.txt";
    CacheController::WriteJson(CacheController::CacheFileName(), JsonHelper::ToJson({entry}, true));
    auto read = CacheController::GetCachePromoInfos();
    // The entry itself survives the reading; just its two paths are cleared.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].VideoFixedCache.empty());
    EXPECT_TRUE(read[0].VideoFloatCache.empty());
    // The deletion is also asked for directly, with both paths, so that it has to refuse them by
    // itself and not rely on the cleared entries.
    CacheController::DeleteFile(outside);
    CacheController::DeleteFile(entry.VideoFloatCache);
    EXPECT_TRUE(fs::exists(outside));
    // A changed version makes the merge delete the old files, so this checks that the edited paths
    // do not steer that deletion outside the folder either.
    auto fresh = Item("A", "com.a.game", "2");
    CacheController::CompareToGetNewPromo({fresh});
    EXPECT_TRUE(fs::exists(outside));
}

TEST(PromoCache, TheListFormatReadsByNameAndRefusesOtherText) {
    // An unknown key is ignored, an absent number reads as 0, and one field of the wrong type does
    // not cost the entry or the list.
    auto items = JsonHelper::FromJson(R"({"Videos":[{"Name":"A","MaxNumberToShow":2,"Extra":1},{"PackageName":7}]})");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].Name, "A");
    EXPECT_EQ((*items)[0].MaxNumberToShow, 2);
    EXPECT_EQ((*items)[0].Capping, 0);
    EXPECT_EQ((*items)[1].PackageName, "");  // a number where text belongs reads as empty
    // Valid JSON is not enough: the text must be an object whose Videos member is an array.
    for (const char* text : {"", "not json", "[]", R"({"Videos":{}})", R"({"Other":[]})", "<html>502</html>"})
        EXPECT_FALSE(JsonHelper::FromJson(text)) << text;
    // Written in member order, read back the same.
    auto back = JsonHelper::FromJson(JsonHelper::ToJson(*items, true));
    ASSERT_TRUE(back);
    // Comparing the two lists as text covers every written field without naming each one.
    EXPECT_EQ(JsonHelper::ToJson(*back), JsonHelper::ToJson(*items));
    EXPECT_LT(JsonHelper::ToJson(*items).find("\"Name\""), JsonHelper::ToJson(*items).find("\"VideoFloatCache\""));
}
