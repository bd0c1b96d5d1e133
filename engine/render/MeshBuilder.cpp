/*
 * Builds meshes out of simple solids. Each shape method appends vertices through add() and faces
 * through triangle() to the same two lists, and build() copies these into a Mesh, so one mesh can
 * hold several shapes. The transform and colour in force are baked in as vertices are added, so
 * set them before a shape; the transform also decides the winding. Faces wind so that cross(b - a,
 * c - a) points out, and the shapes are centred on the transform's origin.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kTwoPi = glm::two_pi<float>();
int atLeast(int v, int min) { return v < min ? min : v; }

// A box's faces: normal, and two in-face axes u, v with cross(v, u) = normal so a, a+v, a+u+v, a+u
// winds out.
struct Face {
  glm::vec3 n, u, v;
};
constexpr Face kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};
}  // namespace

void MeshBuilder::setTransform(const glm::mat4& m) {
  transform_ = m;
  // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1)
  // multiplies a normal's x by 0.5. A negative determinant, as from scale (-1, 1, 1), means
  // mirroring.
  normalTransform_ = glm::inverseTranspose(glm::mat3(m));
  mirrored_ = glm::determinant(glm::mat3(m)) < 0;
}

void MeshBuilder::setTransform(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  setTransform(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
               glm::scale(glm::mat4(1.0f), scale));
}

std::uint32_t MeshBuilder::add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  Vertex v;
  v.position = glm::vec3(transform_ * glm::vec4(p, 1.0f));
  glm::vec3 tn = normalTransform_ * n;
  v.normal = glm::dot(tn, tn) > 0 ? glm::normalize(tn) : glm::vec3(0, 1, 0);
  v.color = color_;
  v.uv = uv;
  vertices_.push_back(v);
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // A mirroring transform turns the winding over; swap to keep faces pointing out.
  if (mirrored_) std::swap(b, c);
  indices_.insert(indices_.end(), {a, b, c});
}

// Corners go round the outline in order; the split runs from a to c.
void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// Expects (rows + 1) * (columns + 1) vertices from first on, row by row. With 4 columns a row
// holds 5, so (1, 2) is first + 7. Faces point along cross(row step, column step).
void MeshBuilder::grid(std::uint32_t first, int rows, int columns) {
  auto at = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) quad(at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
}

// Each face has its own four vertices, 24 in all, so normals stay flat and edges hard.
void MeshBuilder::box(glm::vec3 size) {
  glm::vec3 h = size * 0.5f;
  for (const Face& f : kBoxFaces) {
    glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    std::uint32_t a = add(c - u - v, f.n, {0, 0});
    std::uint32_t b = add(c - u + v, f.n, {0, 1});
    std::uint32_t d = add(c + u + v, f.n, {1, 1});
    std::uint32_t e = add(c + u - v, f.n, {1, 0});
    // cross(b - a, d - a) = cross(2v, 2u + 2v) = 4 cross(v, u) = normal direction.
    quad(a, b, d, e);
  }
}

// Lays a flat grid on each face of the box, then moves each point to distance r from an inner box
// that is smaller by r on every side. Faces share no vertices, but points on a common edge land in
// the same place up to rounding.
void MeshBuilder::roundedBox(glm::vec3 size, float radius, int segments, float cellSize) {
  glm::vec3 h = size * 0.5f;
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r <= 0) {
    box(size);
    return;
  }
  segments = atLeast(segments, 1);
  // Grid coordinates along one side of a face: the rounding at each end, one flat span between.
  auto coords = [&](float half) {
    std::vector<float> t;
    for (int i = 0; i <= segments; ++i)
      t.push_back(-half + r * (1.0f - std::cos(glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(segments))));
    // Half 1, r 0.25, segments 2 and cellSize 0.5 give flat 1.5 and 3 cells, so t is -1, -0.927,
    // -0.75, -0.25, 0.25, 0.75, 0.927, 1. The 1e-4 keeps rounding noise from adding a cell when
    // the division comes out even.
    float flat = 2.0f * (half - r);
    int cells = cellSize > 0 && std::isfinite(cellSize) ? std::min(64, static_cast<int>(std::ceil(flat / cellSize - 1e-4f))) : 1;
    for (int i = 1; i < cells; ++i) t.push_back(-half + r + flat * static_cast<float>(i) / static_cast<float>(cells));
    for (int i = 0; i <= segments; ++i)
      t.push_back(half - r + r * std::sin(glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(segments)));
    return t;
  };
  glm::vec3 inner = h - glm::vec3(r);
  for (const Face& f : kBoxFaces) {
    float hu = glm::dot(glm::abs(f.u), h), hv = glm::dot(glm::abs(f.v), h), hn = glm::dot(glm::abs(f.n), h);
    std::vector<float> us = coords(hu), vs = coords(hv);
    std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (size_t iu = 0; iu < us.size(); ++iu)
      for (size_t iv = 0; iv < vs.size(); ++iv) {
        glm::vec3 p = f.n * hn + f.u * us[iu] + f.v * vs[iv];
        // The nearest point of the inner box. With half sizes 1 and r 0.25, corner (1, 1, 1) has
        // core 0.75 and normal 0.577 on each axis, so the vertex lands at 0.894. Over the flat
        // span d runs along f.n and p stays put.
        glm::vec3 core = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - core;
        glm::vec3 n = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : f.n;
        add(core + n * r, n, {static_cast<float>(iu) / static_cast<float>(us.size() - 1),
                              static_cast<float>(iv) / static_cast<float>(vs.size() - 1)});
      }
    // Stepping v before u winds as cross(v, u) = n.
    int rows = static_cast<int>(us.size()) - 1, cols = static_cast<int>(vs.size()) - 1;
    auto at = [&](int iu, int iv) { return first + static_cast<std::uint32_t>(iu * (cols + 1) + iv); };
    for (int iu = 0; iu < rows; ++iu)
      for (int iv = 0; iv < cols; ++iv) quad(at(iu, iv), at(iu, iv + 1), at(iu + 1, iv + 1), at(iu + 1, iv));
  }
}

// The rim has segments + 1 vertices, the last on top of the first, so b = a + 1 needs no wrap.
// segments is a divisor here, and the callers clamp it to at least 3.
void MeshBuilder::disc(glm::vec3 center, float radius, float y, bool up, int segments) {
  glm::vec3 n{0, up ? 1.0f : -1.0f, 0};
  std::uint32_t mid = add(center + glm::vec3(0, y, 0), n, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i <= segments; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    add(center + glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius), n,
        {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t a = first + static_cast<std::uint32_t>(i), b = a + 1;
    // Angle grows from +x towards +z: cross(a - mid, b - mid) points down.
    if (up) triangle(mid, b, a);
    else triangle(mid, a, b);
  }
}

void MeshBuilder::cylinder(float radius, float height, int segments) {
  segments = atLeast(segments, 3);
  float hy = height * 0.5f;
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  // The seam is doubled, since u has to be 0 on one side of it and 1 on the other.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float a = kTwoPi * t;
    glm::vec3 n{std::cos(a), 0, std::sin(a)};
    add(n * radius + glm::vec3(0, -hy, 0), n, {t, 0});
    add(n * radius + glm::vec3(0, hy, 0), n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t b0 = first + static_cast<std::uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // cross(t0 - b0, b1 - b0) = cross(up, tangent) points out.
    quad(b0, t0, t1, b1);
  }
  // The caps add their own rim vertices, because their normals run along y and the side's point
  // outwards.
  disc({0, 0, 0}, radius, hy, true, segments);
  disc({0, 0, 0}, radius, -hy, false, segments);
}

void MeshBuilder::cone(float radius, float height, int segments) {
  segments = atLeast(segments, 3);
  float hy = height * 0.5f;
  // The side's normal rises by radius / height: radius 1 and height 2 give (1, 0.5, 0) before
  // normalizing, perpendicular to the side's line (-1, 2, 0). The max() prevents division by a
  // zero height.
  float slope = radius / std::max(height, 1e-6f);
  for (int i = 0; i < segments; ++i) {
    float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    float am = (a0 + a1) * 0.5f;
    auto normalAt = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };
    std::uint32_t p0 = add({std::cos(a0) * radius, -hy, std::sin(a0) * radius}, normalAt(a0), {0, 0});
    std::uint32_t p1 = add({std::cos(a1) * radius, -hy, std::sin(a1) * radius}, normalAt(a1), {1, 0});
    // One tip per segment, with the normal of the segment's middle; a single shared tip could hold
    // only one normal.
    std::uint32_t tip = add({0, hy, 0}, normalAt(am), {0.5f, 1});
    triangle(p0, tip, p1);
  }
  disc({0, 0, 0}, radius, -hy, false, segments);
}

void MeshBuilder::sphere(float radius, int segments, int rings) {
  segments = atLeast(segments, 3);
  rings = atLeast(rings, 2);
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  // The first and last rings collapse onto the poles, where one triangle of each quad has no area.
  // Rows climb and columns turn from +x to +z, so grid() winds out.
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / static_cast<float>(rings);
    float polar = glm::pi<float>() * v;  // 0 at the bottom pole
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = kTwoPi * u;
      glm::vec3 n{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
      add(n * radius, n, {u, v});
    }
  }
  grid(first, rings, segments);
}

void MeshBuilder::capsule(float radius, float height, int segments, int rings) {
  segments = atLeast(segments, 3);
  rings = atLeast(rings, 2) & ~1;  // even, so the equator is a ring
  if (rings < 2) rings = 2;
  // height includes the caps: radius 0.5 and height 2 move each half by 0.5, reaching y = -1 and
  // 1. A height of 2 * radius or less gives a sphere.
  float offset = std::max(height * 0.5f - radius, 0.0f);
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  int total = rings + 1;  // the equator ring appears twice: once per half
  for (int r = 0; r <= total; ++r) {
    // With rings 4, r runs from 0 to 5 and maps to sphere rings 0, 1, 2, 2, 3, 4. The quads
    // between the two equators form the straight side.
    int ringOnSphere = r <= rings / 2 ? r : r - 1;
    float polar = glm::pi<float>() * static_cast<float>(ringOnSphere) / static_cast<float>(rings);
    float y = r <= rings / 2 ? -offset : offset;
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = kTwoPi * u;
      glm::vec3 n{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
      add(n * radius + glm::vec3(0, y, 0), n, {u, static_cast<float>(r) / static_cast<float>(total)});
    }
  }
  grid(first, total, segments);
}

void MeshBuilder::plane(float width, float depth, int subdivisions) {
  subdivisions = atLeast(subdivisions, 1);
  std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
  for (int r = 0; r <= subdivisions; ++r)
    for (int c = 0; c <= subdivisions; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(subdivisions);
      float v = static_cast<float>(r) / static_cast<float>(subdivisions);
      add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  // Rows along +z, columns along +x: (r, c) → (r+1, c) → (r+1, c+1) winds as cross(z, x) = +y.
  grid(first, subdivisions, subdivisions);
}

// Copies the lists, so the builder keeps its contents and can go on adding; each call returns a
// separate Mesh with a new id.
MeshPtr MeshBuilder::build() const { return std::make_shared<const Mesh>(vertices_, indices_); }

}  // namespace engine
