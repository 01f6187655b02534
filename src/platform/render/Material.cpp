/*
 * Stores shader property values by name and answers reads with fallbacks. Setters write a variant
 * into values_ and raise version_, which tells a reader that something changed. Getters look in
 * values_ first; the scalar, colour and vector ones then try the default declared by the shader,
 * and after that a fixed value. Texture offset and scale have no storage of their own: both are
 * packed into the vector named after the texture plus "_ST".
 */
#include "platform/render/Material.h"

#include "platform/base/Log.h"
#include "platform/render/Texture2D.h"

namespace tw {

Material::Material(ShaderPtr shader, std::string matName) : name(std::move(matName)), shader_(std::move(shader)) {}

// version_ isn't copied, so the new material counts from 1 again. Textures are held by shared
// pointer, so both materials refer to the same ones.
Material::Material(const Material& o)
    : Object(o), name(o.name), shader_(o.shader_), values_(o.values_), renderQueue_(o.renderQueue_) {}

MaterialPtr Material::Create(ShaderPtr shader, std::string matName) {
  return std::make_shared<Material>(std::move(shader), std::move(matName));
}

MaterialPtr Material::Create(const std::string& shaderName, std::string matName) {
  return Create(Shader::Find(shaderName), std::move(matName));
}

void Material::SetShader(ShaderPtr s) {
  // Values already set stay in place, even those the new shader doesn't declare.
  shader_ = std::move(s);
  ++version_;
}

int Material::renderQueue() const {
  // Any negative queue counts as unset, so SetRenderQueue(-1) goes back to the shader's queue.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue : RenderQueue::Geometry;
}

// The pointer leads into values_, so don't keep it across a setter or CopyPropertiesFromMaterial,
// which may replace what it points to.
const Material::Value* Material::Find(const std::string& prop) const {
  auto it = values_.find(prop);
  return it == values_.end() ? nullptr : &it->second;
}

// A name holds one value of one type: setting it again with another type replaces the old value.
// The comma only joins two steps, the assignment and then the version bump.
void Material::SetFloat(const std::string& p, float v) { values_[p] = v, ++version_; }
void Material::SetInt(const std::string& p, int v) { values_[p] = v, ++version_; }
void Material::SetColor(const std::string& p, Color c) { values_[p] = c, ++version_; }
void Material::SetVector(const std::string& p, Vector4 v) { values_[p] = v, ++version_; }
void Material::SetMatrix(const std::string& p, const Matrix4x4& m) { values_[p] = m, ++version_; }
void Material::SetTexture(const std::string& p, TexturePtr t) { values_[p] = std::move(t), ++version_; }
void Material::SetVectorArray(const std::string& p, std::vector<Vector4> v) { values_[p] = std::move(v), ++version_; }
void Material::SetFloatArray(const std::string& p, std::vector<float> v) { values_[p] = std::move(v), ++version_; }
void Material::SetMatrixArray(const std::string& p, std::vector<Matrix4x4> v) { values_[p] = std::move(v), ++version_; }

namespace {
// Copies the span into the vector already stored under this name, or stores a new vector when the
// name is absent or holds another type. The span must not point into the stored vector itself,
// since assign overwrites it while reading. The callers raise version_, as this helper can't reach
// it.
template <class T>
void AssignArray(std::map<std::string, Material::Value>& values, const std::string& p, std::span<const T> v) {
  auto it = values.find(p);
  if (it == values.end()) {
    values.emplace(p, std::vector<T>(v.begin(), v.end()));
    return;
  }
  if (auto* held = std::get_if<std::vector<T>>(&it->second)) {
    held->assign(v.begin(), v.end());  // keeps its storage
    return;
  }
  it->second = std::vector<T>(v.begin(), v.end());
}
}  // namespace

void Material::SetVectorArray(const std::string& p, std::span<const Vector4> v) {
  AssignArray(values_, p, v);
  ++version_;
}
void Material::SetMatrixArray(const std::string& p, std::span<const Matrix4x4> v) {
  AssignArray(values_, p, v);
  ++version_;
}

void Material::SetTextureOffset(const std::string& p, Vector2 o) {
  // Reads the packed vector first so that the scale survives. On a material with no value and no
  // declared default, offset (0.5, 0.25) stores (1, 1, 0.5, 0.25).
  Vector4 st = GetVector(p + "_ST");
  SetVector(p + "_ST", {st.x, st.y, o.x, o.y});
}

void Material::SetTextureScale(const std::string& p, Vector2 s) {
  Vector4 st = GetVector(p + "_ST");
  SetVector(p + "_ST", {s.x, s.y, st.z, st.w});
}

Vector2 Material::GetTextureOffset(const std::string& p) const {
  Vector4 st = GetVector(p + "_ST");
  return {st.z, st.w};
}

Vector2 Material::GetTextureScale(const std::string& p) const {
  Vector4 st = GetVector(p + "_ST");
  return {st.x, st.y};
}

namespace {
const ShaderProperty* Declared(const ShaderPtr& s, const std::string& p) { return s ? s->FindProperty(p) : nullptr; }
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  // The length test comes first because the subtraction is unsigned and would wrap around for a
  // string shorter than the suffix.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
}  // namespace

// Accepts an int as well as a float. A value of any other type is passed over, and the read goes
// on to the shader's default as if nothing had been set.
float Material::GetFloat(const std::string& p) const {
  if (const Value* v = Find(p)) {
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
  }
  if (auto* d = Declared(shader_, p)) return d->value.x;
  return 0.0f;
}

int Material::GetInt(const std::string& p) const {
  if (const Value* v = Find(p)) {
    if (auto* i = std::get_if<int>(v)) return *i;
    // The cast drops the fraction: 2.9 reads as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
  }
  if (auto* d = Declared(shader_, p)) return static_cast<int>(d->value.x);
  return 0;
}

Color Material::GetColor(const std::string& p) const {
  if (const Value* v = Find(p)) {
    if (auto* c = std::get_if<Color>(v)) return *c;
    // Colours and vectors can be read as each other, so it doesn't matter which of the two setters
    // was used.
    if (auto* q = std::get_if<Vector4>(v)) return {q->x, q->y, q->z, q->w};
  }
  if (auto* d = Declared(shader_, p)) return {d->value.x, d->value.y, d->value.z, d->value.w};
  return p == "_Color" ? Color::white() : Color(0, 0, 0, 0);
}

Vector4 Material::GetVector(const std::string& p) const {
  if (const Value* v = Find(p)) {
    if (auto* q = std::get_if<Vector4>(v)) return *q;
    if (auto* c = std::get_if<Color>(v)) return c->ToVector4();
  }
  if (auto* d = Declared(shader_, p)) return d->value;
  // Scale 1 and offset 0 leave texture coordinates unchanged; a plain zero vector would collapse
  // them to a single point.
  if (EndsWith(p, "_ST")) return {1, 1, 0, 0};
  return {};
}

// Only values set on the material count here; the shader's declared defaults aren't consulted. The
// same holds for textures and arrays below.
Matrix4x4 Material::GetMatrix(const std::string& p) const {
  if (const Value* v = Find(p))
    if (auto* m = std::get_if<Matrix4x4>(v)) return *m;
  return Matrix4x4::identity();
}

TexturePtr Material::GetTexture(const std::string& p) const {
  if (const Value* v = Find(p))
    if (auto* t = std::get_if<TexturePtr>(v)) return *t;
  return nullptr;
}

std::vector<Vector4> Material::GetVectorArray(const std::string& p) const {
  if (const Value* v = Find(p))
    if (auto* a = std::get_if<std::vector<Vector4>>(v)) return *a;
  return {};
}

std::vector<float> Material::GetFloatArray(const std::string& p) const {
  if (const Value* v = Find(p))
    if (auto* a = std::get_if<std::vector<float>>(v)) return *a;
  return {};
}

std::vector<Matrix4x4> Material::GetMatrixArray(const std::string& p) const {
  if (const Value* v = Find(p))
    if (auto* a = std::get_if<std::vector<Matrix4x4>>(v)) return *a;
  return {};
}

bool Material::HasProperty(const std::string& p) const {
  return values_.count(p) > 0 || (shader_ && shader_->HasProperty(p));
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  values_ = other.values_;
  renderQueue_ = other.renderQueue_;
  // The counter moves on from this material's own number and doesn't take the other's, so it still
  // grows with each change.
  ++version_;
}

}  // namespace tw
