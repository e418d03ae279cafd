// The map screen's level chests.
#include "game/screens/map/LevelChests.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/RollData.h"
#include "game/fight/levels/LevelData.h"
#include "game/heroes/CharacterUI.h"
#include "game/screens/map/LevelManager.h"
#include "game/screens/map/MapConfig.h"
#include "game/screens/map/TutorialLevel.h"
#include "game/shell/saved/CharacterData.h"
#include "game/shell/uikit/AnimatorPopUpScript.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
// Checks the type first and the amount second; a refused entry comes back as a default LevelReward
// (type None, value 0). The caller still stores it in its own slot, so one bad chest does not
// shift the chests after it.
LevelReward ReadChest(const engine::JsonReader& j) {
    auto type = ReadTypeReward(j);
    if (!type) {
        j.Warn("typeReward", "is no reward type: the chest pays nothing");
        return {};
    }
    if (*type != TypeReward::Gold && *type != TypeReward::Gem && *type != TypeReward::Exp) {
        j.Warn("typeReward", std::string("is ") + Name(*type) +
                                 (*type == TypeReward::Stamina ? ", which has no balance to grant" : ", which a chest cannot pay") +
                                 ": the chest pays nothing");
        return {};
    }
    const int value = j.Int("ValueReward", -1, -1, 1000000000);
    // Zero is refused along with negative amounts, so a reward that leaves this function with a
    // type other than None has an amount of at least 1.
    if (value <= 0) {
        j.Warn("ValueReward", "is not a whole amount above 0: the chest pays nothing");
        return {};
    }
    return {*type, value};
}

// Gold takes the default branch. None would land there too, but SetupReward hides the picture for
// it before asking for an icon, and ReadChest lets no Stamina chest through.
const char* IconOf(TypeReward type) {
    switch (type) {
        case TypeReward::Gem:
            return "ui/IconGem";
        case TypeReward::Exp:
            return "ui/IconExp";
        default:
            return "ui/IconCoin";
    }
}
}  // namespace

// --- the table ---------------------------------------------------------------

void ReadJson(const engine::JsonReader& j, LevelRewardData& out) {
    // Reading into a table that already holds maps replaces them instead of appending, which would
    // break the rule that map n sits at index n - 1.
    out.mapReward.clear();
    for (auto& map : j.Items("mapReward", LevelManager::kMaps)) {
        MapReward m;
        auto modes = map.Items("modeRewards", 4);
        if (modes.size() != 4) map.Warn("modeRewards", "does not hold the four difficulties: the missing ones pay nothing");
        // d and k index fixed arrays of four and three without a further check, so the limits
        // passed to Items must not exceed those sizes. Slots that the file does not fill keep
        // their default, type None.
        for (size_t d = 0; d < modes.size(); ++d) {
            auto chests = modes[d].Items("levelRewards", 3);
            if (chests.size() != 3) modes[d].Warn("levelRewards", "does not hold three chests: the missing ones pay nothing");
            for (size_t k = 0; k < chests.size(); ++k) m.modeRewards[d].levelRewards[k] = ReadChest(chests[k]);
        }
        // A map with missing difficulties or chests is added all the same; skipping it would give
        // every later map the rewards of its neighbour.
        out.mapReward.push_back(m);
    }
    if (out.mapReward.size() < size_t(LevelManager::kMaps))
        j.Warn("mapReward", "holds " + std::to_string(out.mapReward.size()) + " maps of " + std::to_string(LevelManager::kMaps) +
                                ": the chests of the others pay nothing");
}

// All three indexes count from 0. The level 9 chest of map 2 on the second difficulty is asked for
// as (1, 1, 1). An index outside the table, as with a map that the table lacks, gives an empty
// reward instead of reading past the end.
LevelReward LevelRewardData::GetCurrentReward(int indexMap, int indexMode, int indexLevel) const {
    if (indexMap < 0 || indexMap >= int(mapReward.size()) || indexMode < 0 || indexMode >= 4 || indexLevel < 0 || indexLevel >= 3)
        return {};
    return mapReward[size_t(indexMap)].modeRewards[size_t(indexMode)].levelRewards[size_t(indexLevel)];
}

// --- the manager ---------------------------------------------------------------

