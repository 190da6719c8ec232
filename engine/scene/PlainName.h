#pragma once
#include <string_view>

namespace fe {

// A scene or prefab name becomes a file name inside the content folder
// ("scenes/NAME.json"): it may hold no path separator, no "..", and no control
// character (a NUL would end the path early), so that no name reaches a file
// outside that folder.
inline bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace fe
