// The buff badges.
#include "game/combat/items/UIItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace game {

// Maps a badge number to its object, and Show and IsShown both go through that mapping, so an
// unknown number or a badge not yet built is ignored or reported as hidden. Build has to run first
// to fill the four references.
engine::GameObject* UIItem::Badge(int kind) const {
    switch (kind) {
        case 1:
            return activeATK.get();
        case 2:
            return activeDEF.get();
        case 3:
            return activeHP.get();
        case 4:
            return activeSPD.get();
        default:
            return nullptr;
    }
}

void UIItem::Show(int kind, bool on) {
    if (auto* badge = Badge(kind)) badge->SetActive(on);
}

bool UIItem::IsShown(int kind) const {
    auto* badge = Badge(kind);
    return badge && badge->activeSelf();
}

void UIItem::Build(engine::Transform* parent) {
    // Under the health bar, left to right: attack, defence, health, speed.
    const char* icons[4] = {"ui/IconAttack", "ui/IconShield", "ui/IconHealth", "ui/IconSpeed"};
    // Listed in the order of Badge's cases, so slot i holds kind i + 1; icons must keep the same
    // order.
    engine::Ref<engine::GameObject>* slots[4] = {&activeATK, &activeDEF, &activeHP, &activeSPD};
    for (int i = 0; i < 4; ++i) {
        auto* img = engine::UIBuilder::CreateImage(std::string("Badge") + std::to_string(i + 1), parent, engine::Color::White(),
                                                   icons[i]);
        img->raycastTarget = false;
        img->preserveAspect = true;
        // A pitch of 64 leaves 8 units between badges 56 wide: the third starts at x = 168.
        engine::RectTransform::Of(img)
            ->SetAnchors({0, 1}, {0, 1})
            .SetPivot({0, 1})
            .SetPosition({40.f + 64 * i, -104})
            .SetSize({56, 56});
        *slots[i] = engine::Ref<engine::GameObject>(img->gameObject());
        img->gameObject()->SetActive(false);
    }
}

}  // namespace game
