// The UI font made while the window starts: the job gathers the content's
// characters and the game's own, and builds an atlas that holds them; the
// font file is mapped once and read from memory.
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/backend/UiFont.h"

namespace fe {
namespace {

namespace fs = std::filesystem;

// A content folder with one scene file whose only CJK text is 跑步机.
struct TinyContent {
  TinyContent() {
    dir = fs::temp_directory_path() / ("uifont-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "A.json")
        << R"({"name":"A","objects":[{"name":"L","components":[{"type":"Text","text":"跑步机"}]}]})";
    std::ofstream(dir / "scenes" / "Broken.json") << R"({"name":"B", "objects": [ "丢)";
  }
  ~TinyContent() { fs::remove_all(dir); }
  fs::path dir;
};

TEST(UiFont, TheJobHoldsTheContentsAndTheGamesCharactersAndBuildsThemIntoTheAtlas) {
  TinyContent content;
  UiFontJob job(content.dir.string());
  UiFontJob::Result r = job.Take();
  EXPECT_EQ(r.contentDir, content.dir.string());
  GlyphSet game;
  AddGameGlyphs(game);
  for (uint32_t cp : game) EXPECT_TRUE(r.glyphs.count(cp)) << cp;
  EXPECT_EQ(r.content, (GlyphSet{0x8DD1u, 0x6B65u, 0x673Au}));  // 跑步机
  for (uint32_t cp : r.content) EXPECT_TRUE(r.glyphs.count(cp)) << cp;
  EXPECT_FALSE(r.glyphs.count(0x4E22u)) << "a file that is not JSON adds nothing";  // 丢

  if (!FindFont(CjkFontCandidates())) {
    EXPECT_FALSE(r.atlas);
    GTEST_SKIP() << "no CJK font installed: no atlas to check";
  }
  ASSERT_TRUE(r.atlas);
  ASSERT_TRUE(r.font);
  EXPECT_TRUE(r.atlas->IsBuilt());
  for (uint32_t cp : {0x8DD1u, 0x6B65u, 0x673Au, 0x660Eu})  // 跑步机, and 明 from the players' names
    EXPECT_NE(r.font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr) << cp;
  EXPECT_EQ(r.font->FindGlyphNoFallback(0x4E22), nullptr);
}

TEST(UiFont, TheFontFileIsMappedWholeAndAMissingOneIsEmpty) {
  TinyContent content;
  const fs::path file = content.dir / "scenes" / "A.json";
  UiFontData data(FontFile{file.string(), 0});
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data.size(), fs::file_size(file));
  EXPECT_EQ(std::string(static_cast<const char*>(data.bytes()), 9), R"({"name":")");

  UiFontData moved(std::move(data));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(moved.size(), fs::file_size(file));
  EXPECT_EQ(moved.file().path, file.string());

  EXPECT_TRUE(UiFontData(FontFile{(content.dir / "none.ttf").string(), 0}).empty());
  std::ofstream(content.dir / "empty.ttf");
  EXPECT_TRUE(UiFontData(FontFile{(content.dir / "empty.ttf").string(), 0}).empty());
}

}  // namespace
}  // namespace fe
