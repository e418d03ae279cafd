// A defending limb's set-up: its hit-count mirror, the upper arms' hand-over to their weapon trigger, the hidden
// critical overlay; and the critical sound by hit count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "game/fighters/body/PartBody.h"
#include "game/fighters/hits/CacheDefence.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/core/TaskUtil.h"
#include "support/GameHarness.h"

using namespace game;
using engine::GameObject;

namespace {
struct FakeTrigger : engine::Behaviour, StatusDefenceHolder {
    engine::Ref<StatusDefence> status;
    void SetStatusDefence(StatusDefence* s) override { status = s; }
};

// A limb beside a second sibling that holds a weapon trigger, as an upper arm sits in a fighter.
struct Limb {
    GameObject* limb;
    FakeTrigger* trigger;
};
Limb MakeLimb(BodyID id) {
    auto* torso = GameObject::Create("BodyT");
    auto* limb = GameObject::Create(Name(id), torso->transform());
    auto* hand = GameObject::Create("Hand", torso->transform());
    auto* trigger = GameObject::Create("TriggerWeapon", hand->transform())->AddComponent<FakeTrigger>();
    engine::World::Batch batch;  // the template sets the limb's id before the limb wakes
    limb->AddComponent<PartBody>()->bodyId = id;
    return {limb, trigger};
}

// The fight sound player with a small bank whose clips are named after their sounds, so that what played
// can be read off the audio probe.
struct SoundSink {
    engine::AudioSystem& audio;
    explicit SoundSink(engine::World& w) : audio(w.GetSystem<engine::AudioSystem>()) {
        auto* m = AudioManager::Instance();
        m->audioData.Sounds.clear();
        for (std::string name :
             {"hit1", "hit2", "FM_Hurt1", "FM_Hurt2", "FM_Hurt3", "FM_Hurt4", "M_Hurt1", "M_Hurt2", "M_Hurt3", "M_Hurt4"}) {
            Sound s;
            s.sName = name;
            s.clip = engine::AudioClip::Create(name, 8000, 1, std::vector<float>(80, 0.1f));
            auto* src = m->gameObject()->AddComponent<engine::AudioSource>();
            src->clip = s.clip;
            s.audioSource = src;
            m->audioData.Sounds.push_back(s);
        }
        m->bOn = true;
        audio.ClearProbe();
    }
    /// What played since the last call; a hurt voice without its drawn number ("FM_Hurt").
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (auto& e : audio.Probe()) {
            if (e.kind != engine::AudioEvent::Kind::Play) continue;
            bool hurt = e.clip.find("Hurt") != std::string::npos;
            out.push_back(hurt ? e.clip.substr(0, e.clip.size() - 1) : e.clip);
        }
        audio.ClearProbe();
        return out;
    }
};
}  // namespace

TEST(CacheDefence, UpperArmsHandTheirHitCountToTheWeaponTrigger) {
    testkit::GameHarness h;
    for (auto id : {BodyID::ArmR, BodyID::ArmL, BodyID::LegR, BodyID::HandL}) {
        auto l = MakeLimb(id);
        auto* cd = l.limb->AddComponent<CacheDefence>();
        ASSERT_TRUE(cd->status) << Name(id);
        EXPECT_EQ(cd->status.get(), l.limb->GetComponent<StatusDefence>());
        bool arm = id == BodyID::ArmR || id == BodyID::ArmL;
        EXPECT_EQ(l.trigger->status.get(), arm ? cd->status.get() : nullptr) << Name(id);
        cd->CRITICAL(CriticalType::HL);
        cd->CRITICAL(CriticalType::HL);
        if (arm) {
            EXPECT_EQ(l.trigger->status->iStrength, 2);
        }
    }
    // An arm without a trigger where one belongs only logs.
    auto* lone = GameObject::Create("ArmR");
    {
        engine::World::Batch batch;
        lone->AddComponent<PartBody>()->bodyId = BodyID::ArmR;
    }
    EXPECT_TRUE(lone->AddComponent<CacheDefence>()->status);
}

