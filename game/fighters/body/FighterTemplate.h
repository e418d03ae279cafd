// The fighter templates: one skeleton for every hero ("Fighter/Skeleton"), each hero's colours and proportions
// ("Fighter/Looks"), and the player and enemy variants registered as "CharacterPrefabs/C<n>" and
// "EnemiesPrefabs/C<n>_Enemy" (and the zombie enemies "EnemiesPrefabs/C<n>_Enemy_Zombie"). Parts built later (limb hit handlers,
// motion, control, AI) join through extensions, which run on every fighter built, before any of its components wakes.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "game/shell/core/GameTypes.h"

namespace game {

class PartBody;

/// A fighter just built, handed to the extensions: its root and its thirteen limbs by BodyID.
struct FighterBuild {
    engine::GameObject* root = nullptr;
    ClassChar side = ClassChar::None;
    CharacterID hero = CharacterID::None;
    std::map<BodyID, PartBody*> limbs;
};

class FighterTemplate {
public:
    using Extension = std::function<void(const FighterBuild&)>;

    /// Collision groups: the player's bodies never touch each other, nor do the bodies of any two enemies.
    static constexpr int kPlayerGroup = 1;
    static constexpr int kEnemyGroup = 2;

    /// "CharacterPrefabs/C<n>" and "EnemiesPrefabs/C<n>_Enemy".
    static std::string PlayerPath(CharacterID hero);
    static std::string EnemyPath(CharacterID hero);
    /// "EnemiesPrefabs/C<n>_Enemy_Zombie": the enemy in the zombie colours.
    static std::string ZombiePath(CharacterID hero);

    /// Builds a fighter at the origin: the root (body, StatusKv, RagdollControl, RgContainer, CharacterConfig,
    /// HealthScript, AutoGravity, "checkGround"), its first child "Body" holding the thirteen limbs, each with its
    /// body, capsule, hinge, sprites and PartBody. Null (logged) when the skeleton asset is missing.
    /// `zombie`: an enemy in the zombie colours of "Fighter/Looks".
    static engine::GameObject* Build(CharacterID hero, ClassChar side, bool zombie = false);
    /// Registers the forty-five fighter templates and "Effects/Shield".
    static void RegisterTemplates();

    /// Adds an extension (returns its id); it is called on every fighter built from now on, in order of adding.
    static int AddExtension(Extension extension);
    static void RemoveExtension(int id);
    static void ClearExtensions();
};

}  // namespace game
