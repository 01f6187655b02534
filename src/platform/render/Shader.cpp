/*
 * Turns shader text into `Shader` objects and keeps them in a registry by name. `ShaderParser`
 * first splices in the include files, then reads the result line by line, sorting GLSL into the
 * current section and applying directives to the shader or its latest pass. `Find` and `All` fill
 * the registry from the shader folder on demand, while `Register` adds shaders directly and
 * `FromSource` parses without registering. No GL call is made here: the passes hold plain source
 * text.
 */
#include "platform/render/Shader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <unordered_map>

#include "platform/base/Application.h"
#include "platform/base/Log.h"

namespace tw {

namespace {

std::unordered_map<std::string, ShaderPtr>& Registry() {
  static std::unordered_map<std::string, ShaderPtr> r;
  return r;
}

// Set once the folder has been read, so later misses in `Find` do not read it again.
bool g_scanned = false;

// Also strips '\r', so files with Windows line ends parse the same; std::getline has already taken
// the '\n'.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

std::string ShaderDir() { return Application::AssetPath() + "/shaders"; }

}  // namespace

/// Reads the shader text format described in Shader.h.
struct ShaderParser {
  // `Expand` reads include files from here; set it before calling `Parse`.
  std::string includeDir;
  // Why the last parse failed; the callers log it when `Parse` returns nullptr.
  std::string error;

  // Appends `text` to `out` with each include line replaced by that file's own expanded text. The
  // shader itself is depth 0, so eight nested levels work and the ninth fails, which also stops a
  // file that includes itself.
  bool Expand(const std::string& text, std::string& out, int depth) {
    if (depth > 8) {
      error = "#include nested too deeply";
      return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::string t = Trim(line);
      // rfind with position 0 looks only at the start of the line: a "starts with" test.
      if (t.rfind("#include", 0) == 0) {
        size_t q1 = t.find('"'), q2 = t.rfind('"');
        // With a single quote mark both searches find the same position, so q2 <= q1 catches a
        // missing closing quote too.
        if (q1 == std::string::npos || q2 <= q1) {
          error = "bad #include line: " + t;
          return false;
        }
        std::string file = t.substr(q1 + 1, q2 - q1 - 1);
        // Only plain names inside the shader folder: no way out of it.
        if (file.find("..") != std::string::npos || file.find('/') == 0) {
          error = "#include outside the shader folder: " + file;
          return false;
        }
        std::string inc;
        if (!ReadFile(includeDir + "/" + file, inc)) {
          error = "cannot read #include \"" + file + "\"";
          return false;
        }
        if (!Expand(inc, out, depth + 1)) return false;
        continue;
      }
      // The untrimmed line is kept, so the GLSL retains its indentation.
      out += line;
      out += '\n';
    }
    return true;
  }

  // Leaves `f` as it was when the word is unknown.
  static bool ParseCompare(const std::string& v, CompareFunc& f) {
    static const std::pair<const char*, CompareFunc> table[] = {
        {"always", CompareFunc::Always},     {"less", CompareFunc::Less},           {"lequal", CompareFunc::LessEqual},
        {"equal", CompareFunc::Equal},       {"gequal", CompareFunc::GreaterEqual}, {"greater", CompareFunc::Greater},
        {"notequal", CompareFunc::NotEqual}, {"never", CompareFunc::Never}};
    for (auto& [n, c] : table)
      if (v == n) {
        f = c;
        return true;
      }
    return false;
  }

