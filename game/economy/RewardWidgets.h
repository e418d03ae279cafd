// The reward widgets that the reward popups and screens create from templates: an amount ("+500"), a hero
// figure with its name, an item count, and a plain picture with a text.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/core/GameTypes.h"

namespace game {

/// An amount of coins, gems, experience or an item.
class RollGold : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textCoin;
    /// Shows "+" + text.
    void SetGold(const std::string& text);
};

/// A hero reward: the hero's figure at its own size and the hero's name.
class RollSkin : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<engine::Text> textSub;
    /// Shows hero number `id` from its display asset "CharacterUI/CUI" + id (logged and left when missing).
    void Setup(int id);
};

/// Fills a reward widget made from a template: a hero's figure (`text` its number) or an amount ("+" + text).
void FillRewardWidget(engine::GameObject* go, TypeReward type, const std::string& text);

/// An item count: the shield or the health picture and "x" + count.
class RollItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgs[2];
    engine::Ref<engine::Text> textCount;
    void SetItem(int count, ItemType type);
};

/// A picture and a text (the login reward's cells).
class HeroShow : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgShow;
    engine::Ref<engine::Text> textValue;
    void SetImgShow(const std::string& sprite);
    void SetText(const std::string& text);
};

}  // namespace game
