#pragma once
// The material markup of a model description: one Material element per render state, with its
// effect, colours, values and stage textures.

#include "database/ModelMarkup.h"

#include "toolkit/VMRenderState.h"
#include "toolkit/VMVertexData.h"

#include <string>

namespace vx {

// The Material element of state (drawn with the vertex data vd, which may be null), or empty when
// none is written. A state without material property (an unlit textured material) is written with
// the property's default colours. Stage textures are named by build.nameTexture; a stage whose
// texture gets no name is left out.
std::string BuildMaterialMarkup(MarkupBuild& build, const VMRenderState& state, const VMVertexData* vd);

} // namespace vx
