// The player badge.
#include "game/screens/menu/PlayerBadge.h"

#include <algorithm>
#include <any>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/heroes/PlayerLevelManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"
#include "game/screens/profile/StartGame.h"

namespace game {

void PlayerBadge::Start() {
    engine::Ref<PlayerBadge> self(this);
    StartGame::RegisterUpdateName([self](const std::string& name) {
        if (auto* b = self.get()) b->Refresh(name);
    });
    StartGame::RegisterUpdateAvatar([self] {
        if (auto* b = self.get()) b->UpdateAvatar();
    });
    if (auto* manager = PlayerLevelManager::Instance())
        manager->Register(
            [self](std::any level) {
                auto* b = self.get();
                if (const int* l = std::any_cast<int>(&level); b && l) b->UpdateLevel(*l);
            },
            [self](float progress) {
                if (auto* b = self.get()) b->UpdateProcessing(progress);
            });
    if (auto* b = button.get())
        b->Register([] {
            if (engine::PlayerPrefs::HasKey("PlayerName"))
                StartGame::ShowInforPlayer();
            else
                StartGame::ShowRegisterName();
        });
    Refresh(SettingData::PlayerName());
    UpdateProcessing(GameData::ProcessingLevel());
    UpdateAvatar();
}

void PlayerBadge::Refresh(const std::string& name) {
    if (auto* t = textName.get()) {
        t->text = name;
        // A long name gets a smaller type rather than a second line the badge has no room for.
        t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        const float room = engine::RectTransform::Of(t)->rect().w;
        for (t->fontSize = kNameSize; t->fontSize > kNameSizeMin; t->fontSize -= 2) {
            float widest = 0;
            for (const auto& line : t->LayoutFor(1, room).lines) widest = std::max(widest, line.width);
            if (widest <= room) break;
        }
    }
    UpdateLevel(GameData::PlayerLevel());
}

void PlayerBadge::UpdateLevel(int level) {
    if (auto* t = textLevel.get()) t->text = "Lv." + std::to_string(level);
}

void PlayerBadge::UpdateProcessing(float progress) {
    // A saved value out of range (or not a number) shows as an empty or a full bar, never past its frame.
    if (!(progress >= 0)) progress = 0;
    if (auto* i = imgProgress.get()) i->fillAmount = std::min(progress, 1.0f);
}

void PlayerBadge::UpdateAvatar() {
    // As the profile draws it: the icon of the chosen hero, 1..15.
    if (auto* i = imgAvatar.get()) {
        i->SetSprite("icon/icon-" + std::to_string(std::clamp(GameData::IndexAvatar(), 1, 15)));
        i->preserveAspect = true;
    }
}

void PlayerBadge::OnDestroy() {
    if (auto* manager = PlayerLevelManager::Instance()) manager->Remove();
    StartGame::RemoveUpdateName();
}

}  // namespace game