UnLockHero LevelRewardManager::_unlockHero(int idMap, int level) {
    // Map 1: C5 and C6 at levels 9 and 14; maps 2..4: three heroes each from C7 on.
    int chest = level == 4 ? 0 : level == 9 ? 1 : level == 14 ? 2 : -1;
    // Level 4 of map 1 is left out on purpose of the formula below, which would give C4 for it.
    // The "C0" returned here is only a filler: callers must look at the flag before using the id.
    if (chest < 0 || idMap < 1 || idMap > 4 || (idMap == 1 && chest == 0)) return {"C0", false};
    // Map 1 level 9 has chest 1 and gives 4 + 1 = C5. Map 2 level 4 gives 7 + 0 + 0 = C7, and map
    // 4 level 14 gives 7 + 6 + 2 = C15, the last hero of the run.
    const int hero = idMap == 1 ? 4 + chest : 7 + 3 * (idMap - 2) + chest;
    return {"C" + std::to_string(hero), true};
}

void LevelRewardManager::Awake() {
    // The first manager to wake keeps the role; a second one leaves it alone, and OnDestroy clears
    // the pointer only for the manager that holds it.
    if (!instance_) instance_ = this;
    levelRewardData = engine::Resources::Load<LevelRewardData>(LevelRewardData::kPath);
    if (!levelRewardData) spdlog::warn("chest: no table at {}; chests open but pay nothing", LevelRewardData::kPath);
}

void LevelRewardManager::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

// Works in a fixed order: look up the reward, unlock the hero, pay, and only then build the popup.
// It does not check whether the chest was claimed before, so calling it twice pays twice;
// ButtonLevelReward::SetUp makes that check.
void LevelRewardManager::ShowReward(int indexLevelReward) {
    auto* levels = LevelManager::Instance();
    if (!levels || indexLevelReward < 0 || indexLevelReward > 2) return;
    // Map and difficulty come from the level manager's current level, while the claim key was
    // built from the arguments of PageReward::SetUp. Both must name the same map and difficulty
    // when a chest opens, or the claim and the payment would belong to different chests.
    const int map = levels->curLEVEL->iIDMap;
    const MODE mode = levels->curLEVEL->Mode;
    const int level = indexLevels[size_t(indexLevelReward)];
    const LevelReward reward =
        levelRewardData ? levelRewardData->GetCurrentReward(map - 1, int(mode) - 1, indexLevelReward) : LevelReward{};
    // Kept in the manager because PlayEffect reads the type later, when the popup calls back.
    typeReward = reward.typeReward;
    ValueReward = reward.ValueReward;
    UnLockHero gate = _unlockHero(map, level);
    std::string hero;
    // The hero depends on map and level but not on difficulty, so the same chest on another
    // difficulty finds the flag set. The id then stays empty and the popup does not announce the
    // hero again. A chest that pays nothing can still unlock its hero.
    if (gate.availaible && !CharacterData::GetCharacterAvailaibleUnlock(gate.idHero)) {
        CharacterData::SetCharacterAvailaibleUnlock(gate.idHero, true);
        hero = gate.idHero;
    }
    if (reward.typeReward == TypeReward::None) {
        spdlog::info("chest: {}-{} at {} pays nothing{}", map, level, Name(mode), hero.empty() ? "" : "; hero " + hero + " can be bought");
    } else {
        spdlog::info("chest: {}-{} at {} pays {} {}{}", map, level, Name(mode), ValueReward, Name(typeReward),
                     hero.empty() ? "" : "; hero " + hero + " can be bought");
        GiftManager::Grant(std::to_string(ValueReward), typeReward, GiftManager::Instance());
    }
    auto* go = engine::Instantiate(kPopup, rectUI.get());
    auto* popup = go ? go->GetComponent<UILevelReward>() : nullptr;
    // The reward is already paid and the hero unlocked at this point, so a missing popup template
    // costs the player only the display.
    if (!popup) return;
    WidgetKit::SetText(popup->textTitle, "CHEST " + std::to_string(map) + "-" + std::to_string(level));
    popup->SetupReward(typeReward, ValueReward, hero);
    boxGif = popup->GetBoxGif();
}

void LevelRewardManager::PlayEffect() {
    // The effect list follows the order of the TypeReward values, starting with Gold at 1. A
    // reordered or added type needs the matching change in pathEffects.
    const int index = int(typeReward) - 1;
    if (typeReward == TypeReward::None || index < 0 || index >= int(pathEffects.size())) return;
    CreateEffect(index);
}

