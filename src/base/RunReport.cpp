#include "base/RunReport.h"

namespace vx {

const char* MessagePrefix(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return "Information: ";
    case MessageKind::Warning:
        return "Warning: ";
    case MessageKind::Error:
        return "Error: ";
    default:
        return "";
    }
}

void MessageCounts::Count(MessageKind kind)
{
    if (kind == MessageKind::Information)
        ++information;
    else if (kind == MessageKind::Warning)
        ++warnings;
    else if (kind == MessageKind::Error)
        ++errors;
}

} // namespace vx
