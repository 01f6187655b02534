#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Object.h"

namespace tw {

/// A shader with values for its named properties and a render queue. Materials are shared
/// assets (std::shared_ptr): changing one changes everything drawn with it. A copy (copy
/// constructor) is a separate material with the same values.
class Material final : public Object {
 public:
  using Value = std::variant<float, int, Color, Vector4, Matrix4x4, TexturePtr, std::vector<Vector4>,
                             std::vector<float>, std::vector<Matrix4x4>>;

  explicit Material(ShaderPtr shader, std::string matName = "");
  Material(const Material& o);

  static std::shared_ptr<Material> Create(ShaderPtr shader, std::string matName = "");
  /// A shader found by name (nullptr shader, logged, when there is none).
  static std::shared_ptr<Material> Create(const std::string& shaderName, std::string matName = "");

  std::string name;

  const ShaderPtr& shader() const { return shader_; }
  void SetShader(ShaderPtr s);

  /// The queue set on the material, or the shader's when none was set (-1).
  int renderQueue() const;
  void SetRenderQueue(int queue) {
    renderQueue_ = queue;
    ++version_;
  }
  /// Main colour ("_Color").
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  /// Main texture ("_MainTex") and its offset and scale ("_MainTex_ST": scale xy, offset zw).
  TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  void SetFloat(const std::string& prop, float v);
  void SetInt(const std::string& prop, int v);
  void SetColor(const std::string& prop, Color c);
  void SetVector(const std::string& prop, Vector4 v);
  void SetMatrix(const std::string& prop, const Matrix4x4& m);
  void SetTexture(const std::string& prop, TexturePtr t);
  void SetVectorArray(const std::string& prop, std::vector<Vector4> v);
  void SetFloatArray(const std::string& prop, std::vector<float> v);
  /// Every matrix of a `mat4 name[N]` uniform (missing entries are zero, extra ones dropped).
  void SetMatrixArray(const std::string& prop, std::vector<Matrix4x4> v);
  /// Array setters that copy into the array already held (no allocation once it exists).
  void SetVectorArray(const std::string& prop, std::span<const Vector4> v);
  void SetMatrixArray(const std::string& prop, std::span<const Matrix4x4> v);
  void SetTextureOffset(const std::string& prop, Vector2 offset);
  void SetTextureScale(const std::string& prop, Vector2 scale);

  /// Values set on the material, else the shader's declared default, else zero (white texture
  /// for a texture, white for "_Color").
  float GetFloat(const std::string& prop) const;
  int GetInt(const std::string& prop) const;
  Color GetColor(const std::string& prop) const;
  Vector4 GetVector(const std::string& prop) const;
  Matrix4x4 GetMatrix(const std::string& prop) const;
  TexturePtr GetTexture(const std::string& prop) const;
  std::vector<Vector4> GetVectorArray(const std::string& prop) const;
  std::vector<float> GetFloatArray(const std::string& prop) const;
  std::vector<Matrix4x4> GetMatrixArray(const std::string& prop) const;
  /// The value set on the material, without copying it; nullptr when none was set.
  const Value* FindValue(const std::string& prop) const { return Find(prop); }
  Vector2 GetTextureOffset(const std::string& prop) const;
  Vector2 GetTextureScale(const std::string& prop) const;

  /// True when the shader has the property or a value was set on the material.
  bool HasProperty(const std::string& prop) const;
  /// Takes every value and the queue of `other` (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);
  int passCount() const { return shader_ ? shader_->PassCount() : 0; }

  /// Values set on the material, by name.
  const std::map<std::string, Value>& Values() const { return values_; }
  /// Grows on every change (lets the renderer skip re-sending unchanged values).
  uint64_t Version() const { return version_; }

 private:
  const Value* Find(const std::string& prop) const;
  ShaderPtr shader_;
  std::map<std::string, Value> values_;
  int renderQueue_ = -1;
  uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Render queues by name.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
/// Queues from here on are drawn back to front after the opaque ones.
constexpr int Transparent = 3000;
constexpr int FirstTransparent = 2500;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

}  // namespace tw
