#pragma once
#include <imgui.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/GlyphSet.h"

namespace fe {

// Glyphs are rasterised once at this size and scaled for other sizes.
inline constexpr float kUiFontPixels = 36;

// The UI font's file, mapped once: every atlas rebuild reads it from memory,
// and only the pages of the glyphs used are ever read (a CJK collection is
// some 17 MB).
class UiFontData {
 public:
  UiFontData() = default;
  ~UiFontData();
  UiFontData(UiFontData&& o) noexcept { *this = std::move(o); }
  UiFontData& operator=(UiFontData&& o) noexcept;
  // Maps `file`; empty() when it cannot be opened or mapped.
  explicit UiFontData(const FontFile& file);

  bool empty() const { return size_ == 0; }
  const FontFile& file() const { return file_; }
  void* bytes() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  void unmap();
  FontFile file_;
  void* bytes_ = nullptr;
  size_t size_ = 0;
};
// The CJK font setup installs, mapped; empty when none is found or mapped.
UiFontData LoadUiFontData();

// The code point ranges an atlas reads: kept with it, at a fixed address.
using GlyphRanges = std::unique_ptr<ImVector<ImWchar>>;
// Adds the font at kUiFontPixels with ImGui's default ranges and `glyphs` to
// `atlas` and builds it, filling `ranges`. Null when the font does not load.
ImFont* AddUiFont(ImFontAtlas& atlas, UiFontData& data, const GlyphSet& glyphs, GlyphRanges& ranges);

struct AtlasDeleter {
  void operator()(ImFontAtlas* a) const { IM_DELETE(a); }
};
using AtlasPtr = std::unique_ptr<ImFontAtlas, AtlasDeleter>;

// The UI font made off the main thread while the window and GL start: the
// characters of the game's own texts and of every content file, and the atlas
// that holds them. Only ImFontAtlas is touched there, never an ImGui context,
// and the thread is joined (Take) before the window's ImGui context exists.
class UiFontJob {
 public:
  explicit UiFontJob(std::string contentDir);
  ~UiFontJob();
  UiFontJob(const UiFontJob&) = delete;
  UiFontJob& operator=(const UiFontJob&) = delete;

  struct Result {
    std::string contentDir;  // whose files' characters `content` holds
    GlyphSet content;        // those characters
    GlyphSet glyphs;         // the game's own and `content`: the atlas's
    UiFontData data;
    AtlasPtr atlas;          // built with `font`, or null when no font loaded
    ImFont* font = nullptr;  // inside `atlas`
    GlyphRanges ranges;
  };
  // Waits for the work; call once.
  Result Take();

 private:
  Result result_;
  std::thread worker_;
};

}  // namespace fe
