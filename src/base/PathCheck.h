#pragma once

#include <QString>

namespace base {

// Whether the path still leads to the file or folder open at the descriptor: not when it was
// removed, or another took its place, since it was opened.
bool pathLeadsTo(const QString& path, int descriptor);

} // namespace base
