// The kind of the running fight scene: the campaign scene Main, or the survival scene.
#pragma once

namespace game {

enum class ModeGame { None = 0, Single = 1, Survival = 2 };

/// "None", "Single" or "Survival".
inline const char* Name(ModeGame m) {
    switch (m) {
        case ModeGame::Single:
            return "Single";
        case ModeGame::Survival:
            return "Survival";
        default:
            return "None";
    }
}

}  // namespace game
