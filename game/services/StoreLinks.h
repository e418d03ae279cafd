// The pages the update and rate-us popups open: the game's store page, made from the package-id setting
// ("links.packageId"), and the community page ("links.community"). Pages open without a shell.
#pragma once
#include <string>

namespace game {

struct StoreLinks {
    static constexpr const char* kPackageSetting = "links.packageId";
    static constexpr const char* kCommunitySetting = "links.community";

    /// "market://details?id=" + the package id; empty (logged) when the setting is not a package id
    /// (dot-separated names of letters, digits and "_", each starting with a letter).
    static std::string StorePage();
    /// Opens the store page; false when there is none or it could not be handed over.
    static bool OpenStorePage();
    /// Opens the community page; false when the setting is empty or the page could not be handed over.
    static bool OpenCommunityPage();
};

}  // namespace game
