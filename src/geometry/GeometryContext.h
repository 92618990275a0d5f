#pragma once
// GeometryContext: what geometry conversion reads and keeps for one export run, with the material
// conversion it uses. The run owns it (inside its scene context) and passes it by reference.

#include "geometry/ModelStateIndex.h"
#include "geometry/SharedVertexDataList.h"
#include "materials/MaterialContext.h"

#include "base/UnitScale.h"

#include <utility>

namespace vx {

struct GeometryContext {
    GeometryContext(const RunOptions& options, RunReport& report, TextureSearchPlaces searchPlaces)
        : materials(options, report, std::move(searchPlaces))
    {
    }
    GeometryContext(const GeometryContext&) = delete;
    GeometryContext& operator=(const GeometryContext&) = delete;

    const RunOptions& Options() const { return materials.options; }
    RunReport& Report() { return materials.report; }

    // Empties the per-run tables, the materials' too (the run does so at the end of its conversion).
    void Clear()
    {
        materials.Clear();
        sharedVertexData.Clear();
        modelStates.Clear();
    }

    MaterialContext materials;
    // Metres per host unit: set by the run from the host's unit before anything is converted.
    float scaleFactor = DefaultUnitScale().scaleFactor;
    // The distinct vertex data of the run, so that equal geometry is stored once.
    SharedVertexDataList sharedVertexData;
    // The distinct render states of each model's pairs.
    ModelStateIndex modelStates;
};

} // namespace vx
