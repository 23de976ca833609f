#pragma once
// One frame's drawing, worked out on the CPU from the visible renderers: per-instance data in
// the order it is drawn, split into batches that share a mesh and an image. Opaque surfaces are
// grouped by mesh and image (each group is one instanced draw, near to far); see-through surfaces
// and sprites go far to near; particles last. Its buffers are kept from frame to frame, so a frame
// allocates nothing once they have grown to the scene's size.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/light.h"
#include "engine/render/mesh_library.h"

namespace lc {

struct CameraView;
class Renderer;

// What the GPU reads for one instance of a mesh.
struct MeshInstance {
  Vec4 model[4];   // columns of the object-to-world matrix
  Vec4 normal[3];  // columns of the normal matrix (xyz); w: the rim light's r, g, b
  Vec4 color;
  Vec4 emission;  // rgb; w = 1 when unlit
};

struct ParticleInstance {
  Vec4 positionSize;  // world position, size
  Vec4 color;
};

struct LineVertex {
  Vec3 position;
  Vec4 color;
};

struct MeshBatch {
  PrimitiveMesh mesh;
  int texture;  // 0: plain white
  bool cullBackFaces;
  int first;  // into instances()
  int count;
  int firstVertexColor = -1;  // into vertexColors(), one per mesh vertex; -1: all white
  bool outline = false;       // an outline's shells: front faces culled, depth not written
};

struct ParticleBatch {
  int texture;
  bool additive;
  int first;  // into particles()
  int count;
};

struct SceneLights {
  Vec3 ambient{0.25f, 0.25f, 0.3f};
  Vec3 direction{0, -1, 0};  // the way the directional light travels
  Vec3 directionalColor{0};  // colour × intensity; zero without a directional light
  int pointCount = 0;
  Vec4 pointPositionRange[kMaxPointLights]{};
  Vec3 pointColor[kMaxPointLights]{};
  Vec2 fogRange{0, 0};  // start, end; end <= start: no fog
  Vec3 fogColor{0};
};

// Turns an image name into the backend's texture number (0 for none or a missing image).
class TextureResolver {
 public:
  virtual ~TextureResolver() = default;
  virtual int Resolve(std::string_view image) = 0;
};

class DrawList {
 public:
  DrawList();
  void Build(const CameraView& view, TextureResolver& textures);

  const std::vector<MeshInstance>& instances() const { return instances_; }
  const std::vector<MeshBatch>& opaqueBatches() const { return opaque_; }
  const std::vector<MeshBatch>& transparentBatches() const { return transparent_; }
  const std::vector<Vec4>& vertexColors() const { return vertexColors_; }
  const std::vector<LineVertex>& lineVertices() const { return lines_; }
  const std::vector<ParticleInstance>& particles() const { return particles_; }
  const std::vector<ParticleBatch>& particleBatches() const { return particleBatches_; }
  const SceneLights& lights() const { return lights_; }

 private:
  struct Entry {
    float distance;  // squared, from the camera to the middle of the bounds
    std::uint64_t serial;
    const Renderer* renderer;
    int texture;
    PrimitiveMesh mesh;
  };
  void CollectLights(const CameraView& view);
  void AddLine(const class LineRenderer& line, const CameraView& view);
  void AddParticles(const class ParticleSystem& ps, int texture);
  void EmitBatches(const std::vector<Entry>& entries, std::vector<MeshBatch>& batches,
                   const CameraView& view);
  void EmitOutlines();
  static bool Outlined(const Entry& e);

  std::vector<Entry> opaqueEntries_, outlinedEntries_, transparentEntries_, particleEntries_;
  std::vector<MeshInstance> instances_;
  std::vector<MeshBatch> opaque_, transparent_;
  std::vector<Vec4> vertexColors_;
  std::vector<LineVertex> lines_;
  std::vector<ParticleInstance> particles_;
  std::vector<ParticleBatch> particleBatches_;
  struct PointCandidate {
    float distance;
    std::uint64_t serial;
    const Light* light;
  };
  std::vector<PointCandidate> points_;
  SceneLights lights_;
};

}  // namespace lc
