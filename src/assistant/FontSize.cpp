/*
 * Parses, clamps, formats and applies the text areas' font size. Set stores the accepted size as a
 * widget property, which Of reads back, and applies it to the font in whole pixels.
 */
#include "assistant/FontSize.h"

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace fontsize {

namespace {
const char* const kProperty = "FontSize";
} // namespace

double ToDouble(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : 0.0;
}

float accepted(double requested)
{
    if (!std::isfinite(requested) || requested <= 0) {
        return 0;
    }
    return float(std::min(requested, kLargest));
}

QString Format(float size)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(qint64(std::llround(size)));
}

void Set(QWidget& area, double requested)
{
    const float size = accepted(requested);
    area.setProperty(kProperty, size);
    QFont font = area.font();
    const long pixels = std::lround(size);
    // A size that rounds to 0, such as 0.4 or the 0 kept for refused input, takes the application
    // font's pixel size instead.
    font.setPixelSize(pixels > 0 ? int(pixels) : QFontInfo(QApplication::font()).pixelSize());
    area.setFont(font);
}

float Of(const QWidget& area)
{
    return area.property(kProperty).toFloat();
}

} // namespace fontsize
