// JSON form of the host link's records: ExtString::J2o, Jd2o and O2j.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/host/ExtString.h"
#include "game/host/Records.h"

namespace {

using nlohmann::json;

// One public field of a record: its JSON key and the member it sets. The
// table order is the declaration order, which O2j writes.
template <class T>
struct JsonField {
  std::string_view name;
  std::variant<OptText T::*, float T::*, int T::*, bool T::*> member;
};

template <class T>
struct RecordTable;

template <>
struct RecordTable<StageBean> {
  static constexpr std::string_view name = "StageBean";
  static std::span<const JsonField<StageBean>> fields() {
    static const JsonField<StageBean> f[] = {
        {"speed", &StageBean::speed},
        {"distance", &StageBean::distance},
        {"elapsedTime", &StageBean::elapsedTime},
        {"slop", &StageBean::slop},
        {"expendedEnergy", &StageBean::expendedEnergy},
        {"heartRate", &StageBean::heartRate},
        {"cadence", &StageBean::cadence},
        {"resistance", &StageBean::resistance},
        {"stepCount", &StageBean::stepCount},
    };
    return f;
  }
};

template <>
struct RecordTable<UserData> {
  static constexpr std::string_view name = "UserData";
  static std::span<const JsonField<UserData>> fields() {
    static const JsonField<UserData> f[] = {
        {"userName", &UserData::userName},
        {"sex", &UserData::sex},
        {"machineTypeIndex", &UserData::machineTypeIndex},
    };
    return f;
  }
};

template <>
struct RecordTable<SceneInfo> {
  static constexpr std::string_view name = "SceneInfo";
  static std::span<const JsonField<SceneInfo>> fields() {
    static const JsonField<SceneInfo> f[] = {
        {"endPoint", &SceneInfo::endPoint},
        {"pointDistance", &SceneInfo::pointDistance},
        {"ghost", &SceneInfo::ghost},
    };
    return f;
  }
};

template <>
struct RecordTable<ControlData> {
  static constexpr std::string_view name = "ControlData";
  static std::span<const JsonField<ControlData>> fields() {
    static const JsonField<ControlData> f[] = {{"command", &ControlData::command}};
    return f;
  }
};

// Unknown members may hold nested values, which are skipped; deeper than
// kMaxRecordDepth the text is refused, so that nothing downstream ever walks
// such a value.
constexpr int kMaxDepth = kMaxRecordDepth;

// The wanted JSON kind of a member, for the failure reason.
template <class T>
const char* expected(const JsonField<T>& f) {
  switch (f.member.index()) {
    case 0:
      return "a string or null";
    case 1:
      return "a number";
    case 2:
      return "an integer in the 32-bit range";
    default:
      return "true or false";
  }
}

// Streams the members of the top-level object into a record, in order of
// appearance (duplicates included, the last one wins). The SAX interface is
// the only one of the library that sees every member and builds no tree.
template <class T>
class RecordReader {
 public:
  T record;
  std::string error;
  std::string cut;  // the text members cut to kMaxRecordText, with their lengths

