// The include check: every source includes only its own layer and the layers below it (engine < protocol <
// shell < services, economy, heroes < fighters < combat < fight < screens < app), the three middle siblings do
// not include each other, the server stands on engine/ and protocol/ only, and inside the shell core/ includes
// nothing else of the shell and saved/ never includes scenes/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

/// The layer of a path relative to the source root ("game/fight/flow/X.cpp" -> "fight"); empty outside them.
std::string LayerOf(const std::string& path) {
    // A bare file name has no folder and so no layer. Outside game/ the first folder is returned
    // as it stands, known layer or not; RankOf sorts out the unknown ones.
    auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    std::string top = path.substr(0, slash);
    if (top != "game") return top;
    auto next = path.find('/', slash + 1);
    // For "game/fight/flow/X.cpp" the slashes are at 4 and 10, so 10 - 4 - 1 = 5 characters from
    // position 5 give "fight". A file directly in game/ has no second slash and gets an empty
    // layer.
    return next == std::string::npos ? std::string{} : path.substr(slash + 1, next - slash - 1);
}

// A higher rank may include a lower one. Equal ranks mark siblings, and -1 means the folder has no
// place in the order, as with server and tests.
int RankOf(const std::string& layer) {
    static const std::map<std::string, int> ranks = {
        {"engine", 0},   {"protocol", 1}, {"shell", 2},  {"services", 3}, {"economy", 3},
        {"heroes", 3},   {"fighters", 4}, {"combat", 5}, {"fight", 6},    {"screens", 7},
        {"app", 8},
    };
    auto it = ranks.find(layer);
    return it == ranks.end() ? -1 : it->second;
}

/// The shell's own folder of a path ("game/shell/saved/GameData.cpp" -> "saved").
std::string ShellFolderOf(const std::string& path) {
    const std::string prefix = "game/shell/";
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    if (path.rfind(prefix, 0) != 0) return {};
    auto end = path.find('/', prefix.size());
    return end == std::string::npos ? std::string{} : path.substr(prefix.size(), end - prefix.size());
}

/// Why `from` may not include `target`; empty when it may.
std::string Refusal(const std::string& from, const std::string& target) {
    // The order of the checks matters: tests and server have no rank, so their rules must come
    // before the rank comparison, which lets unranked folders through.
    const std::string a = LayerOf(from), b = LayerOf(target);
    if (a.empty() || b.empty() || a == b) {
        if (a == "shell" && b == "shell") {
            const std::string fa = ShellFolderOf(from), fb = ShellFolderOf(target);
            // A header lying directly in game/shell/ has an empty folder name, which also differs
            // from "core" and is refused.
            if (fa == "core" && fb != "core") return "shell/core includes nothing else of the shell";
            if (fa == "saved" && fb == "scenes") return "the saved stores do not include the scenes";
        }
        return {};
    }
    if (b == "tests") return "only tests include tests/";
    // This is a list of two permitted layers, not a rank comparison, so any other folder is
    // refused to the server, ranked or not.
    if (a == "server") return b == "engine" || b == "protocol" ? "" : "the server includes only engine/ and protocol/";
    const int ra = RankOf(a), rb = RankOf(b);
    if (ra < 0 || rb < 0) return {};
    // Two files of one layer have already returned above, so equal ranks here mean different
    // layers, such as heroes and economy, both 3.
    if (rb == ra) return a + " and " + b + " are siblings and do not include each other";
    if (rb > ra) return a + " is below " + b;
    return {};
}

// `file` is relative to the scanned root, `line` counts from 1, and `target` is the text between
// the quotes.
struct Violation {
    std::string file;
    int line;
    std::string target;
    std::string why;
};

/// Every quoted include under the layered folders of `root` that goes against the order.
std::vector<Violation> Violations(const fs::path& root) {
    std::vector<Violation> found;
    for (const char* top : {"engine", "protocol", "game", "app", "server"}) {
        // The directory iterator throws on a missing folder, and a small test tree has only some
        // of these.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            // The generic form has forward slashes on every platform, which LayerOf and
            // ShellFolderOf split on.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                // Counted before any line is skipped, so blank lines and ordinary code keep the
                // reported number right.
                ++number;
                // The scan reads text without preprocessing, so an include inside an inactive #if
                // block is checked too. Blanks are accepted before and after the '#'.
                auto first = text.find_first_not_of(" \t");
                if (first == std::string::npos || text[first] != '#') continue;
                auto word = text.find_first_not_of(" \t", first + 1);
                if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
                auto open = text.find('"', word + 7);
                if (open == std::string::npos) continue;  // <...>: a library header
                auto close = text.find('"', open + 1);
                if (close == std::string::npos) continue;
                const std::string target = text.substr(open + 1, close - open - 1);
                if (auto why = Refusal(rel, target); !why.empty()) found.push_back({rel, number, target, why});
            }
        }
    }
    return found;
}

