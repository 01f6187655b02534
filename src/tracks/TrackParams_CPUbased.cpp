/*
 * Defines the constructor and destructor where Trevalon_Worker is a complete type, which the
 * unique_ptr to it needs.
 */
#include "tracks/TrackParams_CPUbased.h"

#include "tracks/Trevalon_Worker.h"

TrackParams_CPUbased::TrackParams_CPUbased() = default;

// Members are destroyed in reverse order of declaration, so without this reset the lists and the
// lock would go before the worker that uses them.
TrackParams_CPUbased::~TrackParams_CPUbased() { tvl_Thread.reset(); }
