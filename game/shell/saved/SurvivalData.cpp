// Survival keys in the plain and the tamper-resistant stores, and the move of currency values between them.
#include "game/shell/saved/SurvivalData.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SecurePrefs.h"

namespace game {
using engine::PlayerPrefs;
using engine::SecurePrefs;

namespace {
// Keeps the survival counters and records in two stores. Plain values are set and saved through
// PlayerPrefs, while currency values pass through SecureInt and SetSecureInt, which use
// SecurePrefs and remove a plain entry found under the same key. That move happens on the first
// read or write of a key, so callers need no separate migration step. NextTicket works on the
// counts it is given and reads no store.
void SaveInt(const char* key, int v) {
    PlayerPrefs::SetInt(key, v);
    PlayerPrefs::Save();
}

/// A currency value: from the tamper-resistant store; a plain value of an older version is moved there once.
int SecureInt(const char* key) {
    if (PlayerPrefs::HasKey(key)) {
        int old = PlayerPrefs::GetInt(key, 0);
        // A value already in the protected store wins; the plain one is then dropped without being
        // copied.
        if (!SecurePrefs::HasKey(key)) {
            SecurePrefs::SetInt(key, old);
            // Saved before the plain key is deleted, so a stop between the two steps leaves the
            // value in at least one store.
            SecurePrefs::Save();
            spdlog::info("SurvivalData: \"{}\" moved to the protected store", key);
        }
        PlayerPrefs::DeleteKey(key);
        PlayerPrefs::Save();
    }
    return SecurePrefs::GetInt(key, 0);
}
void SetSecureInt(const char* key, int v) {
    // A leftover plain value is superseded by this write, so it is deleted rather than moved.
    if (PlayerPrefs::HasKey(key)) {
        PlayerPrefs::DeleteKey(key);
        PlayerPrefs::Save();
    }
    SecurePrefs::SetInt(key, v);
    SecurePrefs::Save();
}
}  // namespace

float SurvivalData::TimeHigh() { return PlayerPrefs::GetFloat("TimeHigh", 0); }
void SurvivalData::SetTimeHigh(float v) {
    PlayerPrefs::SetFloat("TimeHigh", v);
    PlayerPrefs::Save();
}
// A negative stored value reads as turn 0, the first turn.
int SurvivalData::TurnHigh() { return std::max(0, PlayerPrefs::GetInt("TurnHigh", 0)); }
void SurvivalData::SetTurnHigh(int v) { SaveInt("TurnHigh", v); }
int SurvivalData::CountPlay() { return PlayerPrefs::GetInt("SurvivalDataCountPlay", 0); }
void SurvivalData::SetCountPlay(int v) { SaveInt("SurvivalDataCountPlay", v); }
int SurvivalData::CountPlayVip() { return PlayerPrefs::GetInt("SurvivalDataCountPlayVip", 0); }
void SurvivalData::SetCountPlayVip(int v) { SaveInt("SurvivalDataCountPlayVip", v); }
int SurvivalData::CountStatic() { return SecureInt("SurvivalDataCountVolyCC"); }
void SurvivalData::SetCountStatic(int v) { SetSecureInt("SurvivalDataCountVolyCC", v); }
int SurvivalData::GemSkip() { return SecureInt("SurvivalDataGemSkip"); }
void SurvivalData::SetGemSkip(int v) { SetSecureInt("SurvivalDataGemSkip", v); }
int SurvivalData::CoinLateTurn() { return SecureInt("CoinLateTurn"); }
void SurvivalData::SetCoinLateTurn(int v) { SetSecureInt("CoinLateTurn", v); }

void SurvivalData::SetDailyPlays(int vipPlays, int freePlays) {
    SetCountPlay(std::max(0, freePlays));
    SetCountPlayVip(std::max(0, vipPlays));
}

SurvivalData::Ticket SurvivalData::NextTicket(int bought, int ordinary, int vip) {
    // Counts of 0, 2 and 1 give Ordinary; a negative count is treated as empty.
    if (bought > 0) return Ticket::Bought;
    if (ordinary > 0) return Ticket::Ordinary;
    if (vip > 0) return Ticket::Vip;
    return Ticket::None;
}

}  // namespace game
