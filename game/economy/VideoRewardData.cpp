// The video reward ladder's daily restart.
#include "game/economy/VideoRewardData.h"

#include "engine/store/PlayerPrefs.h"

namespace game {

void VideoRewardData::ResetVideo() {
    engine::PlayerPrefs::SetInt(kCountVideo, 0);
    engine::PlayerPrefs::Save();
}

}  // namespace game
