// Tutorial flag keys, defaults, the inverted first-fight flag and its once-only completion event.
#include "game/shell/saved/TutorialData.h"

#include <spdlog/spdlog.h>

#include "engine/store/PlayerPrefs.h"
#include "game/shell/core/TaskUtil.h"

namespace game {
using engine::PlayerPrefs;
namespace {
// Stores each tutorial flag as 1 or 0 in PlayerPrefs and saves it at once. The first-fight flag is
// the exception in meaning: its key holds "done" while its accessors speak of "pending", so both
// getter and setter invert it. Clearing the pending state also reports completion, through the
// analytics hook if one is set and otherwise to the log.
constexpr const char* kCompleteEvent = "CompleteTutorial_Start";

void WriteFlag(const char* key, bool b) {
    PlayerPrefs::SetInt(key, b ? 1 : 0);
    PlayerPrefs::Save();
}
// An absent key reads false, and a nonzero value other than 1 still reads true.
bool NotZero(const char* key) { return PlayerPrefs::GetInt(key, 0) != 0; }
}  // namespace

bool TutorialData::bStartTutorial() { return PlayerPrefs::GetInt("bStartTutorial", 0) == 0; }
void TutorialData::SetbStartTutorial(bool b) {
    WriteFlag("bStartTutorial", !b);
    // The order matters: with b true the once-only check is not even asked, so marking the
    // tutorial pending again cannot use up the event.
    if (b || !TaskUtil::CheckKeyOne(kCompleteEvent)) return;
    if (postAnalyticsEvent)
        postAnalyticsEvent(kCompleteEvent);
    else
        spdlog::info("analytics event {}", kCompleteEvent);
}

bool TutorialData::bCompleteFight() { return NotZero("bCompleteFight"); }
void TutorialData::SetbCompleteFight(bool b) { WriteFlag("bCompleteFight", b); }
bool TutorialData::bCompleteStar() { return NotZero("bCompleteStar"); }
void TutorialData::SetbCompleteStar(bool b) { WriteFlag("bCompleteStar", b); }

bool TutorialData::bPowCompleted() { return true; }
void TutorialData::SetbPowCompleted(bool b) { WriteFlag("bPowCompleted", b); }
bool TutorialData::bCompleteUpgrade() { return true; }
void TutorialData::SetbCompleteUpgrade(bool b) { WriteFlag("bCompleteUpgrade", b); }
bool TutorialData::bCompleteAchievement() { return true; }
void TutorialData::SetbCompleteAchievement(bool b) { WriteFlag("bCompleteAchievement", b); }
bool TutorialData::bBuyHeroOnLose() { return true; }
void TutorialData::SetbBuyHeroOnLose(bool b) { WriteFlag("bBuyHeroOnLose", b); }
bool TutorialData::bCompleteBuyHero() { return true; }
void TutorialData::SetbCompleteBuyHero(bool) {}

}  // namespace game
