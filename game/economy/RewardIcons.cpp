// The reward icons of the reward screens.
#include "game/economy/RewardIcons.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/economy/RewardWidgets.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {

namespace {
using engine::Color;
using engine::UIBuilder;

// Hands Resources a builder function for each reward icon path. Every builder makes an unparented
// square root, puts a RollGold or RollSkin on it, and stores the picture or labels in that
// component's fields so that whoever creates the icon can fill in the amount or the hero.
// Positions and font sizes are fractions of `size`, so one layout serves cells of different sizes.
// RegisterSet calls the two other methods to cover one screen's whole family of paths.
const Color kInk{0.22f, 0.17f, 0.12f, 1};

// Types without a case, Exp and Hero among them, get the plain circle.
const char* Picture(TypeReward t) {
    switch (t) {
        case TypeReward::Gold:
            return "ui/IconCoin";
        case TypeReward::Gem:
            return "ui/IconGem";
        case TypeReward::Health:
            return "ui/IconHealth";
        case TypeReward::Shield:
            return "ui/IconShield";
        case TypeReward::Attack:
            return "ui/IconAttack";
        default:
            return "ui/Circle";
    }
}

// Fits the sprite into a square of `side` without stretching it, and lets touches pass through to
// what lies beneath.
engine::Image* Icon(engine::Transform* parent, const char* sprite, engine::Vec2 pos, float side) {
    auto* img = UIBuilder::CreateImage("Icon", parent, Color::White(), sprite);
    img->rectTransform()->SetSize({side, side}).SetPosition(pos);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}
}  // namespace

void RewardIcons::RegisterAmount(const std::string& path, TypeReward type, float size, int piles) {
    // Clamped before the capture, so the builder sees 1 to 4: 0 still draws one picture and 9
    // draws four.
    piles = std::clamp(piles, 1, 4);
    engine::Resources::RegisterTemplate(path, [path, type, size, piles] {
        engine::World::Batch batch;
        auto* root = UIBuilder::CreateRect("Reward", nullptr);
        root->SetSize({size, size});
        // A bigger amount shows a bigger pile: up to four coins side by side, slightly overlapping.
        const float side = size * (piles == 1 ? 0.55f : 0.42f);
        const float step = side * 0.45f;
        // The row is centred on x = 0 and odd pictures sit 6 units higher. With size 200 and 3
        // piles, side is 84 and step 37.8, so the centres are at -37.8, 0 and 37.8, with heights
        // 24, 30 and 24.
        for (int i = 0; i < piles; ++i)
            Icon(root->transform(), Picture(type), {(float(i) - float(piles - 1) / 2) * step, size * 0.12f + float(i % 2) * 6},
                 side);
        auto* w = root->gameObject()->AddComponent<RollGold>();
        w->textCoin = WidgetKit::Label("Amount", root->transform(), "+0", int(size * 0.2f), {0, -size * 0.32f},
                                       {size * 1.1f, size * 0.3f}, kInk);
        return root->gameObject();
    });
}

void RewardIcons::RegisterHero(const std::string& path, float size) {
    engine::Resources::RegisterTemplate(path, [size] {
        engine::World::Batch batch;
        auto* root = UIBuilder::CreateRect("RewardHero", nullptr);
        root->SetSize({size, size});
        auto* w = root->gameObject()->AddComponent<RollSkin>();
        // The figure takes its native size: a holder scales it into the cell.
        auto* holder = UIBuilder::CreateRect("Holder", root->transform());
        holder->SetSize({size, size}).SetPosition({0, size * 0.1f});
        // The 300-unit figure ends up at three quarters of the cell: size 200 gives scale 0.5 and
        // a figure 150 across. The name label hangs on the root instead, as its size is already
        // computed from `size`.
        holder->transform()->SetLocalScale({size / 400.f, size / 400.f});
        w->imgPreview = Icon(holder->transform(), "ui/Circle", {0, 0}, 300);
        w->textSub = WidgetKit::Label("Name", root->transform(), "", int(size * 0.17f), {0, -size * 0.36f},
                                      {size * 1.2f, size * 0.26f}, kInk);
        return root->gameObject();
    });
}

// The number in a gold path is not the pile count: "Gold 1" shows two coins, "Gold 2" and "Gold 4"
// three, "Gold 3" four. The prefix is joined as it is, so it must bring its own slash.
void RewardIcons::RegisterSet(const std::string& prefix, float size) {
    RegisterAmount(prefix + "Gold", TypeReward::Gold, size, 1);
    RegisterAmount(prefix + "Gold 1", TypeReward::Gold, size, 2);
    RegisterAmount(prefix + "Gold 2", TypeReward::Gold, size, 3);
    RegisterAmount(prefix + "Gold 4", TypeReward::Gold, size, 3);
    RegisterAmount(prefix + "Gold 3", TypeReward::Gold, size, 4);
    RegisterAmount(prefix + "Health", TypeReward::Health, size, 1);
    RegisterAmount(prefix + "Shield", TypeReward::Shield, size, 1);
    RegisterAmount(prefix + "Attack", TypeReward::Attack, size, 1);
    RegisterHero(prefix + "Hero", size);
}

}  // namespace game
