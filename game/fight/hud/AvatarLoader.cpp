// The fight HUD's hero badge.
#include "game/fight/hud/AvatarLoader.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/fighters/control/PlayerSpawn.h"
#include "game/heroes/CharacterUI.h"
#include "game/heroes/HeroRules.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/SettingData.h"

namespace game {

// Fills the widgets that Build wired to this component, so it has to run after Build has assigned
// them. A widget reference that is null is skipped and the others are still filled.
void AvatarLoader::Start() {
    // The hero this fight spawns: the trial hero, the first fight's hero, else the selected one ("None" is C1).
    const std::string hero = PlayerSpawn::ChooseHero();
    const int number = HeroRules::HeroNumber(hero);
    // Number 0 means the hero name gave no number: nothing is loaded, and the null result takes
    // the same warning path as an entry without an avatar.
    auto ui = number ? CharacterUI::Load(number) : nullptr;
    if (auto* i = imgAvatar.get()) {
        if (ui && !ui->SprAvatar.empty()) {
            i->SetSprite(ui->SprAvatar);
            // The avatar slot is a 76 by 76 square, so a sprite of another shape is fitted inside
            // it instead of being stretched.
            i->preserveAspect = true;
        } else {
            spdlog::warn("fight badge: no avatar for hero \"{}\" (CharacterUI/CUI{} SprAvatar); the badge shows none", hero,
                         number);
            // Only the avatar image goes off; the name and level below are still filled in.
            i->enabled = false;
        }
    }
    if (auto* t = textName.get()) t->text = SettingData::PlayerName();
    if (auto* t = textLevel.get()) t->text = std::to_string(GameData::PlayerLevel());
}

AvatarLoader* AvatarLoader::Build(engine::Transform* hud) {
    using engine::UIBuilder;
    auto* frame = UIBuilder::CreateImage("HeroBadge", hud, engine::Color{0.05f, 0.05f, 0.08f, 0.7f});
    // The badge is display only: with raycasts off on each of its images and texts, a press there
    // goes through to whatever lies behind.
    frame->raycastTarget = false;
    // Anchors and pivot are both the top-left corner, so the frame starts 40 units in and 100
    // down, and its 84 units of height end 184 below the HUD's top.
    engine::RectTransform::Of(frame)->SetAnchors({0, 1}, {0, 1}).SetPivot({0, 1}).SetPosition({40, -100}).SetSize({380, 84});
    auto* badge = frame->gameObject()->AddComponent<AvatarLoader>();
    badge->imgAvatar = UIBuilder::CreateImage("Avatar", frame->transform());
    badge->imgAvatar->raycastTarget = false;
    engine::RectTransform::Of(badge->imgAvatar.get())->SetAnchors({0, 0.5f}, {0, 0.5f}).SetPosition({44, 0}).SetSize({76, 76});
    auto* level = UIBuilder::CreateImage("LevelDisc", frame->transform(), engine::Color{1, 0.82f, 0.3f, 1}, "ui/Circle");
    level->raycastTarget = false;
    engine::RectTransform::Of(level)->SetAnchors({0, 0.5f}, {0, 0.5f}).SetPosition({118, 0}).SetSize({60, 60});
    badge->textLevel = UIBuilder::CreateText("Level", level->transform(), "", 30, engine::TextAnchor::MiddleCenter,
                                             engine::Color{0.12f, 0.1f, 0.06f, 1});
    badge->textLevel->raycastTarget = false;
    engine::RectTransform::Of(badge->textLevel.get())->Stretch();
    badge->textName = UIBuilder::CreateText("Name", frame->transform(), "", 34, engine::TextAnchor::MiddleLeft,
                                            engine::Color::White());
    badge->textName->raycastTarget = false;
    badge->textName->supportRichText = false;  // the player's own typing, shown as typed
    // The left inset clears the level disc, which is centred at 118 and 60 wide and so ends at
    // 148, leaving a gap of 12 units before the name.
    engine::RectTransform::Of(badge->textName.get())->Stretch({160, 0}, {-10, 0});
    return badge;
}

}  // namespace game
