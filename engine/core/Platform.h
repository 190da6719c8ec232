#pragma once

namespace fe {

// What the game runs on: Android has a back key and its own sleep setting.
enum class Platform { Desktop, Android };

}  // namespace fe
