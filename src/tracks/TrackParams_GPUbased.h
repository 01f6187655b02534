#pragma once
#include <memory>

/// GPU canvas settings of a deformable surface; held by reference.
///
/// Still in its least form: the record exists so surfaces can share it; its settings come with
/// the GPU canvas surface.
class TrackParams_GPUbased {
 public:
};

using TrackParamsGPUPtr = std::shared_ptr<TrackParams_GPUbased>;
