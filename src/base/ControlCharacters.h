#pragma once
// Control characters written out, so that a text that holds a line break stays one line of a log
// and reads back as one text: the exporter writes its log lines this way, and vxinfo finds the
// names in a log by the same form.

#include <string>
#include <string_view>

namespace vx {

// text with CR, LF and tab as "\r", "\n", "\t" and the other control characters (below 0x20, and
// 0x7F) as "\xNN"; every other byte as it is.
std::string EscapeControlCharacters(std::string_view text);

} // namespace vx
