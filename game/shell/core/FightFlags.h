// The flags of one fight: whether its countdown is over, the hero's shield is up, Next was pressed, and the kind of
// fight it is (survival, the first launch's tutorial fight, a hero trial). The fight context owns one per fight, so
// each fight starts from fresh values; `BadLogic`'s flags of the same names are views onto the running fight's.
#pragma once

namespace game {

class FightFlags {
public:
    /// Makes these the running fight's flags (the newest wins); the kind of fight comes from the hand-over of the
    /// screen that opened it (CacheScene::bSurvival, bTutorial, bTryLevel).
    FightFlags();
    ~FightFlags();
    FightFlags(const FightFlags&) = delete;
    FightFlags& operator=(const FightFlags&) = delete;

    /// The running fight's flags; null outside a fight.
    static FightFlags* Current() { return current_; }
    /// Stops being the running fight's flags.
    void Withdraw();
    /// Logs once that a fight's flag was set where no fight runs (the write goes nowhere).
    static void Dropped(bool FightFlags::*flag);

    // The fight's own, false when it starts.
    /// The countdown is over: the fighters may move and hit.
    bool bReady = false;
    /// The hero's shield is up: the hero takes no damage.
    bool bShield = false;
    /// The win screen's Next was pressed.
    bool bNext = false;

    // The kind of fight, as handed to it when it starts.
    bool bSurvival = false;
    bool bTutorial = false;
    bool bTryLevel = false;

private:
    static inline FightFlags* current_ = nullptr;
};

/// A flag of the running fight (`FightFlags`), read and written like a bool; false outside a fight, where a write
/// goes nowhere (logged once).
template <bool FightFlags::*Flag>
class FightFlag {
public:
    FightFlag() = default;
    FightFlag(const FightFlag&) = default;
    operator bool() const {
        auto* f = FightFlags::Current();
        return f && f->*Flag;
    }
    FightFlag& operator=(bool v) {
        if (auto* f = FightFlags::Current())
            f->*Flag = v;
        else
            FightFlags::Dropped(Flag);
        return *this;
    }
    FightFlag& operator=(const FightFlag& o) { return *this = bool(o); }
};

/// A flag that a screen hands to the next fight (`handOver`, kept until changed) and that the running fight then
/// holds as its own: read, the running fight's value (outside a fight, the hand-over); written, the hand-over and the
/// running fight's value.
template <bool FightFlags::*Flag, bool* handOver>
class HandedFightFlag {
public:
    HandedFightFlag() = default;
    HandedFightFlag(const HandedFightFlag&) = default;
    operator bool() const {
        auto* f = FightFlags::Current();
        return f ? f->*Flag : *handOver;
    }
    HandedFightFlag& operator=(bool v) {
        *handOver = v;
        if (auto* f = FightFlags::Current()) f->*Flag = v;
        return *this;
    }
    HandedFightFlag& operator=(const HandedFightFlag& o) { return *this = bool(o); }
};

}  // namespace game
