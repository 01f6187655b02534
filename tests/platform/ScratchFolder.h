/*
 * Gives a test a private directory that lives as long as the object, with helpers that read and
 * write whole files byte for byte.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {

/// A fresh folder under the system's temporary folder, removed with everything in it when
/// the test ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::string path_;
};

}  // namespace tw::test
