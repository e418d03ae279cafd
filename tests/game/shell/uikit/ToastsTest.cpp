// The reward toasts of the persistent manager and its waiting overlay.
#include <gtest/gtest.h>

#include "game/shell/core/BadLogic.h"
#include "game/shell/scenes/Manager.h"
#include "game/shell/uikit/LocalPosition.h"
#include "game/shell/uikit/UIToast.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using engine::Vec2;

namespace {
// Kinds 0 to 3 are gold, health, shield and attack. The index is not checked, so it must name an
// existing toast.
ToastScript* Toast(int kind) { return Manager::Instance()->uiToast->Toasts[size_t(kind)].get(); }
float Alpha(ToastScript* t) { return t->textValue->color.a; }
}  // namespace

TEST(Toasts, ShowTheAmountRiseOrSinkThenFadeAndVanish) {
    uikit::Screen s;
    auto* ui = Manager::Instance()->uiToast.get();
    ASSERT_TRUE(ui);
    BadLogic::PAUSE();  // toasts run in real time
    ToastScript* coin = Toast(0);
    // A copy of the resting place, to which the toast must return after each run.
    const Vec2 rest = coin->originalocalPos;
    EXPECT_FALSE(coin->gameObject()->activeSelf());

    // The same toast runs twice: a gain rises by yPos and a loss sinks by it, with the sign put
    // before the amount.
    struct Case {
        bool plus;
        const char* shown;
        float dy;
    } cases[] = {{true, "+ 500", ui->yPos}, {false, "- 500", -ui->yPos}};
    for (auto& c : cases) {
        Manager::ShowToast_TypeReward(TypeReward::Gold, "500", c.plus);
        EXPECT_TRUE(coin->gameObject()->activeSelf());
        EXPECT_EQ(coin->textValue->text, c.shown);
        // Distance over speed gives the length of the move. The extra 0.05 s reaches into the
        // fade, so the toast is at its far end and already below full alpha.
        double travel = std::fabs(c.dy) / ui->fSpeed;
        s.h.AdvanceSeconds(travel + 0.05);
        EXPECT_NEAR(GetLocalPosition(coin).y, rest.y + c.dy, 1e-3f) << c.shown;
        EXPECT_LT(Alpha(coin), 1.f);
        s.h.AdvanceSeconds(0.25);
        EXPECT_GT(Alpha(coin), 9 / 255.f);
        EXPECT_LT(Alpha(coin), 0.75f) << "half way through its fade";
        // About 0.6 s after the move the toast is off, with its position and alpha restored, which
        // the next case relies on.
        s.h.AdvanceSeconds(0.3);
        EXPECT_FALSE(coin->gameObject()->activeSelf()) << c.shown;
        EXPECT_EQ(GetLocalPosition(coin), rest);
        EXPECT_FLOAT_EQ(Alpha(coin), 1);
    }
    EXPECT_EQ(Manager::Instance()->uiToast->toasts.size(), 2u);
}

TEST(Toasts, ASecondToastOfAKindStartsOverAndKindsShowTogether) {
    uikit::Screen s;
    ToastScript* coin = Toast(0);
    Manager::ShowToast_TypeReward(TypeReward::Gold, "100", true);
    s.h.AdvanceSeconds(0.1);
    float risen = GetLocalPosition(coin).y;
    EXPECT_GT(risen, coin->originalocalPos.y);
    Manager::ShowToast_TypeReward(TypeReward::Gold, "1,250", true);
    EXPECT_EQ(coin->textValue->text, "+ 1,250");
    float step = Manager::Instance()->uiToast->fSpeed / 60;  // the move's first step is taken at once
    EXPECT_NEAR(GetLocalPosition(coin).y, coin->originalocalPos.y + step, 1e-3f) << "back at rest with the new text";

    Manager::ShowToast_TypeReward(TypeReward::Health, "2", true);
    Manager::ShowToast_TypeReward(TypeReward::Shield, "1", true);
    Manager::ShowToast_TypeReward(TypeReward::Attack, "3", false);
    // Gem and Exp have no toast here and add no entry: of the seven requests in this test five are
    // recorded, the repeated gold one included.
    Manager::ShowToast_TypeReward(TypeReward::Gem, "50", true);  // no gem toast
    Manager::ShowToast_TypeReward(TypeReward::Exp, "10", true);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(Toast(k)->gameObject()->activeSelf()) << k;
    EXPECT_EQ(Toast(3)->textValue->text, "- 3");
    EXPECT_EQ(Manager::Instance()->uiToast->toasts.size(), 5u);
    s.h.AdvanceSeconds(0.3);
    s.Snapshot("toast");
    s.h.AdvanceSeconds(2);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Toast(k)->gameObject()->activeSelf()) << k;
}

TEST(Toasts, AnUnknownKindOnlyLogs) {
    uikit::Screen s;
    uikit::LogCapture log;
    // Calls the toast list directly with an index that has no toast; the request must end in a log
    // line and not a crash.
    Manager::Instance()->uiToast->ShowNow(7, "9", true);
    EXPECT_TRUE(log.Has("toast 7 is missing"));
}

TEST(WaitingOverlay, ShowsAboveEverythingAndHides) {
    uikit::Screen s;
    Manager::ShowWaiting();
    auto* w = Manager::Instance()->waiting.get();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->activeSelf());
    EXPECT_TRUE(Manager::IsWaiting());
    s.h.AdvanceSeconds(0.2);
    s.Snapshot("waiting");
    Manager::HideWaiting();
    // The overlay is switched off, not destroyed, so the pointer taken earlier is still good to
    // read.
    EXPECT_FALSE(w->activeSelf());
    EXPECT_FALSE(Manager::IsWaiting());
}
