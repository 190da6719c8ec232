// Colours written as hex: the one reader that scene files and rich-text
// colour tags share, and the scene field that lets the '#' be left out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/ColorText.h"
#include "engine/core/FieldTraits.h"

namespace fe {
namespace {

// Six digits leave alpha at 1 and eight give it in the last pair: "0000fF80" ends in 0x80, which
// is 128, so alpha is 128 / 255.
TEST(ColorText, ReadsSixOrEightHexDigitsOfEitherCase) {
  struct Case {
    const char* digits;
    std::optional<Color> want;
  };
  const Case cases[] = {
      {"ff0000", Color{1, 0, 0, 1}},
      {"00FF00", Color{0, 1, 0, 1}},
      {"0000fF80", Color{0, 0, 1, 128 / 255.f}},
      {"336699cc", Color{0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 0xcc / 255.f}},
      {"00000000", Color::Clear()},
      {"", std::nullopt},
      {"f00", std::nullopt},  // no short form
      {"ff00", std::nullopt},
      {"ff00000", std::nullopt},
      {"ff0000ff0", std::nullopt},
      {"#ff0000", std::nullopt},  // the marker is the caller's to strip
      {"gg0000", std::nullopt},
      {"ff00z0", std::nullopt},
      {"ff0000f ", std::nullopt},
      {"-f0000", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Color> got = ColorFromHex(c.digits);
    // Stops the test on a mismatch, so the dereferences below only happen when both sides hold a
    // colour.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.digits << '"';
    if (got) {
      EXPECT_EQ(*got, *c.want) << c.digits;
    }
  }
}

// Colours hold no links to other objects, so the context passed to load can drop whatever it is
// given.
struct NoLinks : LoadContext {
  void deferLink(const std::string&, std::function<void(SceneObject*, Component*)>) override {}
};

TEST(ColorText, SceneFieldTakesTextWithOrWithoutTheMarkerOrNumbers) {
  struct Case {
    const char* json;
    Color want;
    const char* error;  // empty: accepted
  };
  // A wrong length or marker and a bad digit give different messages. "##ff0000" loses one '#' and
  // still has seven characters, so it gets the format message.
  const Case cases[] = {
      {R"("#ff000080")", {1, 0, 0, 128 / 255.f}, ""}, {R"("00ff00")", {0, 1, 0, 1}, ""},
      {R"([0.5, 0.25, 1])", {0.5f, 0.25f, 1, 1}, ""}, {R"("#f00")", {}, "expected a colour #rrggbb or #rrggbbaa"},
      {R"("#ff00zz")", {}, "bad colour code ff00zz"}, {R"("##ff0000")", {}, "expected a colour #rrggbb or #rrggbbaa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    NoLinks links;
    // 9 is outside every expected colour, so a load that returned without writing the field would
    // fail.
    Color got{9, 9, 9, 9};
    try {
      FieldTraits<Color>::load(got, nlohmann::json::parse(c.json), links);
      EXPECT_STREQ(c.error, "");
      EXPECT_EQ(got, c.want);
    } catch (const FieldError& e) {
      // An accepted case that throws fails here, because its expected text is empty.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace fe
