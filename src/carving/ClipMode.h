#pragma once
#include <cstdint>

/// What a dig does to the material: Add puts it back, Sub cuts it away.
enum class ClipMode : int32_t { Add = 0, Sub = 1 };