// The temporary stream closes at the end of its statement, so the text is on disk before
// Violations reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

// Refusal works on path strings alone, so the files named in these cases need not exist.
TEST(LayerOrder, TheRulesRefuseWhatGoesUpOrSideways) {
    struct Case {
        const char* from;
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {"game/fight/flow/INFOGAME.cpp", "game/fighters/body/PartBody.h", true},
        {"game/fighters/body/PartBody.cpp", "game/fight/ModeGame.h", false},
        {"game/fighters/body/PartBody.cpp", "game/heroes/Character.h", true},
        {"game/heroes/Character.cpp", "game/economy/CoinManager.h", false},
        {"game/economy/CoinManager.cpp", "game/services/AllInOne.h", false},
        {"game/services/AllInOne.cpp", "game/heroes/CharacterUI.h", false},
        {"game/services/session/NetManager.h", "protocol/Messages.h", true},
        {"protocol/Messages.h", "game/services/session/NetManager.h", false},
        {"game/fight/MainScene.cpp", "game/screens/menu/MenuUI.h", false},
        {"game/screens/menu/MenuUI.cpp", "game/fight/levels/LevelData.h", true},
        {"game/screens/menu/MenuUI.cpp", "app/GameSetup.h", false},
        {"app/GameSetup.cpp", "game/screens/menu/MenuUI.h", true},
        {"engine/core/World.cpp", "game/shell/core/BadLogic.h", false},
        {"server/GameServer.cpp", "protocol/Messages.h", true},
        {"server/GameServer.cpp", "game/services/session/NetManager.h", false},
        {"game/shell/saved/GameData.cpp", "game/shell/scenes/Manager.h", false},
        {"game/shell/saved/GameData.cpp", "game/shell/uikit/UIToast.h", true},
        {"game/shell/core/BadLogic.cpp", "game/shell/saved/GameData.h", false},
        {"game/shell/scenes/Manager.cpp", "game/shell/saved/GameData.h", true},
        {"game/combat/items/ItemControl.cpp", "tests/support/GameHarness.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.from, c.target).empty(), c.allowed) << c.from << " -> " << c.target;
}

TEST(LayerOrder, FindsAForbiddenIncludeInATree) {
    testkit::TempDir dir;
    const fs::path root = dir.path;
    Write(root / "game/fighters/body/Limb.cpp", "#include \"game/fighters/body/Limb.h\"\n#include <vector>\n");
    // Fighters (4) reaches up to combat (5), with blanks around the '#' to exercise the directive
    // parsing.
    Write(root / "game/fighters/body/Limb.h", "  #  include \"game/combat/weapons/Blade.h\"  // up\n");
    Write(root / "server/Main.cpp", "#include \"protocol/Messages.h\"\n\n#include \"game/shell/core/BadLogic.h\"\n");
    auto found = Violations(root);
    ASSERT_EQ(found.size(), 2u);
    std::map<std::string, Violation> byFile;
    // Looking up by file frees the checks from the scan order. It works because each offending
    // file has one violation; a second would overwrite the first.
    for (auto& v : found) byFile[v.file] = v;
    EXPECT_EQ(byFile["game/fighters/body/Limb.h"].line, 1);
    EXPECT_EQ(byFile["game/fighters/body/Limb.h"].target, "game/combat/weapons/Blade.h");
    EXPECT_EQ(byFile["server/Main.cpp"].line, 3);
}

TEST(LayerOrder, TheSourcesFollowTheOrder) {
    const fs::path root = fs::path(testkit::SourceAssetsDir()).parent_path();
    // Violations skips missing folders, so with a wrong root it would find nothing and the test
    // would pass without checking a file.
    ASSERT_TRUE(fs::exists(root / "game")) << root;
    // ADD_FAILURE does not end the test, so one run lists every offending include.
    for (const auto& v : Violations(root)) ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.target << ": " << v.why;
}
