// The lucky wheel's rules that need no screen: the saved ticket bag that fixes how often each slot comes up, the
// coin widget of an amount, the stop angle inside a slot and the eased 3-second turn.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace game {

struct SpinRules {
    /// Coins one spin costs.
    static constexpr int priceSpine = 1000;
    /// Spin videos a day.
    static constexpr int maxVideo = 3;
    /// Ticket thresholds of slots 0..4 (the last is the top of the ticket range).
    static constexpr std::array<int, 5> randomRatio{30, 70, 85, 95, 100};
    /// Tickets in a full bag.
    static constexpr int kTickets = 100;
    /// Real seconds of one turn.
    static constexpr float kTurnSeconds = 3.f;
    /// Whole turns before the wheel settles on its slot (1800 degrees).
    static constexpr float kExtraTurn = 1800.f;

    /// The slot of ticket `t`: 0 for 1..30, 1 for 31..70, 2 for 71..85, 3 for 86..95, 4 above.
    static int SlotOfTicket(int t);
    /// Tickets 1..100 in order.
    static std::vector<int> FullBag();
    /// The bag of the saved text ("1_2_3"): empty text, or any part that is not a decimal ticket of 1..100 or
    /// that comes twice, gives a full bag (logged for a damaged text).
    static std::vector<int> ParseBag(const std::string& text);
    /// The bag as saved text: its tickets joined by "_".
    static std::string BagText(const std::vector<int>& bag);

    /// Template of a coin slot widget: "Spin/Gold" up to 500, " 1" up to 1000, " 2" up to 5000, " 4" up to 9999,
    /// " 3" from 10000.
    static std::string GoldTemplate(int amount);

    /// Lower and upper stop angle of slot `k` (degrees): 2 degrees inside the slot's 60-degree sector.
    static std::array<float, 2> AngleRange(int k);
    /// The eased fraction of a turn at fraction x (0..1) of its time: x^3 (x (6x - 15) + 10).
    static float Ease(float x);
    /// `angle` modulo 360 with its sign kept (-1770 gives -330).
    static float Wrap(float angle);
};

}  // namespace game
