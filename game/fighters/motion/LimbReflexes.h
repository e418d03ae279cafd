// The limb reflexes of the fighter templates: the darting fists (`AutoAttack`) and the pushing limbs
// (`TriggerAttack`) each side's fighters carry, read from "Fighter/Reflexes".
#pragma once

namespace game {

struct FighterBuild;

struct LimbReflexes {
    static constexpr const char* kPath = "Fighter/Reflexes";

    /// Gives the limbs of a fighter just built the reflex parts of its side. The asset missing or unreadable
    /// (logged) gives none; a row naming no limb, or a limb the skeleton lacks, is skipped (logged).
    static void Add(const FighterBuild& build);
};

}  // namespace game
