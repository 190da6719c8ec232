#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

// A caller's mistake in an ExtString operation: a path that does not exist,
// a text that is not the expected form. Thrown so that the mistake surfaces
// with its reason instead of crashing the process.
struct ExtStringError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Small operations on texts, colours, vectors, JSON records and scene-tree
// lookups, shared by every screen and actor.
class ExtString {
 public:
  // ---- JSON records (StageBean, UserData, SceneInfo, ControlData) ----

  // Decodes a JSON object into a new record; null on failure. The first form
  // writes the reason to the log, the second hands it to the caller instead
  // (so that the caller can write one line of its own).
  template <class T>
  static std::shared_ptr<T> J2o(std::string_view data);
  template <class T>
  static std::shared_ptr<T> J2o(std::string_view data, std::string& error);
  // Logs the value's JSON text, then decodes that text as J2o does. Values
  // nested deeper than the decoder accepts are refused before they are
  // written out.
  template <class T>
  static std::shared_ptr<T> Jd2o(const nlohmann::json& node);
  // The record as one JSON object: fields in declaration order, absent texts
  // as null.
  template <class T>
  static std::string O2j(const T& record);

  // ---- scene tree: paths are child names joined by "/" below `go` ----

  // Throws ExtStringError when the path does not exist.
  static fe::SceneObject* FindGo(const fe::SceneObject* go, std::string_view name);
  static std::vector<fe::SceneObject*> FindGoList(const fe::SceneObject* go, const std::vector<std::string>& arrNam);
  // The T on the object at `name` (which must exist), or null when it has none.
  template <class T>
  static T* Binding(const fe::SceneObject* go, std::string_view name) {
    return FindGo(go, name)->GetComponent<T>();
  }
  template <class T>
  static T* GetOrCreate(fe::SceneObject* go) {
    if (!go) throw ExtStringError("GetOrCreate: no object");
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  // Destroys every child of `go` at the end of the frame.
  static void clear(fe::SceneObject* go);

  // ---- texts (lengths in 16-bit text units) ----

  // Pieces between occurrences of the whole text `spStr`; empty pieces are dropped.
  static std::vector<std::string> Split(std::string_view data, std::string_view spStr);
  // Consecutive pieces of `separatorCharNum` units; the last holds the rest.
  static std::vector<std::string> SplitByLen(std::string_view str, int separatorCharNum);
  // Rich-text colour tags: colorCode is six hex digits (rrggbb).
  static std::string Color(std::string_view s, std::string_view colorCode);
  static std::string ColorNGUI(std::string_view s, std::string_view colorCode);
  // "[rrggbb]" in lowercase hex; alpha is not written.
  static std::string To256(const fe::Color& color);
  // One complete gzip stream (deflate, default level).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> rawData);
  static std::vector<std::uint8_t> Compress(std::string_view rawData);
  // "(x, y, z)" and "(r, g, b, a)": the first and last unit are dropped, the
  // rest split at ",". Throws ExtStringError on fewer pieces or a non-number.
  static glm::vec3 ToVector3(std::string_view data);
  static fe::Color ToColor(std::string_view data);

  // ---- widgets and geometry ----

  static void AddOptionDatas(fe::Dropdown* option, const std::vector<std::string>& arr);
  // Distance in the horizontal plane; heights are ignored.
  static float GetPlaneDistance(const glm::vec3& p1, const glm::vec3& p2);

 private:
  // Mode labels kept for the host's mode names; nothing reads them yet.
  static const std::vector<std::string> sparModeEnumStr;
};
