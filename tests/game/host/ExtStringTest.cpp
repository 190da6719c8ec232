/*
 * Checks the ExtString helpers and the WaitFunc timers. The string helpers run from tables of
 * input and expected result, and most of those checks print the failing row's input. Tests that
 * need objects, widgets or timers build a TestWorld, whose time moves on through Frames and
 * Seconds, so a delayed call or a deferred destruction shows up after such a step. Unparsable text
 * and missing paths are expected to throw ExtStringError.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/core/Random.h"
#include "game/host/ExtString.h"
#include "game/host/WaitFunc.h"
#include "support/TestWorld.h"

namespace {

using Pieces = std::vector<std::string>;

// The separator counts as a whole: "a--b-c" at "--" keeps the single dash in "b-c". Empty pieces
// vanish, so a text made of separators alone gives an empty list, while an empty separator gives
// the text back uncut.
TEST(ExtStringSplit, AtWholeSeparatorDroppingEmptyPieces) {
  struct Case {
    const char* data;
    const char* sep;
    Pieces want;
  };
  const Case cases[] = {
      {"a,,b", ",", {"a", "b"}},
      {",a,", ",", {"a"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"a--b-c", "--", {"a", "b-c"}},
      {"abc", "abc", {}},
      {"abc", "x", {"abc"}},
      {"一，二，，三", "，", {"一", "二", "三"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtString::Split(c.data, c.sep), c.want) << c.data << " at " << c.sep;
}

// An empty text gives one empty piece whatever the length, even 0. A text with characters gives no
// pieces at all when the length is 0 or less.
TEST(ExtStringSplitByLen, CountsSixteenBitUnits) {
  struct Case {
    std::string str;
    int n;
    Pieces want;
  };
  // The emoji literals break off before "b" because a hex escape takes in every hex digit after
  // it: "\x80b" would be read as one escape.
  const Case cases[] = {
      {"abcdefg", 3, {"abc", "def", "g"}},
      {"abcdefg", 7, {"abcdefg"}},
      {"abcdefg", 100, {"abcdefg"}},
      {"abcdef", 3, {"abc", "def"}},
      {"abcdefg", 1, {"a", "b", "c", "d", "e", "f", "g"}},
      {"", 3, {""}},
      {"", 0, {""}},
      {"abc", 0, {}},
      {"abc", -2, {}},
      // Three units each: bytes would cut these characters apart.
      {"一二三四五六七", 3, {"一二三", "四五六", "七"}},
      // U+1F600 takes two units, so 4 units of "a😀b😀" are "a😀b".
      {"a\xF0\x9F\x98\x80"
       "b\xF0\x9F\x98\x80",
       4,
       {"a\xF0\x9F\x98\x80"
        "b",
        "\xF0\x9F\x98\x80"}},
      {"a\xF0\x9F\x98\x80"
       "b",
       4,
       {"a\xF0\x9F\x98\x80"
        "b"}},
      {"a\xF0\x9F\x98\x80"
       "b",
       3,
       {"a\xF0\x9F\x98\x80", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtString::SplitByLen(c.str, c.n), c.want) << c.str << " by " << c.n;
}

// The emoji is one surrogate pair, so pieces of one unit hold half a pair each and both halves
// turn into U+FFFD. The stray byte 0xFF counts as one unit, hence U+FFFD and "x" fill the first
// piece of two.
TEST(ExtStringSplitByLen, PairCutInHalfAndBadBytesBecomeReplacementCharacters) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(ExtString::SplitByLen(emoji + "x", 1), (Pieces{fffd, fffd, "x"}));
  EXPECT_EQ(ExtString::SplitByLen("\xffxy", 2), (Pieces{fffd + "x", "y"}));
}

TEST(ExtStringMarkup, ColourTags) {
  // Color appends "ff" as the alpha to the six digits it is given; ColorNGUI passes them through
  // unchanged.
  EXPECT_EQ(ExtString::Color("x", "ff0000"), "<Color=#ff0000ff>x</color>");
  EXPECT_EQ(ExtString::Color("", "00ff00"), "<Color=#00ff00ff></color>");
  EXPECT_EQ(ExtString::ColorNGUI("x", "ff0000"), "[ff0000]x[-]");
  // The rich-text reader of the UI understands what Color writes.
  fe::test::TestWorld tw;
  auto* obj = tw.world.CreateObject("Label");
  auto* text = obj->AddComponent<fe::Text>();
  text->text = "a" + ExtString::Color("b", "ff0000");
  EXPECT_EQ(text->PlainText(), "ab");
  // Run 0 is the untagged "a", run 1 the tagged "b", whose ff0000ff reads back as opaque red.
  auto runs = text->Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (fe::Color{1, 0, 0, 1}));
}

// Each component is multiplied by 255 and rounded: 0.5 gives 127.5 and so 80 hex, 0.2 gives 51 or
// 33 hex, 0.0039 gives 0.99 and so 01. Values outside 0 to 1 are clamped, and NaN becomes 00.
TEST(ExtStringMarkup, To256WritesRoundedComponentsWithoutAlpha) {
  struct Case {
    fe::Color c;
    const char* want;
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, "[ff0000]"},        {{0, 0, 0, 0}, "[000000]"},
      {{1, 1, 1, 0.5f}, "[ffffff]"},     {{0.5f, 0.2f, 0.0039f, 1}, "[803301]"},
      {{2.f, -1.f, NAN, 1}, "[ff0000]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtString::To256(c.c), c.want);
}

std::vector<std::uint8_t> Gunzip(const std::vector<std::uint8_t>& gz) {
  z_stream zs{};
  EXPECT_EQ(inflateInit2(&zs, 15 + 16), Z_OK);  // gzip only
  std::vector<std::uint8_t> out;
  std::uint8_t buf[4096];
  // zlib declares its input pointer without const, though inflate doesn't write through it.
  zs.next_in = const_cast<Bytef*>(gz.data());
  zs.avail_in = static_cast<uInt>(gz.size());
  int rc;
  // Each pass yields up to 4096 bytes. A cut-off stream ends the loop with an error code instead
  // of Z_STREAM_END, so it fails the check below rather than looping on.
  do {
    zs.next_out = buf;
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    // Only the filled part of the buffer is appended; avail_out is what inflate left unused.
    out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
  } while (rc == Z_OK);
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(zs.avail_in, 0u) << "one stream, nothing after it";
  inflateEnd(&zs);
  return out;
}

TEST(ExtStringCompress, OneGzipStreamThatInflatesBackByteForByte) {
  // The fixed seed gives the same noise on each run. Noise hardly compresses and the repeated text
  // compresses well, so both extremes are covered.
  fe::Random rnd(7);
  std::vector<std::uint8_t> noise(300000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rnd.Range(0, 256));
  std::vector<std::uint8_t> text;
  for (int i = 0; i < 2000; ++i)
    for (char ch : std::string("speed 6.5 km/h 速度 ")) text.push_back(static_cast<std::uint8_t>(ch));
  for (const auto* raw : {&noise, &text, new std::vector<std::uint8_t>{}}) {
    const auto gz = ExtString::Compress(*raw);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer, which holds for the empty
    // input too.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(gz[2], 8) << "deflate";
    EXPECT_EQ(Gunzip(gz), *raw);
    // Only the vector made with new is empty, so this frees that one and leaves the two locals
    // alone.
    if (raw->empty()) delete raw;
  }
  const auto small = ExtString::Compress(std::string_view("hello hello hello hello"));
  // The literal's array ends in a NUL that the string_view leaves out, hence the - 1.
  EXPECT_EQ(Gunzip(small),
            std::vector<std::uint8_t>(std::begin("hello hello hello hello"), std::end("hello hello hello hello") - 1));
  EXPECT_LT(ExtString::Compress(text).size(), text.size() / 10);
}

// Square brackets pass as well as round ones, spaces and a plus sign are allowed, and pieces past
// the third are ignored even when they are no numbers. Too few pieces, an empty one, a missing
// bracket, NaN or a value beyond float's range throw.
TEST(ExtStringParse, ToVector3AndToColor) {
  EXPECT_EQ(ExtString::ToVector3("(1, 2, 3)"), glm::vec3(1, 2, 3));
  EXPECT_EQ(ExtString::ToVector3("(-1.5,+2e1 , 3.25,9,x)"), glm::vec3(-1.5f, 20, 3.25f));
  EXPECT_EQ(ExtString::ToVector3("[0,0,0]"), glm::vec3(0));
  EXPECT_EQ(ExtString::ToColor("(1, 0.5, 0, 0.25)"), (fe::Color{1, 0.5f, 0, 0.25f}));
  for (const char* bad :
       {"(1,2)", "(1,,3)", "(1,2,x)", "(1,2,3", "()", "(", "", "(1 2 3)", "(1,2,1e99)", "(nan,1,2)", "(1,2,３)"}) {
    EXPECT_THROW(ExtString::ToVector3(bad), ExtStringError) << bad;
  }
  EXPECT_THROW(ExtString::ToColor("(1,2,3)"), ExtStringError);
}

TEST(ExtStringGeometry, PlaneDistanceIgnoresHeight) {
  // The x and z differences 3 and 4 give 5; the 12 units of height don't count.
  EXPECT_FLOAT_EQ(ExtString::GetPlaneDistance({0, 5, 0}, {3, -7, 4}), 5.f);
  EXPECT_FLOAT_EQ(ExtString::GetPlaneDistance({1, 0, 1}, {1, 100, 1}), 0.f);
}

TEST(ExtStringWidgets, AddOptionDatasReplacesOptionsAndRefreshesCaption) {
  fe::test::TestWorld tw;
  auto* dd = tw.world.CreateObject("List")->AddComponent<fe::Dropdown>();
  dd->options = {"old1", "old2", "old3"};
  dd->value = 1;
  dd->RefreshShownValue();
  ASSERT_EQ(dd->captionText(), "old2");
  // The selected index stays 1, so the caption moves from "old2" to the second new option.
  ExtString::AddOptionDatas(dd, {"甲", "乙"});
  EXPECT_EQ(dd->options, (Pieces{"甲", "乙"}));
  EXPECT_EQ(dd->captionText(), "乙");
  ExtString::AddOptionDatas(nullptr, {"x"});
}

// A small tree whose BG branch is inactive, so lookups can be shown to reach TextValue below it. A
// missing panel fails SetUp, and the test body is then skipped.
class ExtStringTree : public testing::Test {
 protected:
  fe::test::TestWorld tw;
  void SetUp() override {
    tw.LoadJson(R"({"name":"Tree","objects":[
      {"name":"Panel","children":[
        {"name":"Add","components":[{"type":"Button"}]},
        {"name":"BG","active":false,"children":[{"name":"TextValue","components":[{"type":"Text"}]}]}
      ]}]})");
    panel = tw.Find("Panel");
    ASSERT_TRUE(panel);
  }
  fe::SceneObject* panel = nullptr;
};

TEST_F(ExtStringTree, FindGoFollowsPathsThroughInactiveChildren) {
  EXPECT_EQ(ExtString::FindGo(panel, "BG/TextValue"), tw.Find("Panel/BG/TextValue"));
  auto list = ExtString::FindGoList(panel, {"BG/TextValue", "Add", "BG"});
  // Results come in the order of the paths asked for, not in tree order.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]->name(), "Add");
  EXPECT_EQ(list[2]->name(), "BG");
  EXPECT_TRUE(ExtString::FindGoList(panel, {}).empty());
}

TEST_F(ExtStringTree, MissingPathsThrowNamingThePath) {
  try {
    ExtString::FindGo(panel, "BG/Nope");
    FAIL() << "no throw";
  } catch (const ExtStringError& e) {
    EXPECT_NE(std::string(e.what()).find("BG/Nope"), std::string::npos);
  }
  // One missing path fails the whole list, although "Add" exists.
  EXPECT_THROW(ExtString::FindGoList(panel, {"Add", "Cut"}), ExtStringError);
  EXPECT_THROW(ExtString::FindGo(nullptr, "Add"), ExtStringError);
  EXPECT_THROW(ExtString::Binding<fe::Text>(panel, "Cut"), ExtStringError);
}

TEST_F(ExtStringTree, BindingAndGetOrCreate) {
  EXPECT_EQ(ExtString::Binding<fe::Text>(panel, "BG/TextValue"),
            tw.Find("Panel/BG/TextValue")->GetComponent<fe::Text>());
  // An object without the component gives null; a missing object throws, as the test above shows.
  EXPECT_EQ(ExtString::Binding<fe::Text>(panel, "Add"), nullptr);
  fe::SceneObject* add = tw.Find("Panel/Add");
  auto* existing = add->GetComponent<fe::Button>();
  EXPECT_EQ(ExtString::GetOrCreate<fe::Button>(add), existing);
  auto* made = ExtString::GetOrCreate<fe::Text>(add);
  ASSERT_TRUE(made);
  EXPECT_EQ(add->GetComponent<fe::Text>(), made);
  EXPECT_EQ(ExtString::GetOrCreate<fe::Text>(add), made);
}

// The Ref reads false once its object is gone, which shows that clear merely schedules the
// destruction. The panel itself survives, and clearing a childless or null object does nothing.
TEST_F(ExtStringTree, ClearDestroysEveryChildAtTheEndOfTheFrame) {
  fe::Ref<fe::SceneObject> bg(tw.Find("Panel/BG"));
  ExtString::clear(panel);
  ASSERT_TRUE(bg) << "not at once";
  tw.Frames(1);
  EXPECT_FALSE(bg);
  EXPECT_EQ(panel->childCount(), 0u);
  EXPECT_TRUE(tw.Find("Panel"));
  ExtString::clear(panel);
  ExtString::clear(nullptr);
  tw.Frames(1);
}

TEST(WaitFuncTest, CallsOnceAfterTheDelayOnGameTime) {
  fe::test::TestWorld tw;
  int calls = 0;
  WaitFunc::WaitOnSession(1.0f, [&] { ++calls; });
  tw.Seconds(0.9);
  EXPECT_EQ(calls, 0);
  tw.Seconds(0.2);
  EXPECT_EQ(calls, 1);
  tw.Seconds(2);
  EXPECT_EQ(calls, 1);
}

// One owner is destroyed halfway through the delay. Its call must be dropped, since the callback
// would otherwise receive a dead object.
TEST(WaitFuncTest, AnOwnedCallGetsItsOwnerAndIsDroppedWithIt) {
  fe::test::TestWorld tw;
  fe::SceneObject* kept = tw.world.CreateObject("kept");
  fe::SceneObject* gone = tw.world.CreateObject("gone");
  std::vector<std::string> called;
  for (fe::SceneObject* o : {kept, gone})
    WaitFunc::Wait(*o, 1.0f, [&](fe::SceneObject& owner) { called.push_back(owner.name()); });
  tw.Seconds(0.5);
  tw.world.DestroyNow(gone);
  tw.Seconds(1);
  EXPECT_EQ(called, std::vector<std::string>{"kept"});
}

TEST(WaitFuncTest, KilledSequenceNeverCalls) {
  fe::test::TestWorld tw;
  int calls = 0;
  fe::Sequence seq = WaitFunc::WaitOnSession(1.0f, [&] { ++calls; });
  tw.Seconds(0.5);
  EXPECT_TRUE(seq.IsActive());
  seq.Kill();
  tw.Seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(seq.IsActive());
}

// A null callback is allowed and its sequence simply runs out. A zero delay has fired by the end
// of the first frame.
TEST(WaitFuncTest, NoCallbackAndZeroDelay) {
  fe::test::TestWorld tw;
  fe::Sequence empty = WaitFunc::WaitOnSession(0.5f, nullptr);
  int calls = 0;
  WaitFunc::WaitOnSession(0, [&] { ++calls; });
  tw.Frames(1);
  EXPECT_EQ(calls, 1);
  tw.Seconds(1);
  EXPECT_FALSE(empty.IsActive());
}

}  // namespace
