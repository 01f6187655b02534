/*
 * Checks the conversion of numbers to text and back, which must not depend on the locale the
 * program runs in. Tables pair inputs with exact texts or values, and a round trip feeds
 * FloatToText's output to ParseFloatText. The parsers return an empty optional for text they
 * refuse. The last test repeats a few cases while CommaLocale holds the process in a locale with a
 * decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include "platform/math/NumberText.h"

namespace tw {
namespace {

TEST(NumberText, FloatToTextUsesTheGeneralForm) {
  struct Case {
    float v;
    const char* want;
  };
  // At most 7 significant digits are kept and trailing zeros dropped: 12345678 becomes
  // 1.234568E+07. Plain notation covers 0.0001 up to 9999999; 1e-05 and 1e7 already take an
  // exponent, written with a sign and at least two digits. Negative zero loses its sign.
  const Case cases[] = {
      {100.0f, "100"},
      {4.0f / 7.0f * 100.0f, "57.14286"},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {-1.5f, "-1.5"},
      {-4.0f / 7.0f * 100.0f, "-57.14286"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-05f, "1E-05"},
      {-1e-05f, "-1E-05"},
      {1.5e-05f, "1.5E-05"},
      {1.234568e-06f, "1.234568E-06"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {1e7f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {123456.7f, "123456.7"},
      {3.14159265f, "3.141593"},
      {16777216.0f, "1.677722E+07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},  // the shortest that reads back
      {0.3f, "0.3"},
      {1.1f, "1.1"},
      {60.0f, "60"},
      {1e20f, "1E+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.v), c.want) << "value " << static_cast<double>(c.v);
  EXPECT_EQ(FloatToText(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(FloatToText(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(FloatToText(std::nanf("")), "NaN");
}

TEST(NumberText, FloatToTextReadsBackWhenSevenDigitsAreEnough) {
  // Every text is the shortest of at most 7 significant digits; where 7 digits hold the value
  // exactly, reading the text back gives the same float.
  const float values[] = {0.1f, 0.2f, 0.7f, 1.25f, 3.5e-3f, 42.42f, 1e-4f, 2.5e-7f, 8.125e9f, 65504.0f};
  for (float v : values) {
    std::string t = FloatToText(v);
    auto back = ParseFloatText(t);
    ASSERT_TRUE(back.has_value()) << t;
    EXPECT_EQ(*back, v) << t;
  }
}

TEST(NumberText, ParsesLocaleFreeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double want;
  };
  // Blanks around the number are allowed; a blank inside it, a second sign, a comma, a hex prefix
  // or trailing letters are refused.
  const Case cases[] = {
      {"1.5", true, 1.5},     {"-2.25", true, -2.25}, {"+3", true, 3},    {"  7  ", true, 7}, {"1e3", true, 1000},
      {"1E-05", true, 1e-05}, {".5", true, 0.5},      {"5.", true, 5},    {"0", true, 0},     {"1,5", false, 0},
      {"", false, 0},         {"   ", false, 0},      {"abc", false, 0},  {"1.5x", false, 0}, {"++1", false, 0},
      {"+-1", false, 0},      {"1 2", false, 0},      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    auto f = ParseFloatText(c.text);
    auto d = ParseDoubleText(c.text);
    EXPECT_EQ(f.has_value(), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(d.has_value(), c.ok) << "'" << c.text << "'";
    // The checks above do not stop the test, so a result that is wrongly empty must not be
    // dereferenced here.
    if (c.ok && f && d) {
      EXPECT_EQ(*f, static_cast<float>(c.want)) << c.text;
      EXPECT_EQ(*d, c.want) << c.text;
    }
  }
  struct IntCase {
    const char* text;
    bool ok;
    int64_t want;
  };
  // The long row of nines is above the int64_t range, which ends near 9.2e18, and is refused
  // rather than wrapped.
  const IntCase ints[] = {{"42", true, 42},  {"-7", true, -7},  {"+7", true, 7}, {" 12 ", true, 12},
                          {"1.5", false, 0}, {"12a", false, 0}, {"", false, 0},  {"99999999999999999999", false, 0},
                          {"-", false, 0},   {"1e3", false, 0}};
  for (const auto& c : ints) {
    auto v = ParseIntText(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << "'" << c.text << "'";
    if (c.ok && v) {
      EXPECT_EQ(*v, c.want) << c.text;
    }
  }
  EXPECT_EQ(IntToText(-1234567890123LL), "-1234567890123");
}

/// Switches the C and C++ locales to one that writes a decimal comma, for as long as it lives.
class CommaLocale {
 public:
  // Takes the first name for which both locales can be set. The C locale changes first; if
  // std::locale then throws because it does not know the name, the C side goes back to "C" before
  // the next try. With no usable name the object stays inactive and the destructor leaves
  // everything alone.
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
      if (!std::setlocale(LC_ALL, name)) continue;
      try {
        previous_ = std::locale::global(std::locale(name));
      } catch (const std::exception&) {
        std::setlocale(LC_ALL, "C");
        continue;
      }
      active_ = true;
      return;
    }
  }
  ~CommaLocale() {
    if (!active_) return;
    // The C++ locale goes back first: setting a named global locale also sets the C one, and the
    // last call then leaves that at "C".
    std::locale::global(previous_);
    std::setlocale(LC_ALL, "C");
  }
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  std::locale previous_;
};

TEST(NumberText, IgnoresACommaDecimalLocale) {
  CommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  // Proves that printf-style output now writes a comma; without that the checks below would pass
  // without testing the locale.
  ASSERT_STREQ(probe, "0,5") << "the locale did not take effect";

  EXPECT_EQ(FloatToText(0.5f), "0.5");
  EXPECT_EQ(FloatToText(4.0f / 7.0f * 100.0f), "57.14286");
  EXPECT_EQ(FloatToText(1234567.0f), "1234567");
  EXPECT_EQ(FloatToText(1e-05f), "1E-05");
  EXPECT_EQ(ParseFloatText("0.5"), 0.5f);
  EXPECT_EQ(ParseDoubleText("-2.75"), -2.75);
  EXPECT_FALSE(ParseFloatText("0,5").has_value());
  EXPECT_EQ(ParseIntText("1234"), 1234);
}

}  // namespace
}  // namespace tw
