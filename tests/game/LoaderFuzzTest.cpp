// A short, seeded fuzz run of the JSON and text loaders: spoiled copies of shipped assets never abort, hang
// or throw. RA_FUZZ_SECONDS (default 1) bounds the run, RA_FUZZ_SEED (default 1) picks the sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "game/fighters/body/BodyConfig.h"
#include "game/fighters/body/FightLayers.h"
#include "game/fighters/body/FighterTemplate.h"
#include "game/fighters/hits/HitAnimConfig.h"
#include "game/fighters/motion/AutoAttackConfig.h"
#include "game/fighters/seams/FightSeams.h"
#include "game/heroes/Character.h"
#include "game/heroes/CharacterSex.h"
#include "game/fighters/view/EffectTemplates.h"
#include "game/heroes/GoldGemUpgradeData.h"
#include "game/shell/audio/AudioData.h"
#include "support/GameHarness.h"
#include "support/BuildPaths.h"

using namespace game;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Cycles through a table of assets, spoiling one file per run in a temporary copy and calling a
// loader that reads it. JSON is damaged about half the time as a parsed tree, which stays valid
// but holds wrong values; otherwise, and for text files, the raw bytes are damaged. Each run
// starts from the shipped text, but a spoiled file stays in the copy until its next turn, so a
// fighter may meet several at once. One generator makes all the choices, so a seed repeats the
// sequence and time only decides its length.
const std::string kSourceAssets = testkit::FixturesDir() + "/../../assets";

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    // Unset and empty both give the fallback. Text that is no number gives 0, which for the
    // seconds means a single pass over the targets.
    return v && *v ? std::atof(v) : fallback;
}

/// A value of a random kind, absurd ones included.
json RandomValue(std::mt19937_64& rng) {
    switch (rng() % 10) {
        case 0:
            return "text";
        case 1:
            return 1e30;
        case 2:
            return -1e38;
        case 3:
            return json::array({1, "x"});
        case 4:
            return json::object({{"a", 1}});
        case 5:
            return nullptr;
        case 6:
            return true;
        case 7:
            // All 64 random bits are kept, so the value is often negative and nearly always too
            // large for an int.
            return int64_t(rng());
        case 8:
            return 0;
        default:
            return -1;
    }
}

/// Replaces a few values anywhere in the tree with values of random kinds.
void MutateTree(json& j, std::mt19937_64& rng, int depth = 0) {
    // The test for empty also guards the modulo below against a zero size. The root itself is
    // never replaced, so the top level stays an object or array.
    if (!j.is_structured() || j.empty() || depth > 12) return;
    size_t pick = rng() % j.size();
    auto it = j.begin();
    std::advance(it, long(pick));
    // A nested container is entered two times in three and otherwise replaced whole, so damage
    // lands both deep and near the top. Entering an empty one changes nothing.
    if (it->is_structured() && rng() % 3 != 0)
        MutateTree(*it, rng, depth + 1);
    else
        *it = RandomValue(rng);
}

// The length is spelled out because the first character is a zero byte, which would otherwise make
// the view empty. The rest are mostly JSON punctuation, separators and parts of numbers.
constexpr std::string_view kStray("\0\xff\"[{,\t\n-+e.", 12);

/// Byte-level damage: flips, cuts, doubles and stray bytes.
std::string MutateBytes(std::string s, std::mt19937_64& rng) {
    // One to four edits, ending early if a cut empties the text, since there is no position left
    // to pick.
    for (int n = int(rng() % 4) + 1; n > 0 && !s.empty(); --n) {
        size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0:
                s[at] = char(rng());
                break;
            case 1:
                s.erase(at, rng() % 16);
                break;
            case 2:
                // substr returns a copy, so the string is not read while it grows. Near the end
                // both it and erase simply take what is left.
                s.insert(at, s.substr(at, rng() % 32));
                break;
            default:
                s.insert(at, 1, kStray[rng() % kStray.size()]);
                break;
        }
    }
    return s;
}

struct Target {
    const char* file;
    std::function<void(testkit::GameHarness&)> load;
};

void BuildFighter(testkit::GameHarness& h) {
    if (auto* go = engine::Instantiate(FighterTemplate::PlayerPath(CharacterID::C1), nullptr, {0, 0})) {
        // Two steps let the new fighter run on the spoiled data. The step after Destroy lets the
        // removal finish, so fighters do not pile up in the one harness shared by all runs.
        h.Step(2);
        engine::Destroy(go);
        h.Step(1);
    }
}
}  // namespace

