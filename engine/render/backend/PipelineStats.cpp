/*
 * Counts submitted primitives and shaded fragments with a ring of GL query pairs. Begin collects
 * what its slot measured earlier and starts both queries on it; End stops them, marks the slot
 * pending and moves on. The two must be called in pairs, and both do nothing unless Init
 * succeeded.
 */
#include "engine/render/backend/PipelineStats.h"

#include <cstring>

namespace fe {
namespace {

bool HasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i)
    if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        e && std::strcmp(e, name) == 0)
      return true;
  return false;
}

}  // namespace

PipelineStats::~PipelineStats() {
  if (!ready_) return;
  glDeleteQueries(kSlots, primitives_);
  glDeleteQueries(kSlots, fragmentsQ_);
}

bool PipelineStats::Init() {
  if (!HasExtension("GL_ARB_pipeline_statistics_query")) return false;
  glGenQueries(kSlots, primitives_);
  glGenQueries(kSlots, fragmentsQ_);
  ready_ = true;
  return true;
}

void PipelineStats::Begin() {
  if (!ready_) return;
  // The oldest slot is reused: take its figures first if they are in.
  if (pending_[slot_]) {
    GLuint available = 0;
    // Asking for availability does not block. If the result is not in yet, the previous figures
    // stay and the new query overwrites this one.
    glGetQueryObjectuiv(fragmentsQ_[slot_], GL_QUERY_RESULT_AVAILABLE, &available);
    if (available) {
      GLuint64 p = 0, f = 0;
      glGetQueryObjectui64v(primitives_[slot_], GL_QUERY_RESULT, &p);
      glGetQueryObjectui64v(fragmentsQ_[slot_], GL_QUERY_RESULT, &f);
      triangles_ = static_cast<double>(p);
      fragments_ = static_cast<double>(f);
    }
  }
  glBeginQuery(GL_PRIMITIVES_SUBMITTED_ARB, primitives_[slot_]);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragmentsQ_[slot_]);
}

void PipelineStats::End() {
  if (!ready_) return;
  glEndQuery(GL_PRIMITIVES_SUBMITTED_ARB);
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  pending_[slot_] = true;
  // With three slots the order is 0, 1, 2, 0, so a result is looked at three frames after it was
  // started.
  slot_ = (slot_ + 1) % kSlots;
}

}  // namespace fe
