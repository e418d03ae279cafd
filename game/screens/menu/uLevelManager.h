// The main menu's campaign picker: shows the previous, next-to-play and following level numbers and hands the
// next level to the fight scene.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/fight/levels/LevelData.h"

namespace engine {
class Text;
}

namespace game {

class uLevelManager : public engine::Behaviour {
public:
    static uLevelManager* Instance() { return instance_.get(); }
    /// The level record handed to the fight (map and mode are scene values; the level is the next to play).
    std::shared_ptr<LEVEL> curLEVEL = std::make_shared<LEVEL>(LEVEL{"map1", 1, MODE::Normal, 1});
    engine::Ref<engine::Text> textOld, textLevel, textNext;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    /// Makes `curLEVEL` the fight's level; loads nothing.
    void ClickLevel();
    /// The first-start unlock of map 1 at Normal.
    static void LogicLevel();

private:
    static inline engine::Ref<uLevelManager> instance_;
    float botWait_ = 0;
    bool botPressed_ = false;
};

}  // namespace game
