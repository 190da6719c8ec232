/*
 * Lays copies of random templates one after another, each set to the previous copy's end marker.
 * State carries over between calls: lastGo is what the next tile joins on to, and each logging
 * flag silences its kind of fault after the first report.
 */
#include "game/endless/TileChain.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
void Once(bool& done, const fe::Component& owner, const std::string& text) {
  if (done) return;
  done = true;
  fe::log::From(owner, text);
}
}  // namespace

fe::SceneObject* TileChain::LayNext(const fe::Component& owner,
                                    const std::vector<fe::Ref<fe::SceneObject>>& templates) {
  if (templates.empty()) {
    Once(noTemplatesLogged, owner, "no tile templates (AllTP is empty); no road is laid");
    return nullptr;
  }
  const int pick = fe::Random::Engine().Range(0, static_cast<int>(templates.size()));
  const fe::SceneObject* original = templates[static_cast<size_t>(pick)].get();
  fe::SceneObject* tile = fe::Instantiate(original);
  // lastGo is left alone here, so the next tile that succeeds joins the last one really laid and
  // the skipped one leaves no gap.
  if (!tile) {
    Once(deadTemplateLogged, owner, "tile template " + std::to_string(pick) + " is missing; that tile is skipped");
    return nullptr;
  }
  tile->SetActive(true);
  // Tells the very first tile, which has nothing to join, from a later one whose predecessor is
  // gone; lastGo is null in both cases.
  if (laidAny) {
    const fe::SceneObject* previous = lastGo.get();
    const fe::SceneObject* end = previous ? previous->FindChild(kEndMarker) : nullptr;
    if (end) {
      tile->transform().setPosition(end->transform().position());
      tile->transform().setRotation(end->transform().rotation());
    } else {
      Once(noEndLogged, owner,
           previous
               ? "tile " + previous->name() + " has no " + kEndMarker + "; the next tile stands where its template does"
               : std::string("the last tile is gone; the next tile stands where its template does"));
    }
  }
  laidAny = true;
  lastGo.reset(tile);
  return tile;
}
