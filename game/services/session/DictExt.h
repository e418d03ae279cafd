// The account's change log operations: each saves the whole log under "key_what_changed" right after it.
#pragma once
#include <map>
#include <string>

namespace QVNet {

class DictExt {
public:
    static constexpr const char* kKey = "key_what_changed";

    static void AddExt(std::map<int, std::string>& log, int key, const std::string& text);
    /// Removes the entry when present; true when there was one.
    static bool RemoveExt(std::map<int, std::string>& log, int key);
    static void ClearExt(std::map<int, std::string>& log);
    /// The saved log (entries that are not a number and a text are skipped with a log line).
    static std::map<int, std::string> Load();

private:
    static void Save(const std::map<int, std::string>& log);
};

}  // namespace QVNet
