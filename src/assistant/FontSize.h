#pragma once

#include <QString>

class QWidget;

// The font size of the conversation's text areas: kept as assigned, applied in whole
// pixels. 0 stands for the application's default size.
namespace fontsize {

constexpr double kLargest = 400;

// The typed text as a number; text that is no number gives 0.
double ToDouble(const QString& text);
// What a text area keeps: 0 for a size it cannot show (0, negative, not finite),
// kLargest for anything larger, otherwise the size as given.
float accepted(double requested);
// A size as a whole number, the way the font-size dialog shows it.
QString Format(float size);

void Set(QWidget& area, double requested);
float Of(const QWidget& area);

} // namespace fontsize
