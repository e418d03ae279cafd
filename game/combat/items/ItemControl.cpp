// The item bar: counts, uses, the weapon gift and its deck.
#include "game/combat/items/ItemControl.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/combat/WeaponGift.h"
#include "game/combat/items/PropertisContact.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/fighters/view/EffectManager.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"

namespace game {

// Runs the fight's item buttons: a press arrives in Call, which asks the buff hub or StartGift for
// the effect and lowers the saved count only if that was granted. A weapon gift then counts down
// in Update, DropGift spawns it and NextGift draws the following one. btnItems, typeItems,
// durations and numbers share one index per button, while giftPending_, timerWp and spot_ describe
// the single gift that can be under way. Build fills the lists, so it has to come before Start,
// which loads the deck, reads the counts and connects the buttons.
std::vector<int> ItemControl::FullDeck() {
    std::vector<int> deck;
    for (int i = 1; i <= kDeckSize; ++i) deck.push_back(i);
    return deck;
}

// Splits at each "_" and gives up at the first bad field, so a caller gets a whole deck or
// nothing. "10_3_7" gives {10, 3, 7}; "3_3", "0" and "11" give nullopt.
std::optional<std::vector<int>> ItemControl::ParseDeck(const std::string& text) {
    std::vector<int> deck;
    bool seen[kDeckSize + 1] = {};
    size_t start = 0;
    // Equality is let through so that a trailing "_" still yields a last, empty field and is
    // refused: for "1_" the second pass starts at 2, the text's size. Empty text fails the same
    // way.
    while (start <= text.size()) {
        size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        std::string field = text.substr(start, end - start);
        // At most two characters, all digits, means std::stoi below can neither throw nor
        // overflow.
        if (field.empty() || field.size() > 2 ||
            !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int n = std::stoi(field);
        // The range test comes first because n indexes seen, which has slots 0 to 10.
        if (n < 1 || n > kDeckSize || seen[n]) return std::nullopt;
        seen[n] = true;
        deck.push_back(n);
        start = end + 1;
    }
    return deck;
}

std::string ItemControl::DeckText(const std::vector<int>& deck) {
    std::string out;
    for (int n : deck) {
        if (!out.empty()) out += '_';
        out += std::to_string(n);
    }
    return out;
}

void ItemControl::SaveDeck() const { GameData::SetWeaponRandom(DeckText(listWp)); }

// Leaves listWp non-empty in every case: missing or unreadable text is replaced by a full deck,
// which is saved at once so that the next load finds valid text.
void ItemControl::LoadDeck() {
    std::string text = GameData::WeaponRandom();
    if (text.empty()) {
        listWp = FullDeck();
        SaveDeck();
        return;
    }
    if (auto deck = ParseDeck(text)) {
        listWp = *deck;
        return;
    }
    spdlog::warn("ItemControl: saved \"WeaponRandomData\" \"{}\" is not a gift deck; a new deck is dealt", text);
    listWp = FullDeck();
    SaveDeck();
}

void ItemControl::Start() {
    LoadDeck();
    size_t n = btnItems.size();
    // Build's entries are kept; resizing only pads or trims, so each button index is valid in all
    // the lists. A padded entry is an item of type None with no cool-down.
    typeItems.resize(n, ItemType::None);
    durations.resize(n, 0);
    numbers.assign(n, 0);
    engine::Ref<ItemControl> self(this);
    for (size_t i = 0; i < n; ++i) {
        numbers[i] = GameData::GetItemCount(typeItems[i]);
        auto* button = btnItems[i].get();
        if (!button) continue;
        // The callback holds a Ref instead of a bare pointer, so a press that arrives after the
        // bar is destroyed answers false.
        button->Setup(
            [self](int index, bool fromVideo) {
                auto* bar = self.get();
                return bar && bar->Call(index, fromVideo);
            },
            int(i), numbers[i], durations[i]);
        button->SetTextVd(std::string(Name(typeItems[i])) + "_GP");
    }
    // Needs the deck from LoadDeck, and sets the picture and number that the first gift will use.
    NextGift();
    StartCoroutine(FindPlayer());
    float x = tItems[0] ? tItems[0]->Position().x : 0;
    // The area is symmetric about world x = 0: a top marker at x = -12 gives the limits -12 and
    // 12. Sorting both pairs of limits matters because std::clamp in StartGift requires low <=
    // high.
    limitsXwp = {-std::abs(x), std::abs(x)};
    float top = tItems[0] ? tItems[0]->Position().y : 0;
    float bottom = tItems[1] ? tItems[1]->Position().y : top;
    limitsYwp = {std::min(bottom, top), std::max(bottom, top)};
    if (auto* hud = tHUD.get()) hud->SetActive(!TutorialData::bStartTutorial());
    _UpdateItem.Add(EventID::UpdateItem, [self](const EventParam&) {
        if (auto* bar = self.get()) bar->UpdateItem();
    });
}

void ItemControl::OnDestroy() { _UpdateItem.Clear(); }

// Looks again each frame until an object tagged "Player" exists, since the hero may appear later
// than the bar. Until then HeroPosition answers a default vector.
engine::Routine ItemControl::FindPlayer() {
    while (!player) {
        if (auto* hero = engine::GameObject::FindWithTag("Player")) player = engine::Ref<engine::Transform>(hero->transform());
        if (!player) co_await engine::NextFrame{};
    }
}

engine::Vec2 ItemControl::HeroPosition() const { return player ? player->Position() : engine::Vec2{}; }

void ItemControl::UpdateItem() {
    for (size_t i = 0; i < numbers.size() && i < typeItems.size(); ++i) {
        numbers[i] = GameData::GetItemCount(typeItems[i]);
        if (auto* button = i < btnItems.size() ? btnItems[i].get() : nullptr) button->ReUpdate(numbers[i]);
    }
}

// Every effect reports through granted, and the counts are touched only after the switch, so a
// refusal cannot cost an item. Without a hub the three buffs are refused; without an effect
// manager they still work, just with no particles.
bool ItemControl::Call(int index, bool fromVideo) {
    // The negative test has to precede the casts, which would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= numbers.size() || size_t(index) >= typeItems.size()) {
        spdlog::warn("ItemControl: no item button {}", index);
        return false;
    }
    auto* hub = PropertisContact::Instance.get();
    auto* fx = EffectManager::Instance.get();
    ItemType type = typeItems[size_t(index)];
    bool granted = false;
    switch (type) {
        case ItemType::Health:
            granted = hub && hub->RestoreHealth(fRateHealth);
            if (granted && fx) fx->PlayerParHealth(HeroPosition());
            break;
        case ItemType::Shield:
            granted = hub && hub->ActiveShield(fDurationShield);
            if (granted && fx) fx->PlayerParShield(HeroPosition());
            break;
        case ItemType::Attack:
            granted = hub && hub->UpATK(fRateATK, fDurationATK);
            if (granted && fx) fx->PlayerParAttack(HeroPosition());
            break;
        case ItemType::Weapon:
            // The gift counts as used as soon as its countdown starts, so the item is spent here
            // and not at the drop.
            granted = StartGift();
            break;
        case ItemType::None:
            granted = true;
            break;
    }
    int& count = numbers[size_t(index)];
    if (!granted) {
        if (fromVideo) {
            spdlog::info("ItemControl: {} cannot be used now; the watched video's item is kept for later", Name(type));
            // The video was already watched, so the player gets the item in stock: a count of 0
            // becomes 1 and the badge is refreshed to match.
            GameData::SetItemCount(type, ++count);
            if (auto* button = size_t(index) < btnItems.size() ? btnItems[size_t(index)].get() : nullptr) button->Refresh(count);
        }
        return false;
    }
    // A use paid for by a video starts from a count of 0, and the floor keeps it there instead of
    // saving -1.
    count = std::max(0, count - 1);
    GameData::SetItemCount(type, count);
    if (auto* button = size_t(index) < btnItems.size() ? btnItems[size_t(index)].get() : nullptr) button->Refresh(count);
    return true;
}

// Removes a random entry from listWp and keeps it in indexNextWp. With {4, 9} and pick 1, weapon 9
// is next and "4" is saved; the draw after that empties the deck, so all ten are dealt again.
void ItemControl::NextGift() {
    if (listWp.empty()) listWp = FullDeck();
    int pick = engine::Random::Range(0, int(listWp.size()));
    indexNextWp = listWp[size_t(pick)];
    listWp.erase(listWp.begin() + pick);
    // Refilled before saving, so the stored text is never empty, which LoadDeck would take for no
    // deck at all.
    if (listWp.empty()) listWp = FullDeck();
    SaveDeck();
    // Weapon numbers start at 1 and sprs at 0, so weapon 3 uses sprs[2]. A number with no picture
    // leaves the images as they are.
    if (size_t(indexNextWp - 1) < sprs.size())
        for (auto& img : imgsWp)
            if (auto* i = img.get()) i->SetSprite(sprs[size_t(indexNextWp - 1)]);
}

bool ItemControl::StartGift() {
    // One timer and one spot serve the gift, so a second use during the countdown has to be
    // refused.
    if (giftPending_ || !WeaponGift::Available()) return false;
    auto* seams = FightSeams::Current();
    if (seams && seams->PointerShow && size_t(indexNextWp - 1) < sprs.size())
        seams->PointerShow(sprs[size_t(indexNextWp - 1)]);
    engine::Vec2 hero = HeroPosition();
    auto enemy = seams && seams->GetEnemyPos ? seams->GetEnemyPos() : std::nullopt;
    if (enemy) {
        // Halfway between the fighters, at the top of the area: hero x 2 and enemy x 6 give x 4.
        spot_ = {(enemy->x + hero.x) / 2, limitsYwp[1]};
    } else {
        engine::Vec2 toward = (tItems[0] ? tItems[0]->Position() : hero) - hero;
        float length = toward.Length();
        // With no enemy position, the spot lies 10 units from the hero toward the top marker: from
        // (0, 0) toward (12, 16) the length is 20 and the spot (6, 8). A zero length would divide
        // by zero, so the hero's own position is used.
        spot_ = length > 0 ? hero + toward * (10 / length) : hero;
    }
    // Either choice can fall outside the arena, for example when the hero stands near an edge.
    spot_.x = std::clamp(spot_.x, limitsXwp[0], limitsXwp[1]);
    spot_.y = std::clamp(spot_.y, limitsYwp[0], limitsYwp[1]);
    if (auto* fx = EffectManager::Instance.get()) fx->PlayerParWeapon(spot_);
    if (auto* text = textWp.get()) text->transform()->SetPosition(spot_);
    timerWp = 0;
    giftPending_ = true;
    return true;
}

void ItemControl::Update() {
    if (!giftPending_) return;
    // Tested before time is added, so the drop comes on the update after the one in which the
    // timer reached kGiftDelay.
    if (timerWp >= kGiftDelay) {
        DropGift();
        return;
    }
    timerWp += engine::Time::deltaTime;
    // Rounded to hundredths: at 0.516 s the text shows 1.48. The last step can overshoot the
    // delay, and the lower bound keeps the text from going negative.
    if (auto* text = textWp.get())
        text->text = engine::Format::General(std::max(0.f, std::round((kGiftDelay - timerWp) * 100) / 100));
    if (auto* seams = FightSeams::Current(); seams && seams->PointerSync) seams->PointerSync(HeroPosition(), spot_);
}

void ItemControl::DropGift() {
    giftPending_ = false;
    // Has to run before NextGift, which overwrites indexNextWp. The number is an offset from W1,
    // so 3 spawns the ID two above it.
    WeaponGift::Spawn(WeaponID(int(WeaponID::W1) + indexNextWp - 1), spot_);
    if (auto* seams = FightSeams::Current(); seams && seams->PointerOff) seams->PointerOff();
    if (auto* text = textWp.get()) text->text.clear();
    NextGift();
}

ItemControl* ItemControl::Build(engine::Transform* hud, engine::Vec2 areaTop, engine::Vec2 areaBottom) {
    using engine::UIBuilder;
    using engine::Vec2;
    auto* bar = UIBuilder::CreateRect("ItemBar", hud);
    // Four buttons of 150 at a pitch of 170 need 660 units, as the last one has no gap after it.
    bar->SetAnchors({1, 0}, {1, 0}).SetPivot({1, 0}).SetPosition({-40, 40}).SetSize({4 * 170 - 20, 150});
    auto* control = bar->gameObject()->AddComponent<ItemControl>();
    // The bar hides itself through this reference: Start turns the object off while
    // bStartTutorial() is true.
    control->tHUD = engine::Ref<engine::GameObject>(bar->gameObject());

    // The three arrays are read with the same index, so a change of order has to be made in all of
    // them.
    const ItemType kinds[4] = {ItemType::Health, ItemType::Shield, ItemType::Attack, ItemType::Weapon};
    const char* icons[4] = {"ui/IconHealth", "ui/IconShield", "ui/IconAttack", "ui/GiftW1"};
    const float cooldowns[4] = {10, 15, 20, 5};
    for (int i = 0; i < 4; ++i) {
        auto* back = UIBuilder::CreateImage(std::string("Btn") + Name(kinds[i]), bar->transform(),
                                            engine::Color{0.08f, 0.09f, 0.13f, 0.85f}, "ui/Circle");
        engine::RectTransform::Of(back)
            ->SetAnchors({0, 0}, {0, 0})
            .SetPivot({0, 0})
            .SetPosition({170.f * i, 0})
            .SetSize({150, 150});
        auto* icon = UIBuilder::CreateImage("Icon", back->transform(), engine::Color::White(), icons[i]);
        // Decorations do not take pointer hits, leaving the round back image, which carries the
        // ButtonItem, as the press target.
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        engine::RectTransform::Of(icon)->Stretch({28, 28}, {-28, -28});
        // The cool-down: a dark overlay whose radial fill drains.
        auto* lock = UIBuilder::CreateRect("Lock", back->transform());
        lock->Stretch();
        auto* cd = UIBuilder::CreateImage("CoolDown", lock->transform(), engine::Color{0, 0, 0, 0.6f}, "ui/Circle");
        cd->raycastTarget = false;
        cd->type = engine::Image::Type::Filled;
        cd->fillMethod = engine::Image::FillMethod::Radial360;
        cd->fillOrigin = engine::Image::RadialTop;
        engine::RectTransform::Of(cd)->Stretch();
        lock->gameObject()->SetActive(false);
        // The count badge and the video badge share the corner.
        auto* count = UIBuilder::CreateImage("Count", back->transform(), engine::Color{0.13f, 0.55f, 0.25f, 1}, "ui/Circle");
        count->raycastTarget = false;
        engine::RectTransform::Of(count)
            ->SetAnchors({1, 1}, {1, 1})
            .SetPivot({0.5f, 0.5f})
            .SetPosition({-18, -18})
            .SetSize({56, 56});
        auto* text =
            UIBuilder::CreateText("Text", count->transform(), "1", 34, engine::TextAnchor::MiddleCenter, engine::Color::White());
        text->raycastTarget = false;
        engine::RectTransform::Of(text)->Stretch();
        auto* video = UIBuilder::CreateImage("Video", back->transform(), engine::Color{0.85f, 0.2f, 0.2f, 1}, "ui/Circle");
        video->raycastTarget = false;
        engine::RectTransform::Of(video)
            ->SetAnchors({1, 1}, {1, 1})
            .SetPivot({0.5f, 0.5f})
            .SetPosition({-18, -18})
            .SetSize({56, 56});
        auto* play = UIBuilder::CreateImage("Play", video->transform(), engine::Color::White(), "ui/IconVideo");
        play->raycastTarget = false;
        play->preserveAspect = true;
        engine::RectTransform::Of(play)->Stretch({12, 12}, {-12, -12});
        video->gameObject()->SetActive(false);

        auto* button = back->gameObject()->AddComponent<ButtonItem>();
        button->imgCD = engine::Ref<engine::Image>(cd);
        button->rectLock = engine::Ref<engine::GameObject>(lock->gameObject());
        button->textCount = engine::Ref<engine::Text>(text);
        button->rectCount = engine::Ref<engine::GameObject>(count->gameObject());
        button->rectVideo = engine::Ref<engine::GameObject>(video->gameObject());
        control->btnItems.emplace_back(button);
        control->typeItems.push_back(kinds[i]);
        control->durations.push_back(cooldowns[i]);
        // Only the gift's icon changes during a fight; NextGift replaces its initial picture with
        // that of the drawn weapon.
        if (kinds[i] == ItemType::Weapon) control->imgsWp.emplace_back(icon);
    }
    for (int n = 1; n <= kDeckSize; ++n) control->sprs.push_back("ui/GiftW" + std::to_string(n));

    auto marker = [](const char* name, Vec2 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return engine::Ref<engine::Transform>(go->transform());
    };
    // The order matters: Start takes the half width and top from the first marker and only the
    // bottom from the second.
    control->tItems = {marker("GiftAreaTop", areaTop), marker("GiftAreaBottom", areaBottom)};
    auto* countdown = engine::GameObject::Create("GiftCountdown");
    auto* wt = countdown->AddComponent<engine::WorldText>();
    wt->size = 0.6f;
    wt->color = engine::Color{1, 0.85f, 0.3f, 1};
    wt->alignment = engine::TextAlignment::Center;
    wt->anchor = engine::TextAnchor::MiddleCenter;
    wt->sortingOrder = 50;
    control->textWp = engine::Ref<engine::WorldText>(wt);
    return control;
}

}  // namespace game
