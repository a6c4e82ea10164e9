#pragma once

#include <QStyledItemDelegate>

namespace platform {

// Paints even rows (0, 2, 4, ...) pale yellow under the cell text, and the grid lines.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor evenRowColor() { return {255, 255, 200}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace platform
