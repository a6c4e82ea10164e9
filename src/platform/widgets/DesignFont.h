#pragma once

#include <QFont>

namespace platform {

// The program's "System" font at a size given in pixels, so text fits the fixed-height
// controls whatever the desktop's font settings.
inline QFont designFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
