/*
 * Records every text and line the report code draws, with the page, position and font state
 * current at that moment. It measures every character as 6 points, so layouts can be checked to
 * the point. Tests read the recorded ops back through textsOn, find and footerCount.
 */
#pragma once

#include "base/Exceptions.h"
#include "report/ReportSurface.h"

#include <QStringList>
#include <vector>

// A surface that records what is drawn where; every character is 6 points wide.
class RecordingSurface : public ReportSurface {
public:
    struct Op {
        int page;
        QString text; // "<line>" for a line
        double x;
        double y;
        int size;
        bool bold;
        QColor color;
    };

    explicit RecordingSurface(double width = 612, double height = 792)
        : m_width(width), m_height(height)
    {
    }

    double Width() const override { return m_width; }
    double Height() const override { return m_height; }
    void DrawText(const QString& text, double x, double y) override
    {
        // drawCount counts calls from 1, so throwOnDraw 0 never fires, while n makes the nth call
        // throw before anything is recorded.
        if (++drawCount == throwOnDraw) {
            throw base::RuntimeException(QStringLiteral("drawing failed"));
        }
        ops.push_back({page, text, x, y, FontSize(), Bold(), DrawingColor()});
    }
    // Only the end x is kept, inside the text, and size 0 marks the op as a line.
    void DrawLine(double x1, double y1, double x2, double) override
    {
        ops.push_back(
            {page, QStringLiteral("<line to %1>").arg(x2), x1, y1, 0, false, DrawingColor()});
    }
    double TextWidth(const QString& text) const override { return 6.0 * double(text.size()); }
    void NextPage() override { ++page; }

    // Texts drawn on a page, in order.
    QStringList textsOn(int onPage) const
    {
        QStringList texts;
        for (const Op& op : ops) {
            if (op.page == onPage) {
                texts << op.text;
            }
        }
        return texts;
    }
    // Returns the first op with exactly this text. The pointer points into ops and stays valid
    // only until ops grows.
    const Op* find(const QString& text) const
    {
        for (const Op& op : ops) {
            if (op.text == text) {
                return &op;
            }
        }
        return nullptr;
    }
    int footerCount(int onPage) const
    {
        int count = 0;
        for (const Op& op : ops) {
            // The bool adds 1 for each op on that page whose text opens the way the footer does.
            count += op.page == onPage && op.text.startsWith(QStringLiteral("Created with"));
        }
        return count;
    }

    std::vector<Op> ops;
    int page = 1;
    int drawCount = 0;
    int throwOnDraw = 0;

private:
    double m_width;
    double m_height;
};
