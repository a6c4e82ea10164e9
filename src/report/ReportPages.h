#pragma once

#include "report/ReportSurface.h"

#include <QLineF>
#include <QList>
#include <vector>

// Keeps the pages of a report laid out for a surface, so that they can be drawn on it in any
// order and any number of times: the copies and the reversed order of a print job. Sizes
// and text widths are the surface's own, so the pages break as they would on it directly.
class ReportPages : public ReportSurface {
public:
    explicit ReportPages(ReportSurface& target);

    double Width() const override { return m_target.Width(); }
    double Height() const override { return m_target.Height(); }
    void DrawText(const QString& text, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    double TextWidth(const QString& text) const override;
    void NextPage() override;

    int count() const { return int(m_pages.size()); }
    // Draws the pages of those numbers (from 1) on the target, each on a page of its own.
    void drawOnTarget(const QList<int>& pageNumbers) const;

private:
    struct Mark {
        bool isLine;
        QString text;
        QLineF at; // the line, or the start of the text's baseline
        QString fontName;
        int fontSize;
        bool bold;
        QColor color;
    };

    void keep(bool isLine, const QString& text, const QLineF& at);
    void drawMark(const Mark& mark) const;

    ReportSurface& m_target;
    std::vector<std::vector<Mark>> m_pages;
};
