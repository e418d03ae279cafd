/*
 * Writes three level numbers as plain digits into their labels, passing over a label that is
 * unset.
 */
#include "game/fight/lineup/LogLevel.h"

#include <string>

#include "engine/ui/Text.h"

namespace game {

void LogLevel::SetLevel(int l, int c, int n) {
    if (textlate) textlate->text = std::to_string(l);
    if (textCur) textCur->text = std::to_string(c);
    if (textNext) textNext->text = std::to_string(n);
}

}  // namespace game
