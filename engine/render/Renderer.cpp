#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshLevels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleDrawer.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowCulling.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

struct BatchKey {
  std::uint64_t mesh;
  std::uint64_t texture;
  bool receiveShadows;
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    return std::hash<std::uint64_t>()(k.mesh * 1000003u ^ (k.texture << 1) ^ (k.receiveShadows ? 1u : 0u));
  }
};

struct SortedInstance {
  float depth;
  InstanceData data;
};

// Instances of one mesh with one texture: a single draw call in each pass.
struct Batch {
  MeshPtr mesh;  // cleared when the batch empties, so gone meshes can be freed
  TexturePtr texture;
  bool receiveShadows = true;
  std::vector<SortedInstance> instances;
  std::vector<InstanceData> shadowInstances;
  std::vector<InstanceData> keptInstances;   // still casters, when the kept map is drawn anew or mended
  std::vector<InstanceData> addedInstances;  // still casters new to the kept map, drawn into it whole
  std::uint32_t keptMends = 0;               // the kept map's mends (bits) its kept instances cross
  float nearest = 0;                    // view depth of the nearest instance's centre
  size_t offset = 0, shadowOffset = 0, keptOffset = 0, addedOffset = 0;  // bytes into the instance buffer
};

void fillInstance(InstanceData& d, const glm::mat4& model, const MeshRenderer& r) {
  std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
  const Material& m = r.material;
  d.color[0] = m.color.r;
  d.color[1] = m.color.g;
  d.color[2] = m.color.b;
  d.color[3] = m.color.a;
  d.emissiveWeight[0] = m.emissive.r;
  d.emissiveWeight[1] = m.emissive.g;
  d.emissiveWeight[2] = m.emissive.b;
  d.emissiveWeight[3] = r.mesh->blendShapeCount() > 0 ? r.blendShapeWeight(0) / 100.0f : 0.0f;
}

bool sphereVisible(const FrustumPlanes& planes, glm::vec3 center, float radius) {
  for (const Plane& p : planes)
    if (p.signedDistance(center) < -radius) return false;
  return true;
}

glm::vec3 rgb(glm::vec4 c) { return {c.r, c.g, c.b}; }

}  // namespace

struct Renderer::Impl {
  Engine& engine;
  RendererSettings settings;
  bool desktop = true;
  std::string description;
  int width = 0, height = 0;

  // Mesh programs by kind: textured (1) and shadowed (2) or not.
  enum LitVariant { kPlain = 0, kTextured = 1, kShadowed = 2 };
  GlProgram lit[4];
  GlProgram depth, sky;
  GpuMeshes meshes;
  TextureCache textures;
  RenderTargets targets;
  ShadowMap shadowMap;
  bool shadowsAvailable = false;
  ParticleDrawer particles;
  GLuint emptyVertexArray = 0;
  // Per-instance data of the main pass (0) and the shadow pass (1).
  struct InstanceBuffer {
    GLuint name = 0;
    size_t capacity = 0;
    void upload(const std::vector<std::uint8_t>& bytes) {
      glBindBuffer(GL_ARRAY_BUFFER, name);
      if (bytes.size() > capacity) {
        capacity = bytes.size() * 3 / 2 + 4096;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
      }
      if (!bytes.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    }
  } instanceBuffers[2];

  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  std::vector<Batch> batches;
  std::vector<size_t> order;        // batches with instances in view this frame, nearest first
  std::vector<size_t> shadowOrder;  // batches with shadow casters this frame
  std::vector<size_t> keptOrder;    // batches with still casters for the kept map
  std::vector<size_t> addedOrder;   // batches with casters new to the kept map
  std::vector<std::uint8_t> upload;
  std::vector<RenderOverlay*> overlays;
  RenderStats stats;
  long frames = 0;
  Environment defaults;  // used when the scene has none

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl() {
    if (emptyVertexArray) glDeleteVertexArrays(1, &emptyVertexArray);
    for (InstanceBuffer& b : instanceBuffers)
      if (b.name) glDeleteBuffers(1, &b.name);
  }

  bool init(int w, int h) {
    desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description = std::string(ver ? ver : "?") + " / " + (renderer ? renderer : "?");
    if (version < (desktop ? 33 : 30)) {
      log::error("renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context offers " + description);
      return false;
    }
    if (settings.adaptToSoftwareRenderer && isSoftwareRenderer(renderer ? renderer : "")) {
      settings.msaaSamples = 0;
      settings.shadowMapSize = std::min(settings.shadowMapSize, 1024);
      settings.shadowTaps = 1;
      settings.keepStillShadows = true;
      log::info("renderer: software rasteriser (" + description + "): no MSAA, 1024 shadow map, one shadow tap");
    }
    using namespace shaders;
    const std::string shadowed = "#define SHADOWED 1\n#define SHADOW_TAPS " + std::to_string(settings.shadowTaps > 1 ? 4 : 1) + "\n";
    const std::string texturedShadowed = "#define TEXTURED 1\n" + shadowed;
    if (!lit[kPlain].build("lit", desktop, kLitVertex, kLitFragment) ||
        !lit[kTextured].build("lit textured", desktop, kLitVertex, kLitFragment, "#define TEXTURED 1\n") ||
        !lit[kShadowed].build("lit shadowed", desktop, kLitVertex, kLitFragment, shadowed.c_str()) ||
        !lit[kTextured | kShadowed].build("lit textured shadowed", desktop, kLitVertex, kLitFragment,
                                          texturedShadowed.c_str()) ||
        !depth.build("depth", desktop, kDepthVertex, kDepthFragment) ||
        !sky.build("sky", desktop, kSkyVertex, kSkyFragment) || !particles.create(desktop))
      return false;
    glGenVertexArrays(1, &emptyVertexArray);
    for (InstanceBuffer& b : instanceBuffers) glGenBuffers(1, &b.name);
    textures.init();
    if (settings.shadowMapSize > 0) shadowsAvailable = shadowMap.create(std::clamp(settings.shadowMapSize, 64, 8192));
    keepStill = shadowsAvailable && settings.keepStillShadows && keptMap.create(shadowMap.size());
    resize(w, h);
    return true;
  }

