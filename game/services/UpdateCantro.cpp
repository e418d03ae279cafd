// The update popup and its template.
#include "game/services/UpdateCantro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/services/MrkRemote.h"
#include "game/services/StoreLinks.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

// Shows the update popup and gives the player's answer back to the code that opened it. Open makes
// the popup and stores the callback, and Start fills in the announced text. The update and later
// buttons both go through Answer, which saves the flag and runs the callback, and then hide the
// popup if it still exists. The community button answers nothing, so the callback keeps waiting.
void UpdateCantro::Start() {
    // Copied once: a fetch that completes while the popup is open does not change the text shown.
    if (auto* t = textUpdate.get()) t->text = MrkRemote::InfoUpdate;
    if (auto* a = animPop.get()) a->show();
    if (auto* ui = AudioUIManager::Instance()) ui->Play("UI_Popup_Open");
}

void UpdateCantro::Answer() {
    // Saved before the callback runs, so whatever the callback starts already finds the update
    // question answered.
    GameData::SetCheckUpdate(true);
    // Moved into a local first, because the callback may destroy this popup, and the function
    // being run must outlive it.
    auto callback = std::move(cbLoadScene);
    // A moved-from std::function has no guaranteed state; clearing it makes sure a second click
    // does not run the callback again.
    cbLoadScene = nullptr;
    if (callback) callback(true);
}

void UpdateCantro::ClickUpdate() {
    // Taken before Answer, since the callback may remove the popup and `this` may not be used
    // after that without a check.
    engine::Ref<UpdateCantro> self(this);
    Answer();
    // The result is not looked at: the popup is hidden even when the store page could not be
    // opened.
    StoreLinks::OpenStorePage();
    if (auto* p = self.get()) p->gameObject()->SetActive(false);
}

void UpdateCantro::ClickLater() {
    engine::Ref<UpdateCantro> self(this);
    Answer();
    if (auto* p = self.get()) p->gameObject()->SetActive(false);
}

void UpdateCantro::ClickFB() { StoreLinks::OpenCommunityPage(); }

bool UpdateCantro::Open(std::function<void(bool)> callback) {
    auto* go = engine::Instantiate(kTemplate);
    auto* popup = go ? go->GetComponent<UpdateCantro>() : nullptr;
    // On false the callback has been neither stored nor run, so the caller has to carry on by
    // itself.
    if (!popup) return false;
    popup->Register(std::move(callback));
    return true;
}

namespace {
engine::GameObject* BuildTemplate() {
    engine::World::Batch batch;
    PopupParts parts = PopupBuilder::Create("UIUpdate", nullptr, {1100, 680}, "NEW VERSION", true);
    auto* root = parts.popup->gameObject();
    auto* ui = root->AddComponent<UpdateCantro>();
    ui->animPop = parts.popup;
    auto* c = parts.content->transform();
    const engine::Color ink{0.22f, 0.17f, 0.12f, 1};
    WidgetKit::Label("Heading", c, "A new version of the game is out", 44, {0, 180}, {980, 64}, ink);
    // Left empty in the template; Start fills it with the announced text.
    ui->textUpdate = WidgetKit::Label("TextUpdate", c, "", 40, {0, 65}, {940, 150}, ink);
    engine::Ref<UpdateCantro> self(ui);
    auto bind = [self](void (UpdateCantro::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    WidgetKit::Button("BtnUpdate", c, "UPDATE", "ui/ButtonGreen", {-200, -95}, {340, 110})->Register(bind(&UpdateCantro::ClickUpdate));
    WidgetKit::Button("BtnLater", c, "LATER", "ui/ButtonOrange", {200, -95}, {340, 110})->Register(bind(&UpdateCantro::ClickLater));
    WidgetKit::Button("BtnCommunity", c, "COMMUNITY", "ui/ButtonOrange", {0, -215}, {400, 76}, 36)
        ->Register(bind(&UpdateCantro::ClickFB));
    // Made active, so that it opens itself when it starts.
    root->SetActive(true);
    return root;
}
}  // namespace

void UpdateCantro::RegisterTemplate() { engine::Resources::RegisterTemplate(kTemplate, BuildTemplate); }

}  // namespace game
