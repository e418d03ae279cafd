// The hero list: an endless strip of hero buttons (owned heroes first), a few visible at a time, paged one
// button at a time with a slide. Clicking an owned hero selects it; clicking one not owned shows it on the
// select screen, with its unlock controls, instead. Opened from the hero screen's ALL HEROES button.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/shell/uikit/Mover.h"
#include "game/shell/uikit/StatusBar.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class SelectHeroManager;

class ButtonSelectHero : public engine::Behaviour {
public:
    int ID = 0;
    int IDChar = 0;
    bool unlocked = false;
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<engine::GameObject> tActive, tDisable, tLock, tClick;
    engine::Ref<UIButton> btn;
    engine::Ref<Mover> mover;
    engine::Ref<SelectHeroManager> manager;

    void SETUP(int id, bool owned, bool focused, int heroNumber);
    void Active();
    void Disable();
    /// Slides to `position` (local canvas units, real time); the first visible button unblocks the strip on arrival.
    void Move(engine::Vec2 position, float speed, bool first);
    void OnClick();
};

class SelectHeroManager : public engine::Behaviour {
public:
    static SelectHeroManager* Instance() { return instance_.get(); }

    int numberCharacter = 10;
    int numberShow = 4;
    std::vector<engine::Ref<ButtonSelectHero>> listBtn;
    int numberBtn = 0;
    std::map<int, engine::Vec2> listPos;
    std::vector<int> listIDS;
    int curIDChar = 1;
    int heroDefault = 0;
    int curPage = 0;
    /// The page dots under the list: the dot of the first hero shown is marked.
    engine::Ref<StatusBar> statusBar;
    bool bNext = true;
    bool blocked = false;
    float fSpeed = 2400;
    /// Told the hero number clicked and whether it is owned (the hero screen shows it).
    std::function<void(int heroNumber, bool owned)> onChosen;

    void ClickNext();
    void ClickPreview();
    void ChangeHero(int id, int heroNumber);
    /// Saves the selection "C" + curIDChar.
    void PushIdChar();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Change();
    static inline engine::Ref<SelectHeroManager> instance_;
};

}  // namespace game