void LevelRewardManager::CreateEffect(int index) {
    if (index < 0 || index >= int(pathEffects.size())) return;
    // The holder is made on first use and again whenever the old one is gone: it hangs under the
    // popup's picture, so it goes when that popup is destroyed.
    if (!posEffect) {
        auto* holder = engine::UIBuilder::CreateRect("PosEffect", rectUI.get());
        holder->SetSize({0, 0});
        posEffect = holder->transform();
    }
    auto* at = posEffect.get();
    // On the box of the popup that just opened, over it.
    at->gameObject()->SetActive(true);
    // Without an open box the holder stays where it is. The position is reset below because it is
    // relative to the parent, which may just have changed.
    if (auto* box = boxGif.get()) at->SetParent(box, false);
    at->SetAsLastSibling();
    if (auto* rt = engine::RectTransform::Of(at->gameObject())) rt->SetPosition({0, 0});
    auto* go = engine::Instantiate(pathEffects[size_t(index)], at);
    if (!go) {
        spdlog::warn("chest: no effect template {}", pathEffects[size_t(index)]);
        return;
    }
    if (auto* rt = engine::RectTransform::Of(go)) rt->SetPosition({0, 0});
    if (auto* burst = go->GetComponent<UISparkBurst>()) burst->Play();
}

void LevelRewardManager::CloseEffect() {
    if (auto* at = posEffect.get()) at->gameObject()->SetActive(false);
}

// --- a chest button ------------------------------------------------------------

void ButtonLevelReward::Start() {
    // The handler holds a Ref instead of the bare pointer, so a press that arrives after the
    // button is destroyed finds nothing and does nothing.
    engine::Ref<ButtonLevelReward> self(this);
    if (auto* b = btn.get())
        b->Register([self] {
            if (auto* p = self.get()) p->ClickLevel();
        });
}

void ButtonLevelReward::SetUp(bool complete, bool unlocked, int indexLevel, const std::string& Title,
                              const std::string& _keyReward, int indexLevelReward, bool focus) {
    // The chest index and the key must be stored before the completed branch below, since
    // ShowReward claims and pays with them during this same call.
    idLevel = indexLevel;
    idLevelReward = indexLevelReward;
    keyReward = _keyReward;
    if (auto* b = btn.get()) b->Block(!unlocked);
    WidgetKit::SetText(textTitle, Title);
    WidgetKit::SetActive(rectNap, true);
    WidgetKit::SetActive(rectLight, false);
    if (complete) {
        // True means the reward is still waiting to be claimed. Setting up the page is therefore
        // enough to open a passed chest, while one claimed earlier only gets its open look.
        if (LevelData::GetLevelReward(keyReward)) {
            ShowReward();
        } else {
            WidgetKit::SetActive(rectNap, false);
            WidgetKit::SetActive(rectLight, true);
        }
    }
    WidgetKit::SetActive(rectFocus, focus);
    WidgetKit::SetActive(rectLightFocus, focus);
    WidgetKit::SetActive(rectLock, !unlocked);
}

void ButtonLevelReward::ShowReward() {
    WidgetKit::SetActive(rectNap, false);
    WidgetKit::SetActive(rectLight, true);
    // The claim is saved and the chest paid together: leaving the screen while it opens loses nothing and pays
    // nothing twice.
    LevelData::SetLevelReward(keyReward);
    if (auto* manager = LevelRewardManager::Instance())
        manager->ShowReward(idLevelReward);
    else
        spdlog::warn("chest: {} claimed with no chest manager on this screen: nothing paid", keyReward);
}

void ButtonLevelReward::ClickLevel() {
    if (auto* tutorial = TutorialLevel::Instance()) tutorial->ClickSelectLevel();
    // Passes the level number (4, 9 or 14), not the chest index 0..2 that ShowReward uses.
    if (auto* m = LevelManager::Instance()) m->ClickLevel(idLevel);
}

void PageReward::SetUp(const MapConfig& map, MODE mode, int maxLevel, const std::string& titleMap) {
    for (size_t k = 0; k < btns.size(); ++k) {
        auto* chest = btns[k].get();
        if (!chest) continue;
        const int level = indexLevels[k];
        // maxLevel is the furthest level open to play, not the last one passed. With maxLevel 9,
        // chest 4 is complete, chest 9 is unlocked and has the focus, and chest 14 is locked. The
        // chest of level 14 therefore needs a maxLevel of at least 15 to open.
        chest->SetUp(level < maxLevel, maxLevel >= level, level, titleMap + std::to_string(level),
                     LevelManager::ChestKey(map.nameMap, mode, level), int(k), level == maxLevel);
    }
}

