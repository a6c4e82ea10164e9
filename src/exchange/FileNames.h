#pragma once

#include <QString>

// The name with every character that a file name may not hold replaced by "-".
QString SanitizeFileName(const QString& name);
