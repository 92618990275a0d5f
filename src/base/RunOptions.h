#pragma once
// The options of an export run, as one value. Every run starts from these values (the exporter
// assigns RunOptions{} before the dialog and the option bits change them), and every layer reads
// the run's value, never a default of its own.

#include <cstdint>

namespace vx {

struct RunOptions {
    // Vertex data optimised (duplicate vertices merged, indexed) before writing.
    bool optimizeGeometry = false;
    // "Export as single object": the whole scene becomes one object (the dialog may change it).
    bool singleObject = true;
    // Node animation written as animation data.
    bool exportAnimationData = false;
    // The root record gets an instance of the design.
    bool writeRootInstance = true;
    // A texture whose image is found nowhere keeps its recorded name; otherwise it is left out.
    bool keepMissingTextures = true;
    // Textures rows are named by the file name with its extension; otherwise by its title.
    bool textureNamesWithExtension = false;
    // The level-of-detail type written to the root node and the design root.
    int32_t lodType = 2;
    // Equal objects (per-object mode) and parts (single-object mode) share their written data.
    bool shareEqualData = true;
    // Materials at least this opaque are written as opaque.
    float opacityCutoff = 0.949f;
};

} // namespace vx
