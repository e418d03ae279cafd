// The daily star track "UI/UIStar" on the win and lose screens: a bar of 25 stars with reward markers at 3, 7,
// 13, 19 and 25. Every star won in a campaign level adds one, and one rewarded video per showing adds another;
// each marker reached opens the lucky wheel in its free mode once. A complete track stays full until the day
// rollover (GameData::ClearRoll) clears it; an incomplete one keeps its stars from day to day.
#pragma once
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/uikit/UIButton.h"

namespace game {

/// Stars handed to the track: how many to add (0 only redraws) and whether a reached reward opens now.
struct AddStarS {
    int star = 0;
    bool bLate = false;
};

/// The bar: filled by ratio, the count over "/" + total, and a short flash on a change.
class TotalStar : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgFill, imgEffect;
    engine::Ref<engine::Text> textCurrent, textTotal;
    /// Real seconds the flash stays on.
    static constexpr float kFlash = 0.1f;
    void UpdateStar(float ratio, const std::string& cur, const std::string& total, bool effect);

private:
    engine::RoutineHandle flash_;
};

/// One reward marker.
class GifTarget : public engine::Behaviour {
public:
    engine::Ref<UIButton> btn;
    std::function<void(int)> _showGif;
    bool rewarded = false;
    /// [0] not-opened look, [1] opened look.
    std::array<engine::Ref<engine::GameObject>, 2> rects;
    /// [0] reached look, [1] not-reached look.
    std::array<engine::Ref<engine::GameObject>, 2> stars;
    int ID = 0;
    bool bUnloked = false;
    engine::Ref<engine::Text> textStar;

    void Setup(std::function<void(int)> cb, bool rewarded, int index, bool reached, int stars);
    void Sync();
    void Start() override;
};

class GifDropDailyManager : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIStar";
    /// Real seconds from a reached marker to its free wheel.
    static constexpr float kWheelDelay = 0.5f;
    /// Real seconds between the stars of one win (each star's pop).
    static constexpr float kStarStep = 0.25f;
    /// Canvas units kept for the track at the bottom of a result screen's frame.
    static constexpr float kBand = 120;

    engine::Ref<TotalStar> toltalStar;
    float rangeX = 396.8f;
    std::array<float, 5> targetStars{3, 7, 13, 19, 25};
    float numberStar = 25;
    float currentStar = 0;
    std::array<engine::Ref<GifTarget>, 5> gifsTarget;
    engine::Ref<UIButton> btnAddStar;
    bool bAvailableGif = false;
    std::array<bool, 5> bGifRewared{};
    std::array<bool, 5> bUnlocked{};
    /// Where the markers sit (their x runs from 0 to rangeX).
    engine::Ref<engine::Transform> markers;

    void SetStar(AddStarS s);
    void SyncOff(AddStarS s);
    void ShowCardGift();
    void SetTarget();
    void AddTarget();
    void CallbackVideo(bool watched);
    void ClickGift(int) {}
    /// The stars of a win, one per star pop; only the last may open a reward reached by this win.
    void AddWonStars(int stars);
    /// A free wheel of this track is due, open, or its reward popup is still showing.
    static bool Busy();

    /// Creates the track on a result screen (the popup root holding "Frame" and its "Panel"): in the row the panel
    /// keeps for it ("StarTrack"), or else at the bottom of the frame, which grows, centred, until the band fits
    /// below the lowest thing its panel shows. Drawn with no stars added and hidden. Null (logged) when the screen
    /// has no such frame.
    static GifDropDailyManager* AttachTo(engine::Transform* popupRoot);
    /// Shows the track.
    void Show();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterTemplate();

private:
    bool polling_ = false;
    bool started_ = false;
    bool wheelDue_ = false;
};

}  // namespace game
