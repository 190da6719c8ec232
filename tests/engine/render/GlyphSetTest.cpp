// The glyphs the UI font is built with: every shown character beyond ASCII,
// from scenes, content files and run-time texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/GlyphSet.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

TEST(GlyphSetTest, DecodesUtf8AndSkipsAsciiAndBadBytes) {
  struct Case {
    std::string text;
    GlyphSet expected;
  } cases[] = {
      {"speed 8.5", {}},
      {"速度", {0x901F, 0x5EA6}},
      {"é", {0xE9}},
      {"\xF0\x9F\x8F\x83", {0x1F3C3}},  // four bytes
      {"a\xE9\x80z", {}},               // cut short
      {"\xFF\xFE"
       "距",
       {0x8DDD}},                      // bytes that start nothing
      {"\xE9\x80\x9F\xE9", {0x901F}},  // a broken tail
      // Not characters at all, so no font has them: a surrogate, an
      // overlong U+0080, a value above U+10FFFF, a five-byte form.
      {"\xED\xA0\x80\xE0\x82\x80\xF4\x90\x80\x80\xF8\x88\x80\x80\x80", {}},
  };
  for (auto& c : cases) {
    GlyphSet s;
    AddGlyphs(c.text, s);
    EXPECT_EQ(s, c.expected) << c.text;
  }
}

TEST(GlyphSetTest, SceneTextsIncludeInactiveLabelsAndDropdownOptions) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"T","objects":[
    {"name":"A","active":false,"components":[{"type":"Text","text":"<color=#ff0000ff>暂停</color>"}]},
    {"name":"B","components":[{"type":"Dropdown","options":["跑"]}]}]})");
  GlyphSet s;
  AddSceneGlyphs(tw.world.activeScene(), s);
  EXPECT_EQ(s, (GlyphSet{0x6682, 0x505C, 0x8DD1}));
}

TEST(GlyphSetTest, ContentFilesGiveTheirStringsAndBadFilesAreSkipped) {
  const auto dir = std::filesystem::temp_directory_path() / "glyphset_test";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "a.json") << R"({"name":"场","objects":[{"name":"x","text":["景"]}]})";
  std::ofstream(dir / "scenes" / "bad.json") << "{ not json 坏";
  std::ofstream(dir / "scenes" / "cut.json") << R"({"name":"断")";
  std::ofstream(dir / "scenes" / "badutf8.json") << "{\"name\":\"\xE6\x96 错\"}";
  std::ofstream(dir / "scenes" / "lone.json") << R"({"name":"\uD83D 孤"})";
  // Escapes are the characters they stand for; an escaped backslash is not one.
  std::ofstream(dir / "prefabs.json") << R"({"\u6D4B":["\\u4E00 \uD83D\uDE00", "\"引\""]})";
  std::ofstream(dir / "notes.txt") << "忽略";
  GlyphSet s{0x573A};  // what the set held already stays
  AddContentGlyphs(dir.string(), s);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(s, (GlyphSet{0x573A, 0x666F, 0x6D4B, 0x1F600, 0x5F15}));
}

TEST(GlyphSetTest, FirstExistingFontWins) {
  const auto file = std::filesystem::temp_directory_path() / "glyphset_font.ttc";
  std::ofstream(file) << "x";
  auto found = FindFont({{"/nonexistent/a.ttc", 0}, {file.string(), 2}, {file.string(), 3}});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->face, 2);
  EXPECT_FALSE(FindFont({{"/nonexistent/a.ttc", 0}}));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace fe
