/*
 * Compiles a vertex and a fragment shader and links them into one program object. Build reports
 * the first stage that fails and leaves no shader or program behind in that case, so id() stays 0.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace lc::gl {
namespace {

// Returns 0 on failure, which is never a valid shader name, with the driver's log in `error`.
GLuint Compile(GLenum stage, const char* source, const char* name, std::string& error) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte keeps log.data() a terminated string when the driver has no log.
    std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vs, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return false;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // A shader attached to a program is only marked for deletion and goes away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    error = std::string(name) + " program: " + log.data();
    glDeleteProgram(id_);
    // Keeps the destructor from deleting the same name again.
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace lc::gl
