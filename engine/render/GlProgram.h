#pragma once
// A linked GLSL program with its uniform locations looked up by name once.
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links, with `defines` ("#define X 1\n" lines) ahead of both sources; on failure
  // logs the compiler's message under `name` and returns false.
  bool build(const char* name, bool desktop, const char* vertexSource, const char* fragmentSource,
             const char* defines = "");
  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  GLint location(const char* uniform);
  void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
  void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
  void set(const char* uniform, glm::vec2 v) { glUniform2f(location(uniform), v.x, v.y); }
  void set(const char* uniform, glm::vec3 v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
  void set(const char* uniform, const glm::mat4& m);

 private:
  GLuint id_ = 0;
  std::unordered_map<const char*, GLint> locations_;  // keyed by the literal's address
};

}  // namespace engine
