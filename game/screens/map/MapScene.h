// The map scene "Map": the maps of the campaign page by page, their difficulties, level buttons and chests, and the
// pre-fight popup; with --autoplay its bot part plays it.
#pragma once

namespace engine {
class Transform;
}

namespace game {

struct MapScene {
    /// Registers the scene and the chest popup's template.
    static void Register();
    static void Build();
    /// The menu's MAP button, beside the campaign's level strip: it asks whether the selected hero may fight, as
    /// CAMPAIGN does, and opens the map scene.
    static void AddMenuButton(engine::Transform* menuRoot);
};

}  // namespace game
