#pragma once
// Compares a drawn frame with a reference PNG kept beside the test.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace tw::test {

/// Reads a PNG into RGBA rows from the bottom up, as GL reads the screen.
inline bool LoadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& bottomUp) {
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  bottomUp.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                bottomUp.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  stbi_image_free(data);
  return true;
}

/// Expects `px` (RGBA, bottom up, alpha ignored) to match the reference at `refPath` (relative
/// to the tests folder) within a small tolerance. The frame is also written to `actualName`
/// in the test output folder; TW_UPDATE_REFERENCES=1 rewrites the reference instead.
inline void ExpectMatchesReference(std::vector<uint8_t> px, int w, int h, const std::string& refPath,
                                   const std::string& actualName) {
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // compared as shown on screen
  std::string out = std::string(TW_TEST_OUT_DIR) + "/" + actualName;
  ASSERT_TRUE(WritePng(out, w, h, px));
  std::string ref = std::string(TW_TEST_DIR) + "/" + refPath;
  const char* update = std::getenv("TW_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePng(ref, w, h, px));
    GTEST_SKIP() << "reference written to " << ref << "; look at it before committing";
  }
  int rw = 0, rh = 0;
  std::vector<uint8_t> expected;
  ASSERT_TRUE(LoadPng(ref, rw, rh, expected)) << "no reference picture " << ref << " (this run drew " << out << ")";
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rh, h);
  int off = 0;
  double sum = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(px[i + c]) - int(expected[i + c]));
      worst = std::max(worst, d);
      sum += d;
    }
    if (worst > 12) ++off;
  }
  EXPECT_LT(off, w * h / 500) << "pixels off the reference; see " << out;
  EXPECT_LT(sum / (px.size() / 4 * 3), 1.0) << "mean difference from the reference; see " << out;
}

}  // namespace tw::test
