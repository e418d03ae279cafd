// The name popup.
#include "game/screens/profile/UiRegisterName.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/profile/StartGame.h"

namespace game {

void UiRegisterName::Show(std::function<void()> cb, bool reg) {
    bRegister = reg;
    bConfirmed_ = false;
    for (auto* b : {btnConfirm.get(), btnChangeName.get()})
        if (b) b->Block(false);
    if (auto* r = rectExit.get()) r->SetActive(!reg);
    callback = std::move(cb);
    if (auto* a = animPop.get())
        a->show();
    else
        gameObject()->SetActive(true);
    int mode = reg ? 0 : 1;
    if (auto* t = textTitle.get()) t->text = TitlePrefix[mode];
    if (auto* t = textSub.get()) t->text = SubPrefix[mode];
    if (auto* r = rectRegister.get()) r->SetActive(reg);
    if (auto* r = rectChangeName.get()) r->SetActive(!reg);
    if (auto* t = textPrice.get()) t->text = engine::Format::Group(gold_change_name);
}

void UiRegisterName::Start() {
    curName = SettingData::PlayerName();
    engine::Ref<UiRegisterName> self(this);
    auto bind = [&](engine::Ref<UIButton>& button, void (UiRegisterName::*fn)()) {
        if (auto* b = button.get())
            b->Register([self, fn] {
                if (auto* p = self.get()) (p->*fn)();
            });
    };
    bind(btnConfirm, &UiRegisterName::OnClickConfirm);
    bind(btnExit, &UiRegisterName::Hide);
    bind(btnChangeName, &UiRegisterName::ClickChangeName);
    if (auto* in = inputName.get()) in->SetTextWithoutNotify(curName);
    Manager::HideWaiting();
}

void UiRegisterName::SaveName() {
    bConfirmed_ = true;
    // The popup is closing: no second confirmation or payment while the animation runs.
    for (auto* b : {btnConfirm.get(), btnChangeName.get()})
        if (b) b->Block(true);
    curName = inputName ? inputName->text() : curName;
    SettingData::SetPlayerName(curName);
    SettingData::SetStartGame(true);
    StartGame::UpdateName(curName);
    Hide();
}

void UiRegisterName::OnClickConfirm() {
    if (bConfirmed_) return;
    SaveName();
}

void UiRegisterName::ClickChangeName() {
    if (bConfirmed_) return;
    if (!CheckCoin || !PurchaseCoin) {
        spdlog::warn("change of name: no wallet in this build; the name stays");
        return;
    }
    if (!CheckCoin(gold_change_name)) return;
    SaveName();
    PurchaseCoin(-gold_change_name);
}

void UiRegisterName::Hide() { HideThenRun(this, animPop.get(), &UiRegisterName::callback); }

void UiRegisterName::Exit() {
    auto run = std::move(callback);
    callback = nullptr;
    if (run) run();
}

}  // namespace game
