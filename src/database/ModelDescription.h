#pragma once
// The model description of a composite object's own geometry: the XML-like text of its vertex
// buffers, index buffers, materials and subsets, and the names of the buffer files it refers to
// (BufferFiles.h writes them).

#include "database/DesignWrite.h"
#include "database/ModelMarkup.h"
#include "database/SqlWriter.h"
#include "design/Model.h"

#include <cstdint>
#include <string>

namespace vx {

class VMTexture;

// The run values the text and the file names depend on.
struct ModelDescriptionOptions {
    // Content-only file names ("0x<crc>.vtx") when true; names numbered per pair otherwise.
    bool singleObjectActive = RunOptions {}.singleObject;
    // Metres per host unit, for the source box attributes.
    float scaleFactor = DefaultUnitScale().scaleFactor;
};

// The texture's own name: how a description outside a database names it.
std::string NameTextureAsRecorded(VMTexture& texture);

// The model description text of model; empty when it has no pairs, or when a placement, size or
// colour it would hold is not finite (reported to the debugger output). Names the pairs' buffer files
// (vertexFile, indexFile, when empty) and numbers render states and vertex data in their Tag
// fields. A pair whose index list equals an earlier pair's takes that pair's index file and
// buffer number; no vertex data is changed. Names and texture names are escaped, never cut.
// nameTexture is asked for each stage texture of the materials written, in the order they appear.
std::string BuildModelDescription(
    ZR::Model& model, const ModelDescriptionOptions& options, const TextureNamer& nameTexture);

} // namespace vx
