/*
 * Holds a paragraph's runs and shapes in order in m_items, which owns them, and the runs alone in
 * m_runs, so Run(index) skips shapes.
 */
#include "kits/WordKitParagraph.h"

#include "kits/WordKitIndex.h"

namespace kits::WordKit {

namespace {
constexpr int kRectangle = 3;
constexpr int kInches = 1;
} // namespace

Paragraph::Paragraph(const QString& text)
{
    // Empty text gives a paragraph with no runs, where Run(0) throws.
    if (!text.isEmpty()) {
        AppendRun(text);
    }
}

Run& Paragraph::AppendRun(const QString& value)
{
    auto run = std::make_unique<WordKit::Run>(value);
    m_runs.push_back(run.get());
    m_items.emplace_back(std::move(run));
    return *m_runs.back();
}

Run& Paragraph::Run(int index)
{
    return elementAt(m_runs, index, "Run");
}

Shape& Paragraph::AppendShape(int shapeType, double x, double y, double cx, double cy, int unit)
{
    // Only kRectangle measured in kInches is accepted; any other type or unit throws before
    // anything is added.
    if (shapeType != kRectangle) {
        throw base::WordException(QStringLiteral("Unsupported shape type: %1").arg(shapeType));
    }
    if (unit != kInches) {
        throw base::WordException(QStringLiteral("Unsupported unit: %1").arg(unit));
    }
    auto shape = std::make_unique<WordKit::Shape>(x, y, cx, cy);
    WordKit::Shape& result = *shape;
    m_items.emplace_back(std::move(shape));
    return result;
}

} // namespace kits::WordKit
