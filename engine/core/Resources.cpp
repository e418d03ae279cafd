// Resource loading from the assets folder, the asset cache and template instantiation.
#include "engine/core/Resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#ifndef RA_SOURCE_ASSETS
// Finds the asset folder, reads JSON and text from it through a cache, and builds game objects
// from registered templates. Loads go through Cached, which keeps a result, null included, under
// its type and path until UnloadAll, so a file that appears or changes later is not seen before
// then. The root, the cache and the template table are process-wide. A template has to be
// registered before Instantiate is called with its path, and a World must be current.
#define RA_SOURCE_ASSETS ""
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string gRoot;
// Keyed by type as well as path, so one path can hold both the parsed JSON and a typed asset built
// from it.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}
std::map<std::string, Resources::TemplateBuilder>& Templates() {
    static std::map<std::string, Resources::TemplateBuilder> t;
    return t;
}

std::string DefaultRoot() {
    std::error_code ec;
    // For /app/bin/game this tries /app/bin/assets, then /app/assets. A folder counts when it
    // holds sprites/ or settings.json, which skips an unrelated folder named assets.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (fs::is_directory(dir / "sprites", ec) || fs::exists(dir / "settings.json", ec)) return dir.string();
    }
    return RA_SOURCE_ASSETS;
}
}  // namespace

// Results already cached stay as they are; UnloadAll is needed for them to be read from the new
// root.
void Resources::SetRoot(const std::string& dir) { gRoot = dir.empty() ? DefaultRoot() : dir; }

const std::string& Resources::Root() {
    if (gRoot.empty()) gRoot = DefaultRoot();
    return gRoot;
}

std::string Resources::PathOf(const std::string& path, const std::string& ext) { return Root() + "/" + path + ext; }

bool Resources::Exists(const std::string& path, const std::string& ext) {
    std::error_code ec;
    return fs::is_regular_file(PathOf(path, ext), ec);
}

void Resources::ReportBadAsset(const std::string& path, const std::string& why) {
    // The key is the path alone, so a second fault of the same asset is not logged.
    Log::WarnOnce("asset:" + path, "asset \"" + path + "\" could not be read: " + why);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& path) {
    return Cached<const nlohmann::json>(path, [&]() -> std::shared_ptr<const nlohmann::json> {
        std::ifstream in(PathOf(path, ".json"), std::ios::binary);
        if (!in) {
            Log::WarnOnce("missing:" + path + ".json", "missing asset \"" + path + ".json\" under " + Root());
            return nullptr;
        }
        std::error_code ec;
        // Checked before parsing so that a huge file is not built up in memory; when the size
        // can't be read the check is skipped.
        if (auto size = fs::file_size(PathOf(path, ".json"), ec); !ec && size > kMaxJsonBytes) {
            ReportBadAsset(path, "the file is " + std::to_string(size) + " bytes, more than any asset needs");
            return nullptr;
        }
        bool tooDeep = false;
        auto depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Once set, the flag makes every later callback discard its value. The parser can
            // still return normally, so tooDeep must be tested before the result is used.
            if (depth > kMaxJsonDepth) tooDeep = true;
            return !tooDeep;
        };
        try {
            auto parsed = nlohmann::json::parse(in, depthCheck, true, true);
            if (!tooDeep) return std::make_shared<const nlohmann::json>(std::move(parsed));
            ReportBadAsset(path, "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        } catch (const std::exception& e) {
            ReportBadAsset(path, Excerpt(e.what(), 200));
        }
        return nullptr;
    });
}

std::shared_ptr<const std::string> Resources::LoadText(const std::string& path) {
    return Cached<const std::string>(path, [&]() -> std::shared_ptr<const std::string> {
        std::ifstream in(PathOf(path, ".txt"), std::ios::binary);
        if (!in) {
            Log::WarnOnce("missing:" + path + ".txt", "missing asset \"" + path + ".txt\" under " + Root());
            return nullptr;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        // An empty file gives an empty string, not null.
        return std::make_shared<const std::string>(ss.str());
    });
}

std::shared_ptr<Resources::Slot> Resources::CacheSlot(std::type_index type, const std::string& key) {
    auto& slot = Cache()[{type, key}];
    // The caller shares ownership, so a slot outlives an UnloadAll made while its loader is
    // running.
    if (!slot) slot = std::make_shared<Slot>();
    return std::static_pointer_cast<Slot>(slot);
}

void Resources::UnloadAll() { Cache().clear(); }

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) { Templates()[path] = std::move(builder); }

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) != 0; }

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> out;
    for (auto& [k, v] : Templates()) out.push_back(k);
    return out;
}

namespace {
GameObject* Build(const std::string& path, Transform* parent, const Vec2* pos, float rotation) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::WarnOnce("template:" + path, "no template registered at \"" + path + "\"");
        return nullptr;
    }
    if (!World::Current()) return nullptr;
    // Open until return, so the parent and pose are set before the batch ends.
    World::Batch batch;
    GameObject* go = it->second();
    if (!go) return nullptr;
    if (parent) go->transform()->SetParent(parent, false);
    if (pos) {
        // Set after the parent, so the world pose holds under it.
        go->transform()->SetPosition(*pos);
        go->transform()->SetRotation(rotation);
    }
    return go;
}
}  // namespace

GameObject* Instantiate(const std::string& path, Transform* parent) { return Build(path, parent, nullptr, 0); }

GameObject* Instantiate(const std::string& path, Transform* parent, Vec2 worldPosition, float rotation) {
    return Build(path, parent, &worldPosition, rotation);
}

}  // namespace engine
