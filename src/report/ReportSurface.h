#pragma once

#include <QColor>
#include <QString>

// A page surface the recipe report draws on, in points with the origin at the top left
// and y as the text baseline. Font and colour are state that every DrawText uses; they
// survive NextPage.
class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // One line of text, its left end at x and its baseline at y; never wrapped.
    virtual void DrawText(const QString& text, double x, double y) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual double TextWidth(const QString& text) const = 0;
    // Ends the page and starts another of the same size; throws RuntimeException on failure.
    virtual void NextPage() = 0;

    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    int FontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    bool Bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    QColor DrawingColor() const { return m_color; }
    void setDrawingColor(const QColor& color) { m_color = color; }

private:
    QString m_fontName;
    int m_fontSize = 12;
    bool m_bold = false;
    QColor m_color = Qt::black;
};
