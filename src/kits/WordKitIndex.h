#pragma once

#include "base/Exceptions.h"

#include <memory>
#include <vector>

namespace kits::WordKit {

// The element at a 0-based index of a list of (owning or plain) pointers; a missing one is
// a kit failure, not a crash.
template <typename Pointer>
auto& elementAt(const std::vector<Pointer>& elements, int index, const char* what)
{
    if (index < 0 || index >= static_cast<int>(elements.size())) {
        throw base::WordException(
            QStringLiteral("%1 index out of range: %2").arg(QLatin1String(what)).arg(index));
    }
    return *elements[static_cast<size_t>(index)];
}

} // namespace kits::WordKit
