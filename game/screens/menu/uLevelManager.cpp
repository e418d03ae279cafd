/*
 * Shows the level numbers around the next level to play and hands that level to the fight through
 * LevelData and CacheScene. Awake publishes the instance, runs the first-start unlock before it
 * reads the saved level, and fills curLEVEL, which ClickLevel later assigns to
 * LevelData::CurrentLevel. Update makes a single campaign press for the bot.
 */
#include "game/screens/menu/uLevelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/fighters/control/AutoPlay.h"
#include "game/shell/core/BadLogic.h"
#include "game/screens/menu/MenuUI.h"

namespace game {

void uLevelManager::LogicLevel() {
    LevelData::SetMaxLevelUnlock("map1", MODE::Normal, 1);
    LevelData::SetCurrentMode("map1", MODE::Normal);
}

void uLevelManager::Awake() {
    if (!instance_) instance_ = this;
    if (LevelData::LevelStart()) LogicLevel();
    int level = LevelData::LevelPlay();
    // A saved level of 0 becomes 1 and is stored, so the three labels then read 0, 1 and 2.
    if (level == 0) {
        level = 1;
        LevelData::SetLevelPlay(1);
    }
    curLEVEL->Level = level;
    if (textOld) textOld->text = std::to_string(level - 1);
    if (textLevel) textLevel->text = std::to_string(level);
    if (textNext) textNext->text = std::to_string(level + 1);
}

void uLevelManager::Update() {
    // The bot starts the campaign from the menu once the menu has settled.
    if (!AutoPlay::bEnabled || botPressed_) return;
    // Unscaled time, so the 1.5 seconds do not depend on the time scale.
    botWait_ += engine::Time::unscaledDeltaTime;
    if (botWait_ < 1.5f) return;
    botPressed_ = true;
    if (auto* menu = engine::FindObjectOfType<MenuUI>()) menu->ClickCampaign();
}

void uLevelManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void uLevelManager::ClickLevel() {
    CacheScene::indexMap = curLEVEL->iIDMap;
    LevelData::CurrentLevel = curLEVEL;
}

}  // namespace game
