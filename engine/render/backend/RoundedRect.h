#pragma once
#include <imgui.h>

namespace fe {

// Fills a rectangle with rounded corners into `dl`, with a one-pixel soft
// edge. ImGui's own rounded fill is a fan from one corner: every triangle
// spans the whole rectangle, which a software rasteriser pays for many times
// over. Here the inside is one rectangle, the four sides and corners are
// small pieces around it, and no two pieces overlap, so a translucent panel
// shows no seams.
void FillRoundedRect(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color, float radius);

// Segments per quarter circle of radius `r` pixels (enough that the arc is
// within a third of a pixel of the circle).
int CornerSegments(float r);

}  // namespace fe
