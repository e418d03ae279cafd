// The Main fight carries the buff hub with the hero's receivers, the item bar, the badges and the arena pickups:
// the attack item pressed on screen boosts the hero's limbs and its end restores them, a used-up heal is paid
// for with the ads stand-in's video, and low health brings a pickup.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/GameSetup.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/Settings.h"
#include "engine/ui/ScriptedUI.h"
#include "game/combat/SlowmotionManager.h"
#include "game/combat/items/ItemControl.h"
#include "game/combat/items/PropertisContact.h"
#include "game/combat/pickups/ItemManager.h"
#include "game/fight/MainScene.h"
#include "game/fight/hud/EnemyTarget.h"
#include "game/fight/start/FightStart.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/BodyHit.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/GameData.h"
#include "game/shell/saved/TutorialData.h"
#include "support/FighterTestKit.h"

using namespace fighttest;
using namespace game;

TEST_F(FightTest, MainCarriesTheItemBarTheBuffHubAndThePickups) {
    h.world().GetSystem<engine::RenderDevice>().OpenOffscreen(1280, 720);
    // A quick ads stand-in: loaded after 0.1 s, watched after 0.5 s.
    std::ofstream(h.dataDir() + "/settings.json") << R"({"ads": {"loadDelay": 0.1, "countdown": 0.5}})";
    engine::Settings::Reload();
    SetupGame(h.world());
    TutorialData::SetbStartTutorial(false);
    engine::SceneManager::LoadScene("Main");
    h.Step();
    // The countdown never ends and the enemy's AI waits: no hits, no slow motion to stretch the buff times.
    for (auto* ready : engine::FindObjectsOfType<UIReady>()) engine::Destroy(ready);
    BadLogic::bReady = false;
    h.Step(19);

    auto* hub = PropertisContact::Instance.get();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->_RestoreHealh && hub->_ActiveShield && hub->_UpSpeed);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_TRUE(hero);
    std::map<BodyHit*, float> attack;
    for (auto* limb : hero->GetComponentsInChildren<BodyHit>())
        if (limb->cacheAttack) attack[limb] = limb->cacheAttack->ATK;
    EXPECT_EQ(hub->AttackReceivers(), int(attack.size()));
    ASSERT_FALSE(attack.empty());

    auto* bar = engine::FindObjectOfType<ItemControl>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->btnItems.size(), 4u);
    EXPECT_TRUE(bar->tHUD->activeInHierarchy());
    bar->fDurationATK = 1;                                           // shorter than the scene's 20 s
    EXPECT_TRUE(engine::ScriptedUI::Click(bar->btnItems[2].get()));  // the attack item
    h.Step(2);
    for (auto& [limb, atk] : attack) EXPECT_FLOAT_EQ(limb->cacheAttack->ATK, atk * 1.01f);
    EXPECT_EQ(bar->btnItems[2]->textCount->text, "0");
    h.AdvanceSeconds(1.2);
    for (auto& [limb, atk] : attack) EXPECT_FLOAT_EQ(limb->cacheAttack->ATK, atk);  // exactly back

    // A used-up heal asks the ads stand-in for a video; the fight waits paused until it was watched.
    auto* health = hero->GetComponent<HealthScript>();
    health->health = health->maxHealth / 2;
    bar->btnItems[0]->duration = 0.5f;
    EXPECT_TRUE(engine::ScriptedUI::Click(bar->btnItems[0].get()));  // the last heal: 50 % + 80 %
    h.Step(2);
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);
    h.AdvanceSeconds(1);
    health->health = health->maxHealth / 2;
    EXPECT_TRUE(engine::ScriptedUI::Click(bar->btnItems[0].get()));
    h.Step(2);
    EXPECT_TRUE(BadLogic::bPause);
    h.AdvanceSeconds(0.3);
    EXPECT_TRUE(BadLogic::bPause);
    h.AdvanceSeconds(1.5);  // the stand-in's video runs its countdown and is watched
    EXPECT_FALSE(BadLogic::bPause);
    EXPECT_FALSE(bar->btnItems[0]->lockButton);
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);  // healed, the count still 0
    EXPECT_EQ(GameData::GetItemCount(ItemType::Health), 0);

    // Low health late in the fight: a pickup flies in and the arena closes behind it.
    auto* pickups = engine::FindObjectOfType<ItemManager>();
    ASSERT_TRUE(pickups);
    EXPECT_EQ(pickups->listItemReady.size(), 4u);
    SlowmotionManager::timer = 40;
    PostEvent(EventID::HealthLower);
    h.Step(2);
    ASSERT_TRUE(pickups->tempScript);
    EXPECT_TRUE(pickups->tempScript->gameObject()->activeSelf());
    h.AdvanceSeconds(1.5);
    EXPECT_TRUE(pickups->wallLeft->activeSelf() && pickups->wallRight->activeSelf());
    EXPECT_LT(std::fabs(pickups->tempScript->transform()->Position().x), MainScene::kHalfWidth);
    EXPECT_TRUE(h.world().GetSystem<engine::RenderDevice>().SavePNG(OutputPath("main-items.png")));

    // The weapon gift points at its drop spot with a pointer of its own, showing the gift's picture, until it drops.
    EnemyTarget* gift = nullptr;
    for (auto* t : engine::FindObjectsOfType<EnemyTarget>())
        if (t->gameObject()->name == "GiftTarget") gift = t;
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->view->activeSelf());
    std::string picture = bar->sprs[size_t(bar->indexNextWp - 1)];
    EXPECT_TRUE(engine::ScriptedUI::Click(bar->btnItems[3].get()));
    h.Step(2);
    ASSERT_TRUE(bar->GiftPending());
    EXPECT_TRUE(gift->view->activeSelf());
    EXPECT_EQ(gift->imgAva->sprite, engine::Sprite::Load(picture));
    h.AdvanceSeconds(2.2);
    EXPECT_FALSE(bar->GiftPending());
    EXPECT_FALSE(gift->view->activeSelf());
}
