#pragma once

#include "kits/WordKitRun.h"

#include <memory>
#include <variant>
#include <vector>

namespace kits::WordKit {

// A paragraph: runs and shapes in the order they were appended. Alignment 1 centres it,
// 0 keeps the default (left).
class Paragraph {
public:
    // A non-empty text becomes run 0; an empty one leaves the paragraph without runs.
    explicit Paragraph(const QString& text = {});
    Paragraph(const Paragraph&) = delete;
    Paragraph& operator=(const Paragraph&) = delete;

    WordKit::Run& AppendRun(const QString& value);
    WordKit::Run& Run(int index);
    // Shape type 3 is a rectangle; unit 1 is inches. Other values are refused.
    WordKit::Shape& AppendShape(int shapeType, double x, double y, double cx, double cy, int unit);

    int Alignment = 0;

    using Item = std::variant<std::unique_ptr<WordKit::Run>, std::unique_ptr<WordKit::Shape>>;
    const std::vector<Item>& items() const { return m_items; }

private:
    std::vector<Item> m_items;
    std::vector<WordKit::Run*> m_runs;
};

} // namespace kits::WordKit
