/*
 * Keeps the GL copies of meshes, textures and shader programs, keyed by instance id, and sets up
 * draws with them. Copies are made on first use and refreshed when the source's version number
 * differs from the one last uploaded. A draw goes through BeginPass, which picks the program,
 * render state, uniforms and textures, and then DrawSubmesh, which relies on all of that still
 * being current. Entries hold weak references, so the cache keeps no source object alive; Collect
 * frees the GL objects whose source is gone. Raster state is remembered in one file-wide record to
 * skip repeated GL calls.
 */
#include "platform/render/gl/GpuCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/ShaderCompiler.h"

namespace tw::gl {

namespace {

/// True when `source` declares the sampler `name` (`sampler2D name`), so its stage reads it.
bool DeclaresSampler(const std::string& source, const std::string& name) {
  for (size_t at = source.find("sampler2D"); at != std::string::npos; at = source.find("sampler2D", at + 1)) {
    size_t p = at + 9;
    while (p < source.size() && std::isspace(static_cast<unsigned char>(source[p]))) ++p;
    // At this point p is past the keyword and any white space. A mismatch moves on to the next
    // declaration.
    if (source.compare(p, name.size(), name) != 0) continue;
    // The name must end here, or a longer one would match: looking for "_Main" in "sampler2D
    // _MainTex;" stops at the T and is rejected.
    const size_t end = p + name.size();
    if (end == source.size() || !(std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_'))
      return true;
  }
  return false;
}

// Source factor for colour; BlendDst gives the matching destination factor, and the two must be
// changed together. Multiply, for example, is source times destination colour plus destination
// times zero. BeginPass turns blending off for BlendMode::Off and does not ask for factors then.
GLenum BlendSrc(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha: return GL_SRC_ALPHA;
    case BlendMode::Additive: return GL_SRC_ALPHA;
    case BlendMode::Premultiplied: return GL_ONE;
    case BlendMode::Multiply: return GL_DST_COLOR;
    default: return GL_ONE;
  }
}
GLenum BlendDst(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendMode::Additive: return GL_ONE;
    case BlendMode::Premultiplied: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendMode::Multiply: return GL_ZERO;
    default: return GL_ZERO;
  }
}
GLenum Compare(CompareFunc f) {
  switch (f) {
    case CompareFunc::Always: return GL_ALWAYS;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::Never: return GL_NEVER;
  }
  return GL_LEQUAL;
}

// Sorts uniforms by name into those the renderer fills itself and those taken from the material. A
// name outside the table gives None, and ApplyMaterial then looks it up in the material.
Builtin BuiltinOf(const std::string& n) {
  static const std::pair<const char*, Builtin> table[] = {{"tw_ObjectToWorld", Builtin::ObjectToWorld},
                                                          {"tw_WorldToObject", Builtin::WorldToObject},
                                                          {"tw_MatrixV", Builtin::MatrixV},
                                                          {"tw_MatrixP", Builtin::MatrixP},
                                                          {"tw_MatrixVP", Builtin::MatrixVP},
                                                          {"tw_CameraPos", Builtin::CameraPos},
                                                          {"tw_LightDir", Builtin::LightDir},
                                                          {"tw_LightColor", Builtin::LightColor},
                                                          {"tw_Ambient", Builtin::Ambient},
                                                          {"tw_Time", Builtin::Time},
                                                          {"tw_ScreenParams", Builtin::ScreenParams}};
  for (auto& [name, b] : table)
    if (n == name) return b;
  return Builtin::None;
}

// Every shader reads its vertex inputs from the same slots.
constexpr AttributeSlot kAttributeSlots[] = {{kPosition, "a_Position"},   {kNormal, "a_Normal"},
                                             {kTexCoord0, "a_TexCoord0"}, {kTexCoord1, "a_TexCoord1"},
                                             {kColor, "a_Color"},         {kTangent, "a_Tangent"}};

// State last set, so that draws of the same kind skip redundant GL calls.
struct RasterState {
  // -1 means unknown, so the next BeginPass sends that state whatever it is.
  int blend = -1, cull = -1, zTest = -1, zWrite = -1, colorWrite = -1;
};
RasterState g_state;

}  // namespace

GpuCache::GpuCache() {
  // The record outlives any single cache, while a new context starts from GL's own defaults, so
  // what was remembered no longer holds.
  g_state = {};
  glGenVertexArrays(1, &vao2d);
  glGenBuffers(1, &vbo2d);
  glGenBuffers(1, &ibo2d);
  // Values read by shaders from attributes a mesh does not have.
  glVertexAttrib4f(kNormal, 0, 1, 0, 0);
  // These are current attribute values, which belong to the context and not to a vertex array.
  // They apply wherever Mesh leaves an attribute array disabled: a mesh without colours reads
  // opaque white, so multiplying by vertex colour changes nothing.
  glVertexAttrib4f(kTexCoord0, 0, 0, 0, 1);
  glVertexAttrib4f(kTexCoord1, 0, 0, 0, 1);
  glVertexAttrib4f(kColor, 1, 1, 1, 1);
  glVertexAttrib4f(kTangent, 1, 0, 0, 1);
  glFrontFace(GL_CW);  // front faces wind clockwise as the camera sees them
}

GpuCache::~GpuCache() {
  // Without a live context there is nothing for the delete calls to act on, so the names are
  // simply dropped.
  if (!Context().alive) return;
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  // Entries made for render textures keep a zero name here, because the RenderTexture holds its
  // own GL texture; glDeleteTextures ignores zero.
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
  for (auto& [id, p] : programs_)
    if (p.program) glDeleteProgram(p.program);
  glDeleteVertexArrays(1, &vao2d);
  glDeleteBuffers(1, &vbo2d);
  glDeleteBuffers(1, &ibo2d);
}

// Returns the GPU copy of a mesh, uploading it again in full when its version has changed, or null
// for a null mesh. The vertex streams are interleaved into one buffer and the submeshes' indices
// are joined into another. On an upload the vertex array binding is left at zero.
GpuMesh* GpuCache::Mesh(const std::shared_ptr<tw::Mesh>& mesh) {
  if (!mesh) return nullptr;
  GpuMesh& g = meshes_[mesh->InstanceId()];
  if (g.vao == 0) {
    g.ref = mesh;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  if (g.version == mesh->Version()) return &g;
  g.version = mesh->Version();
  const tw::Mesh& m = *mesh;
  size_t n = m.Vertices().size();
  // A stream counts as present only when it has exactly one entry per vertex. One of any other
  // length is treated as absent, which also keeps the copy loop below from reading past its end.
  bool hasN = m.Normals().size() == n, hasUV = m.UV().size() == n, hasUV2 = m.UV2().size() == n,
       hasC = m.Colors().size() == n, hasT = m.Tangents().size() == n;
  // The stride and the offsets below must list the streams in the same order. With positions,
  // normals, UVs and colours, the stride is 12 + 12 + 8 + 4 = 36, and the offsets are 12 for
  // normals, 24 for UVs and 32 for colours.
  size_t stride = 12 + (hasN ? 12 : 0) + (hasUV ? 8 : 0) + (hasUV2 ? 8 : 0) + (hasC ? 4 : 0) + (hasT ? 16 : 0);
  std::vector<uint8_t> data(stride * n);
  size_t offN = 12, offUV = offN + (hasN ? 12 : 0), offUV2 = offUV + (hasUV ? 8 : 0), offC = offUV2 + (hasUV2 ? 8 : 0),
         offT = offC + (hasC ? 4 : 0);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* v = data.data() + i * stride;
    std::memcpy(v, &m.Vertices()[i], 12);
    if (hasN) std::memcpy(v + offN, &m.Normals()[i], 12);
    if (hasUV) std::memcpy(v + offUV, &m.UV()[i], 8);
    if (hasUV2) std::memcpy(v + offUV2, &m.UV2()[i], 8);
    if (hasC) {
      // Colours are packed to four bytes, and the normalised attribute set up below turns 0..255
      // back into 0..1 in the shader.
      uint32_t c = m.Colors()[i].ToRGBA8();
      std::memcpy(v + offC, &c, 4);
    }
    if (hasT) std::memcpy(v + offT, &m.Tangents()[i], 16);
  }
  GLenum usage = m.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // The vertex array must be bound first: it records the attribute layout and the index buffer
  // binding made from here on.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), usage);
  // glVertexAttribPointer ties the attribute to the buffer bound to GL_ARRAY_BUFFER at that
  // moment, so the vertex buffer has to be bound before this is called. The disable branch matters
  // on a refresh, when the mesh may have lost a stream that its earlier version had.
  auto attrib = [&](GLuint loc, bool on, GLint comps, GLenum type, GLboolean norm, size_t off) {
    if (!on) {
      glDisableVertexAttribArray(loc);
      return;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, comps, type, norm, static_cast<GLsizei>(stride), reinterpret_cast<const void*>(off));
  };
  attrib(kPosition, true, 3, GL_FLOAT, GL_FALSE, 0);
  attrib(kNormal, hasN, 3, GL_FLOAT, GL_FALSE, offN);
  attrib(kTexCoord0, hasUV, 2, GL_FLOAT, GL_FALSE, offUV);
  attrib(kTexCoord1, hasUV2, 2, GL_FLOAT, GL_FALSE, offUV2);
  attrib(kColor, hasC, 4, GL_UNSIGNED_BYTE, GL_TRUE, offC);
  attrib(kTangent, hasT, 4, GL_FLOAT, GL_FALSE, offT);
  std::vector<uint32_t> idx;
  g.subs.clear();
  for (int s = 0; s < m.SubMeshCount(); ++s) {
    const auto& t = m.GetTriangles(s);
    // Records the first index and the count before appending. Submeshes of 6 and 9 indices become
    // (0, 6) and (6, 9).
    g.subs.emplace_back(static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(t.size()));
    idx.insert(idx.end(), t.begin(), t.end());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), usage);
  // Unbinding keeps a later index buffer binding from replacing the one stored in this mesh's
  // vertex array.
  glBindVertexArray(0);
  return &g;
}

