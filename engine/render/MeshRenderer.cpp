/*
 * Checks a renderer's settings when it awakes and logs everything that will be drawn differently
 * from what was asked, joined into one message. Nothing is changed or refused. The registration
 * below exposes the fields by name, but not uvs and texture.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/Mesh.h"
#include "engine/render/SurfaceDetail.h"

namespace fe {
void MeshRenderer::Awake() {
  std::string error;
  if (!mesh::IsKnownShape(mesh)) {
    error = "unknown mesh \"" + mesh + "\"; drawing a box";
  } else if (mesh == "custom") {
    // Built only for its error text; the mesh itself is thrown away.
    BuildMesh(*this, &error);  // bad triangles, a texture that cannot be drawn
  }
  // Appends, since a shape problem may already be in the message.
  if (!detail.empty() && !FindSurfaceDetail(detail))
    error += (error.empty() ? "" : "; ") + ("unknown detail \"" + detail + "\"; drawn in its plain colour");
  if (!error.empty()) log::From(*this, error);
}
}  // namespace fe

using fe::MeshRenderer;
FE_REGISTER(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size)
      .Field("color", &MeshRenderer::color)
      .Field("visible", &MeshRenderer::visible)
      .Field("unlit", &MeshRenderer::unlit)
      .Field("detail", &MeshRenderer::detail)
      .Field("points", &MeshRenderer::points)
      .Field("width", &MeshRenderer::width)
      .Field("loop", &MeshRenderer::loop)
      .Field("vertices", &MeshRenderer::vertices)
      .Field("indices", &MeshRenderer::indices)
      .Field("cullBackFaces", &MeshRenderer::cullBackFaces)
      .Field("depthPush", &MeshRenderer::depthPush);
}
