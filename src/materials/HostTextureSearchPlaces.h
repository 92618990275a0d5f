#pragma once
// Where a host's texture images are looked for: its scene file's folder and its map directories.

#include "base/TextureFileSearch.h"

namespace vx {

class Host;

// The scene file path and the map directories of host, as the host gives them now.
TextureSearchPlaces HostTextureSearchPlaces(const Host& host);

} // namespace vx
