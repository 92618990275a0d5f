#pragma once
// MaterialContext: what material and texture conversion reads and keeps for one export run. The
// run owns it (inside its scene context) and passes it by reference; nothing here outlives the run.

#include "materials/MaterialTable.h"
#include "materials/SharedStateList.h"
#include "materials/TextureTable.h"
#include "materials/WireColourState.h"

#include "base/RunOptions.h"
#include "base/RunReport.h"
#include "base/TextureFileSearch.h"

#include <utility>

namespace vx {

struct MaterialContext {
    MaterialContext(const RunOptions& options, RunReport& report, TextureSearchPlaces searchPlaces)
        : options(options)
        , report(report)
        , searchPlaces(std::move(searchPlaces))
    {
    }
    MaterialContext(const MaterialContext&) = delete;
    MaterialContext& operator=(const MaterialContext&) = delete;

    // Empties the per-run tables (the run does so at the end of its conversion phase). The wire
    // colour states stay: they hold nothing but their key.
    void Clear()
    {
        textures.Clear();
        materials.Clear();
        sharedStates.Clear();
    }

    // The run's options (opacity cut-off).
    const RunOptions& options;
    // Where conversion messages go ("Texture without file: ...", naming messages).
    RunReport& report;
    // Where texture images are looked for: the scene file's folder and the host's map directories.
    TextureSearchPlaces searchPlaces;
    // Host texture -> texture made; host material -> render state; the states equal materials share.
    TextureTable textures;
    MaterialTable materials;
    SharedStateList sharedStates;
    // Render states of nodes without material, by wire colour.
    WireColourTable wireColours;
};

} // namespace vx