// --- the opening popup -----------------------------------------------------------

void UILevelReward::Start() {
    engine::Ref<UILevelReward> self(this);
    for (auto* b : {btnOK.get(), btnExit.get()})
        if (b)
            b->Register([self] {
                if (auto* p = self.get()) p->Hide();
            });
}

void UILevelReward::SetupReward(TypeReward type, int value, const std::string& idHero) {
    typeReward = type;
    ValueReward = value;
    if (type == TypeReward::None) {
        WidgetKit::SetText(textReward, "Empty");
        if (auto* img = imgReward.get()) img->gameObject()->SetActive(false);
    } else {
        WidgetKit::SetText(textReward, "+" + CoinManager::Convert(value) + (type == TypeReward::Exp ? " EXP" : ""));
        if (auto* img = imgReward.get()) img->SetSprite(IconOf(type));
    }
    WidgetKit::SetActive(rectHero, !idHero.empty());
    if (!idHero.empty()) {
        // Drops the leading letter, so "C5" loads character 5. If the number cannot be read or the
        // character has no name, the text falls back to the id itself, as in "C5 can now be
        // bought".
        auto number = engine::Parse::Int(idHero.substr(1));
        auto ui = number ? CharacterUI::Load(int(*number)) : nullptr;
        WidgetKit::SetText(textHero, (ui && !ui->Name.empty() ? ui->Name : idHero) + " can now be bought");
        if (auto* img = imgHero.get(); img && ui && !ui->SprAvatar.empty()) img->SetSprite(ui->SprAvatar);
    }
    Show();
}

void UILevelReward::Show() {
    WidgetKit::PlayUI("UI_Popup_Open");
    // Captures nothing and looks the manager up when it runs, so it does no harm if the manager
    // has gone by then. With no animation to wait for, it is called at once.
    auto opened = [] {
        if (auto* manager = LevelRewardManager::Instance()) manager->PlayEffect();
    };
    if (auto* a = animPop.get())
        a->show(opened);
    else
        opened();
}

engine::Transform* UILevelReward::GetBoxGif() const {
    auto* img = imgReward.get();
    return img ? img->transform() : nullptr;
}

void UILevelReward::Hide() {
    // The effect is hidden before the popup starts to close, so no sparks hang over the closing
    // animation.
    if (auto* manager = LevelRewardManager::Instance()) manager->CloseEffect();
    PopupBuilder::HideAndDestroy(animPop.get(), gameObject());
}

// --- the opening effects --------------------------------------------------------

void UISparkBurst::Play() {
    // Removes what is left of an earlier burst, so a second Play starts again from the centre with
    // a full lifetime.
    for (auto& s : sparks_)
        if (auto* img = s.img.get()) engine::Destroy(img->gameObject());
    sparks_.clear();
    age_ = 0;
    constexpr float kTurn = 6.2831853f;
    // With 16 sparks the step is 22.5 degrees, and each odd spark is turned a further 0.35
    // radians, about 20 degrees, which groups the sparks in uneven pairs.
    for (int i = 0; i < count; ++i) {
        // Evenly around the circle, three rings of speed: the same burst every time.
        const float angle = kTurn * float(i) / float(count) + 0.35f * float(i % 2);
        // At the default speed of 380 the three rings fly at 228, 304 and 380 units per second.
        // The slowest ring gets the larger 30-unit sparks below.
        const float pace = speed * (0.6f + 0.2f * float(i % 3));
        auto* img = engine::UIBuilder::CreateImage("Spark", transform(), color, "ui/Circle");
        img->raycastTarget = false;
        img->rectTransform()->SetSize({i % 3 == 0 ? 30.f : 20.f, i % 3 == 0 ? 30.f : 20.f}).SetPosition({0, 0});
        sparks_.push_back({engine::Ref<engine::Image>(img), {std::cos(angle) * pace, std::sin(angle) * pace}});
    }
}

