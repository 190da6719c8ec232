#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fe {

class Scene;
class World;

// The characters the game shows, so the UI font carries exactly those glyphs
// (a full CJK atlas would be tens of megabytes).
using GlyphSet = std::set<uint32_t>;

// Adds every code point of UTF-8 text beyond ASCII; bad bytes are skipped.
void AddGlyphs(std::string_view utf8, GlyphSet& out);
// Texts of Text components and dropdown options in the scene, active or not.
void AddSceneGlyphs(const Scene& scene, GlyphSet& out);
// Every string in the scene and prefab files under `contentDir`.
void AddContentGlyphs(const std::string& contentDir, GlyphSet& out);
// Texts the game builds at run time (labels filled from host data).
void AddGameGlyphs(GlyphSet& out);

struct FontFile {
  std::string path;
  int face = 0;  // index inside a .ttc collection
};
// Fonts with Simplified Chinese, in order of preference: the one setup
// installs first.
const std::vector<FontFile>& CjkFontCandidates();
std::optional<FontFile> FindFont(const std::vector<FontFile>& candidates);

}  // namespace fe