  bool null() {
    if (!topMember()) return outer("null");
    if (auto* m = std::get_if<OptText T::*>(&field_->member)) {
      (record.*(*m)).reset();
      return true;
    }
    return mismatch("null");
  }
  bool boolean(bool v) {
    if (!topMember()) return outer("a boolean");
    if (auto* m = std::get_if<bool T::*>(&field_->member)) {
      record.*(*m) = v;
      return true;
    }
    return mismatch("a boolean");
  }
  bool number_integer(json::number_integer_t v) {
    return integer(v >= std::numeric_limits<int>::min(), v <= std::numeric_limits<int>::max(), static_cast<double>(v),
                   static_cast<int>(v));
  }
  bool number_unsigned(json::number_unsigned_t v) {
    return integer(true, v <= static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max()),
                   static_cast<double>(v), static_cast<int>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    if (!topMember()) return outer("a number");
    if (auto* m = std::get_if<float T::*>(&field_->member)) return setFloat(*m, v);
    if (std::holds_alternative<int T::*>(field_->member)) return mismatch("a real number");
    return mismatch("a number");
  }
  bool string(json::string_t& v) {
    if (!topMember()) return outer("a string");
    if (auto* m = std::get_if<OptText T::*>(&field_->member)) {
      if (v.size() > kMaxRecordText) {
        cut += fmt::format("{}\"{}\" ({} bytes)", cut.empty() ? "" : ", ", field_->name, v.size());
        v.resize(fe::utf8::WholePrefix(v, kMaxRecordText));
      }
      record.*(*m) = std::move(v);
      return true;
    }
    return mismatch("a string");
  }
  bool binary(json::binary_t&) { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (topMember()) return mismatch("an object");
    return enter();
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return fail("the text is a JSON array, not an object");
    if (topMember()) return mismatch("an array");
    return enter();
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(json::string_t& k) {
    if (depth_ == 1) field_ = find(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    // The library's message quotes the text read so far, which may be huge or
    // not UTF-8: report the place only.
    return fail(fmt::format("not well-formed JSON (at byte {})", position));
  }

 private:
  int depth_ = 0;
  const JsonField<T>* field_ = nullptr;

  static const JsonField<T>* find(std::string_view k) {
    for (auto& f : RecordTable<T>::fields())
      if (f.name == k) return &f;
    return nullptr;
  }
  // A scalar that is the value of a known member of the top-level object.
  // Scalars inside skipped values, or of unknown members, are ignored.
  bool topMember() const { return depth_ == 1 && field_; }
  bool outer(const char* what) {
    if (depth_ == 0) return fail(fmt::format("the text is {}, not a JSON object", what));
    return true;
  }
  bool enter() {
    if (++depth_ > kMaxDepth) return fail(fmt::format("nested deeper than {} levels", kMaxDepth));
    return true;
  }
  bool integer(bool aboveMin, bool belowMax, double asDouble, int asInt) {
    if (!topMember()) return outer("a number");
    if (auto* m = std::get_if<int T::*>(&field_->member)) {
      if (!aboveMin || !belowMax)
        return fail(fmt::format("member \"{}\" is outside the 32-bit integer range", field_->name));
      record.*(*m) = asInt;
      return true;
    }
    if (auto* m = std::get_if<float T::*>(&field_->member)) return setFloat(*m, asDouble);
    return mismatch("a number");
  }
  bool setFloat(float T::*m, double v) {
    // A finite double beyond the float range has no float value (and would be
    // undefined behaviour to convert).
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      return fail(fmt::format("member \"{}\" is outside the 32-bit float range", field_->name));
    record.*m = static_cast<float>(v);
    return true;
  }
  bool mismatch(const char* got) {
    return fail(fmt::format("member \"{}\" holds {}; expected {}", field_->name, got, expected(*field_)));
  }
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
};

bool blank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

// Iterative, so that it is safe on any depth (dump and copy are recursive).
bool deeperThan(const json& root, int limit) {
  std::vector<std::pair<const json*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    auto [v, d] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (d > limit) return true;
    for (const auto& child : *v) stack.emplace_back(&child, d + 1);
  }
  return false;
}

// The shortest text that reads back as the same float, as a JSON number.
json floatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  const std::string text = fmt::format("{}", f);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

}  // namespace

template <class T>
std::shared_ptr<T> ExtString::J2o(std::string_view data, std::string& error) {
  error.clear();
  if (blank(data)) {
    error = "empty text";
    return nullptr;
  }
  // The library's reader takes a NUL byte for the end of the input, so
  // "{...}\0garbage" would pass; a raw NUL is never well-formed JSON.
  if (const size_t nul = data.find('\0'); nul != std::string_view::npos) {
    error = fmt::format("not well-formed JSON (a NUL byte at byte {})", nul);
    return nullptr;
  }
  RecordReader<T> reader;
  const bool ok = json::sax_parse(data.begin(), data.end(), &reader);
  if (!ok) {
    error = reader.error.empty() ? "not well-formed JSON" : reader.error;
    return nullptr;
  }
  if (!reader.cut.empty())
    fe::log::Line(fmt::format("{}: text members longer than {} bytes cut to it at a whole character: {}",
                              RecordTable<T>::name, kMaxRecordText, reader.cut));
  return std::make_shared<T>(std::move(reader.record));
}

template <class T>
std::shared_ptr<T> ExtString::J2o(std::string_view data) {
  std::string error;
  auto r = J2o<T>(data, error);
  if (!r) fe::log::Line(fmt::format("{} not decoded: {}", RecordTable<T>::name, error));
  return r;
}

template <class T>
std::shared_ptr<T> ExtString::Jd2o(const json& node) {
  if (deeperThan(node, kMaxDepth)) {
    fe::log::Line(fmt::format("{} not decoded: nested deeper than {} levels", RecordTable<T>::name, kMaxDepth));
    return nullptr;
  }
  const std::string text = node.dump(-1, ' ', false, json::error_handler_t::replace);
  fe::log::Line(text);
  return J2o<T>(text);
}

template <class T>
std::string ExtString::O2j(const T& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto& f : RecordTable<T>::fields()) {
    const std::string key(f.name);
    std::visit(
        [&](auto member) {
          const auto& v = record.*member;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, OptText>) {
            out[key] = v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
          } else if constexpr (std::is_same_v<V, float>) {
            out[key] = floatJson(v);
          } else {
            out[key] = v;
          }
        },
        f.member);
  }
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

#define FITGAME_RECORD_JSON(T)                                                   \
  template std::shared_ptr<T> ExtString::J2o<T>(std::string_view);               \
  template std::shared_ptr<T> ExtString::J2o<T>(std::string_view, std::string&); \
  template std::shared_ptr<T> ExtString::Jd2o<T>(const nlohmann::json&);         \
  template std::string ExtString::O2j<T>(const T&);

FITGAME_RECORD_JSON(StageBean)
FITGAME_RECORD_JSON(UserData)
FITGAME_RECORD_JSON(SceneInfo)
FITGAME_RECORD_JSON(ControlData)
