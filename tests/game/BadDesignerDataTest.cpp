// Designer data gone wrong: every loader family reads a spoiled copy of its asset, names the file and the
// field in the log, falls back to defaults or sane bounds, and the game goes on.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRecipe.h"
#include "game/fighters/body/BodyConfig.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/health/HealthScript.h"
#include "game/fighters/hits/HitAnimConfig.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/fighters/control/FighterControlSetup.h"
#include "game/fighters/motion/AutoAttack.h"
#include "game/fighters/motion/AutoAttackConfig.h"
#include "game/fighters/motion/TriggerAttack.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/heroes/Character.h"
#include "game/fighters/stats/CharacterConfig.h"
#include "game/heroes/CharacterSex.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/shell/audio/AudioData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/BuildPaths.h"

using namespace game;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Takes a table of damaged assets and runs each row in a world of its own. For a row, the loop
// copies the asset tree to a temporary directory, overwrites one file with the row's content,
// points a new harness at that copy, registers the templates and passes the harness to the row's
// check. The log capture is opened before the harness and searched after the harness is gone, so
// it covers start-up, loading and teardown. The checks expect two policies: a value of the wrong
// type gives way to a default, and a number out of range moves to the nearest bound.
const std::string kSourceAssets = testkit::FixturesDir() + "/../../assets";

// Reads the source tree, not the temporary copy. Comments in the JSON are accepted, but a missing
// or malformed file throws, so a row cannot quietly run on an empty tree.
json Shipped(const std::string& file) { return json::parse(std::ifstream(kSourceAssets + "/" + file), nullptr, true, true); }

/// Builds a fighter of the template `path` and runs a second of physics with it.
engine::GameObject* BuildAndRun(testkit::GameHarness& h, const std::string& path) {
    auto* go = engine::Instantiate(path, nullptr, {0, 0});
    // A null fighter is handed back unstepped for the caller's assertion to report. The steps
    // matter because a bad size or mass may do its harm only once physics has worked with it.
    if (go) h.Step(60);
    return go;
}

struct Case {
    const char* what;
    const char* file;  // under assets/
    // Called when the row's turn comes, so a shipped file is parsed just before its spoiled
    // version is written.
    std::function<std::string()> content;
    // Runs while the harness is alive and the templates are registered, so it may load assets and
    // build fighters.
    std::function<void(testkit::GameHarness&)> check;
    const char* logged;  // a part of the message that names the file and the field
};
}  // namespace