TEST(LoaderFuzz, SpoiledAssetsNeverAbortHangOrThrow) {
    const Target targets[] = {
        {"Fighter/Skeleton.json", BuildFighter},
        {"Fighter/Looks.json", BuildFighter},
        {"CharacterConfig/C1/BodyConfig/2BodyT.json", BuildFighter},
        {"CharacterConfig/C1.json", BuildFighter},
        {"CharacterConfig/C1.txt", BuildFighter},
        {"sprites/Shapes/Capsule.json", [](auto&) { engine::Sprite::Load("Shapes/Capsule"); }},
        {"sounds/Fight/FM_Hurt1.json", [](auto&) { engine::AudioClip::Load("Fight/FM_Hurt1"); }},
        {"AudioData/AudioData.json", [](auto&) { AudioData::LoadCopy("AudioData/AudioData"); }},
        {"Config/HitAnimConfig.json",
         [](auto&) {
             // FinishTime searches the curve, so it is called too: a curve that loads may still be
             // one that takes too long to search.
             if (auto c = HitAnimConfig::Load(CharacterID::None)) c->FinishTime();
         }},
        {"UpgradeData/GoldGemUpgradeData.json", [](auto&) { GoldGemUpgradeData::Load(); }},
        {"UpgradeData/Gold_Gem_Upgrade_1.txt", [](auto&) { GoldGemUpgradeData::Import("UpgradeData"); }},
        {"EnemyInMap/CharacterSex.json", [](auto&) { CharacterSex::Load(); }},
        {"AutoAttackConfig/AutoAttackConfig.json", [](auto&) { AutoAttackConfig::Load(); }},
        {"Effects/EffectSettings.json",
         [](auto&) {
             for (const char* path : {EffectPaths::kEffectManager, EffectPaths::kTextDame, EffectPaths::kMrk})
                 if (auto* go = engine::Instantiate(path)) engine::Destroy(go);
         }},
        {"anim/Popup/Popup.json", [](auto&) { engine::AnimatorController::Load("anim/Popup/Popup"); }},
    };
    const double seconds = EnvNumber("RA_FUZZ_SECONDS", 1);
    std::mt19937_64 rng(uint64_t(EnvNumber("RA_FUZZ_SEED", 1)));
    testkit::TempDir assets;
    fs::copy(kSourceAssets, assets.path, fs::copy_options::recursive);
    engine::WorldConfig cfg;
    cfg.assetsDir = assets.path;
    testkit::GameHarness h(cfg);
    FightSeams seams;
    FighterTemplate::ClearExtensions();
    FighterTemplate::RegisterTemplates();
    RegisterEffectTemplates();
    FightLayers::Setup();
    auto quiet = spdlog::default_logger()->level();
    spdlog::default_logger()->set_level(spdlog::level::off);  // thousands of bad-field lines say nothing here

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int runs = 0;
    // Goes on until the time is up and each target has had a turn. With 0 seconds that is 15 runs,
    // one for each row.
    while (std::chrono::steady_clock::now() < end || runs < int(std::size(targets))) {
        const Target& t = targets[size_t(runs) % std::size(targets)];
        std::ifstream in(kSourceAssets + "/" + t.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The extension is tested first, so text files draw no random number here.
        if (fs::path(t.file).extension() == ".json" && rng() % 2 == 0) {
            // With exceptions off, a parse failure gives a discarded value instead of throwing
            // outside the guarded load.
            json tree = json::parse(text, nullptr, false, true);
            for (int n = int(rng() % 4) + 1; n > 0; --n) MutateTree(tree, rng);
            // The replace handler keeps dump from throwing on invalid UTF-8.
            text = tree.dump(-1, ' ', false, json::error_handler_t::replace);
        } else {
            text = MutateBytes(text, rng);
        }
        std::ofstream(assets.path + "/" + t.file, std::ios::binary | std::ios::trunc) << text;
        // Without this the loader could return the asset cached by an earlier run and never read
        // the file just written.
        engine::Resources::UnloadAll();
        SCOPED_TRACE(std::string(t.file) + " run " + std::to_string(runs));
        // EXPECT lets the remaining runs go on after a throw. The trace gives file and run number,
        // which together with the seed lead back to the failing input.
        EXPECT_NO_THROW(t.load(h));
        ++runs;
    }
    spdlog::default_logger()->set_level(quiet);
    // Put the shipped files back for anything else that shares this run's caches.
    engine::Resources::UnloadAll();
    FighterTemplate::ClearExtensions();
    // Puts the number of runs in the test report, since a time limit alone does not tell how much
    // was tried.
    RecordProperty("runs", runs);
}
