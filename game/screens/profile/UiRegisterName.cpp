// The name popup.
#include "game/screens/profile/UiRegisterName.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/economy/CoinManager.h"
#include "game/shell/saved/SettingData.h"
#include "game/shell/scenes/Manager.h"
#include "game/screens/profile/StartGame.h"

namespace game {

// Asks for a player name and stores it, as a free registration or a paid change, then reports back
// through one callback when the popup closes. Start wires the buttons and puts the saved name in
// the field; Show picks the mode and releases the buttons. Both confirm paths read TypedName,
// refuse an empty result and meet in SaveName, which saves the name, passes it to StartGame and
// hides the popup. bConfirmed_ is set there and cleared in Show, so one opening saves at most one
// name.
void UiRegisterName::Show(std::function<void()> cb, bool reg) {
    bRegister = reg;
    // A popup that closed after a save still has this flag set; without the reset, a second
    // opening would ignore both confirm buttons.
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
    // Set without notifying, so filling in the saved name does not count as typing.
    if (auto* in = inputName.get()) in->SetTextWithoutNotify(curName);
    Manager::HideWaiting();
}

std::string UiRegisterName::TypedName() const {
    // Without an input field the current name stands in. Only the ends are trimmed: " Ann Lee "
    // gives "Ann Lee", and three spaces leave first == last, hence an empty string.
    std::string typed = inputName ? inputName->text() : curName;
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t first = 0, last = typed.size();
    while (first < last && blank(static_cast<unsigned char>(typed[first]))) ++first;
    while (last > first && blank(static_cast<unsigned char>(typed[last - 1]))) --last;
    return typed.substr(first, last - first);
}

void UiRegisterName::SaveName(const std::string& name) {
    bConfirmed_ = true;
    // The popup is closing: no second confirmation or payment while the animation runs.
    for (auto* b : {btnConfirm.get(), btnChangeName.get()})
        if (b) b->Block(true);
    curName = name;
    SettingData::SetPlayerName(curName);
    SettingData::SetStartGame(true);
    StartGame::UpdateName(curName);
    Hide();
}

void UiRegisterName::OnClickConfirm() {
    if (bConfirmed_) return;
    std::string name = TypedName();
    if (name.empty()) {
        spdlog::info("name: an empty name is refused; the popup stays open");
        return;
    }
    SaveName(name);
}

void UiRegisterName::ClickChangeName() {
    if (bConfirmed_) return;
    // The wallet's check posts NotEnoughCoin when the player is short.
    auto* wallet = CoinManager::Instance();
    if (!wallet) {
        spdlog::warn("change of name: no wallet; the name stays");
        return;
    }
    // The name is checked before the coins, so a blank one brings up neither the wallet's popup
    // nor a payment.
    std::string name = TypedName();
    if (name.empty()) {
        spdlog::info("change of name: an empty name is refused; nothing is paid");
        return;
    }
    if (!wallet->CheckCoin(gold_change_name)) return;
    // The name changes only once the coins are taken.
    if (!wallet->PurchaseCoin(-gold_change_name)) {
        spdlog::warn("change of name: the payment of {} coins failed; the name stays \"{}\"", gold_change_name, curName);
        return;
    }
    SaveName(name);
}

void UiRegisterName::Hide() { HideThenRun(this, animPop.get(), &UiRegisterName::callback); }

void UiRegisterName::Exit() {
    // Moved out and cleared before the call, so that a callback which opens the popup again can
    // store a new one without it being wiped here.
    auto run = std::move(callback);
    callback = nullptr;
    if (run) run();
}

}  // namespace game
