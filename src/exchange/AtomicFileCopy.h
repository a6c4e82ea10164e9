#pragma once

#include <QString>

// Copies the bytes of source to target through a temporary file beside the target, which
// replaces the target only when the copy is complete. Throws IOException.
void copyFileAtomically(const QString& source, const QString& target);
