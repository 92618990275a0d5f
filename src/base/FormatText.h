#pragma once
// printf into a text of any length. FixedString::Formatted cuts at 255 bytes, which suits names;
// model text elements, file names and diagnostics must never be cut.

#include <cstdarg>
#include <string>

namespace vx {

// The text format gives with the arguments; empty when format is null or the formatting fails.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a va_list (left as the caller passed it: the function works on copies).
std::string FormatTextV(const char* format, va_list args);

} // namespace vx