// Returns the GL name to sample for a texture, first bringing pixels and sampling settings up to
// date. Null stands for the white texture, and a type that is neither RenderTexture nor Texture2D
// gives 0. Any update binds the texture on the active unit, so callers select the unit beforehand;
// when nothing needs updating, nothing is bound and the caller must bind the name itself.
GLuint GpuCache::Texture(const tw::Texture* t) {
  if (!t) t = Texture2D::whiteTexture().get();
  if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
    auto* mut = const_cast<RenderTexture*>(rt);
    if (!mut->IsCreated()) mut->Create();
    GpuTexture& g = textures_[rt->InstanceId()];
    // Only sampling settings are tracked for a render texture, since its pixels are drawn on the
    // GPU and there is nothing to upload.
    if (g.samplerVersion != rt->SamplerVersion() && rt->GlTexture()) {
      g.samplerVersion = rt->SamplerVersion();
      g.ref = mut->weak_from_this();
      glBindTexture(GL_TEXTURE_2D, rt->GlTexture());
      // Trilinear is treated as linear here, as this path builds no mipmaps.
      GLint f = rt->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
      GLint w = rt->wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                : rt->wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                            : GL_REPEAT;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    }
    return rt->GlTexture();
  }
  auto* tex = dynamic_cast<const Texture2D*>(t);
  if (!tex) return 0;
  GpuTexture& g = textures_[tex->InstanceId()];
  if (g.tex == 0) {
    g.ref = const_cast<Texture2D*>(tex)->weak_from_this();
    glGenTextures(1, &g.tex);
  }
  bool trilinear = tex->filterMode() == FilterMode::Trilinear;
  if (g.version != tex->Version()) {
    glBindTexture(GL_TEXTURE_2D, g.tex);
    // Rows are tightly packed. At GL's default alignment of 4, a single-channel row 5 pixels wide
    // would be read as if it took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool single = IsSingleChannel(tex->Format());
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A partial upload writes into storage that already exists, so size and format must be those
    // of the last full upload. Float textures always take the full path, because their pixels are
    // in Floats() and the partial upload reads Bytes().
    const bool sameStorage = g.width == tex->Width() && g.height == tex->Height() && g.format == tex->Format();
    if (sameStorage && tex->Format() != TextureFormat::RGBAFloat &&
        tex->ChangedRegionSince(g.version, x0, y0, x1, y1)) {
      // Only the changed rectangle goes up (a font atlas gains a glyph).
      if (x1 > x0 && y1 > y0) {
        // The pointer passed is the start of the whole image, and these settings lead GL to the
        // rectangle within it. For a texture 256 wide with x0 = 10 and y0 = 4, reading starts at
        // pixel 4 * 256 + 10 = 1034, and each following row starts 256 pixels later.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, tex->Width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        tex->Bytes().data());
        // Unpack settings belong to the context, so leaving them set would shift the source of
        // every later upload.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
      }
    } else if (tex->Format() == TextureFormat::RGBA32) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   tex->Bytes().data());
    } else if (single) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->Width(), tex->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   tex->Bytes().data());
      // Read as red only, or as coverage over white.
      const bool alpha = tex->Format() == TextureFormat::Alpha8;
      // A stored byte of 128 is sampled as about (0.5, 0, 0, 1) from R8 and as (1, 1, 1, 0.5) from
      // Alpha8.
      const GLint swizzle[4] = {alpha ? GL_ONE : GL_RED, alpha ? GL_ONE : GL_ZERO, alpha ? GL_ONE : GL_ZERO,
                                alpha ? GL_RED : GL_ONE};
      for (int i = 0; i < 4; ++i)
        glTexParameteri(GL_TEXTURE_2D, static_cast<GLenum>(GL_TEXTURE_SWIZZLE_R + i), swizzle[i]);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, tex->Width(), tex->Height(), 0, GL_RGBA, GL_FLOAT,
                   tex->Floats().data());
    }
    g.width = tex->Width();
    g.height = tex->Height();
    g.format = tex->Format();
    g.version = tex->Version();
    // Tells the texture which version the GPU now holds, so that its changed region starts afresh
    // from there. This has to follow the upload.
    tex->RegionUploaded(g.version);
    if (trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    g.samplerVersion = 0;
  }
  if (g.samplerVersion != tex->SamplerVersion()) {
    g.samplerVersion = tex->SamplerVersion();
    glBindTexture(GL_TEXTURE_2D, g.tex);
    // A texture switched to trilinear without a pixel change has no smaller levels yet, and a
    // mipmapped filter needs them all for the texture to be complete.
    if (trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = tex->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Only minification uses mipmaps; GL accepts no mipmapped filter for magnification.
    GLint min = trilinear ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint w = tex->wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
              : tex->wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                           : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  }
  return g.tex;
}

