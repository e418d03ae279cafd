// The survival records, tickets and skip price, each one saved key read on every access and saved at once on every
// write. Key texts are part of the saved format. The values that stand for currency (bought tickets, the skip's gem
// price and the coins of skipped turns) live in the tamper-resistant store under the same keys; a plain value left
// by an older version is read once, moved over and deleted.
#pragma once

namespace game {

struct SurvivalData {
    /// Which counter a ticket came from.
    enum class Ticket { None, Bought, Ordinary, Vip };

    /// Best survival time in fight-clock seconds ("TimeHigh").
    static float TimeHigh();
    static void SetTimeHigh(float v);
    /// Best turn reached, 0-based ("TurnHigh").
    static int TurnHigh();
    static void SetTurnHigh(int v);
    /// Ordinary daily tickets left ("SurvivalDataCountPlay").
    static int CountPlay();
    static void SetCountPlay(int v);
    /// VIP daily tickets left ("SurvivalDataCountPlayVip").
    static int CountPlayVip();
    static void SetCountPlayVip(int v);
    /// Bought tickets left; never reset ("SurvivalDataCountVolyCC", tamper-resistant).
    static int CountStatic();
    static void SetCountStatic(int v);
    /// Gem price of starting at the best turn ("SurvivalDataGemSkip", tamper-resistant).
    static int GemSkip();
    static void SetGemSkip(int v);
    /// Coins credited for the turns before the one where a run started ("CoinLateTurn", tamper-resistant).
    static int CoinLateTurn();
    static void SetCoinLateTurn(int v);

    /// The next survival run starts at the best turn (the skip offer sets it; the run clears it). Not saved.
    static inline bool bSkip = false;

    /// The daily ticket reset: `vipPlays` VIP tickets and `freePlays` ordinary ones; bought tickets stay.
    static void SetDailyPlays(int vipPlays, int freePlays);

    /// The counter the next ticket comes from: bought, then ordinary, then VIP; None when all are empty.
    static Ticket NextTicket(int bought, int ordinary, int vip);
};

}  // namespace game
