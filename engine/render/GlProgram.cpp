/*
 * Compiles a vertex and a fragment source, links them into one GL program and sets its uniforms.
 * build() runs compile() per stage and leaves the result in id_; set() finds its uniform through
 * the cache in location(). glUniform calls write to the program in use, so use() comes before
 * set().
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {
// Returns 0 on failure, with the log written and the shader deleted; otherwise the caller must
// delete the result. The parts are joined in order, so defines reach the source but not the
// header.
GLuint compile(const char* name, GLenum type, bool desktop, const char* defines, const char* source) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {shaders::shaderHeader(desktop), defines, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log::error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, bool desktop, const char* vertexSource, const char* fragmentSource,
                      const char* defines) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, desktop, defines, vertexSource);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, desktop, defines, fragmentSource);
  // Both stages have been compiled by now, so errors in both get logged; the one that succeeded is
  // freed here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Only flags the shaders: GL keeps them while they are attached to the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(id_, len, nullptr, text.data());
    log::error(std::string("shader ") + name + " does not link: " + text.data());
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // An unknown uniform gives -1, which is cached too; glUniform calls ignore that location.
  locations_.emplace(uniform, loc);
  return loc;
}

void GlProgram::set(const char* uniform, const glm::mat4& m) {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
