// The skill host (loading, registration, the survival rule, the debug key), the skill sound bank (exact names,
// one-sound banks, missing names and banks, the sound settings), and the designer data of all fifteen heroes.
#include <gtest/gtest.h>

#include <set>

#include "SkillStage.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "game/combat/skills/AudioPowManager.h"
#include "game/combat/skills/AxePow.h"
#include "game/combat/skills/LazePow.h"
#include "game/combat/skills/PunchPow.h"
#include "game/combat/skills/SharkPow.h"
#include "game/combat/skills/SkillPow.h"
#include "game/combat/skills/TNTPow.h"
#include "game/combat/skills/ThunderPow.h"
#include "game/combat/skills/WavePow.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/saved/SettingData.h"
#include "support/LogCapture.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using skilltest::Stage;
using uikit::Audio;
using uikit::Started;

namespace {
std::vector<std::string> PowClips() {
    std::vector<std::string> out;
    for (auto& c : Started())
        if (c.rfind("Pow/", 0) == 0) out.push_back(c);
    return out;
}
}  // namespace

TEST(SkillContainer, LoadsTheHerosSkillAndLaunchesTheLastOneRegistered) {
    Stage s;
    testkit::LogCapture log;
    s.Launch();  // nothing registered yet: nothing happens
    s.h.AdvanceSeconds(2);
    EXPECT_TRUE(s.strikes.empty());

    s.Load("C8");
    EXPECT_EQ(s.host->nameChar, "C8");
    EXPECT_TRUE(log.Has("Create go skill"));
    EXPECT_EQ(s.host->transform()->ChildCount(), 1);
    s.Load("C9");  // a second template: its wave replaces the thunder's launch
    EXPECT_EQ(s.host->transform()->ChildCount(), 2);
    s.Launch();
    EXPECT_EQ(s.host->target.get(), s.enemy->transform());
    s.h.AdvanceSeconds(1.5);
    EXPECT_EQ(s.strikes.size(), 1u);
    EXPECT_TRUE(s.slows.empty());  // the wave's strike has none; the thunder's would

    // A hero without a template creates nothing; the earlier skill stays registered.
    s.Load("C99");
    EXPECT_EQ(engine::FindObjectsOfType<ThunderPow>().size() + engine::FindObjectsOfType<WavePow>().size(), 2u);
    EXPECT_TRUE(s.host->aCallSkill);
}

TEST(SkillContainer, InSurvivalSetDataChangesNothing) {
    Stage s;
    s.Load("C1");
    auto* sounds = AudioPowManager::Instance();
    BadLogic::bSurvival = true;
    s.Load("C8");
    EXPECT_EQ(s.host->nameChar, "C1");
    EXPECT_TRUE(engine::FindObjectsOfType<ThunderPow>().empty());
    ASSERT_TRUE(sounds->audioData);
    EXPECT_TRUE(sounds->audioData->Find("PowH1_1"));  // the previous hero's bank stays loaded
}

TEST(SkillContainer, TheKeyILaunchesAtTheCurrentEnemyOnlyWithDebugKeys) {
    for (bool debugKeys : {false, true}) {
        SCOPED_TRACE(debugKeys);
        engine::WorldConfig cfg;
        cfg.debugKeys = debugKeys;
        Stage s(cfg);
        s.Load("C8");
        s.host->currentEnemy = [&s] { return s.enemy->transform(); };
        engine::Input::PressKey("I");
        s.h.AdvanceSeconds(1.5);
        EXPECT_EQ(s.strikes.size(), debugKeys ? 1u : 0u);
        EXPECT_EQ(s.host->target.get(), debugKeys ? s.enemy->transform() : nullptr);
        // No enemy in the arena (between two enemies): the key does nothing.
        s.host->currentEnemy = [] { return static_cast<engine::Transform*>(nullptr); };
        engine::Input::PressKey("I");
        s.h.AdvanceSeconds(1.5);
        EXPECT_EQ(s.strikes.size(), debugKeys ? 1u : 0u);
    }
}

TEST(AudioPowManager, PlaysByExactNameAndAOneSoundBankForEveryName) {
    Stage s;
    testkit::LogCapture log;
    SettingData::SetOnSound(true);
    SettingData::SetVolumeSound(50);
    PostEvent(EventID::ChangeSetting);
    auto* sounds = AudioPowManager::Instance();
    sounds->LoadData("C14");
    Audio().ClearProbe();
    sounds->Play("PowH14_2");
    sounds->Play("PowH14_9");  // not in the bank: reported, silent
    s.h.Step();
    EXPECT_EQ(PowClips(), std::vector<std::string>{"Pow/PowH14_2"});
    EXPECT_TRUE(log.Has("AudioPowManager PowH14_9 not found"));
    ASSERT_TRUE(uikit::LastPlay("Pow/PowH14_2"));
    EXPECT_FLOAT_EQ(uikit::LastPlay("Pow/PowH14_2")->volume, sounds->audioData->Find("PowH14_2")->fVolume * 0.5f);

    sounds->LoadData("C9");  // one sound: it answers to any name
    Audio().ClearProbe();
    sounds->Play("PowH9");
    sounds->Play("PowH9_1");
    s.h.Step();
    EXPECT_EQ(PowClips(), (std::vector<std::string>{"Pow/PowH9", "Pow/PowH9"}));

    // The thunder's two launch sounds start in the same frame, the crackle first, so that they overlap.
    s.Load("C8");
    Audio().ClearProbe();
    s.Launch();
    s.h.Step();
    EXPECT_EQ(PowClips(), (std::vector<std::string>{"Pow/PowH8_2", "Pow/PowH8_1"}));
    ASSERT_TRUE(uikit::LastPlay("Pow/PowH8_2") && uikit::LastPlay("Pow/PowH8_1"));
    EXPECT_EQ(uikit::LastPlay("Pow/PowH8_2")->realTime, uikit::LastPlay("Pow/PowH8_1")->realTime);

    sounds->LoadData("C42");  // no such bank: reported once, then every name is missing
    EXPECT_TRUE(log.Has("AudioPowManager PowC42 not found"));
    Audio().ClearProbe();
    sounds->Play("PowH9");
    s.h.Step();
    EXPECT_TRUE(PowClips().empty());
    EXPECT_TRUE(log.Has("AudioPowManager PowH9 not found"));
}

