#pragma once

#include <QStyledItemDelegate>

namespace platform {

// Paints the grid lines and, when striped, even rows (0, 2, 4, ...) pale yellow under the
// cell text.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setStriped(bool striped) { m_striped = striped; }

    static QColor evenRowColor() { return {255, 255, 200}; }
    // The font's line spacing, a blank pixel above and below, and the grid line.
    static int rowHeight(const QFontMetrics& metrics);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_striped = true;
};

} // namespace platform
