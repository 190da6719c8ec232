#pragma once
// Core-profile prototypes; the functions come from libGL (GLVND), which
// dispatches to whatever context SDL made current (GLX or EGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
