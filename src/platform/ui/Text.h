#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace tw {

/// Where text (or children of a layout group) sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// Text laid out in a rectangle: lines, and each character's pen position.
struct TextLayout {
  struct Glyph {
    uint32_t codepoint;
    Vector2 pen;  ///< on the baseline, in the element's own space
  };
  struct Line {
    float x = 0, baseline = 0, width = 0;
    int first = 0, count = 0;  ///< range in `glyphs`
  };
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float size = 0;  ///< the font size used (differs from fontSize with best fit)
};

/// A text label: UTF-8 text in a font at a size, aligned in the element's rectangle,
/// wrapped at spaces, with colour and alpha. Drawn with glyphs rasterised at the canvas's
/// pixel scale.
class Text final : public Graphic {
  TW_COMPONENT(Text)

 public:
  std::string text;
  /// The shipped DejaVu Sans in `fontStyle` when not set.
  FontPtr font;
  FontStyle fontStyle = FontStyle::Normal;
  int fontSize = 14;
  /// Multiplies the font's line height.
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  /// Shrinks (or grows) the size within the limits so the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  /// A dark edge around every glyph, this many canvas units wide (0: none), so that text
  /// stays readable over a background of its own colour. Its alpha follows the text's.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 0.6f};

  /// The font in use (`font`, or the default of `fontStyle`); nullptr without fonts.
  Font* ActiveFont() const;
  /// Width of the widest line without wrapping, at `fontSize`.
  float preferredWidth() const;
  /// Height of the text wrapped in the current rectangle, at `fontSize`.
  float preferredHeight() const;
  /// Lays the text out in rectangle `r` (the element's rectangle by default).
  TextLayout Layout() const;
  TextLayout Layout(const Rect& r) const;

  void PopulateMesh(UIMesh& mesh) const override;
  /// As PopulateMesh, with glyphs rasterised at `pixelsPerUnit` pixels per canvas unit.
  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const;
  Vector2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

 private:
  TextLayout LayoutAt(const Rect& r, float size) const;
  bool Fits(const Rect& r, float size) const;
};

}  // namespace tw
