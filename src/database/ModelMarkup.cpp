#include "database/ModelMarkup.h"

#include "base/FormatText.h"
#include "base/Numeric.h"

#include <cmath>

namespace vx {

void MarkupBuild::CheckFinite(double value)
{
    if (!std::isfinite(value))
        nonFiniteSeen = true;
}

std::string FormatTriple(MarkupBuild& build, const char* x, const char* y, const char* z, const Vector3& v)
{
    build.CheckFinite(v.x);
    build.CheckFinite(v.y);
    build.CheckFinite(v.z);
    return FormatText(" %s='%g' %s='%g' %s='%g'", x, static_cast<double>(v.x), y, static_cast<double>(v.y), z,
        static_cast<double>(v.z));
}

bool IsNearZero(const Vector3& v)
{
    return _feqz(v.x) && _feqz(v.y) && _feqz(v.z);
}

std::string FormatFloat(double value)
{
    std::string text = FormatText("%#f", value);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string EscapeModelText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace vx