  void resize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
    targets.create(width, height, settings.msaaSamples, settings.presentToWindow);
  }

  Batch& batchFor(const MeshPtr& mesh, const MeshRenderer& r) {
    const TexturePtr& tex = r.material.texture;
    BatchKey key{mesh->id(), tex ? tex->id() : 0, r.receiveShadows};
    auto it = batchIndex.find(key);
    if (it == batchIndex.end()) {
      it = batchIndex.emplace(key, batches.size()).first;
      batches.emplace_back();
    }
    Batch& b = batches[it->second];
    if (!b.mesh) {
      b.mesh = mesh;
      b.texture = tex;
      b.receiveShadows = r.receiveShadows;
    }
    return b;
  }

  // Uploads the meshes of renderers made since the last frame, with their coarser levels, and makes
  // their batches, so that nothing is uploaded or allocated when an object first shows in play
  // (a pooled car's broken parts, a level of detail first chosen).
  std::uint64_t renderersPrepared = 0;
  void prepareNewRenderers() {
    if (MeshRenderer::madeCount() == renderersPrepared) return;
    renderersPrepared = MeshRenderer::madeCount();
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
      if (r->liveEngine() != &engine || !r->mesh || r->mesh->indices().empty()) continue;
      prepare(r->mesh, *r);
      for (const Mesh::Level& level : r->mesh->coarserLevels())
        if (level.mesh && !level.mesh->indices().empty()) prepare(level.mesh, *r);
    }
  }
  void prepare(const MeshPtr& mesh, const MeshRenderer& r) {
    meshes.get(mesh);
    Batch& b = batchFor(mesh, r);
    constexpr size_t kFewInstances = 8;
    b.instances.reserve(kFewInstances);
    b.shadowInstances.reserve(kFewInstances);
    b.keptInstances.reserve(kFewInstances);
  }

  // A mesh in front of the camera or the sun this frame.
  struct Candidate {
    const MeshRenderer* renderer;
    InstanceData data;
    glm::vec3 center;
    float radius;
    float scale;  // the largest axis scale
    bool visible;
    bool inLight;  // inside the shadow map's volume
  };
  std::vector<Candidate> candidates;

  // The kept shadow map of still casters (RendererSettings::keepStillShadows): every still caster
  // in the map's volume, whether or not its shadow reaches the view, so that one missing from the
  // volume's casters has either moved or left the volume.
  struct KeptCaster {
    const MeshRenderer* renderer;
    std::uint64_t stamp;  // of its world pose
    std::uint64_t mesh;   // the level drawn
    float weight;         // of its blend shape
    glm::vec2 across;     // the middle of its bounds across the light, in metres
    glm::vec2 reach;      // and how far they reach from it: long walls and rows are thin one way
    bool operator<(const KeptCaster& o) const { return std::less<const MeshRenderer*>()(renderer, o.renderer); }
  };
  struct ShadowCaster {
    const Candidate* candidate;
    const MeshPtr* mesh;
    KeptCaster kept;
    bool reachesView;  // drawn when not taken from the kept map
    bool inKeptMap;
    bool addToKept;  // still, and not in the kept map yet: drawn into it whole
  };
  static constexpr long kSettleFrames = 8;
  ShadowMap keptMap;
  bool keepStill = false;
  bool keptValid = false;  // keptMap holds `kept` as seen through keptVolume
  bool useKept = false, redrawKept = false;  // this frame
  // Mending the kept map: the whole texels the volume has moved by since it was drawn, and the
  // rectangles to clear and draw again (x0, y0, x1, y1 in texels): the strips the old map does not
  // cover, and where casters that have moved or gone since stood.
  static constexpr size_t kMaxMends = 8;
  glm::ivec2 keptShift{0};
  std::array<glm::ivec4, kMaxMends> keptMends{};
  size_t keptMendCount = 0;
  bool mendKept = false;
  ShadowVolume keptVolume, lastVolume;
  std::vector<KeptCaster> kept;  // sorted by renderer
  std::vector<std::uint8_t> keptFound;  // this frame, beside kept
  std::vector<ShadowCaster> casters;
  std::array<std::uint64_t, kSettleFrames> newestStamps{};
  std::uint64_t settledStamp = 0;
  // The lowest visible shadow receiver of the last frame: the shadow map is fitted above it.
  float lastFloorY = -std::numeric_limits<float>::infinity();

  // What decides which meshes go into the shadow map.
  struct ShadowCasting {
    ShadowVolume volume;
    FrustumPlanes light;     // the map's volume
    FrustumPlanes shadowed;  // the view up to the shadow distance
    glm::vec3 travel{0.0f, -1.0f, 0.0f};
    float texel = 0.0f;  // metres per shadow-map texel
  };

  // How detailed meshes must be this frame.
  struct DetailNeed {
    float allowedErrorPerDepth = 0.0f;  // metres a mesh may stray per metre of depth; 0: whole meshes
    float nearClip = 0.0f;
  };

  // Culls every mesh against the view and the sun, and sorts the shadow casters into batches.
  void gatherShadowCasters(const FrustumPlanes& view, const ShadowCasting* shadow, const DetailNeed& detail) {
    for (Batch& b : batches) {
      b.instances.clear();
      b.shadowInstances.clear();
      b.keptInstances.clear();
      b.addedInstances.clear();
      b.keptMends = 0;
    }
    candidates.clear();
    float floorY = std::numeric_limits<float>::infinity();  // lowest visible shadow receiver
    for (const MeshRenderer* r : MeshRenderer::enabledRenderers()) {
      if (r->object().engine() != &engine || !r->mesh || r->mesh->indices().empty()) continue;
      glm::mat4 model = r->transform().localToWorld();
      const Bounds& bounds = r->mesh->bounds();
      glm::vec3 center = glm::vec3(model * glm::vec4(bounds.center(), 1.0f));
      float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2]))});
      float radius = glm::length(bounds.extents()) * scale;
      bool visible = sphereVisible(view, center, radius);
      if (!visible) ++stats.culled;
      if (visible && r->receiveShadows) floorY = std::min(floorY, lowestPoint(model, bounds.center(), bounds.extents()));
      bool inLight = shadow && r->castShadows && sphereVisible(shadow->light, center, radius);
      if (!visible && !inLight) continue;
      Candidate& c = candidates.emplace_back(Candidate{r, {}, center, radius, scale, visible, inLight});
      fillInstance(c.data, model, *r);
    }
    shadowOrder.clear();
    keptOrder.clear();
    addedOrder.clear();
    lastFloorY = floorY;
    if (!shadow) {
      keptValid = false;
      return;
    }
    casters.clear();
    std::uint64_t newest = 0;
    for (const Candidate& c : candidates) {
      if (!c.inLight) continue;
      // Only shadows that can land on something in view are worth drawing.
      bool reaches = shadowCanReachView(shadow->shadowed, c.center, c.radius, shadow->travel, floorY);
      if (!reaches && !keepStill) continue;
      const MeshPtr& whole = c.renderer->mesh;
      const MeshPtr& mesh = detail.allowedErrorPerDepth > 0 ? coarsestWithin(whole, shadow->texel / c.scale) : whole;
      if (mesh != whole && reaches) ++stats.coarser;
      std::uint64_t stamp = c.renderer->transform().worldChangeStamp();
      newest = std::max(newest, stamp);
      // The bounds' box seen from the light: its middle moved, its half sides through the rotation's magnitudes.
      const Bounds& bounds = whole->bounds();
      glm::mat4 lightModel = shadow->volume.view * glm::make_mat4(c.data.model);
      glm::vec2 across(lightModel * glm::vec4(bounds.center(), 1.0f));
      glm::mat3 turn(lightModel);
      glm::vec3 e = bounds.extents();
      glm::vec2 reach = glm::abs(glm::vec2(turn[0])) * e.x + glm::abs(glm::vec2(turn[1])) * e.y + glm::abs(glm::vec2(turn[2])) * e.z;
      casters.push_back({&c, &mesh, {c.renderer, stamp, mesh->id(), c.data.emissiveWeight[3], across, reach}, reaches, false, false});
    }
    chooseKeptUse(shadow->volume, newest);
    for (ShadowCaster& sc : casters) {
      Batch& b = batchFor(*sc.mesh, *sc.candidate->renderer);
      bool still = sc.kept.stamp <= settledStamp;
      if (redrawKept && still) b.keptInstances.push_back(sc.candidate->data);
      else if (std::uint32_t mends = mendKept && sc.inKeptMap ? keptMendsCrossed(sc.kept) : 0) {
        b.keptInstances.push_back(sc.candidate->data);
        b.keptMends |= mends;
      }
      else if (sc.addToKept) b.addedInstances.push_back(sc.candidate->data);
      if (sc.inKeptMap || sc.addToKept || (redrawKept && still)) {
        if (sc.reachesView) ++stats.keptShadowInstances;
      } else if (sc.reachesView) {
        b.shadowInstances.push_back(sc.candidate->data);
      }
    }
    if (redrawKept) {
      kept.clear();
      for (const ShadowCaster& sc : casters)
        if (sc.kept.stamp <= settledStamp) kept.push_back(sc.kept);
      std::sort(kept.begin(), kept.end());
    }
    for (size_t i = 0; i < batches.size(); ++i) {
      if (!batches[i].shadowInstances.empty()) shadowOrder.push_back(i);
      if (!batches[i].keptInstances.empty()) keptOrder.push_back(i);
      if (!batches[i].addedInstances.empty()) addedOrder.push_back(i);
    }
    upload.clear();
    auto append = [&](const std::vector<InstanceData>& list) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(list.data());
      upload.insert(upload.end(), bytes, bytes + list.size() * sizeof(InstanceData));
    };
    for (size_t i : shadowOrder) {
      batches[i].shadowOffset = upload.size();
      append(batches[i].shadowInstances);
    }
    for (size_t i : keptOrder) {
      batches[i].keptOffset = upload.size();
      append(batches[i].keptInstances);
    }
    for (size_t i : addedOrder) {
      batches[i].addedOffset = upload.size();
      append(batches[i].addedInstances);
    }
    instanceBuffers[1].upload(upload);
  }

  // Whether this frame's shadow map starts from the kept map of still casters (useKept), and
  // whether that map is drawn anew first (redrawKept) or mended (mendKept: shifted, rectangles of
  // it drawn again, casters added). Still: not moved in kSettleFrames frames.
  void chooseKeptUse(const ShadowVolume& volume, std::uint64_t newestStamp) {
    useKept = redrawKept = mendKept = false;
    keptMendCount = 0;
    // The newest stamp seen kSettleFrames frames ago: casters stamped no later have kept still since.
    std::uint64_t& slot = newestStamps[static_cast<size_t>(frames % kSettleFrames)];
    settledStamp = slot;
    slot = newestStamp;
    // A light that turns or a volume that grows would redraw the kept map every frame.
    bool lightSteady = volume.shiftOf(lastVolume);
    lastVolume = volume;
    if (!keepStill || !lightSteady) {
      keptValid = false;
      return;
    }
    const int n = volume.mapSize;
    keptShift = volume.centre - keptVolume.centre;
    if (keptValid && volume.shiftOf(keptVolume) && std::abs(keptShift.x) < n && std::abs(keptShift.y) < n) {
      const ShadowVolume old = keptVolume;
      keptVolume = volume;  // the mends are in the new map's texels
      if (keptShift != glm::ivec2(0)) {
        // What has left the volume has been shifted out of the map with its shadow.
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptCaster& k) { return !inWindow(k, volume); }),
                   kept.end());
        int x0 = keptShift.x > 0 ? 0 : -keptShift.x, x1 = keptShift.x > 0 ? n - keptShift.x : n;
        keptMends[keptMendCount++] = keptShift.x > 0 ? glm::ivec4(n - keptShift.x, 0, n, n) : glm::ivec4(0, 0, -keptShift.x, n);
        keptMends[keptMendCount++] = keptShift.y > 0 ? glm::ivec4(x0, n - keptShift.y, x1, n) : glm::ivec4(x0, 0, x1, -keptShift.y);
      }
      // A kept caster that no longer casts, unchanged, leaves its old shadow in the map: where it
      // stood is cleared and drawn again.
      keptFound.assign(kept.size(), 0);
      for (ShadowCaster& sc : casters) {
        auto it = std::lower_bound(kept.begin(), kept.end(), sc.kept);
        if (it != kept.end() && it->renderer == sc.kept.renderer && it->stamp == sc.kept.stamp &&
            it->mesh == sc.kept.mesh && it->weight == sc.kept.weight) {
          sc.inKeptMap = true;
          keptFound[static_cast<size_t>(it - kept.begin())] = 1;
        }
      }
      bool fits = true;
      for (size_t i = 0; i < kept.size(); ++i) {
        if (keptFound[i]) continue;
        glm::ivec4 r = texelRect(kept[i]);
        if (r.x >= r.z || r.y >= r.w) continue;
        if (keptMendCount == kMaxMends) {
          fits = false;
          break;
        }
        keptMends[keptMendCount++] = r;
      }
      if (fits) {
        // Still casters not in the map yet (come into the volume, or settled) are drawn into it
        // whole; those whose bounds only graze the volume, never.
        kept.clear();
        for (ShadowCaster& sc : casters) {
          if (sc.inKeptMap) kept.push_back(sc.kept);
          else if (sc.kept.stamp <= settledStamp && inWindow(sc.kept, volume)) {
            sc.addToKept = true;
            kept.push_back(sc.kept);
          }
        }
        std::sort(kept.begin(), kept.end());
        mendKept = keptMendCount > 0 || std::any_of(casters.begin(), casters.end(), [](const ShadowCaster& sc) { return sc.addToKept; });
        useKept = true;
        return;
      }
      keptVolume = old;
      for (ShadowCaster& sc : casters) sc.inKeptMap = false;
    }
    keptValid = false;
    redrawKept = std::any_of(casters.begin(), casters.end(), [&](const ShadowCaster& sc) { return sc.kept.stamp <= settledStamp; });
    if (redrawKept) {
      useKept = keptValid = true;
      keptVolume = volume;
    }
  }
  // Whether a caster's bounds may reach into a volume's map, with a texel to spare.
  static bool inWindow(const KeptCaster& k, const ShadowVolume& v) {
    glm::vec2 texel = v.texel(), middle = glm::vec2(v.centre) * texel;
    glm::vec2 reach = v.half + k.reach + texel;
    return std::abs(k.across.x - middle.x) < reach.x && std::abs(k.across.y - middle.y) < reach.y;
  }
  // The texels of the kept map a caster's bounds may cover, with one to spare; empty outside it.
  glm::ivec4 texelRect(const KeptCaster& k) const {
    glm::vec2 texel = keptVolume.texel();
    glm::vec2 at = (k.across - glm::vec2(keptVolume.centre) * texel + keptVolume.half) / texel;
    glm::vec2 r = k.reach / texel + 1.0f;
    glm::ivec2 lo = glm::max(glm::ivec2(glm::floor(at - r)), 0), hi = glm::min(glm::ivec2(glm::ceil(at + r)), keptVolume.mapSize);
    return {lo.x, lo.y, std::max(hi.x, lo.x), std::max(hi.y, lo.y)};
  }
  // Which of this frame's mends of the kept map a caster may reach into (bits).
  std::uint32_t keptMendsCrossed(const KeptCaster& k) const {
    glm::ivec4 c = texelRect(k);
    std::uint32_t crossed = 0;
    for (size_t i = 0; i < keptMendCount; ++i) {
      const glm::ivec4& m = keptMends[i];
      if (c.x < m.z && m.x < c.z && c.y < m.w && m.y < c.w) crossed |= 1u << i;
    }
    return crossed;
  }

  // Sorts the visible meshes into batches, near to far. Done while the shadow map is being drawn.
  void gatherVisible(const DetailNeed& detail, glm::vec3 camPos, glm::vec3 camForward) {
    for (const Candidate& c : candidates) {
      if (!c.visible) continue;
      float depth = glm::dot(c.center - camPos, camForward);
      // Judged at the nearest the mesh comes, so no part of it strays further than allowed.
      float nearest = std::max(depth - c.radius, detail.nearClip);
      const MeshPtr& whole = c.renderer->mesh;
      const MeshPtr& mesh = coarsestWithin(whole, detail.allowedErrorPerDepth * nearest / c.scale);
      if (mesh != whole) ++stats.coarser;
      batchFor(mesh, *c.renderer).instances.push_back({depth, c.data});
    }
    // Near to far, within each batch and between batches: hidden fragments fail the depth test
    // before they are shaded. Ordered by the centre's depth, not the bounds' nearest point, so that
    // the ground comes after what stands on it and not first.
    order.clear();
    for (size_t i = 0; i < batches.size(); ++i) {
      Batch& b = batches[i];
      if (b.instances.empty() && b.shadowInstances.empty() && b.keptInstances.empty()) {
        b.mesh.reset();
        b.texture.reset();
        continue;
      }
      if (b.instances.empty()) continue;
      std::sort(b.instances.begin(), b.instances.end(),
                [](const SortedInstance& x, const SortedInstance& y) { return x.depth < y.depth; });
      b.nearest = b.instances.front().depth;
      order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return batches[x].nearest < batches[y].nearest; });
    upload.clear();
    for (size_t i : order) {
      Batch& b = batches[i];
      b.offset = upload.size();
      for (const SortedInstance& si : b.instances) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&si.data);
        upload.insert(upload.end(), bytes, bytes + sizeof(InstanceData));
      }
    }
    instanceBuffers[0].upload(upload);
  }

  enum class Pass { kLit, kShadow, kKeptShadow, kAddedShadow };
  const std::vector<size_t>& orderOf(Pass pass) const {
    switch (pass) {
      case Pass::kLit: return order;
      case Pass::kShadow: return shadowOrder;
      case Pass::kKeptShadow: return keptOrder;
      case Pass::kAddedShadow: break;
    }
    return addedOrder;
  }
  // How many of a batch's instances a pass draws, and where they start in its instance buffer.
  static std::pair<size_t, size_t> instancesOf(const Batch& b, Pass pass) {
    switch (pass) {
      case Pass::kLit: return {b.instances.size(), b.offset};
      case Pass::kShadow: return {b.shadowInstances.size(), b.shadowOffset};
      case Pass::kKeptShadow: return {b.keptInstances.size(), b.keptOffset};
      case Pass::kAddedShadow: break;
    }
    return {b.addedInstances.size(), b.addedOffset};
  }
  // In the kept pass, only batches crossing one of `mends` (bits) when mending.
  void drawBatches(Pass pass, std::uint32_t mends = ~0u) {
    GlProgram* current = nullptr;
    int sinceFlush = 0;
    const bool shadowPass = pass != Pass::kLit;
    for (size_t i : orderOf(pass)) {
      Batch& b = batches[i];
      if (pass == Pass::kKeptShadow && mendKept && !(b.keptMends & mends)) continue;
      const auto [count, offset] = instancesOf(b, pass);
      const GpuMesh& g = meshes.get(b.mesh);
      glBindVertexArray(shadowPass ? g.depthVertexArray : g.vertexArray);
      GpuMeshes::bindInstances(instanceBuffers[shadowPass ? 1 : 0].name, offset);
      if (!shadowPass) {
        int variant = (b.texture ? kTextured : kPlain) | (b.receiveShadows && shadowsOn ? kShadowed : kPlain);
        GlProgram* program = &lit[variant];
        if (program != current) {
          program->use();
          current = program;
        }
        if (b.texture) {
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, textures.get(b.texture));
        }
      }
      GLsizei indexCount = shadowPass ? g.depthIndexCount : g.indexCount;
      glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
      ++stats.drawCalls;
      int triangles = indexCount / 3 * static_cast<int>(count);
      if (shadowPass) {
        stats.shadowInstances += static_cast<int>(count);
        stats.shadowTriangles += triangles;
      } else {
        stats.instances += static_cast<int>(count);
        stats.triangles += triangles;
      }
      // Hand the rasteriser what it has so far, so it draws while the rest is submitted.
      sinceFlush += triangles;
      if (settings.flushAfterTriangles > 0 && sinceFlush >= settings.flushAfterTriangles) {
        glFlush();
        sinceFlush = 0;
      }
    }
    glBindVertexArray(0);
  }

  // What every mesh program reads this frame.
  struct LitFrame {
    glm::mat4 viewProj{1.0f};
    glm::mat4 shadowMatrix{1.0f};
    glm::vec3 lightTravel{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    float shadowStrength = 0.0f;
    float shadowDistance = 0.0f;
    glm::vec2 shadowTexel{0.0f};  // in texture coordinates
  };

  void setLitUniforms(GlProgram& p, const LitFrame& f, const Environment& env, const FogParams& fog) {
    p.use();
    p.set("uViewProj", f.viewProj);
    p.set("uShadowMatrix", f.shadowMatrix);
    p.set("uLightDir", -glm::normalize(f.lightTravel));
    p.set("uLightColor", f.lightColor);
    p.set("uAmbientSky", rgb(env.ambientSky) * env.ambientIntensity);
    p.set("uAmbientGround", rgb(env.ambientGround) * env.ambientIntensity);
    p.set("uFogColor", fog.color);
    // Fog as scale and offset of the view depth, capped at 0 when off.
    float fogScale = 1.0f / std::max(fog.range.y - fog.range.x, 0.001f);
    p.set("uFog", glm::vec3(fogScale, -fog.range.x * fogScale, fog.range.z > 0 ? 1.0f : 0.0f));
    p.set("uShadowStrength", f.shadowStrength);
    // Shadows fade out over the last 15% of the shadow distance; casters beyond it are not drawn.
    float fadeScale = 1.0f / (0.15f * std::max(f.shadowDistance, 0.01f));
    p.set("uShadowFade", glm::vec2(fadeScale, 1.0f - 1.0f / 0.15f));
    p.set("uShadowTexel", f.shadowTexel);
    p.set("uTexture", 0);
    p.set("uShadowMap", 1);
  }

  bool shadowsOn = false;  // this frame

  void drawOverlays(const Camera* camera) {
    if (overlays.empty()) return;
    OverlayContext ctx;
    ctx.viewportWidth = width;
    ctx.viewportHeight = height;
    if (camera) {
      ctx.view = camera->viewMatrix();
      ctx.projection = camera->projectionMatrix();
    }
    for (size_t i = 0; i < overlays.size(); ++i) overlays[i]->drawOverlay(ctx);
  }

  void render() {
    stats = {};
    const size_t uploadedBefore = meshes.size();
    ++frames;
    const Camera* camera = Camera::mainOf(&engine);
    const Environment* envPtr = Environment::mainOf(&engine);
    const Environment& env = envPtr ? *envPtr : defaults;

    targets.bindForDrawing();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    if (!camera) {
      clearFrame();
      drawOverlays(nullptr);
      finish();
      return;
    }

    glm::mat4 view = camera->viewMatrix();
    glm::mat4 viewProj = camera->projectionMatrix() * view;
    FrustumPlanes planes;
    extractFrustumPlanes(viewProj, planes);
    const DirectionalLight* light = DirectionalLight::mainOf(&engine);
    glm::vec3 lightTravel = light ? light->transform().forward() : glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
    bool shadows = shadowsAvailable && light && light->shadows && light->shadowStrength > 0;
    glm::mat4 lightViewProj(1.0f);
    glm::vec3 camPos = camera->transform().position();
    glm::vec3 camForward = camera->transform().forward();
    // As far as the shadow map reaches.
    float shadowDistance = light ? std::clamp(light->shadowDistance, camera->nearClip + 0.1f,
                                              std::max(camera->farClip, camera->nearClip + 0.1f))
                                 : 0.0f;
    ShadowCasting casting;
    if (shadows) {
      casting.volume = fitShadowVolume(*camera, lightTravel, shadowDistance, shadowMap.size(), lastFloorY,
                                       keepStill ? &lastVolume : nullptr);
      lightViewProj = casting.volume.viewProj;
      extractFrustumPlanes(lightViewProj, casting.light);
      casting.shadowed = shadowedView(planes, camPos, camForward, shadowDistance);
      casting.travel = glm::normalize(lightTravel);
      // The light's projection is orthographic: its first row's length is 2 / the map's width.
      glm::vec3 row(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]);
      casting.texel = 2.0f / (glm::length(row) * static_cast<float>(shadowMap.size()));
    }
    DetailNeed detail;
    glm::mat4 projection = camera->projectionMatrix();
    if (settings.lodPixelError > 0 && projection[1][1] > 0) {
      // A metre at depth d covers projection[1][1] * height / 2 / d pixels.
      detail.allowedErrorPerDepth = settings.lodPixelError * 2.0f / (projection[1][1] * static_cast<float>(height));
      detail.nearClip = camera->nearClip;
    }
    prepareNewRenderers();
    gatherShadowCasters(planes, shadows ? &casting : nullptr, detail);

    // The sun's depth, seen from the light.
    // Culling works on the winding after the eye-space flip: front faces turn clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    if (shadows) {
      shadowPassState(true);
      depth.use();
      depth.set("uLightViewProj", lightViewProj);
      glVertexAttrib3f(shaders::kBlendPosition, 0, 0, 0);
      const int n = shadowMap.size();
      if (redrawKept) {
        keptMap.begin();
        drawBatches(Pass::kKeptShadow);
      }
      if (mendKept) {
        // The kept map moved by whole texels into this frame's map, its mends cleared and drawn
        // there, the casters new to it added, and the whole copied back as the kept map for the
        // frames to come.
        shadowMap.begin();
        glm::ivec2 d = keptShift, from = glm::max(d, 0), to = glm::max(-d, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptMap.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap.framebuffer());
        glBlitFramebuffer(from.x, from.y, n - to.x, n - to.y, to.x, to.y, n - from.x, n - from.y, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        shadowMap.begin(/*clear=*/false);
        glEnable(GL_SCISSOR_TEST);
        for (size_t i = 0; i < keptMendCount; ++i) {
          const glm::ivec4& m = keptMends[i];
          if (m.x >= m.z || m.y >= m.w) continue;
          glScissor(m.x, m.y, m.z - m.x, m.w - m.y);
          glClear(GL_DEPTH_BUFFER_BIT);
          drawBatches(Pass::kKeptShadow, 1u << i);
        }
        glDisable(GL_SCISSOR_TEST);
        drawBatches(Pass::kAddedShadow);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowMap.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptMap.framebuffer());
        glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      } else if (useKept) {
        // A copy of the same format and size: the driver copies the memory.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptMap.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap.framebuffer());
        glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      }
      shadowMap.begin(/*clear=*/!useKept);
      drawBatches(Pass::kShadow);
      shadowPassState(false);
    }
    // The frame is cleared once the shadow map is handed over, so each target is drawn in one go
    // (a tiling rasteriser neither stores nor reloads it between passes), and the visible meshes
    // are sorted while the map is drawn.
    clearFrame();
    gatherVisible(detail, camPos, camForward);

    // Lit meshes.
    glm::vec3 lightColor = light ? rgb(light->color) * light->intensity : glm::vec3(0.9f);
    FogParams fog{rgb(env.fogColor), {env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f}};
    LitFrame lf;
    lf.viewProj = viewProj;
    // Light clip space (-1..1) to texture coordinates and depth (0..1), the depth pulled towards
    // the light a little so lit surfaces do not shadow themselves.
    constexpr float kShadowBias = 0.0015f;
    lf.shadowMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.5f - kShadowBias)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * lightViewProj;
    lf.lightTravel = lightTravel;
    lf.lightColor = lightColor;
    lf.shadowDistance = shadowDistance;
    lf.shadowTexel = glm::vec2(1.0f / static_cast<float>(std::max(shadowMap.size(), 1)));
    shadowsOn = shadows;
    lf.shadowStrength = shadowsOn ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f;
    for (GlProgram& p : lit) setLitUniforms(p, lf, env, fog);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsAvailable ? shadowMap.texture() : 0);
    glVertexAttrib3f(shaders::kBlendPosition, 0, 0, 0);
    glVertexAttrib3f(shaders::kBlendNormal, 0, 0, 0);
    drawBatches(Pass::kLit);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // The sky fills what no mesh covered.
    skyPassState(true);
    sky.use();
    sky.set("uInvViewProj", glm::inverse(viewProj));
    sky.set("uCameraPos", camPos);
    sky.set("uSkyTop", rgb(env.skyTop));
    sky.set("uSkyHorizon", rgb(env.skyHorizon));
    sky.set("uSkyBottom", rgb(env.skyBottom));
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    skyPassState(false);
    ++stats.drawCalls;

    glm::mat4 camWorld = glm::inverse(view);
    stats.particles = particles.draw(engine, viewProj, camPos, glm::vec3(camWorld[0]), glm::vec3(camWorld[1]), fog);
    if (stats.particles > 0) ++stats.drawCalls;

    glDisable(GL_DEPTH_TEST);
    drawOverlays(camera);
    finish();
    stats.meshesUploaded = static_cast<int>(meshes.size() - uploadedBefore);
    // Now and then free the GPU copies of meshes and textures nothing uses any more.
    if (frames % 600 == 0) {
      meshes.collect();
      textures.collect();
    }
  }

  // Set on (and back) around the shadow pass, which draws with culling on and front faces clockwise.
  static void shadowPassState(bool on) {
    // The light's view keeps the world's handedness, so its front faces turn the other way.
    glFrontFace(on ? GL_CCW : GL_CW);
    if (on) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 3.0f);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }
  static void skyPassState(bool on) {
    if (on) glDisable(GL_CULL_FACE);
    glDepthFunc(on ? GL_LEQUAL : GL_LESS);
    glDepthMask(on ? GL_FALSE : GL_TRUE);
  }

  // Renderer::prepareAhead: meshes of renderers in templates, then one draw of each program in each
  // vertex layout and pass those renderers will be drawn with. Templates read later start it again.
  enum class Warm { kShadow, kLit, kSky, kParticles };
  struct WarmDraw {
    Warm pass;
    int variant;
    bool blended;
    std::uint64_t texture;
    MeshPtr mesh;  // held until drawn
    TexturePtr textureRef;
  };
  std::vector<WarmDraw> warmDraws;
  size_t warmNext = 0;
  bool aheadUploaded = false, warmListed = false;
  std::uint64_t aheadRenderers = 0;  // MeshRenderer::madeCount() when they were last listed

  bool prepareAhead() {
    if (warmListed && MeshRenderer::madeCount() != aheadRenderers) aheadUploaded = warmListed = false;
    if (!aheadUploaded) {
      aheadUploaded = uploadAhead();
      return true;
    }
    if (!warmListed) {
      warmListed = true;
      aheadRenderers = MeshRenderer::madeCount();
      listWarmDraws();
    }
    if (warmNext == warmDraws.size()) return drawOverlaysAhead();
    WarmDraw& w = warmDraws[warmNext++];
    drawWarm(w);
    w.mesh.reset();
    w.textureRef.reset();
    return true;
  }

  // Then the overlays' own, a draw a call, into the frame's targets as their frames draw.
  bool drawOverlaysAhead() {
    for (RenderOverlay* o : overlays) {
      targets.bindForDrawing();
      const bool drawn = o->drawAhead();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      if (drawn) return true;
    }
    return false;
  }

  template <class F>
  static void forEachAheadMesh(F&& f) {
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
      if (r->liveEngine() || !r->mesh || r->mesh->indices().empty()) continue;
      f(*r, r->mesh);
      for (const Mesh::Level& level : r->mesh->coarserLevels())
        if (level.mesh && !level.mesh->indices().empty()) f(*r, level.mesh);
    }
  }

  // True once every such mesh is uploaded; stops after a few milliseconds otherwise.
  bool uploadAhead() {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(4);
    bool done = true;
    forEachAheadMesh([&](const MeshRenderer&, const MeshPtr& mesh) {
      if (!done) return;
      const size_t before = meshes.size();
      meshes.get(mesh);
      if (meshes.size() != before && Clock::now() > until) done = false;
    });
    return done;
  }

  void listWarmDraws() {
    auto add = [&](Warm pass, int variant, const MeshPtr& mesh, const TexturePtr& texture) {
      const bool blended = mesh && mesh->blendShapeCount() > 0;
      const std::uint64_t tex = texture ? texture->id() : 0;
      for (const WarmDraw& w : warmDraws)
        if (w.pass == pass && w.variant == variant && w.blended == blended && w.texture == tex) return;
      warmDraws.push_back({pass, variant, blended, tex, mesh, texture});
    };
    forEachAheadMesh([&](const MeshRenderer& r, const MeshPtr& mesh) {
      if (shadowsAvailable && r.castShadows) add(Warm::kShadow, 0, mesh, nullptr);
      const TexturePtr& tex = r.material.texture;
      add(Warm::kLit, (tex ? kTextured : kPlain) | (shadowsAvailable && r.receiveShadows ? kShadowed : kPlain), mesh, tex);
      add(Warm::kSky, 0, nullptr, nullptr);
      add(Warm::kParticles, 0, nullptr, nullptr);
    });
  }

  // Into the frame's targets (or the shadow map), with the state the frame's pass has: one instance
  // fitted into the view and its mirror image, so that some of the mesh faces the view whichever
  // way it winds and the draw reaches the rasteriser.
  void drawWarm(const WarmDraw& w) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (w.pass == Warm::kSky) {
      targets.bindForDrawing();
      skyPassState(true);
      sky.use();
      glBindVertexArray(emptyVertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      skyPassState(false);
    } else if (w.pass == Warm::kParticles) {
      targets.bindForDrawing();
      particles.drawAhead();
    } else {
      const Bounds& b = w.mesh->bounds();
      const glm::vec3 extent = b.max - b.min;
      const float scale = 0.8f / std::max({extent.x, extent.y, extent.z, 1e-3f});
      const glm::mat4 model = glm::rotate(glm::mat4(1.0f), 0.6f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f))) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * glm::translate(glm::mat4(1.0f), -b.center());
      InstanceData d[2] = {};
      std::memcpy(d[0].model, glm::value_ptr(model), sizeof d[0].model);
      const glm::mat4 mirrored = model * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
      std::memcpy(d[1].model, glm::value_ptr(mirrored), sizeof d[1].model);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(d);
      upload.assign(bytes, bytes + sizeof d);
      const GpuMesh& g = meshes.get(w.mesh);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CW);
      const bool shadow = w.pass == Warm::kShadow;
      if (shadow) {
        shadowPassState(true);
        depth.use();
        depth.set("uLightViewProj", glm::mat4(1.0f));
        shadowMap.begin();
      } else {
        targets.bindForDrawing();
        GlProgram& p = lit[w.variant];
        p.use();
        p.set("uViewProj", glm::mat4(1.0f));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowsAvailable ? shadowMap.texture() : 0);
        glActiveTexture(GL_TEXTURE0);
        if (w.textureRef) glBindTexture(GL_TEXTURE_2D, textures.get(w.textureRef));
        glVertexAttrib3f(shaders::kBlendNormal, 0, 0, 0);
      }
      glVertexAttrib3f(shaders::kBlendPosition, 0, 0, 0);
      InstanceBuffer& instances = instanceBuffers[shadow ? 1 : 0];
      instances.upload(upload);
      glBindVertexArray(shadow ? g.depthVertexArray : g.vertexArray);
      GpuMeshes::bindInstances(instances.name, 0);
      glDrawElementsInstanced(GL_TRIANGLES, shadow ? g.depthIndexCount : g.indexCount, GL_UNSIGNED_INT, nullptr, 2);
      if (shadow && keepStill) warmKeptMapWork();
      if (shadow) shadowPassState(false);
      glDisable(GL_CULL_FACE);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, 0);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The kept map's copies and its mends' scissored clears, as the shadow pass does them: a software
  // rasteriser builds their programs at first use, which would fall in play. Only this frame's
  // shadow map is touched, and the next frame clears it.
  void warmKeptMapWork() {
    const int n = shadowMap.size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptMap.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap.framebuffer());
    glBlitFramebuffer(0, 0, n, n, 0, 0, n, n, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBlitFramebuffer(1, 1, n, n, 0, 0, n - 1, n - 1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    shadowMap.begin(/*clear=*/false);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  void clearFrame() {
    targets.bindForDrawing();
    // Stencil too: a packed depth-stencil buffer cleared whole needs no read-modify-write.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  void finish() {
    glUseProgram(0);
    targets.resolve();
    targets.present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

bool isSoftwareRenderer(const std::string& name) {
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

std::unique_ptr<Renderer> Renderer::create(Engine& engine, int widthPx, int heightPx, RendererSettings settings) {
  auto impl = std::make_unique<Impl>(engine);
  impl->settings = settings;
  if (!impl->init(widthPx, heightPx)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::renderFrame() { impl_->render(); }
bool Renderer::prepareAhead() { return impl_->prepareAhead(); }
void Renderer::resize(int w, int h) {
  if (w != impl_->width || h != impl_->height) impl_->resize(w, h);
}
int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
const RenderStats& Renderer::lastFrameStats() const { return impl_->stats; }
const std::string& Renderer::glDescription() const { return impl_->description; }

void Renderer::addOverlay(RenderOverlay* overlay) {
  if (overlay && std::find(impl_->overlays.begin(), impl_->overlays.end(), overlay) == impl_->overlays.end())
    impl_->overlays.push_back(overlay);
}

void Renderer::removeOverlay(RenderOverlay* overlay) { std::erase(impl_->overlays, overlay); }

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) {
  width = impl_->targets.width();
  height = impl_->targets.height();
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->targets.resolvedFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom row first.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

bool Renderer::writePng(const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels = readPixels(w, h);
  return engine::writePng(path, w, h, pixels);
}

}  // namespace engine
