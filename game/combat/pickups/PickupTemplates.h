// The arena pickups' templates ("ItemPrefabs/ItemHealth", "ItemShield", "ItemStrength", "ItemSpeed") and the
// hero's pickup sensor, built from the designer values in assets/ItemPrefabs/Pickups.json.
#pragma once

namespace game {

struct PickupTemplates {
    /// The designer values.
    static constexpr const char* kSettings = "ItemPrefabs/Pickups";

    /// Registers the four pickup templates and adds the sensor to every player fighter built from now on (a second
    /// call replaces the first).
    static void Register();
    /// Takes the sensor extension away again (tests).
    static void Unregister();
};

}  // namespace game
