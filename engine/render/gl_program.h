#pragma once
// A linked GLSL program (internal to the OpenGL backend; needs a current context).
#include <string>

#include <epoxy/gl.h>

namespace lc::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with `error` holding the driver's log, prefixed with `name`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace lc::gl
