#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/scene/Object.h"

namespace tw {

/// Blending of a pass.
enum class BlendMode { Off, Alpha, Additive, Premultiplied, Multiply };
enum class CullMode { Off, Back, Front };
enum class CompareFunc { Always, Less, LessEqual, Equal, GreaterEqual, Greater, NotEqual, Never };

/// Render state and GLSL sources of one numbered pass.
struct ShaderPass {
  std::string vertexSource;  ///< GLSL (OpenGL ES 3.0 feature set), without the version line
  std::string fragmentSource;
  BlendMode blend = BlendMode::Off;
  CullMode cull = CullMode::Back;
  CompareFunc zTest = CompareFunc::LessEqual;
  bool zWrite = true;
  /// When set, a float property of the material switches depth writes (non-zero writes).
  std::string zWriteProperty;
  bool colorWrite = true;
};

/// Default value of a declared property.
struct ShaderProperty {
  enum class Type { Float, Int, Color, Vector, Texture };
  std::string name;
  Type type = Type::Float;
  Vector4 value;            ///< float/int in x; colour and vector as they are
  std::string textureName;  ///< "white", "black" or "bump" for textures
};

/// A shader found by name: numbered passes and declared property defaults. Sources live in
/// assets/shaders/ as text files:
///
///     #shader "Trailweave/Lit"
///     #queue 2000
///     #property _Color color 1 1 1 1
///     #common            (GLSL shared by every stage of every pass)
///     #pass              (starts pass 0, 1, ...; state lines may follow)
///     #blend alpha | additive | premultiplied | multiply | off
///     #zwrite on | off | [_PropertyName]
///     #ztest lequal | less | always | ...
///     #cull back | front | off
///     #vertex / #fragment  (the stage's GLSL follows)
///     #include "file"   (text of another file in the same folder)
///
/// Vertex inputs are named a_Position, a_Normal, a_TexCoord0, a_TexCoord1, a_Color, a_Tangent.
/// Built-in uniforms: tw_ObjectToWorld, tw_WorldToObject, tw_MatrixV, tw_MatrixVP (mat4),
/// tw_CameraPos (vec3), tw_LightDir (vec3, toward the light), tw_LightColor, tw_Ambient,
/// tw_Time (t/20, t, 2t, 3t), tw_ScreenParams (width, height, 1+1/w, 1+1/h) (vec4).
///
/// A pass's sources become a GL program in `gl::ShaderCompiler::Build`
/// (render/gl/ShaderCompiler.cpp), the one place where GLSL is compiled and linked (the panels'
/// shader too): the render system builds every shader's passes when it starts with a context,
/// and any other pass at its first draw. A pass that does not compile or link is logged and
/// draws nothing.
class Shader final : public Object {
 public:
  Shader() = default;

  /// The shader of that name from assets/shaders/ (loaded once); nullptr, logged, if none.
  static std::shared_ptr<Shader> Find(const std::string& name);
  /// Parses shader text (the file format above); nullptr, logged, when it is malformed.
  /// `includeDir` is where #include files are looked for.
  static std::shared_ptr<Shader> FromSource(const std::string& text, const std::string& includeDir = "");
  /// Makes a shader available to Find under its own name (tests, generated shaders).
  static void Register(const std::shared_ptr<Shader>& shader);
  /// Every shader of assets/shaders/ (read once) and every registered one.
  static std::vector<std::shared_ptr<Shader>> All();

  std::string name;
  /// Render queue a material takes when it does not set its own (2000 geometry, 3000 transparent).
  int renderQueue = 2000;

  int PassCount() const { return static_cast<int>(passes_.size()); }
  const ShaderPass& Pass(int i) const { return passes_.at(static_cast<size_t>(i)); }
  std::vector<ShaderPass>& Passes() { return passes_; }
  const std::vector<ShaderProperty>& Properties() const { return properties_; }
  const ShaderProperty* FindProperty(const std::string& prop) const;
  /// True when the shader declares the property or uses a uniform of that name.
  bool HasProperty(const std::string& prop) const;

 private:
  std::vector<ShaderPass> passes_;
  std::vector<ShaderProperty> properties_;
  std::vector<std::string> uniformNames_;
  friend struct ShaderParser;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace tw
