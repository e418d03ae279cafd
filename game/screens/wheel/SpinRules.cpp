// The lucky wheel's ticket bag, coin widgets and turn.
#include "game/screens/wheel/SpinRules.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Format.h"

namespace game {

// The thresholds are tested from the top down, so the first one passed decides. Ticket 70 fails ">
// 70" but passes "> 30" and gives slot 1. A full bag thus holds 30, 40, 15, 10 and 5 tickets for
// slots 0 to 4.
int SpinRules::SlotOfTicket(int t) {
    if (t > randomRatio[3]) return 4;
    if (t > randomRatio[2]) return 3;
    if (t > randomRatio[1]) return 2;
    if (t > randomRatio[0]) return 1;
    return 0;
}

std::vector<int> SpinRules::FullBag() {
    std::vector<int> bag;
    for (int t = 1; t <= kTickets; ++t) bag.push_back(t);
    return bag;
}

std::vector<int> SpinRules::ParseBag(const std::string& text) {
    if (text.empty()) return FullBag();
    std::vector<int> bag;
    std::array<bool, kTickets + 1> seen{};
    size_t from = 0;
    // "<=" lets an empty part after a trailing "_" be examined too; the last part sets `from` to
    // size + 1, which ends the loop.
    while (from <= text.size()) {
        size_t to = text.find('_', from);
        if (to == std::string::npos) to = text.size();
        auto part = text.substr(from, to - from);
        auto t = engine::Parse::Int(part);
        // The range tests must come before the lookup in `seen`, whose indices end at kTickets.
        if (!t || *t < 1 || *t > kTickets || seen[size_t(*t)]) {
            spdlog::warn("lucky wheel: the saved ticket bag \"GameDataChestData\" holds \"{}\", no ticket of 1..{} "
                         "(or one twice): the bag is filled again",
                         part, kTickets);
            return FullBag();
        }
        seen[size_t(*t)] = true;
        bag.push_back(int(*t));
        from = to + 1;
    }
    return bag;
}

std::string SpinRules::BagText(const std::vector<int>& bag) {
    std::string out;
    for (size_t i = 0; i < bag.size(); ++i) {
        if (i) out += '_';
        out += std::to_string(bag[i]);
    }
    return out;
}

std::string SpinRules::GoldTemplate(int amount) {
    if (amount <= 500) return "Spin/Gold";
    if (amount <= 1000) return "Spin/Gold 1";
    if (amount <= 5000) return "Spin/Gold 2";
    if (amount <= 9999) return "Spin/Gold 4";
    return "Spin/Gold 3";
}

std::array<float, 2> SpinRules::AngleRange(int k) {
    // Angles run negative: slot 1 spans -60 to -120 and gives {-118, -62}, lower bound first.
    const float end = -60.f * float(k + 1), start = -60.f * float(k);
    return {end + 2, start - 2};
}

// The slope is zero at both ends, so the turn starts and stops softly; halfway through the time it
// is halfway round.
float SpinRules::Ease(float x) { return x * x * x * (x * (6 * x - 15) + 10); }

float SpinRules::Wrap(float angle) { return std::fmod(angle, 360.f); }

}  // namespace game
