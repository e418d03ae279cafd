// The one-time tutorial flags: one integer key each in the plain store, saved at once.
// Key texts are part of the saved format.
#pragma once
#include <functional>
#include <string>

namespace game {

struct TutorialData {
    /// Receives the analytics event sent once when the first fight is completed; unset: the event is only logged.
    static inline std::function<void(const std::string&)> postAnalyticsEvent;

    /// The first-fight tutorial is pending: "bStartTutorial" is stored inverted (0 or absent reads true).
    static bool bStartTutorial();
    /// True stores 0; false stores 1 and then, the first time on this profile, sends "CompleteTutorial_Start".
    static void SetbStartTutorial(bool b);

    /// The menu fight tutorial is done ("bCompleteFight" not 0; default false).
    static bool bCompleteFight();
    static void SetbCompleteFight(bool b);
    /// The win-screen star tutorial is done ("bCompleteStar" not 0; default false).
    static bool bCompleteStar();
    static void SetbCompleteStar(bool b);

    // Switched-off tutorials: these always read true; their setters still write the key (never read).
    static bool bPowCompleted();
    static void SetbPowCompleted(bool b);
    static bool bCompleteUpgrade();
    static void SetbCompleteUpgrade(bool b);
    static bool bCompleteAchievement();
    static void SetbCompleteAchievement(bool b);
    static bool bBuyHeroOnLose();
    static void SetbBuyHeroOnLose(bool b);
    /// Always true; it has no key and the setter does nothing.
    static bool bCompleteBuyHero();
    static void SetbCompleteBuyHero(bool b);
};

}  // namespace game