TEST(CacheDefence, HiddenOverlayAboveTheLimbSprite) {
    testkit::GameHarness h;
    auto* limb = GameObject::Create("LegTL");
    limb->transform()->SetLocalScale({-1, 1});
    auto* spriteGo = GameObject::Create("Sprite", limb->transform());
    spriteGo->transform()->SetLocalScale({0.5f, 2});
    auto* main = spriteGo->AddComponent<engine::SpriteRenderer>();
    main->sortingLayerName = "p3";
    main->sortingOrder = 5;
    main->flipX = true;
    auto* cd = limb->AddComponent<CacheDefence>();
    h.Step();
    ASSERT_TRUE(cd->sprs);
    auto* overlay = cd->sprs->gameObject();
    EXPECT_EQ(overlay->name, "SprCriticalLegTL");
    EXPECT_EQ(overlay->transform()->Parent(), spriteGo->transform());
    EXPECT_EQ(overlay->transform()->LocalScale(), engine::Vec2(1, 1));
    EXPECT_EQ(overlay->transform()->LocalPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(overlay->transform()->LocalRotation(), 0);
    EXPECT_EQ(cd->sprs->sortingLayerName, "p3");
    EXPECT_EQ(cd->sprs->sortingOrder, 6);
    EXPECT_TRUE(cd->sprs->flipX);
    EXPECT_FALSE(cd->sprs->flipY);
    EXPECT_FALSE(cd->sprs->enabled);
    EXPECT_EQ(cd->sprs->sprite, nullptr);
    EXPECT_FALSE(cd->bMax);

    // The sprite container may come later: the cache takes it when it arrives.
    h.Step(3);
    EXPECT_FALSE(cd->sprContainer);
    auto* container = limb->AddComponent<SpriteContainer>();
    h.Step();
    EXPECT_EQ(cd->sprContainer.get(), container);

    // The overlay's fade (started by nothing in the game) runs from full to clear after 2 s of game time.
    cd->StartCoroutine(cd->delayFade());
    h.AdvanceSeconds(1.9);
    EXPECT_EQ(cd->colorSp.a, 1);
    h.AdvanceSeconds(0.2);
    EXPECT_GT(cd->sprs->color.a, 0.5f);
    h.AdvanceSeconds(0.6);
    EXPECT_EQ(cd->sprs->color.a, 0);
    EXPECT_EQ(cd->colorSp.a, 0);

    // A limb without any sprite has no overlay and still counts hits.
    auto* bare = GameObject::Create("FootR")->AddComponent<CacheDefence>();
    h.Step();
    EXPECT_FALSE(bare->sprs);
    EXPECT_EQ(bare->CRITICAL(CriticalType::HL), 35);
}

TEST(CacheDefence, CriticalSoundByHitCount) {
    testkit::GameHarness h;
    SoundSink sink(h.world());
    auto* cd = GameObject::Create("Head")->AddComponent<CacheDefence>();
    cd->bSex = true;
    for (int strength : {0, 1}) {
        cd->Strength = strength;
        cd->ShowCRITICAL();
    }
    EXPECT_TRUE(sink.Played().empty());  // the first hit is silent
    int hurts = 0, hits = 0;
    for (bool female : {true, false}) {
        cd->bSex = female;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            for (int strength : {2, 3}) {
                engine::Random::InitState(seed);
                bool hurt = TaskUtil::Mrk();
                engine::Random::InitState(seed);
                cd->Strength = strength;
                cd->ShowCRITICAL();
                std::string expect = hurt ? (female ? "FM_Hurt" : "M_Hurt") : (strength == 2 ? "hit1" : "hit2");
                EXPECT_EQ(sink.Played(), std::vector<std::string>{expect}) << seed << " " << strength;
                (hurt ? hurts : hits)++;
            }
        }
    }
    EXPECT_GT(hurts, 0);  // both sides of the coin were seen
    EXPECT_GT(hits, 0);
}
