#include "game/state/StaticState.h"

#include <algorithm>
#include <mutex>

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<StaticState*> all;
};

// Function-local, so it is there for the first static that registers,
// whichever file's initialisation runs first.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

StaticState::StaticState(const char* name) : name_(name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.all.push_back(this);
}

StaticState::~StaticState() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::erase(r.all, this);
}

void StaticState::ResetAll() {
  // A copy, so a reset that touches another static (a first use registers
  // it) does not walk a list that is growing under it.
  for (StaticState* s : [] {
         Registry& r = TheRegistry();
         std::lock_guard lock(r.mutex);
         return r.all;
       }())
    s->Reset();
}

std::vector<const StaticState*> StaticState::All() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return {r.all.begin(), r.all.end()};
}