// Builds each pass of a shader ahead of use and issues a draw with it. It binds the default
// framebuffer and shrinks the viewport to one pixel without restoring either, so the caller must
// set both again before drawing anything else. A pass whose program fails to build is skipped.
void GpuCache::Prepare(const std::shared_ptr<Shader>& shader) {
  if (!shader) return;
  // One tiny draw per pass into a corner texel of the screen, which the first frame clears: a
  // driver may finish a program only when it first draws with it (a software one compiles its
  // code for the pass's render state then).
  static const std::shared_ptr<tw::Mesh> warm = [] {
    // The static pointer keeps this mesh alive, so Collect does not drop its GPU copy between
    // calls.
    auto m = std::make_shared<tw::Mesh>("shader warm-up");
    m->SetVertices({{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}});
    m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m->SetUV({{0, 0}, {2, 0}, {0, 2}});
    m->SetColors({Color::white(), Color::white(), Color::white()});
    m->SetTriangles({0, 1, 2});
    return m;
  }();
  const MaterialPtr material = Material::Create(shader, "shader warm-up");
  GpuMesh* gm = Mesh(warm);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1, 1);
  ResetState();
  FrameUniforms fu;
  // A new frame number makes BeginPass send frame values even to a program already used in the
  // current frame.
  ++frame;
  for (int pass = 0; pass < shader->PassCount(); ++pass)
    if (gm && BeginPass(*shader, pass, *material, fu, Matrix4x4::identity())) DrawSubmesh(*gm, 0);
  glBindVertexArray(0);
  ResetState();
}

