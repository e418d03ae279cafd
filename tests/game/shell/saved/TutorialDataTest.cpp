// The tutorial flags: fresh-profile reads, the inverted first-fight key, switched-off flags, the once-only event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/saved/TutorialData.h"
#include "support/GameHarness.h"
#include "support/SavedKeys.h"

using namespace game;
using engine::PlayerPrefs;

namespace {
// Checks how TutorialData maps its flags to PlayerPrefs keys and what each getter answers for a
// missing, set or cleared value. The tests write through the setters, read the raw integer back by
// its key and compare that with the getter, while SavedKeys shows which keys the harness's data
// directory holds. EventSink takes over the static analytics hook for as long as it lives, so the
// first-fight test can count events across two harnesses that share one directory.
struct EventSink {
    std::vector<std::string> events;
    EventSink() {
        // The hook is static and the lambda holds `this`, so the sink must stay at its address,
        // and a second sink would take the hook over.
        TutorialData::postAnalyticsEvent = [this](const std::string& e) { events.push_back(e); };
    }
    // Without this the hook would keep a pointer to a dead sink, and the next event would write
    // through it.
    ~EventSink() { TutorialData::postAnalyticsEvent = nullptr; }
};
}  // namespace

TEST(TutorialData, FreshProfileReadsAndWritesNothing) {
    testkit::GameHarness h;
    EXPECT_TRUE(TutorialData::bStartTutorial());
    EXPECT_FALSE(TutorialData::bCompleteFight());
    EXPECT_FALSE(TutorialData::bCompleteStar());
    // These five answer true with nothing stored, and the next test shows that storing false does
    // not change that.
    EXPECT_TRUE(TutorialData::bPowCompleted());
    EXPECT_TRUE(TutorialData::bCompleteUpgrade());
    EXPECT_TRUE(TutorialData::bCompleteBuyHero());
    EXPECT_TRUE(TutorialData::bCompleteAchievement());
    EXPECT_TRUE(TutorialData::bBuyHeroOnLose());
    // The getters have already run, so one that wrote its default back would leave a key here.
    for (const char* k : {"bStartTutorial", "bCompleteFight", "bCompleteStar", "CompleteTutorial_Start"})
        EXPECT_FALSE(testkit::SavedKeys(h.dataDir()).count(k)) << k;
}

TEST(TutorialData, StoredValuesAndKeys) {
    testkit::GameHarness h;
    struct Case {
        const char* key;
        void (*set)(bool);
        bool (*get)();
        // True where the getter ignores the stored value; the setter still writes it.
        bool alwaysTrue;
    } cases[] = {
        {"bCompleteFight", TutorialData::SetbCompleteFight, TutorialData::bCompleteFight, false},
        {"bCompleteStar", TutorialData::SetbCompleteStar, TutorialData::bCompleteStar, false},
        {"bPowCompleted", TutorialData::SetbPowCompleted, TutorialData::bPowCompleted, true},
        {"bCompleteUpgrade", TutorialData::SetbCompleteUpgrade, TutorialData::bCompleteUpgrade, true},
        {"bCompleteAchievement", TutorialData::SetbCompleteAchievement, TutorialData::bCompleteAchievement, true},
        {"bBuyHeroOnLose", TutorialData::SetbBuyHeroOnLose, TutorialData::bBuyHeroOnLose, true},
    };
    for (auto& c : cases) {
        c.set(true);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.key;
        EXPECT_TRUE(c.get()) << c.key;
        c.set(false);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
        // After a stored 0 an ordinary flag reads false and an alwaysTrue one reads true, so the
        // column is itself the expected answer.
        EXPECT_EQ(c.get(), c.alwaysTrue) << c.key;
        EXPECT_TRUE(testkit::SavedKeys(h.dataDir()).count(c.key)) << c.key;
    }
    // Any non-zero value counts as done.
    PlayerPrefs::SetInt("bCompleteStar", 7);
    EXPECT_TRUE(TutorialData::bCompleteStar());
    // The buy-hero flag has no key at all.
    TutorialData::SetbCompleteBuyHero(false);
    EXPECT_TRUE(TutorialData::bCompleteBuyHero());
    for (auto& k : testkit::SavedKeys(h.dataDir())) EXPECT_EQ(k.find("CompleteBuyHero"), std::string::npos) << k;
}

TEST(TutorialData, FirstFightFlagIsInvertedAndReportsCompletionOnce) {
    testkit::TempDir dir;
    engine::WorldConfig cfg;
    cfg.dataDir = dir.path;
    // Declared outside both scopes, so its count carries over the restart.
    EventSink sink;
    {
        testkit::GameHarness h(cfg);
        TutorialData::SetbStartTutorial(true);  // pending: stores 0 and reports nothing
        EXPECT_EQ(PlayerPrefs::GetInt("bStartTutorial", -1), 0);
        EXPECT_TRUE(TutorialData::bStartTutorial());
        EXPECT_TRUE(sink.events.empty());
        EXPECT_FALSE(PlayerPrefs::HasKey("CompleteTutorial_Start"));

        TutorialData::SetbStartTutorial(false);
        EXPECT_FALSE(TutorialData::bStartTutorial());
        EXPECT_EQ(sink.events, std::vector<std::string>{"CompleteTutorial_Start"});
        TutorialData::SetbStartTutorial(false);
        EXPECT_EQ(sink.events.size(), 1u);
        PlayerPrefs::SetInt("bStartTutorial", 2);  // only 0 means pending
        EXPECT_FALSE(TutorialData::bStartTutorial());
        // Replaces the 2 with 1, the value the second harness reads.
        TutorialData::SetbStartTutorial(false);
    }
    {
        // After a restart the profile still holds both keys, and the event is not sent again.
        testkit::GameHarness h(cfg);
        auto keys = testkit::SavedKeys(dir.path);
        EXPECT_TRUE(keys.count("bStartTutorial"));
        EXPECT_TRUE(keys.count("CompleteTutorial_Start"));
        EXPECT_EQ(PlayerPrefs::GetInt("bStartTutorial", -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("CompleteTutorial_Start", -1), 1);
        EXPECT_FALSE(TutorialData::bStartTutorial());
        // Makes the fight pending again but leaves CompleteTutorial_Start in place, so the next
        // completion sends nothing and the count stays 1.
        TutorialData::SetbStartTutorial(true);
        EXPECT_TRUE(TutorialData::bStartTutorial());
        TutorialData::SetbStartTutorial(false);
        EXPECT_EQ(sink.events.size(), 1u);
    }
}
