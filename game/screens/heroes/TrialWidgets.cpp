// The day-long trial countdown and the video unlock.
#include "game/screens/heroes/TrialWidgets.h"

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "game/fight/levels/LevelData.h"
#include "game/services/AllInOne.h"
#include "game/heroes/HeroRules.h"
#include "game/heroes/TrialClock.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/scenes/TimeManager.h"

namespace game {

// Runs the trial countdown of a hero and counts watched videos towards an unlock. SyncData has to
// come first: it turns the saved start time into a fraction of the day, which Update lowers until
// Remove clears the trial flag and calls onExpired. In UnlockVideo, Sync loads the saved count,
// ClickUnlock asks for a video, OnVideo takes the answer and WaitForVideo opens the button again.
// The two widgets share no members and keep their progress in CharacterData.
void TimeTryCharacter::Show(bool b) { gameObject()->SetActive(b); }

std::string TimeTryCharacter::GetRemainingTime(double milliseconds) { return TrialClock::RemainingText(milliseconds); }

void TimeTryCharacter::SyncData(int index) {
    auto* keeper = TimeManager::Instance();
    bSameDay = keeper ? keeper->bSameDay : true;
    currentID = index;
    bConfiged = true;
    _timerComplete = false;
    // HeroName takes a 1-based number, so index 0 asks for hero 1.
    const std::string hero = HeroRules::HeroName(index + 1);
    const std::string start = CharacterData::GetTime_CharacterUnlockTry(hero);
    const std::string now = clock ? clock() : TimeManager::System_getCurrentTimeNow();
    const int remaining = TrialClock::Remaining(start, now);
    // Half a day left gives 0.5, which Refresh multiplies back into milliseconds.
    _value = float(remaining) / float(TrialClock::kDaySeconds);
    if (!bSameDay) {
        // The first menu visit of a new day ends the trial; the countdown is done with it.
        Remove();
        bSameDay = true;
        _timerComplete = true;
        _value = 0;
    } else if (remaining <= 0) {
        // The day has run out (or the start time was never saved): the trial ends now.
        _timerComplete = true;
        _value = 0;
        Remove();
    }
    Refresh();
}

// The flag is cleared and onExpired called even if the flag was already off; only the log line
// depends on it. An empty hero name ends the call before either.
void TimeTryCharacter::Remove() {
    const std::string hero = HeroRules::HeroName(currentID + 1);
    if (hero.empty()) return;
    if (CharacterData::GetCharacterUnlockTry(hero)) spdlog::info("trial of {} has ended", hero);
    CharacterData::SetCharacterUnlockTry(hero, false);
    if (onExpired) onExpired(currentID);
}

void TimeTryCharacter::Refresh() {
    if (auto* t = textTime.get()) t->text = GetRemainingTime(double(TrialClock::kDaySeconds) * 1000.0 * double(_value));
    if (auto* b = imgBar.get()) b->fillAmount = std::max(0.f, _value);
}

void TimeTryCharacter::Update() {
    if (!bConfiged || _timerComplete) return;
    // Unscaled time keeps the trial running down while the time scale is zero.
    _value -= engine::Time::unscaledDeltaTime / float(TrialClock::kDaySeconds);
    if (_value <= 0) {
        _value = 0;
        _timerComplete = true;
        Refresh();
        Remove();
        return;
    }
    Refresh();
}

void UnlockVideo::Start() {
    if (auto* b = btn.get()) {
        engine::Ref<UnlockVideo> self(this);
        b->Register([self] {
            if (auto* u = self.get()) u->ClickUnlock();
        });
    }
}

void UnlockVideo::Sync(int index, int needed, std::function<void()> unlock) {
    _currentId = index;
    _maxCount = needed;
    _UnlockHero = std::move(unlock);
    _Count = CharacterData::GetValueUnlock(index);
    // A stopped coroutine never reaches its own reset, so the flag is cleared here, or OnVideo
    // would start no new wait. Stopping it also keeps the previous hero's wait from opening the
    // button.
    waiting_ = false;
    StopAllCoroutines();
    Check();
    UpdateText();
    if (auto* b = btn.get()) b->Block(bLock);
}

void UnlockVideo::Check() { bLock = TrialClock::VideosReached(_Count, _maxCount); }

void UnlockVideo::UpdateText() {
    if (auto* t = textCountVideo.get()) t->text = std::to_string(std::max(0, _maxCount - _Count));
}

void UnlockVideo::ClickUnlock() {
    if (bLock) return;
    if (auto* b = btn.get()) b->Block(true);
    engine::Ref<UnlockVideo> self(this);
    auto answer = [self](bool watched) {
        if (auto* u = self.get()) u->OnVideo(watched);
    };
    const int level = levelPlay ? levelPlay() : LevelData::LevelPlay();
    // An injected showVideo goes first, then the ads facade. With neither, the request counts as
    // not watched and the button goes into the wait.
    if (showVideo)
        showVideo(answer, kPlacement, level);
    else if (auto* ads = AllInOne::Instance())
        ads->ShowVideoReward(answer, kPlacement, level);
    else
        answer(false);
}

void UnlockVideo::OnVideo(bool watched) {
    if (watched && !bLock) {
        ++_Count;
        UpdateText();
        CharacterData::SetValueUnlock(_currentId, _Count);
        if (onCount) onCount(_Count);
        Check();
        if (bLock) {
            spdlog::info("video unlock of {}: {} of {} videos watched", HeroRules::HeroName(_currentId + 1), _Count, _maxCount);
            // A copy is called, so an action that calls Sync can replace _UnlockHero without
            // destroying the function being run. The return skips the wait and leaves the button
            // blocked.
            if (auto unlock = _UnlockHero) unlock();
            return;
        }
    }
    if (!waiting_) StartCoroutine(WaitForVideo());
}

engine::Routine UnlockVideo::WaitForVideo() {
    waiting_ = true;
    auto ready = [this] {
        if (checkVideo) return checkVideo();
        auto* ads = AllInOne::Existing();
        return ads && ads->CheckVideoReward();
    };
    while (!ready()) co_await engine::NextFrame{};
    waiting_ = false;
    if (auto* b = btn.get()) b->Block(false);
}

}  // namespace game