// Only looks, and builds nothing: false means either not built yet or failed to build.
bool GpuCache::HasProgram(const Shader& shader, int pass) const {
  auto it = programs_.find(shader.InstanceId() * 64 + static_cast<uint64_t>(pass));
  return it != programs_.end() && it->second.ok;
}

// Finds or builds the program of one pass. Null means the pass index is out of range or the build
// failed. A build leaves the new program current.
GpuProgram* GpuCache::Program(const Shader& shader, int pass) {
  if (pass < 0 || pass >= shader.PassCount()) return nullptr;
  // Gives each pass its own key as long as a shader has no more than 64 of them: instance 5, pass
  // 2 is 5 * 64 + 2 = 322. HasProgram must use the same formula.
  uint64_t key = shader.InstanceId() * 64 + static_cast<uint64_t>(pass);
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.ok ? &it->second : nullptr;
  // The entry is made before the build, so a failed one stays behind with ok unset and the shader
  // is not compiled again on every draw.
  GpuProgram& p = programs_[key];
  p.ref = const_cast<Shader&>(shader).weak_from_this();
  const ShaderPass& sp = shader.Pass(pass);
  std::string what = "shader \"" + shader.name + "\" pass " + std::to_string(pass);
  GLuint prog = ShaderCompiler::Build(sp.vertexSource, sp.fragmentSource, what, kAttributeSlots);
  if (!prog) return nullptr;
  p.program = prog;
  p.ok = true;
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  // glUniform1i acts on the current program, so this one must be in use before sampler units are
  // assigned below.
  glUseProgram(prog);
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    Uniform u;
    u.name = name;
    // GL reports an array under its first element, such as "_Weights[0]". Materials are asked for
    // the plain "_Weights", while the location is still looked up with the reported name.
    if (auto b = u.name.find('['); b != std::string::npos) u.name.resize(b);
    u.location = glGetUniformLocation(prog, name);
    u.type = type;
    u.size = size;
    u.builtin = BuiltinOf(u.name);
    if (u.builtin == Builtin::WorldToObject) p.usesWorldToObject = true;
    if (type == GL_SAMPLER_2D) {
      // Each sampler gets a unit of its own, numbered from 0 within the program. The assignment is
      // stored in the program, so BeginPass only has to bind textures to those units.
      u.unit = unit++;
      u.vertexStage = DeclaresSampler(sp.vertexSource, u.name);
      glUniform1i(u.location, u.unit);
    }
    // Location -1 marks a uniform that cannot be set this way, such as a member of a uniform
    // block.
    if (u.location >= 0) p.uniforms.push_back(u);
  }
  return &p;
}

