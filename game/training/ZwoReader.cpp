/*
 * Turns the XML of a workout file into a WorkoutPlan, or into one line of text saying why not.
 * Read checks the size, parses, and picks out the name, sport and workout; Step then turns each
 * element below the workout into steps, which join the plan through Add, and Texts places the
 * messages on the workout's clock. total_ is that clock: the summed length of the steps added so
 * far. A Refusal thrown at any depth ends the reading, and ReadZwo drops the half-built plan.
 */
#include "game/training/ZwoReader.h"

#include <fmt/format.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <pugixml.hpp>

namespace {

// Why a file was refused; thrown inside the reader only and turned into the
// error text at its edge.
struct Refusal {
  std::string text;
};

// Serves one file: plan and total_ only grow. It keeps a view of the text, which must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view xml) : xml_(xml) {}

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const auto end = xml_.begin() + std::min<size_t>(static_cast<size_t>(offset), xml_.size());
    return 1 + static_cast<int>(std::count(xml_.begin(), end, '\n'));
  }
  [[noreturn]] void Refuse(const pugi::xml_node& n, const std::string& why) const {
    throw Refusal{fmt::format("line {}: {}: {}", LineOf(n.offset_debug()), n.name(), why)};
  }

  // Attribute names are matched without regard to case: files in the wild
  // write both "Duration" and "duration".
  static pugi::xml_attribute Attr(const pugi::xml_node& n, const char* name) {
    // The first match wins. With none, the empty attribute returned tests as false, which callers
    // use to tell a missing attribute from a bad one.
    for (auto a : n.attributes())
      if (strcasecmp(a.name(), name) == 0) return a;
    return {};
  }

  // An absent attribute gives nullopt, but one that is present and malformed or outside lo to hi
  // (both included) refuses the file, so a typing error is not taken for a default.
  std::optional<double> Number(const pugi::xml_node& n, const char* name, double lo, double hi,
                               const char* what) const {
    const auto a = Attr(n, name);
    if (!a) return std::nullopt;
    std::string_view v = a.value();
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    double d = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // The whole text must be used up, so "60s" is refused. The finite test is needed because
    // from_chars accepts "nan", which would pass both range comparisons.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < lo || d > hi)
      Refuse(n, fmt::format("{} \"{}\" is not {}", a.name(), a.value(), what));
    return d;
  }
  double Required(const pugi::xml_node& n, const char* name, double lo, double hi, const char* what) const {
    if (auto d = Number(n, name, lo, hi, what)) return *d;
    Refuse(n, fmt::format("{} is missing", name));
  }
  double Duration(const pugi::xml_node& n, const char* name = "Duration") const {
    const double d = Required(n, name, 0, kMaxWorkoutSeconds, "a number of seconds up to a day");
    // The range check above lets 0 through, so it is refused here. Each step therefore has a
    // length, and step starts strictly rise.
    if (!(d > 0)) Refuse(n, fmt::format("{} must be above 0 seconds", name));
    return d;
  }
  double Power(const pugi::xml_node& n, const char* name) const {
    return Required(n, name, 0, 5, "a fraction of the threshold from 0 to 5");
  }
  std::optional<double> OptionalPower(const pugi::xml_node& n, const char* name) const {
    return Number(n, name, 0, 5, "a fraction of the threshold from 0 to 5");
  }
  std::optional<int> Cadence(const pugi::xml_node& n, const char* name = "Cadence") const {
    // Fractions are rounded to the nearest whole number: "89.6" becomes 90.
    if (auto c = Number(n, name, 0, 250, "a cadence from 0 to 250 a minute")) return static_cast<int>(std::lround(*c));
    return std::nullopt;
  }

  // The messages below a step, at their offsets from `start`.
  void Texts(const pugi::xml_node& step, double start, double length) {
    for (auto c : step.children()) {
      if (c.type() != pugi::node_element) continue;
      if (strcasecmp(c.name(), "textevent") != 0) Refuse(c, fmt::format("is not something a {} holds", step.name()));
      WorkoutText t;
      // Offsets in the file count from the step, those in the plan from the workout: 20 s into a
      // step that starts at 300 is stored as 320.
      t.at = start + Required(c, "timeoffset", 0, length, "a number of seconds within its step");
      t.duration = Number(c, "duration", 0, 3600, "a number of seconds up to an hour").value_or(10);
      const auto m = Attr(c, "message");
      if (!m || !*m.value()) Refuse(c, "message is missing");
      t.message = m.value();
      if (plan.texts.size() >= kMaxWorkoutTexts) Refuse(c, fmt::format("more than {} messages", kMaxWorkoutTexts));
      plan.texts.push_back(std::move(t));
    }
  }

  // The one way into plan.steps, so both limits hold for repeated blocks as well. It moves total_,
  // and n serves only to name the element in a refusal.
  void Add(const pugi::xml_node& n, WorkoutStep s) {
    if (plan.steps.size() >= kMaxWorkoutSteps) Refuse(n, fmt::format("more than {} steps", kMaxWorkoutSteps));
    total_ += s.duration;
    if (total_ > kMaxWorkoutSeconds) Refuse(n, "the workout runs longer than a day");
    plan.steps.push_back(s);
  }

  void Step(const pugi::xml_node& n) {
    using Kind = WorkoutStep::Kind;
    const std::string name = n.name();
    // Must be read before Add moves total_ past this step, since the messages are placed from its
    // start.
    const double start = total_;
    WorkoutStep s;
    s.cadence = Cadence(n);
    auto ranged = [&](Kind k) {
      s.kind = k;
      s.duration = Duration(n);
      // A ramp written with one Power holds it.
      const auto one = OptionalPower(n, "Power");
      const auto low = OptionalPower(n, "PowerLow");
      const auto high = OptionalPower(n, "PowerHigh");
      if (!low && !one) Refuse(n, "PowerLow is missing");
      if (!high && !one) Refuse(n, "PowerHigh is missing");
      // Each end falls back to Power by itself: Power 0.6 with PowerHigh 0.9 climbs from 0.6 to
      // 0.9. The ends are not sorted, so a PowerLow above PowerHigh makes a falling ramp.
      s.low = low ? *low : *one;
      s.high = high ? *high : *one;
    };
    // Step names must match in case, unlike attribute names.
    if (name == "Warmup") {
      ranged(Kind::Warmup);
    } else if (name == "Cooldown") {
      ranged(Kind::Cooldown);
    } else if (name == "Ramp") {
      ranged(Kind::Ramp);
    } else if (name == "SteadyState") {
      s.kind = Kind::SteadyState;
      s.duration = Duration(n);
      const auto one = OptionalPower(n, "Power");
      const auto low = OptionalPower(n, "PowerLow");
      if (!one && !low) Refuse(n, "Power is missing");
      s.low = s.high = one ? *one : *low;
    } else if (name == "FreeRide" || name == "MaxEffort") {
      // No power is read for these two kinds; hasTarget is false for them, so low and high go
      // unused.
      s.kind = name == "FreeRide" ? Kind::FreeRide : Kind::MaxEffort;
      s.duration = Duration(n);
    } else if (name == "IntervalsT") {
      const double repeat = Required(n, "Repeat", 1, 500, "a whole number from 1 to 500");
      if (repeat != std::floor(repeat)) Refuse(n, "Repeat is not a whole number");
      const int repeats = static_cast<int>(repeat);
      WorkoutStep on, off;
      on.kind = off.kind = Kind::Interval;
      on.duration = Duration(n, "OnDuration");
      off.duration = Duration(n, "OffDuration");
      on.low = on.high = Power(n, "OnPower");
      off.low = off.high = Power(n, "OffPower");
      on.cadence = s.cadence;
      off.cadence = Cadence(n, "CadenceResting");
      on.repeats = off.repeats = repeats;
      // The block is written out in full, ending with an off half. Repeat 3 adds six steps, and
      // each half counts toward the step limit.
      for (int i = 1; i <= repeats; ++i) {
        on.repeat = off.repeat = i;
        Add(n, on);
        Add(n, off);
      }
      // Offsets run across the whole block, not one repeat: with 60 s on and 30 s off, a message
      // at 100 s falls in the second on half.
      Texts(n, start, total_ - start);
      return;
    } else {
      Refuse(n, "is not a workout step this game knows");
    }
    Add(n, s);
    Texts(n, start, s.duration);
  }

  void Read() {
    // Checked before parsing, so an oversized file costs no parsing work.
    if (xml_.size() > kMaxZwoBytes) throw Refusal{fmt::format("the file is larger than {} bytes", kMaxZwoBytes)};
    pugi::xml_document doc;
    const auto r = doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) throw Refusal{fmt::format("line {}: not well-formed XML: {}", LineOf(r.offset), r.description())};
    const pugi::xml_node root = doc.document_element();
    if (!root || std::string_view(root.name()) != "workout_file")
      throw Refusal{fmt::format("line {}: {}: the file's root must be workout_file", LineOf(root.offset_debug()),
                                root ? root.name() : "(none)")};
    pugi::xml_node workout;
    for (auto c : root.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string_view n = c.name();
      if (n == "name") {
        plan.name = c.text().get();
      } else if (n == "description") {
        plan.description = c.text().get();
      } else if (n == "sportType") {
        // The text must match exactly. A file without this element keeps the plan's default, Bike.
        const std::string_view sport = c.text().get();
        if (sport == "bike")
          plan.sport = WorkoutPlan::Sport::Bike;
        else if (sport == "run")
          plan.sport = WorkoutPlan::Sport::Run;
        else
          Refuse(c, fmt::format("\"{}\" is neither bike nor run", sport));
      } else if (n == "workout") {
        // An empty node tests as false, so workout doubles as the mark that one was already found.
        if (workout) Refuse(c, "a second workout in one file");
        workout = c;
      }
      // Other elements (author, tags, category...) describe the file and do
      // not change how it plays.
    }
    if (!workout) Refuse(root, "has no workout");
    // Steps are read only after the whole root was walked, so it does not matter whether the name
    // or sport stands before or after the workout.
    for (auto c : workout.children())
      if (c.type() == pugi::node_element) Step(c);
    if (plan.steps.empty()) Refuse(workout, "has no steps");
  }

  WorkoutPlan plan;

 private:
  std::string_view xml_;
  double total_ = 0;
};

}  // namespace

std::optional<WorkoutPlan> ReadZwo(std::string_view xml, std::string& error) {
  Reader reader(xml);
  try {
    reader.Read();
  } catch (const Refusal& r) {
    // Written only on refusal; after a success the caller's string is as it was.
    error = r.text;
    return std::nullopt;
  }
  // A step's messages may stand in any order in the file, while WorkoutDriver::Message stops at
  // the first one still to come. The stable sort keeps file order for equal times, so the last
  // written is the one shown.
  std::stable_sort(reader.plan.texts.begin(), reader.plan.texts.end(),
                   [](const WorkoutText& a, const WorkoutText& b) { return a.at < b.at; });
  // The plan is a member of reader, not a local of its own, so without the move it would be
  // copied.
  return std::move(reader.plan);
}
