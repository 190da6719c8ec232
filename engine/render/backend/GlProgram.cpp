#include "engine/render/backend/GlProgram.h"

namespace fe {
namespace {

// What every fragment shader declares: its one output and, in a textured
// variant, the texture (unit 0) and the coordinates its vertex shader hands on.
const char* kFragmentPreamble = R"(
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D uTex;
in vec2 vUv;
#endif
)";

// Keeps a failed shader's or program's log in `error`, deletes it, gives 0.
GLuint failed(GLuint id, void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*destroy)(GLuint),
              std::string* error) {
  char buf[2048] = {};
  // A log past 2047 characters is cut to leave room for the terminating null.
  getLog(id, sizeof buf, nullptr, buf);
  if (error) *error = buf;
  destroy(id);
  return 0;
}

GLuint compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  return ok ? s : failed(s, glGetShaderInfoLog, glDeleteShader, error);
}

}  // namespace

GLuint LinkProgram(const std::string& version, const char* vs, const char* fs, std::string* error,
                   const std::string& shared) {
  // Desktop GLSL accepts (and ignores) precision statements from 1.30 on.
  const std::string head = version + "\nprecision highp float;\n" + shared;
  GLuint v = compile(GL_VERTEX_SHADER, head + vs, error);
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, head + kFragmentPreamble + fs, error) : 0;
  if (!f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  return ok ? p : failed(p, glGetProgramInfoLog, glDeleteProgram, error);
}

}  // namespace fe