namespace {
template <class T>
const std::vector<T>* ArrayOf(const Material& m, const std::string& name) {
  // Null both when the material has no such value and when it holds one of another type; Padded
  // takes either as an empty array.
  const Material::Value* v = m.FindValue(name);
  return v ? std::get_if<std::vector<T>>(v) : nullptr;
}

std::vector<Vector4> g_vectorScratch;
std::vector<Matrix4x4> g_matrixScratch;

/// `held` as `size` entries, zero-padded: the held array itself when it is long enough, else a
/// reused scratch copy (no allocation once the scratch has grown).
template <class T>
const T* Padded(const std::vector<T>* held, GLint size, std::vector<T>& scratch, const T& zero) {
  auto n = static_cast<size_t>(size);
  if (held && held->size() >= n) return held->data();
  // The scratch only grows. The pointer returned from it is good until the next call with the same
  // scratch, so it must be handed to GL at once.
  if (scratch.size() < n) scratch.resize(n);
  size_t have = held ? held->size() : 0;
  std::copy_n(held ? held->data() : scratch.data(), have, scratch.data());
  // Overwrites what an earlier uniform left behind: with 3 entries held for an array of 8, slots 0
  // to 2 are copied and 3 to 7 are cleared.
  std::fill(scratch.begin() + static_cast<std::ptrdiff_t>(have), scratch.begin() + static_cast<std::ptrdiff_t>(n),
            zero);
  return scratch.data();
}
}  // namespace

