// The account's thin way into the save-game store: each call is a direct call of the store.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/store/SaveGameStore.h"

namespace QVNet {

class SaveLoadHandler {
public:
    static bool Exist(const std::string& key) { return engine::SaveGameStore::HasKey(key); }
    static void DeleteKey(const std::string& key) { engine::SaveGameStore::DeleteKey(key); }

    /// The saved value of type int, std::string or nlohmann::json; the type's empty value when absent.
    template <class T>
    static T Load(const std::string& key) {
        if constexpr (std::is_same_v<T, int>)
            return engine::SaveGameStore::GetInt(key);
        else if constexpr (std::is_same_v<T, std::string>)
            return engine::SaveGameStore::GetString(key);
        else
            return engine::SaveGameStore::GetJson(key);
    }
    static void Save(const std::string& key, int value) { engine::SaveGameStore::SetInt(key, value); }
    static void Save(const std::string& key, const std::string& value) { engine::SaveGameStore::SetString(key, value); }
    static void Save(const std::string& key, const nlohmann::json& value) { engine::SaveGameStore::SetJson(key, value); }
};

}  // namespace QVNet
