// Slow motion on SlowMotion texts, and the fight clock.
#include "game/combat/SlowmotionManager.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/TaskUtil.h"

namespace game {

void SlowmotionManager::Start() {
    bFreezeTime = false;
    timeScaleOriginal = timeScale;
    engine::Ref<SlowmotionManager> self(this);
    _SlowMotion.Add(EventID::SlowMotion, [self](const EventParam& p) {
        if (auto* m = self.get()) m->SlowMotion(p.Text());
    });
    timer = 0;
    StartCoroutine(WaitReady());
}

void SlowmotionManager::Update() {
    // A pause owns the time scale (0) until it is lifted.
    if (BadLogic::bPause) return;
    engine::Time::timeScale = bSlow ? timeScale : 1.f;
}

void SlowmotionManager::OnDestroy() {
    _SlowMotion.Clear();
    // Leaving the fight in the middle of a slow motion must not leave the next screen slowed.
    if (bSlow && !BadLogic::bPause) engine::Time::timeScale = 1.f;
}

void SlowmotionManager::SlowMotion(const std::string& text) {
    if (text == "T") {
        bSlow = true;
        ++slowSerial_;
        return;
    }
    if (text == "F") {
        bSlow = false;
        return;
    }
    if (text == "FreezeTime") {
        FreezeTime();
        return;
    }
    if (text == "UnFreezeTime") {
        UnFreezeTime();
        return;
    }
    if (bSlow) return;  // a running slow motion keeps its scale and its end

    size_t sep = text.find('_');
    std::optional<float> duration, scale;
    if (sep != std::string::npos && text.find('_', sep + 1) == std::string::npos) {
        duration = engine::Parse::Float(std::string_view(text).substr(0, sep));
        scale = engine::Parse::Float(std::string_view(text).substr(sep + 1));
    }
    if (!duration || !scale || !std::isfinite(*duration) || !std::isfinite(*scale) || *duration < 0 || *scale < 0) {
        spdlog::warn("[SlowmotionManager] slow motion text \"{}\" not understood; ignored", text);
        return;
    }
    timeScale = *scale;
    uint64_t serial = ++slowSerial_;
    engine::Ref<SlowmotionManager> self(this);
    TaskUtil::Schedule(
        this,
        [self, serial] {
            auto* m = self.get();
            if (m && m->slowSerial_ == serial) m->OffSlow();
        },
        *duration);
    bSlow = true;
}

void SlowmotionManager::FreezeTime() {
    bFreezeTime = true;
    _McountTime.Stop();
}

void SlowmotionManager::UnFreezeTime() {
    bFreezeTime = false;
    // Before the fight is ready the ready wait starts the clock; once counting, one count is enough.
    if (bReadySeen_) StartCount();
}

void SlowmotionManager::OffSlow() {
    timeScale = timeScaleOriginal;
    bSlow = false;
}

std::string SlowmotionManager::TimeText(double seconds) { return engine::Format::MS(int64_t(std::floor(seconds + 1e-6))); }

engine::Routine SlowmotionManager::WaitReady() {
    co_await engine::WaitUntil{[] { return BadLogic::bReady; }};
    bReadySeen_ = true;
    if (!bFreezeTime) StartCount();
}

void SlowmotionManager::StartCount() {
    if (_McountTime.IsRunning() || !gameObject()->activeInHierarchy()) return;
    _McountTime = StartCoroutine(CountTime());
}

engine::Routine SlowmotionManager::CountTime() {
    for (;;) {
        co_await engine::WaitForSeconds{1.f};
        if (bFreezeTime) co_return;
        timer += 1;
        ShowTime();
    }
}

void SlowmotionManager::ShowTime() {
    if (auto* t = textTime.get()) t->text = TimeText(timer);
}

}  // namespace game