  // Returns nullptr with `error` set at the first problem, so a half-read shader never leaves
  // here.
  ShaderPtr Parse(const std::string& raw) {
    std::string text;
    if (!Expand(raw, text, 0)) return nullptr;
    auto sh = std::make_shared<Shader>();
    std::string common;
    enum class Section { Header, Common, Vertex, Fragment } section = Section::Header;
    // Points into `passes_`, which may move when it grows, so it is taken again after each
    // `#pass`.
    ShaderPass* pass = nullptr;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
      error = "line " + std::to_string(lineNo) + ": " + msg;
      return nullptr;
    };
    while (std::getline(in, line)) {
      ++lineNo;
      std::string t = Trim(line);
      // GLSL's own conditionals and defines are passed on as source text. Other lines starting
      // with '#' must be directives of this format, so `#version` or `#extension` in a shader is
      // rejected as unknown. A lone '#' counts as text.
      bool directive = t.size() > 1 && t[0] == '#' && t.rfind("#if", 0) != 0 && t.rfind("#else", 0) != 0 &&
                       t.rfind("#endif", 0) != 0 && t.rfind("#define", 0) != 0 && t.rfind("#elif", 0) != 0 &&
                       t.rfind("#undef", 0) != 0 && t.rfind("#ifdef", 0) != 0 && t.rfind("#ifndef", 0) != 0;
      if (directive) {
        std::istringstream ws(t);
        std::string word;
        ws >> word;
        std::string rest = Trim(t.substr(word.size()));
        if (word == "#shader") {
          size_t q1 = rest.find('"'), q2 = rest.rfind('"');
          if (q1 == std::string::npos || q2 <= q1) return fail("#shader needs a quoted name");
          sh->name = rest.substr(q1 + 1, q2 - q1 - 1);
        } else if (word == "#queue") {
          // std::stoi throws both for text that is no number and for a number too large for int;
          // either one rejects the shader.
          try {
            sh->renderQueue = std::stoi(rest);
          } catch (...) {
            return fail("bad #queue");
          }
        } else if (word == "#property") {
          ShaderProperty p;
          std::istringstream ps(rest);
          std::string type;
          ps >> p.name >> type;
          if (p.name.empty()) return fail("#property needs a name");
          if (type == "float" || type == "int") {
            p.type = type == "float" ? ShaderProperty::Type::Float : ShaderProperty::Type::Int;
            ps >> p.value.x;
          } else if (type == "color" || type == "vector") {
            p.type = type == "color" ? ShaderProperty::Type::Color : ShaderProperty::Type::Vector;
            ps >> p.value.x >> p.value.y >> p.value.z >> p.value.w;
          } else if (type == "texture") {
            p.type = ShaderProperty::Type::Texture;
            ps >> p.textureName;
            // A texture property declared without a default falls back to white.
            if (p.textureName.empty()) p.textureName = "white";
          } else {
            return fail("unknown property type " + type);
          }
          sh->properties_.push_back(p);
        } else if (word == "#common") {
          section = Section::Common;
        } else if (word == "#pass") {
          sh->passes_.emplace_back();
          pass = &sh->passes_.back();
          // State lines may follow, but loose text is an error until `#vertex` or `#fragment`
          // opens a section.
          section = Section::Header;
        } else if (word == "#vertex" || word == "#fragment") {
          // This check is what lets the Vertex and Fragment cases below use `pass` without testing
          // it.
          if (!pass) return fail(word + " before any #pass");
          section = word == "#vertex" ? Section::Vertex : Section::Fragment;
        } else if (word == "#blend") {
          if (!pass) return fail("#blend before any #pass");
          static const std::pair<const char*, BlendMode> table[] = {{"off", BlendMode::Off},
                                                                    {"alpha", BlendMode::Alpha},
                                                                    {"additive", BlendMode::Additive},
                                                                    {"premultiplied", BlendMode::Premultiplied},
                                                                    {"multiply", BlendMode::Multiply}};
          bool ok = false;
          for (auto& [n, b] : table)
            if (rest == n) pass->blend = b, ok = true;
          if (!ok) return fail("unknown blend " + rest);
        } else if (word == "#zwrite") {
          // `[_ZWrite]` stores the name `_ZWrite` and leaves the `zWrite` flag as it is; the
          // length test turns away an empty `[]`.
          if (!pass) return fail("#zwrite before any #pass");
          if (rest == "on")
            pass->zWrite = true;
          else if (rest == "off")
            pass->zWrite = false;
          else if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']')
            pass->zWriteProperty = rest.substr(1, rest.size() - 2);
          else
            return fail("bad #zwrite " + rest);
        } else if (word == "#ztest") {
          if (!pass) return fail("#ztest before any #pass");
          if (!ParseCompare(rest, pass->zTest)) return fail("bad #ztest " + rest);
        } else if (word == "#cull") {
          if (!pass) return fail("#cull before any #pass");
          if (rest == "back")
            pass->cull = CullMode::Back;
          else if (rest == "front")
            pass->cull = CullMode::Front;
          else if (rest == "off")
            pass->cull = CullMode::Off;
          else
            return fail("bad #cull " + rest);
        } else if (word == "#colormask") {
          if (!pass) return fail("#colormask before any #pass");
          // Only the exact text "0" turns colour writes off.
          pass->colorWrite = rest != "0";
        } else {
          return fail("unknown directive " + word);
        }
        // Directive lines stop here, so they do not reach the GLSL sources.
        continue;
      }
      switch (section) {
        case Section::Header:
          // Between sections only blank lines and // comments are accepted, which catches GLSL
          // written before its stage line.
          if (!t.empty() && t.rfind("//", 0) != 0) return fail("text outside a section");
          break;
        case Section::Common: common += line + "\n"; break;
        case Section::Vertex: pass->vertexSource += line + "\n"; break;
        case Section::Fragment: pass->fragmentSource += line + "\n"; break;
      }
    }
    if (sh->name.empty()) {
      error = "no #shader name";
      return nullptr;
    }
    if (sh->passes_.empty()) {
      error = "no #pass";
      return nullptr;
    }
    for (auto& p : sh->passes_) {
      // Tested before the common text is put in front, which would otherwise hide an empty stage.
      if (p.vertexSource.empty() || p.fragmentSource.empty()) {
        error = "a pass lacks its #vertex or #fragment part";
        return nullptr;
      }
      // Joined only after all lines are read, so a `#common` block written below a pass still
      // reaches it.
      p.vertexSource = common + p.vertexSource;
      p.fragmentSource = common + p.fragmentSource;
    }
    // Captures the name after the type, skipping an optional precision word: `uniform mediump vec4
    // _Color;` gives `_Color`. A uniform in the common text is listed once per stage, which does
    // no harm because `HasProperty` only looks for a match.
    static const std::regex uni(R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?\w+\s+(\w+))");
    for (auto& p : sh->passes_)
      for (const std::string* src : {&p.vertexSource, &p.fragmentSource})
        for (auto it = std::sregex_iterator(src->begin(), src->end(), uni); it != std::sregex_iterator(); ++it)
          sh->uniformNames_.push_back((*it)[1].str());
    return sh;
  }
};

