#pragma once

/// Sizes of a surface's displacement canvas.
enum class CanvasQuality { x128 = 0, x256 = 1, x512 = 2, x1024 = 3, x2048 = 4, x4096 = 5, x8192 = 6 };