TEST(BadDesignerData, EveryLoaderNamesTheFieldKeepsItsDefaultAndTheGameGoesOn) {
    const Case cases[] = {
        {"skeleton fields of the wrong type", "Fighter/Skeleton.json",
         [] {
             // Starting from the shipped tree keeps the other fields good, so the fighter must
             // still come out whole around the few bad ones.
             json j = Shipped("Fighter/Skeleton.json");
             j["limbs"][0]["size"] = "big";
             j["limbs"][1]["horizontal"] = "yes";
             j["limbs"][2]["colour"] = 5;
             j["limbs"][3]["id"] = 7;
             j["root"]["mass"] = "heavy";
             return j.dump();
         },
         [](testkit::GameHarness& h) { EXPECT_TRUE(BuildAndRun(h, FighterTemplate::PlayerPath(CharacterID::C1))); },
         "Fighter/Skeleton.json: field limbs[0].size should be [x, y]"},
        {"skeleton sizes and offsets far beyond the physics engine's reach", "Fighter/Skeleton.json",
         [] {
             json j = Shipped("Fighter/Skeleton.json");
             // 1e30 still fits a float, whose limit is about 3.4e38, so it arrives as a finite
             // number and only a range check can catch it. Squaring it in float would already
             // overflow to infinity.
             j["limbs"][0]["size"] = {1e30, 1e30};
             j["limbs"][1]["offset"] = {-1e30, 1e38};
             j["limbs"][2]["angle"] = 1e30;
             j["limbs"][3]["joint"] = {1e20, -1e20};
             j["root"]["colliderRadius"] = 1e30;
             j["checkGround"]["radius"] = -1e30;
             return j.dump();
         },
         [](testkit::GameHarness& h) {
             auto* go = BuildAndRun(h, FighterTemplate::EnemyPath(CharacterID::C2));
             ASSERT_TRUE(go);
             // An infinity or NaN in a size, offset or joint would spread through the physics into
             // the position within the second that was run.
             EXPECT_TRUE(std::isfinite(go->transform()->Position().x));
         },
         "Fighter/Skeleton.json: field limbs[0].size[0] is 1E+30, outside"},
        {"sprite recipe", "sprites/Shapes/Square.json",
         [] { return R"({"shape": 5, "width": "wide", "height": 1e30, "softness": "x", "fill": "#FF0000"})"; },
         [](testkit::GameHarness&) {
             auto sprite = engine::Sprite::Load("Shapes/Square");
             // Bad fields must not cost the whole recipe: the sprite is still drawn from what
             // remains.
             ASSERT_FALSE(sprite->IsPlaceholder());
             // The text "wide" falls back to a width of 64, while the height of 1e30 is a real
             // number and is cut to the maximum.
             EXPECT_EQ(sprite->Width(), 64);
             EXPECT_EQ(sprite->Height(), engine::SpriteRecipe::kMaxSize);
         },
         "sprites/Shapes/Square.json: field shape should be a text"},
        {"sound bank", "AudioData/AudioData.json",
         [] {
             return R"({"Sounds": [{"sName": 3}, {"sName": "Hit", "fVolume": "loud", "fPitch": 1e30, "loop": "yes", "clip": 7}]})";
         },
         [](testkit::GameHarness&) {
             auto bank = AudioData::LoadCopy("AudioData/AudioData");
             // The entry whose name is a number is dropped, so "Hit" is at index 0 in memory. The
             // expected message still says Sounds[1], its place in the file, which is where a
             // designer will look.
             ASSERT_EQ(bank.Sounds.size(), 1u);
             EXPECT_EQ(bank.Sounds[0].fVolume, 1);
             EXPECT_EQ(bank.Sounds[0].fPitch, 100);
             EXPECT_FALSE(bank.Sounds[0].loop);
         },
         "AudioData/AudioData.json: field Sounds[1].fVolume should be a number"},
        {"limb settings", "CharacterConfig/C1/BodyConfig/1Head.json",
         [] { return R"({"mass": "heavy", "lowerAngle": 1e30, "upperAngle": -1e30, "orderInLayer": 1e30, "phyMa2D": 3})"; },
         [](testkit::GameHarness& h) {
             auto c = BodyConfig::Load(ClassChar::Player, BodyID(1));
             // Compared with a default-constructed config, so the check follows when the default
             // changes.
             EXPECT_EQ(c->mass, BodyConfig{}.mass);
             // Each angle is bounded by itself, so the pair stays inverted, 360 below and -360
             // above. The fighter built afterwards must cope with that.
             EXPECT_EQ(c->lowerAngle, 360);
             EXPECT_EQ(c->upperAngle, -360);
             EXPECT_EQ(c->orderInLayer, 32767);
             EXPECT_TRUE(BuildAndRun(h, FighterTemplate::PlayerPath(CharacterID::C1)));
         },
         "CharacterConfig/C1/BodyConfig/1Head.json: field mass should be a number"},
        {"hero record that is not JSON", "CharacterConfig/C1.json", [] { return std::string("\x01\xff{garbage", 10); },
         [](testkit::GameHarness& h) {
             auto* go = BuildAndRun(h, FighterTemplate::PlayerPath(CharacterID::C1));
             ASSERT_TRUE(go);
             auto* config = go->GetComponent<CharacterConfig>();
             // With the record unreadable as a whole, the stats come from the built-in set instead
             // of being left at zero.
             EXPECT_EQ(config->format.HP.Value, CharacterConfig::BuiltInStats().HP.Value);
             EXPECT_GT(config->format.SPD.Value, 0);  // the hero can move
             EXPECT_EQ(go->GetComponent<HealthScript>()->health, CharacterConfig::BuiltInStats().HP.Value);
         },
         "the record CharacterConfig/C1.json cannot be read"},
        {"hero level rows of binary garbage", "CharacterConfig/C1.txt",
         [] { return std::string("\xff\xfe\x00\x1b[31mred\tx\n", 14); },
         [](testkit::GameHarness& h) {
             // The content is given its length, 14, because of the zero byte inside; without it
             // the string would end after two bytes. The expected message shows the same bytes
             // escaped, up to the line end.
             auto* go = BuildAndRun(h, FighterTemplate::PlayerPath(CharacterID::C1));
             ASSERT_TRUE(go);
             EXPECT_EQ(go->GetComponent<CharacterConfig>()->format.HP.Value, CharacterConfig::BuiltInStats().HP.Value);
         },
         "(\"\\xff\\xfe\\x00\\x1b[31mred\\tx\")"},
        {"hit flash curve whose last key lies very far in time", "Config/HitAnimConfig.json",
         [] { return R"({"curve": [[0, 0], [1e30, 0.5]], "speedMultiplier": "fast", "colorHit": 3})"; },
         [](testkit::GameHarness&) {
             auto c = HitAnimConfig::Load(CharacterID::None);
             ASSERT_TRUE(c);
             EXPECT_GE(c->FinishTime(), 0);  // replaced by a curve that ends
             HitAnimConfig slow;
             // Set in code, past the loader, so that FinishTime is tried on the longest curve
             // allowed.
             slow.curve = engine::AnimationCurve::Linear(0, 0, engine::AnimationCurve::kMaxTime, 1);
             EXPECT_GT(slow.FinishTime(), 0);  // a long search, but a bounded one
         },
         "Config/HitAnimConfig.json: field curve[1][0] is 1E+30, outside"},
        {"upgrade prices", "UpgradeData/GoldGemUpgradeData.json",
         [] { return R"({"container": [{"listGoldGem": [{"gold": -5, "gem": "x"}, {"gold": 1e30, "gem": 2}]}, 7]})"; },
         [](testkit::GameHarness&) {
             auto d = GoldGemUpgradeData::Load();
             ASSERT_TRUE(d);
             // The bare 7 keeps its place as an empty container, so the entries after a bad one
             // would not shift to another index.
             ASSERT_EQ(d->container.size(), 2u);
             ASSERT_EQ(d->container[0].listGoldGem.size(), 2u);
             EXPECT_EQ(d->container[0].listGoldGem[0].gold, 0);  // a price never pays the player
             EXPECT_EQ(d->container[0].listGoldGem[0].gem, 0);
             // The bound has to be applied before the conversion to int, since converting 1e30
             // directly is undefined in C++.
             EXPECT_EQ(d->container[0].listGoldGem[1].gold, INT_MAX);
             EXPECT_TRUE(d->container[1].listGoldGem.empty());
         },
         "UpgradeData/GoldGemUpgradeData.json: field container[0].listGoldGem[0].gold is -5, outside"},
        {"enemy female flags", "EnemyInMap/CharacterSex.json", [] { return R"({"bCharacterSex": [true, "x", 1]})"; },
         [](testkit::GameHarness&) {
             auto s = CharacterSex::Load();
             ASSERT_TRUE(s);
             // The text is reported and becomes false in its own slot, so later flags keep their
             // index. The number 1 is accepted as true.
             EXPECT_EQ(s->bCharacterSex, (std::vector<bool>{true, false, true}));
         },
         "EnemyInMap/CharacterSex.json: field bCharacterSex[1] should be true or false"},
        {"reflex tuning", "AutoAttackConfig/AutoAttackConfig.json",
         [] { return R"({"delayAttack": "slow", "forceAttack": 1e30})"; },
         [](testkit::GameHarness&) {
             auto c = AutoAttackConfig::Load();
             EXPECT_EQ(c->delayAttack, AutoAttackConfig{}.delayAttack);
             EXPECT_EQ(c->forceAttack, 1e6f);
         },
         "AutoAttackConfig/AutoAttackConfig.json: field delayAttack should be a number"},
        {"limb reflex table", "Fighter/Reflexes.json",
         [] {
             return R"({"Enemy": {"dart": [{"limb": "Tail"}, {"limb": "HandR", "reach": 1e30, "fist": "big"}],
                                  "push": [{"limb": "FootL", "points": [[0, 1]]}]}})";
         },
         [](testkit::GameHarness& h) {
             // Registered around this one build, so the other rows build their fighters without
             // it. Unregistering comes before the first ASSERT, which would return early and leave
             // the setup in place.
             FighterControlSetup::Register();
             auto* enemy = BuildAndRun(h, FighterTemplate::EnemyPath(CharacterID::C1));
             FighterControlSetup::Unregister();
             ASSERT_TRUE(enemy);
             auto darts = enemy->GetComponentsInChildren<AutoAttack>(true);
             ASSERT_EQ(darts.size(), 1u);  // the row naming no limb is skipped
             EXPECT_EQ(darts[0]->transform()->Parent()->gameObject()->name, "HandR");
             float reach = 0;
             // The object may carry more than one circle, and the trigger is the one that holds
             // the reach. With no trigger the value stays 0 and the check below fails.
             for (auto* c : darts[0]->gameObject()->GetComponents<engine::CircleCollider2D>())
                 if (c->IsTrigger()) reach = c->Radius();
             EXPECT_FLOAT_EQ(reach, 5);  // kept to a limb's reach
             EXPECT_TRUE(enemy->GetComponentsInChildren<TriggerAttack>(true).empty());  // one point is no push
         },
         "Fighter/Reflexes.json: field Enemy.dart[0].limb names no limb"},
        {"effect settings", "Effects/EffectSettings.json",
         [] {
             json j = Shipped("Effects/EffectSettings.json");
             j["particles"]["parBloodA"]["maxParticles"] = 1e30;
             // These braces make a JSON array holding a pair and a text, so one burst is out of
             // range and the other is no burst at all.
             j["particles"]["parBloodA"]["bursts"] = {{0, 1e30}, "x"};
             j["texts"]["TextDame"]["size"] = "huge";
             j["markers"]["CirlceMrk"]["speed"] = {1};
             return j.dump();
         },
         [](testkit::GameHarness&) {
             // The damage touches particles, texts and markers, so templates of several kinds are
             // built. The expected message names the field from the effect's name on, without the
             // "particles" group.
             for (const char* path : {EffectPaths::kEffectManager, EffectPaths::kTextDame, EffectPaths::kMrk})
                 EXPECT_TRUE(engine::Instantiate(path)) << path;
         },
         "Effects/EffectSettings.json: field parBloodA.maxParticles is 1E+30, outside"},
        {"animator controller", "anim/Popup/Popup.json",
         [] { return R"({"states": [{"name": 5}, {"name": "Open", "speed": "fast", "clip": 3}], "transitions": 3})"; },
         [](testkit::GameHarness&) {
             auto c = engine::AnimatorController::Load("anim/Popup/Popup");
             ASSERT_TRUE(c);
             // The state with a number for a name is dropped and "Open" is kept. The message
             // counts by file position again, hence states[1] for what is states[0] here.
             ASSERT_EQ(c->states.size(), 1u);
             EXPECT_EQ(c->states[0].speed, 1);
         },
         "anim/Popup/Popup.json: field states[1].speed should be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempDir assets;
        // The whole tree is copied because building a fighter reads other assets besides the
        // spoiled one. A new copy for each row keeps one row's damage out of the next.
        fs::copy(kSourceAssets, assets.path, fs::copy_options::recursive);
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of this
        // statement, so the file is complete before the harness starts.
        std::ofstream(assets.path + "/" + c.file, std::ios::binary | std::ios::trunc) << c.content();
        engine::WorldConfig cfg;
        cfg.assetsDir = assets.path;
        testkit::LogCapture log;
        {
            testkit::GameHarness h(cfg);
            FightSeams seams;
            // Extensions outlive a harness, so any left by an earlier test are removed before the
            // templates are registered, and again after the row.
            FighterTemplate::ClearExtensions();
            FighterTemplate::RegisterTemplates();
            RegisterEffectTemplates();
            FightLayers::Setup();
            c.check(h);
        }
        FighterTemplate::ClearExtensions();
        EXPECT_TRUE(log.Has(c.logged)) << log.Text();
        // Checked for every row: 0xff is never valid in UTF-8 and 0x1b starts terminal control
        // sequences, so file content has to be escaped before it is logged.
        for (char raw : {'\xff', '\x1b'}) EXPECT_EQ(log.Text().find(raw), std::string::npos) << "raw bytes reached the log";
    }
}