ShaderPtr Shader::FromSource(const std::string& text, const std::string& includeDir) {
  ShaderParser p;
  p.includeDir = includeDir.empty() ? ShaderDir() : includeDir;
  ShaderPtr s = p.Parse(text);
  if (!s) Log::Error("Shader source rejected: " + p.error);
  return s;
}

// Replaces any shader already held under that name; a null pointer is ignored.
void Shader::Register(const ShaderPtr& shader) {
  if (shader) Registry()[shader->name] = shader;
}

namespace {
// Declared ahead because `Find` and `All` call it before its definition.
void ScanShaderFolder();
}  // namespace

ShaderPtr Shader::Find(const std::string& shaderName) {
  auto& reg = Registry();
  if (auto it = reg.find(shaderName); it != reg.end()) return it->second;
  // The folder is read only when a name is missing, so a shader registered beforehand is found
  // without touching the disk.
  if (!g_scanned) {
    ScanShaderFolder();
    if (auto it = reg.find(shaderName); it != reg.end()) return it->second;
  }
  Log::Error("Shader not found: " + shaderName);
  return nullptr;
}

std::vector<ShaderPtr> Shader::All() {
  if (!g_scanned) ScanShaderFolder();
  std::vector<ShaderPtr> out;
  for (const auto& [n, s] : Registry()) out.push_back(s);
  // A fixed order, whatever the map's.
  std::sort(out.begin(), out.end(), [](const ShaderPtr& a, const ShaderPtr& b) { return a->name < b->name; });
  return out;
}

namespace {
void ScanShaderFolder() {
  auto& reg = Registry();
  {
    // Set before reading, so a folder that cannot be opened is reported once and not tried again
    // at every lookup.
    g_scanned = true;
    std::error_code ec;
    std::string dir = ShaderDir();
    // With `ec` passed, a missing folder gives an empty loop and an error code instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      if (e.path().extension() != ".shader") continue;
      std::string text;
      if (!ReadFile(e.path().string(), text)) {
        Log::Error("Cannot read shader file " + e.path().string());
        continue;
      }
      ShaderParser p;
      p.includeDir = dir;
      ShaderPtr s = p.Parse(text);
      // One bad file is logged and skipped; the rest still load.
      if (!s) {
        Log::Error("Shader file " + e.path().filename().string() + " rejected: " + p.error);
        continue;
      }
      // A shader registered earlier wins over a file of the same name, and of two files with one
      // name the first visited is kept.
      if (!reg.count(s->name)) reg[s->name] = s;
    }
    if (ec) Log::Error("Cannot read the shader folder " + dir + ": " + ec.message());
  }
}
}  // namespace

// The pointer leads into the shader's own list, so it must not be kept longer than the shader.
const ShaderProperty* Shader::FindProperty(const std::string& prop) const {
  for (const auto& p : properties_)
    if (p.name == prop) return &p;
  return nullptr;
}

bool Shader::HasProperty(const std::string& prop) const {
  if (FindProperty(prop)) return true;
  for (const auto& u : uniformNames_)
    if (u == prop) return true;
  return false;
}

}  // namespace tw
