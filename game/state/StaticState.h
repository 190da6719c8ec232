#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

// One piece of the game's process-wide state. Each registers itself as it is
// constructed (a static member at static initialisation, a function's static
// on its first use) and leaves the registry as it is destroyed, so
// ResetGameState (game/GameState.h) reaches every one without a list kept by
// hand. Declare statics with the kinds below, never as a bare fe::Ref,
// fe::Event or value: the statics check (scripts/check_game_statics.cmake)
// fails on one that is not.
class StaticState {
 public:
  StaticState(const StaticState&) = delete;
  StaticState& operator=(const StaticState&) = delete;

  // How the test and the log name it ("MainUI::_this").
  const char* name() const { return name_; }
  // Back to how a process starts.
  virtual void Reset() = 0;
  // True while it holds something only a reset lets go of: a link to an
  // object (alive or already destroyed), a handler, an installed service.
  // Plain values (a flag, a record) hold none of these.
  virtual bool Holds() const = 0;

  // Resets every registered static, in registration order.
  static void ResetAll();
  // Every registered static, for the tests.
  static std::vector<const StaticState*> All();

 protected:
  explicit StaticState(const char* name);
  ~StaticState();

 private:
  const char* name_;
};

// A static link to a component (a screen's `instance`, `_this`): set in
// Awake, absent once its target is destroyed, and cleared by a reset.
template <class T>
class StaticRef final : public fe::Ref<T>, public StaticState {
 public:
  explicit StaticRef(const char* name) : StaticState(name) {}
  StaticRef& operator=(T* target) {
    this->reset(target);
    return *this;
  }
  void Reset() override { this->reset(); }
  bool Holds() const override { return this->wasSet(); }
};

// A static event list; a reset removes every handler, owned or not.
template <class... Args>
class StaticEvent final : public fe::Event<Args...>, public StaticState {
 public:
  explicit StaticEvent(const char* name) : StaticState(name) {}
  void Reset() override { this->Clear(); }
  bool Holds() const override { return !this->empty(); }
};

// A static slot for a service the app installs (the machine's
// capabilities, the workout log); empty at process start.
template <class T>
class StaticSlot final : public StaticState {
 public:
  explicit StaticSlot(const char* name) : StaticState(name) {}
  std::shared_ptr<T>& get() { return value_; }
  const std::shared_ptr<T>& get() const { return value_; }
  void Reset() override { value_.reset(); }
  bool Holds() const override { return value_ != nullptr; }

 private:
  std::shared_ptr<T> value_;
};

// The reset of plain static values kept together (a record's fields, a
// flag): define one beside their definitions, in the same source file.
class StaticReset final : public StaticState {
 public:
  StaticReset(const char* name, void (*reset)()) : StaticState(name), reset_(reset) {}
  void Reset() override { reset_(); }
  bool Holds() const override { return false; }

 private:
  void (*reset_)();
};
