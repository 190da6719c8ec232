#pragma once
#include <string>

#include "engine/render/backend/Gl.h"

namespace fe {

// Compiles and links a program from a vertex and a fragment shader body,
// each given `version` (the "#version" line), a precision statement and
// `shared` first. A fragment body also gets the fragment preamble: it writes
// `fragColor`, and with TEXTURED defined (in `shared`) reads `uTex` at `vUv`,
// without declaring them. 0, with the compiler's or linker's log in `error`,
// when it fails.
GLuint LinkProgram(const std::string& version, const char* vs, const char* fs, std::string* error,
                   const std::string& shared = "");

}  // namespace fe
