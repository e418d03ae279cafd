// The map screen's widgets: the level buttons, the two sliding level pages, the paging bar with the map's name
// and picture, the difficulty buttons, and the screen's own buttons (back, shop).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

class Mover;
class Scaler;
class PageReward;

class ButtonLevel : public engine::Behaviour {
public:
    /// Picture colours: locked, open; star colours: empty, full.
    static constexpr engine::Color kLevel[2] = {{0.35f, 0.37f, 0.42f, 1}, {0.25f, 0.55f, 0.95f, 1}};
    static constexpr engine::Color kStar[2] = {{0.25f, 0.25f, 0.3f, 1}, {1, 0.82f, 0.3f, 1}};

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> imgLevel;
    engine::Ref<UIButton> btn;
    engine::Ref<engine::GameObject> rectStars;
    std::array<engine::Ref<engine::Image>, 3> imgStars;
    engine::Ref<engine::GameObject> rectFocus;
    engine::Ref<Scaler> scaler;
    /// Level within the map, 1..15.
    int idLevel = 0;
    bool unlocked = false;

    void Start() override;
    void Setup(bool unlocked, int indexLevel, int stars, const std::string& title, bool focus);
    void Click();
    void OnHide();
};

class PageLevel : public engine::Behaviour {
public:
    /// Canvas units per real second.
    float fSpeed = 6000;
    /// [0] where a page enters on next and leaves on previous, [1] the centre, [2] the other side.
    std::array<engine::Vec2, 3> listPos{};
    engine::Ref<Mover> mover;
    std::vector<engine::Ref<ButtonLevel>> btnLevels;
    bool bRegister = false;
    engine::Ref<PageReward> pageReward;
    int iLevelFocus = 0;

    void Show(bool next);
    void Hide(bool next);
    /// Fills the buttons and chests from the shown map and difficulty.
    void Fill();
};

class LevelUI : public engine::Behaviour {
public:
    engine::Ref<UIButton> btnNext, btnPrev;
    std::array<engine::Ref<PageLevel>, 2> pagesLevel;
    engine::Ref<engine::Text> titleMap, subMap;
    engine::Ref<engine::Image> imgPreviewMap;
    int currentPage = 0;
    int latePage = 1;

    void Start() override;
    void ClickNext();
    void ClickPrev();
    /// The shown map's name and picture.
    void Refresh();

private:
    void Swap(bool next);
};

class ButtonMode : public engine::Behaviour {
public:
    /// Button colours: normal, selected.
    static constexpr engine::Color kLook[2] = {{0.85f, 0.5f, 0.15f, 1}, {0.25f, 0.7f, 0.3f, 1}};

    MODE Mode = MODE::Normal;
    engine::Ref<engine::GameObject> rectLock;
    engine::Ref<UIButton> btn;
    engine::Ref<engine::Image> image;
    std::function<void()> cb;
    bool bUnlocked = false;
    /// Open without a saved flag.
    bool unlockedDefault = false;

    /// Re-reads whether the shown map has this difficulty open.
    void ReadOpen();
    void Refresh(MODE current);
    void Click();
};

class ButtonModeManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<ButtonMode>> btns;
    /// Real seconds after the screen starts before the buttons read their open state and take presses.
    static constexpr float kStartDelay = 0.25f;
    void Awake() override;
    void Start() override;
    void Refresh();
};

class MapUI : public engine::Behaviour {
public:
    engine::Ref<UIButton> btnBack, btnGem, btnGold;
    engine::Ref<engine::Text> textGem, textCoin;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ClickBack();
    void ClickGem();
    void ClickGold();
};

}  // namespace game