void UISparkBurst::Update() {
    // Until Play has made sparks nothing ages, so a burst that is created but not played does not
    // remove itself.
    if (sparks_.empty()) return;
    const float dt = engine::Time::unscaledDeltaTime;
    age_ += dt;
    // Falls evenly from 1 to 0: at 0.45 s of a 0.9 s lifetime it is 0.5. The lower bound of 0.01
    // keeps a lifetime of zero from dividing by zero.
    const float left = std::max(0.f, 1.f - age_ / std::max(lifetime, 0.01f));
    for (auto& s : sparks_)
        if (auto* img = s.img.get()) {
            auto* rt = img->rectTransform();
            rt->SetPosition(rt->anchoredPosition + s.velocity * dt);
            // The alpha is worked out from the burst's own colour each frame; multiplying the
            // spark's current alpha instead would compound the fade.
            img->color = {color.r, color.g, color.b, color.a * left};
        }
    if (age_ < lifetime) return;
    for (auto& s : sparks_)
        if (auto* img = s.img.get()) engine::Destroy(img->gameObject());
    sparks_.clear();
    // A burst made for one opening removes itself with its last spark.
    engine::Destroy(gameObject());
}

// Must run before the first chest opens, because ShowReward and CreateEffect instantiate by these
// paths. The effect paths are spelled out both here and in LevelRewardManager::pathEffects, and
// the two must match.
void UILevelReward::RegisterTemplate() {
    const std::array<std::pair<const char*, engine::Color>, 4> looks{{{"Effects/ChestGold", {1, 0.82f, 0.25f, 1}},
                                                                      {"Effects/ChestGem", {0.45f, 0.85f, 1, 1}},
                                                                      {"Effects/ChestExp", {0.5f, 1, 0.45f, 1}},
                                                                      {"Effects/ChestStamina", {1, 0.55f, 0.2f, 1}}}};
    // The colour is copied into each builder, since the builders run long after this local table
    // is gone.
    for (const auto& [path, color] : looks)
        engine::Resources::RegisterTemplate(path, [color] {
            auto* root = engine::UIBuilder::CreateRect("ChestEffect", nullptr);
            root->SetSize({0, 0});
            root->gameObject()->AddComponent<UISparkBurst>()->color = color;
            return root->gameObject();
        });
    engine::Resources::RegisterTemplate(LevelRewardManager::kPopup, [] {
        using engine::UIBuilder;
        engine::World::Batch batch;
        PopupParts parts = PopupBuilder::Create("UILevelReward", nullptr, {900, 640}, "CHEST", false);
        auto* root = parts.popup->gameObject();
        auto* popup = root->AddComponent<UILevelReward>();
        popup->animPop = parts.popup;
        popup->textTitle = parts.title;
        auto* content = parts.content->transform();
        const engine::Color ink{0.22f, 0.17f, 0.12f, 1};
        // This picture is also the box that GetBoxGif returns, so the sparks burst from its
        // centre. The coin is a starting sprite that SetupReward replaces to suit the reward.
        popup->imgReward = UIBuilder::CreateImage("Icon", content, engine::Color::White(), "ui/IconCoin");
        popup->imgReward->rectTransform()->SetSize({130, 130}).SetPosition({-170, 110});
        popup->imgReward->raycastTarget = false;
        popup->textReward = WidgetKit::Label("Reward", content, "", 64, {90, 110}, {440, 90}, ink);
        auto* hero = UIBuilder::CreateRect("Hero", content);
        hero->SetSize({780, 120}).SetPosition({0, -40});
        popup->rectHero = hero->gameObject();
        popup->imgHero = UIBuilder::CreateImage("Avatar", hero->transform(), engine::Color::White(), "CharacterUI/Avatar_C5");
        popup->imgHero->rectTransform()->SetSize({110, 110}).SetPosition({-320, 0});
        popup->imgHero->raycastTarget = false;
        popup->textHero = WidgetKit::Label("Text", hero->transform(), "", 38, {60, 0}, {620, 70}, ink);
        // The hero row starts hidden; SetupReward turns it on only when the chest has just
        // unlocked a hero.
        hero->gameObject()->SetActive(false);
        popup->btnOK = WidgetKit::Button("BtnOK", content, "OK", "ui/ButtonGreen", {0, -190}, {280, 100}, 44);
        popup->btnExit = WidgetKit::Button("BtnExit", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
        engine::RectTransform::Of(popup->btnExit.get())->Place({1, 1}, {-20, -20}, {96, 96});
        return root;
    });
}

}  // namespace game
