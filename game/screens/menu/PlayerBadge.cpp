// The player badge.
#include "game/screens/menu/PlayerBadge.h"

#include "engine/store/PlayerPrefs.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/screens/profile/StartGame.h"

namespace game {

void PlayerBadge::Start() {
    engine::Ref<PlayerBadge> self(this);
    StartGame::RegisterUpdateName([self](const std::string& name) {
        if (auto* b = self.get()) b->Refresh(name);
    });
    if (auto* b = button.get())
        b->Register([] {
            if (engine::PlayerPrefs::HasKey("PlayerName"))
                StartGame::ShowInforPlayer();
            else
                StartGame::ShowRegisterName();
        });
    Refresh(SettingData::PlayerName());
}

void PlayerBadge::Refresh(const std::string& name) {
    if (auto* t = textName.get()) t->text = name;
    if (auto* t = textLevel.get()) t->text = "Lv " + std::to_string(GameData::PlayerLevel());
}

void PlayerBadge::OnDestroy() { StartGame::RemoveUpdateName(); }

}  // namespace game
