#pragma once
// Internal to the renderer: GPU copies of meshes, textures and shader passes, made on first use
// and refreshed when the CPU side's version changes. Entries whose asset is gone are freed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlState.h"

namespace tw::gl {

/// Fixed attribute slots shared by every shader.
enum Attrib : GLuint { kPosition = 0, kNormal = 1, kTexCoord0 = 2, kTexCoord1 = 3, kColor = 4, kTangent = 5 };

struct GpuMesh {
  std::weak_ptr<const Object> ref;
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  std::vector<std::pair<uint32_t, uint32_t>> subs;  ///< first index, count
};

struct GpuTexture {
  std::weak_ptr<const Object> ref;
  GLuint tex = 0;
  uint64_t version = 0, samplerVersion = 0;
  int width = 0, height = 0;  ///< of the GL storage
  TextureFormat format = TextureFormat::RGBA32;
};

enum class Builtin {
  None,
  ObjectToWorld,
  WorldToObject,
  MatrixV,
  MatrixP,
  MatrixVP,
  CameraPos,
  LightDir,
  LightColor,
  Ambient,
  Time,
  ScreenParams
};

struct Uniform {
  std::string name;
  GLint location = -1;
  GLenum type = 0;
  GLint size = 1;
  int unit = -1;             ///< texture unit for samplers
  bool vertexStage = false;  ///< a sampler the vertex stage reads
  Builtin builtin = Builtin::None;
};

struct GpuProgram {
  std::weak_ptr<const Object> ref;
  GLuint program = 0;
  bool ok = false;
  std::vector<Uniform> uniforms;
  const Material* lastMaterial = nullptr;
  uint64_t lastMaterialVersion = 0;
  uint64_t lastFrame = 0;
  bool usesWorldToObject = false;
};

/// Per-frame values every pass may read.
struct FrameUniforms {
  Matrix4x4 view, proj, viewProj;
  Vector3 cameraPos;
  Vector3 lightDir{0, 1, 0};
  Color lightColor{0, 0, 0, 1};
  Color ambient;
  Vector4 time;
  Vector4 screen;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuMesh* Mesh(const std::shared_ptr<tw::Mesh>& mesh);
  /// The GL texture to sample for `t` (RenderTextures are created if needed); white when null.
  GLuint Texture(const Texture* t);
  GpuProgram* Program(const Shader& shader, int pass);
  /// Compiles and links every pass of `shader` now, and draws once with each.
  void Prepare(const std::shared_ptr<Shader>& shader);
  /// True when the pass's program was made (and linked) already.
  bool HasProgram(const Shader& shader, int pass) const;
  /// Binds program, render state, built-in and material values for a draw.
  bool BeginPass(const Shader& shader, int pass, const Material& material, const FrameUniforms& fu,
                 const Matrix4x4& objectToWorld, bool flipCull = false);
  void DrawSubmesh(GpuMesh& m, int submesh);
  /// Forgets the GL state last set (call when other code may have changed it).
  void ResetState();
  /// Frees entries whose asset no longer exists.
  void Collect();
  uint64_t frame = 1;
  int drawCalls = 0;

  /// Streaming buffers for 2D drawing and blits.
  GLuint vao2d = 0, vbo2d = 0, ibo2d = 0;

 private:
  void ApplyMaterial(GpuProgram& p, const Shader& shader, const Material& m);
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuProgram> programs_;
};

/// The cache of the live render system (nullptr without a context).
GpuCache* CurrentCache();

}  // namespace tw::gl