// Sends the material's values to the program, which must be the current one. Built-in uniforms are
// skipped because BeginPass fills them, and samplers fall to the default case because their
// textures are bound there on every draw.
void GpuCache::ApplyMaterial(GpuProgram& p, const Shader& shader, const Material& m) {
  for (const Uniform& u : p.uniforms) {
    if (u.builtin != Builtin::None) continue;
    switch (u.type) {
      case GL_FLOAT:
        if (u.size > 1) {
          std::vector<float> a = m.GetFloatArray(u.name);
          // Makes the length exactly what the shader declares: missing entries become zero and
          // surplus ones are cut, so GL never reads past the data.
          a.resize(static_cast<size_t>(u.size), 0.0f);
          glUniform1fv(u.location, u.size, a.data());
        } else {
          glUniform1f(u.location, m.GetFloat(u.name));
        }
        break;
      case GL_FLOAT_VEC2: {
        Vector4 v = m.GetVector(u.name);
        glUniform2f(u.location, v.x, v.y);
        break;
      }
      case GL_FLOAT_VEC3: {
        Vector4 v = m.GetVector(u.name);
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
      }
      case GL_FLOAT_VEC4:
        if (u.size > 1) {
          // Arrays are sent whole; slots the material does not fill are zero.
          const Vector4* data = Padded(ArrayOf<Vector4>(m, u.name), u.size, g_vectorScratch, Vector4());
          // Passing the address of the first x relies on Vector4 being four floats in a row with
          // no padding.
          glUniform4fv(u.location, u.size, &data[0].x);
        } else {
          Vector4 v = m.GetVector(u.name);
          glUniform4f(u.location, v.x, v.y, v.z, v.w);
        }
        break;
      case GL_INT:
      case GL_BOOL: glUniform1i(u.location, m.GetInt(u.name)); break;
      case GL_FLOAT_MAT4:
        if (u.size > 1) {
          // Every matrix of the array, not only the first; slots the material does not fill are zero.
          const Matrix4x4* data = Padded(ArrayOf<Matrix4x4>(m, u.name), u.size, g_matrixScratch, Matrix4x4::zero());
          glUniformMatrix4fv(u.location, u.size, GL_FALSE, data[0].m);
        } else {
          Matrix4x4 mat = m.GetMatrix(u.name);
          glUniformMatrix4fv(u.location, 1, GL_FALSE, mat.m);
        }
        break;
      default: break;
    }
  }
  (void)shader;
}

