#pragma once

#include <QColor>
#include <QString>

namespace kits::WordKit {

// A piece of text with one character format. The numbers are the kit's: Bold and Italic
// 1 is on; FontSize is in points, 0 keeps the document's default size.
class Run {
public:
    explicit Run(QString text) : Text(std::move(text)) {}

    QString Text;
    int Bold = 0;
    int Italic = 0;
    int FontSize = 0;
};

// A rectangle placed in a paragraph; offsets and extent are in inches.
class Shape {
public:
    Shape(double x, double y, double cx, double cy) : X(x), Y(y), Width(cx), Height(cy) {}

    double X;
    double Y;
    double Width;
    double Height;
    QColor SolidFillColor; // invalid: no fill
};

} // namespace kits::WordKit
