#pragma once
// The pieces every part of a model description's markup is written with: the number and text
// forms, and what building one description learns on the way.

#include "base/Vector3.h"

#include <functional>
#include <string>

namespace vx {

class VMTexture;

// Gives the name a stage's texture is stored under ("" leaves the stage out). The export stores
// the image as it names it (StoreTexture); a description made outside a database names textures
// as recorded.
using TextureNamer = std::function<std::string(VMTexture& texture)>;

// What building one description learns on the way: whether a number in it is not finite (such a
// text is not written), and how stage textures are named.
struct MarkupBuild {
    const TextureNamer& nameTexture;
    bool nonFiniteSeen = false;

    // Notes value when it is not finite.
    void CheckFinite(double value);
};

// " x='%g' y='%g' z='%g'" of v with the attribute names x, y, z; checks the values for build.
std::string FormatTriple(MarkupBuild& build, const char* x, const char* y, const char* z, const Vector3& v);

// Whether every component of v is within the float tolerance of 0.
bool IsNearZero(const Vector3& v);

// value printed with "%#f", trailing zeros and then a trailing '.' removed.
std::string FormatFloat(double value);

// text with &, <, >, ' and " replaced by their XML entities.
std::string EscapeModelText(const std::string& text);

} // namespace vx
