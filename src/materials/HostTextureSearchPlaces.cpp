#include "materials/HostTextureSearchPlaces.h"

#include "host/Host.h"

namespace vx {

TextureSearchPlaces HostTextureSearchPlaces(const Host& host)
{
    TextureSearchPlaces places;
    places.sceneFilePath = host.GetCurFilePath();
    const int count = host.GetMapDirCount();
    for (int i = 0; i < count; ++i)
        places.mapDirectories.emplace_back(host.GetMapDir(i));
    return places;
}

} // namespace vx