TEST(AudioPowManager, FollowsTheSoundSettingsAndAVolumeOfZeroTurnsItOff) {
    Stage s;
    auto* sounds = AudioPowManager::Instance();
    sounds->LoadData("C1");
    struct Case {
        bool on;
        int volume;
        bool plays;
    } cases[] = {{true, 80, true}, {true, 0, false}, {true, 1, true}, {false, 60, false}, {true, 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.volume);
        SettingData::SetOnSound(c.on);
        SettingData::SetVolumeSound(c.volume);
        PostEvent(EventID::ChangeSetting);
        EXPECT_EQ(sounds->bOn, c.plays);
        Audio().ClearProbe();
        sounds->Play("PowH1_1");
        s.h.Step();
        EXPECT_EQ(PowClips().size(), c.plays ? 1u : 0u);
    }
}

// Every hero has a template with exactly one kind, whose sound bank holds every name that kind plays with a clip
// that loads; every kind is used.
TEST(SkillAssets, EveryHeroHasASkillAndABankWithTheNamesItPlays) {
    Stage s;
    std::set<std::string> kinds;
    for (int i = 1; i <= SkillsSetup::kHeroes; ++i) {
        std::string id = "C" + std::to_string(i);
        SCOPED_TRACE(id);
        auto* root = engine::Instantiate(SkillsSetup::TemplatePath(id));
        ASSERT_TRUE(root);
        std::vector<std::string> names;
        int found = 0;
        if (auto* k = root->GetComponent<SkillPow>()) {
            ++found, kinds.insert("SkillPow"), names = {k->nameSound + "_1", k->nameSound + "_2"};
            EXPECT_GT(k->fSpeed, 0);
            EXPECT_TRUE(k->parS_Skill && k->parS_hit && !k->parts.empty());
        }
        if (auto* k = root->GetComponent<PunchPow>()) {
            ++found, kinds.insert("PunchPow"), names = {"PowH1_1", "PowH1_2"};
            EXPECT_TRUE(k->parS_Circle && k->parS_Punch && k->parS_Punch->transform()->Parent() != root->transform());
        }
        if (auto* k = root->GetComponent<AxePow>()) {
            ++found, kinds.insert("AxePow"), names = {"PowH10_1", "PowH10_2"};
            EXPECT_GT(k->fSpeed, 0);
        }
        if (auto* k = root->GetComponent<LazePow>()) {
            ++found, kinds.insert("LazePow"), names = {"PowH11_1", "PowH11_2"};
            EXPECT_GT(k->fSpeed, 0);
            EXPECT_GT(k->fRange, 0);
        }
        if (auto* k = root->GetComponent<SharkPow>()) {
            ++found, kinds.insert("SharkPow"), names = {"PowH14_1", "PowH14_2", "PowH14_3"};
            EXPECT_GT(k->fSpeed, 0);
        }
        if (root->GetComponent<ThunderPow>()) ++found, kinds.insert("ThunderPow"), names = {"PowH8_1", "PowH8_2"};
        if (auto* k = root->GetComponent<TNTPow>()) {
            ++found, kinds.insert("TNTPow"), names = {k->nameSound + "_1", k->nameSound + "_2"};
            EXPECT_TRUE(k->hopper && k->tRenderer && k->parSFire && k->parS_Explosion);
        }
        if (root->GetComponent<WavePow>()) ++found, kinds.insert("WavePow"), names = {"PowH9"};
        ASSERT_EQ(found, 1);

        auto bank = engine::Resources::Load<AudioData>("AudioData/Pow/Pow" + id);
        ASSERT_TRUE(bank);
        ASSERT_FALSE(bank->Sounds.empty());
        for (auto& sound : bank->Sounds) EXPECT_TRUE(sound.clip) << sound.sName;
        if (bank->Sounds.size() > 1) {
            for (auto& name : names) EXPECT_TRUE(bank->Find(name)) << name;
        }
        EXPECT_EQ(bank->Sounds.size(), names.size());
    }
    EXPECT_EQ(kinds.size(), 8u);
}
