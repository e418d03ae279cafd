// The resource root (assets/): data assets, text assets, template builders and the shared cache.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Resources {
public:
    /// Sets the root folder; empty picks the default (next to the executable, or the source tree's assets/).
    static constexpr int kMaxJsonDepth = engine::kMaxJsonDepth;
    static constexpr size_t kMaxJsonBytes = 16u << 20;

    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    /// Full path of assets/<path><ext>.
    static std::string PathOf(const std::string& path, const std::string& ext);
    static bool Exists(const std::string& path, const std::string& ext);

    /// Parsed assets/<path>.json (cached); null and one log line when missing, malformed, nested deeper
    /// than kMaxJsonDepth or larger than kMaxJsonBytes.
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
    /// Contents of assets/<path>.txt (cached); null and one log line when missing.
    static std::shared_ptr<const std::string> LoadText(const std::string& path);

    /// A data asset of a registered type: assets/<path>.json read with the type's
    /// `ReadJson(const JsonReader&, T&)` (checked reads: a bad field logs and keeps its default), else with
    /// its nlohmann `from_json` (any throw gives null and one log line). Shared and cached: callers that
    /// change it copy it first.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return Cached<T>(path, [path]() -> std::shared_ptr<T> {
            auto j = LoadJson(path);
            if (!j) return nullptr;
            try {
                auto v = std::make_shared<T>();
                if constexpr (requires(const JsonReader& r, T& out) { ReadJson(r, out); })
                    ReadJson(JsonReader(*j, path + ".json"), *v);
                else
                    from_json(*j, *v);
                return v;
            } catch (const std::exception& e) {
                ReportBadAsset(path, e.what());
                return nullptr;
            }
        });
    }

    /// Shared cache keyed by type and path; the loader runs once per key (a null result is remembered).
    template <class T>
    static std::shared_ptr<T> Cached(const std::string& key, const std::function<std::shared_ptr<T>()>& loader) {
        auto slot = CacheSlot(typeid(T), key);
        if (!slot->filled) {
            slot->filled = true;
            slot->value = std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(loader()));
        }
        return std::static_pointer_cast<T>(slot->value);
    }

    /// Drops every cached asset (the engine does this at shutdown).
    static void UnloadAll();

    // Templates (prefabs) -------------------------------------------------------
    using TemplateBuilder = std::function<GameObject*()>;
    /// Registers a builder under a resource path ("UI/PopupReward" ...).
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    static std::vector<std::string> TemplatePaths();

    static void ReportBadAsset(const std::string& path, const std::string& why);

private:
    struct Slot {
        bool filled = false;
        std::shared_ptr<void> value;
    };
    static std::shared_ptr<Slot> CacheSlot(std::type_index type, const std::string& key);
};

/// Builds the template registered under `path`; its objects are all awake before any of them starts.
/// With a parent the template keeps its local pose under it. Missing path: logs once, returns null.
GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
/// Same, placed at a world position and rotation (degrees).
GameObject* Instantiate(const std::string& path, Transform* parent, Vec2 worldPosition, float rotation = 0);

}  // namespace engine