// Makes everything ready for DrawSubmesh. On false, the pass has no usable program, no GL state
// has been set for it, and the draw must be skipped. Set flipCull to swap which faces are culled,
// as a mirrored image needs, since mirroring reverses the winding.
bool GpuCache::BeginPass(const Shader& shader, int pass, const Material& material, const FrameUniforms& fu,
                         const Matrix4x4& objectToWorld, bool flipCull) {
  GpuProgram* p = Program(shader, pass);
  if (!p) return false;
  glUseProgram(p->program);
  const ShaderPass& sp = shader.Pass(pass);

  int blend = static_cast<int>(sp.blend);
  if (blend != g_state.blend) {
    g_state.blend = blend;
    if (sp.blend == BlendMode::Off) {
      glDisable(GL_BLEND);
    } else {
      // Worked for alpha: a source of 0.5 over a stored 0.5 leaves 0.5 + 0.5 * (1 - 0.5) = 0.75.
      glEnable(GL_BLEND);
      // Alpha in the target accumulates as "over" so read-backs of transparent targets stay sane.
      glBlendFuncSeparate(BlendSrc(sp.blend), BlendDst(sp.blend), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  // The added 8 makes a flipped pass compare as different from an unflipped one with the same cull
  // mode, so the GL call is not skipped between them.
  int cull = static_cast<int>(sp.cull) + (flipCull ? 8 : 0);
  if (cull != g_state.cull) {
    g_state.cull = cull;
    if (sp.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // Flipping swaps the sides: Back with flipCull culls front faces, and Front with flipCull
      // culls back faces.
      bool back = (sp.cull == CullMode::Back) != flipCull;
      glCullFace(back ? GL_BACK : GL_FRONT);
    }
  }
  int zt = static_cast<int>(sp.zTest);
  if (zt != g_state.zTest) {
    g_state.zTest = zt;
    // The test stays enabled even for Always, because GL writes no depth while it is disabled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Compare(sp.zTest));
  }
  // When the pass names a property, the material decides: zero turns depth writing off and any
  // other value turns it on. Two materials drawn with the same pass can therefore differ here.
  bool zw = sp.zWriteProperty.empty() ? sp.zWrite : material.GetFloat(sp.zWriteProperty) != 0.0f;
  if (static_cast<int>(zw) != g_state.zWrite) {
    g_state.zWrite = zw;
    glDepthMask(zw ? GL_TRUE : GL_FALSE);
  }
  if (static_cast<int>(sp.colorWrite) != g_state.colorWrite) {
    g_state.colorWrite = sp.colorWrite;
    GLboolean c = sp.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
  }

  // Frame values once per program per frame; object values every draw.
  bool newFrame = p->lastFrame != frame;
  Matrix4x4 worldToObject;
  // The inverse is worked out only for programs that read it, as this runs on every draw.
  if (p->usesWorldToObject) worldToObject = objectToWorld.Inverse();
  for (const Uniform& u : p->uniforms) {
    switch (u.builtin) {
      case Builtin::ObjectToWorld: glUniformMatrix4fv(u.location, 1, GL_FALSE, objectToWorld.m); break;
      case Builtin::WorldToObject: glUniformMatrix4fv(u.location, 1, GL_FALSE, worldToObject.m); break;
      default: break;
    }
    // Programs already used under this frame number keep the frame values they have. A caller that
    // changes fu must therefore change frame as well, or those programs go on drawing with the old
    // camera and light.
    if (!newFrame) continue;
    switch (u.builtin) {
      case Builtin::MatrixV: glUniformMatrix4fv(u.location, 1, GL_FALSE, fu.view.m); break;
      case Builtin::MatrixP: glUniformMatrix4fv(u.location, 1, GL_FALSE, fu.proj.m); break;
      case Builtin::MatrixVP: glUniformMatrix4fv(u.location, 1, GL_FALSE, fu.viewProj.m); break;
      case Builtin::CameraPos: glUniform3f(u.location, fu.cameraPos.x, fu.cameraPos.y, fu.cameraPos.z); break;
      case Builtin::LightDir: glUniform3f(u.location, fu.lightDir.x, fu.lightDir.y, fu.lightDir.z); break;
      case Builtin::LightColor:
        glUniform4f(u.location, fu.lightColor.r, fu.lightColor.g, fu.lightColor.b, fu.lightColor.a);
        break;
      case Builtin::Ambient: glUniform4f(u.location, fu.ambient.r, fu.ambient.g, fu.ambient.b, fu.ambient.a); break;
      case Builtin::Time: glUniform4f(u.location, fu.time.x, fu.time.y, fu.time.z, fu.time.w); break;
      case Builtin::ScreenParams: glUniform4f(u.location, fu.screen.x, fu.screen.y, fu.screen.z, fu.screen.w); break;
      default: break;
    }
  }
  p->lastFrame = frame;

  // Uniform values stay in the program between draws, so the same material at the same version
  // need not be sent again within a frame. Changing a material without raising its version would
  // go unnoticed until the next frame.
  if (p->lastMaterial != &material || p->lastMaterialVersion != material.Version() || newFrame) {
    p->lastMaterial = &material;
    p->lastMaterialVersion = material.Version();
    ApplyMaterial(*p, shader, material);
  }
  // Textures are bound every draw: units are shared between programs.
  for (const Uniform& u : p->uniforms) {
    if (u.type != GL_SAMPLER_2D || u.builtin != Builtin::None) continue;
    TexturePtr t = material.GetTexture(u.name);
    const tw::Texture* tex = t.get();
    if (!tex) {
      // With no texture in the material, the shader property's default name decides: "black" and
      // "bump" pick their own textures, and any other name, or no such property, gives white.
      const ShaderProperty* d = shader.FindProperty(u.name);
      std::string kind = d ? d->textureName : "white";
      tex = kind == "black"  ? Texture2D::blackTexture().get()
            : kind == "bump" ? Texture2D::normalTexture().get()
                             : Texture2D::whiteTexture().get();
    }
    // Uploading or setting a texture's sampling binds it on the active unit: work on the
    // pass's own unit, so that an earlier sampler's texture is not replaced.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
    GLuint name = Texture(tex);
    // Mesa's software rasteriser lets a vertex stage read a render texture while earlier draws
    // into it are still being rasterised on its threads, so a displaced surface would take a
    // part-drawn canvas now and then and a run would not repeat. Such a read waits for the
    // draws before it; only surfaces displaced by a canvas read one there.
    if (u.vertexStage && dynamic_cast<const RenderTexture*>(tex)) glFinish();
    // Needed even after the call to Texture, which binds only when it had something to update.
    glBindTexture(GL_TEXTURE_2D, name);
  }
  return true;
}

// Draws one submesh with whatever program and state the last BeginPass left. An index out of range
// or an empty submesh draws nothing and is not counted in drawCalls.
void GpuCache::DrawSubmesh(GpuMesh& m, int submesh) {
  if (submesh < 0 || static_cast<size_t>(submesh) >= m.subs.size()) return;
  auto [first, count] = m.subs[static_cast<size_t>(submesh)];
  if (count == 0) return;
  glBindVertexArray(m.vao);
  // With an index buffer bound, the last argument is a byte offset into it. Indices take 4 bytes
  // each, so a submesh starting at index 6 begins at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 4));
  ++drawCalls;
}

// Forgets the remembered raster state without touching GL. Call it after other code has changed
// blending, culling, depth or colour mask settings directly; otherwise BeginPass may skip a call
// that is needed.
void GpuCache::ResetState() { g_state = {}; }

// Frees GL objects whose mesh, texture or shader no longer exists. It makes delete calls without
// checking for a context, so one must be current. In each loop, erase returns the next entry, so
// the iterator is advanced by hand only when an entry is kept.
void GpuCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.ref.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.ref.expired()) {
      // A zero name belongs to a render texture's entry, which tracks sampling settings only.
      if (it->second.tex) glDeleteTextures(1, &it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->second.ref.expired()) {
      // Entries of failed builds have no program to delete but still go once their shader is gone.
      if (it->second.program) glDeleteProgram(it->second.program);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tw::gl
