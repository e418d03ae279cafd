// The daily reward screens in the game: the lucky wheel, the star track of the result screens, the login reward
// that the menu opens once a day, and the video ladder behind the menu's reward button.
#pragma once

namespace game {

/// Registers their templates and scenes and puts the login reward's checker on every menu.
void SetupDailyRewards();

}  // namespace game
