/*
 * Reads the build list and the scene files it names as JSON, and picks scenes by searching their
 * whole tree for a prefab.
 */
#include "support/BuildList.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fe::test {
namespace {

// A missing or malformed file comes back as a discarded value, neither object nor array, so
// callers' type checks end in an empty list or no match.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  // Without exceptions: these lists are read while the test programs start,
  // where a throw would end the program before any test could say why.
  return nlohmann::json::parse(in, nullptr, false);
}

bool Places(const nlohmann::json& j, const std::string& prefab) {
  if (j.is_object()) {
    auto it = j.find("prefab");
    if (it != j.end() && it->is_string() && *it == prefab) return true;
  }
  // Iterating an object visits its values, so prefabs nested at any depth are found.
  if (j.is_structured())
    for (const auto& v : j)
      if (Places(v, prefab)) return true;
  return false;
}

}  // namespace

std::vector<std::string> BuildList() {
  const nlohmann::json doc = ReadJson(std::string(FITGAME_CONTENT_DIR) + "/build.json");
  std::vector<std::string> out;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) return out;
  for (const auto& s : doc["scenes"])
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

std::vector<std::string> BuildScenesPlacing(const std::string& prefab) {
  std::vector<std::string> out;
  for (const std::string& scene : BuildList())
    if (Places(ReadJson(std::string(FITGAME_CONTENT_DIR) + "/scenes/" + scene + ".json"), prefab)) out.push_back(scene);
  return out;
}

// "run 1-a" becomes "run_1_a"; texts that differ only in punctuation end up with the same name.
std::string CaseNameOf(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return out;
}

}  // namespace fe::test
