// The reward widgets.
#include "game/economy/RewardWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Format.h"
#include "engine/core/Resources.h"

namespace game {

// Puts reward values into the texts and pictures of widgets whose layout is made elsewhere.
// References are checked before use, so a widget that lacks a part still fills in the others.
// FillRewardWidget chooses the component by reward type and hands on the same text, read as a hero
// number or shown as an amount.
void RollGold::SetGold(const std::string& text) {
    if (auto* t = textCoin.get()) t->text = "+" + text;
}

void RollSkin::Setup(int id) {
    const std::string path = "CharacterUI/CUI" + std::to_string(id);
    auto json = engine::Resources::LoadJson(path);
    // Returns before anything is touched, so the widget keeps the picture and name it had.
    if (!json) {
        spdlog::warn("hero reward {}: no display asset \"{}\"", id, path);
        return;
    }
    engine::JsonReader j(*json, path);
    if (auto* img = imgPreview.get()) {
        img->SetSprite(j.String("Spr"));
        img->SetNativeSize();
    }
    if (auto* t = textSub.get()) t->text = j.String("Name");
}

void RollItem::SetItem(int count, ItemType type) {
    // Other item types leave both pictures as they are and change only the count.
    if (type == ItemType::Shield || type == ItemType::Health) {
        bool shield = type == ItemType::Shield;
        if (auto* a = imgs[0].get()) a->enabled = shield;
        if (auto* b = imgs[1].get()) b->enabled = !shield;
    }
    if (auto* t = textCount.get()) t->text = "x" + std::to_string(count);
}

void HeroShow::SetImgShow(const std::string& sprite) {
    if (auto* img = imgShow.get()) {
        img->SetSprite(sprite);
        img->SetNativeSize();
    }
}

void HeroShow::SetText(const std::string& text) {
    if (auto* t = textValue.get()) t->text = text;
}

void FillRewardWidget(engine::GameObject* go, TypeReward type, const std::string& text) {
    if (!go) return;
    if (type == TypeReward::Hero) {
        // Text that does not parse counts as hero 0, so Setup then looks for "CharacterUI/CUI0".
        if (auto* w = go->GetComponent<RollSkin>()) w->Setup(int(engine::Parse::Int(text).value_or(0)));
    } else if (auto* w = go->GetComponent<RollGold>()) {
        w->SetGold(text);
    }
}

}  // namespace game
