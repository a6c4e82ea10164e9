#include "platform/widgets/ListRowDelegate.h"

#include <QPainter>

namespace platform {

namespace {
// Blank pixels above and below the text, inside the grid lines.
constexpr int kTextPadding = 1;
constexpr int kGridLine = 1;
} // namespace

int ListRowDelegate::rowHeight(const QFontMetrics& metrics)
{
    return metrics.lineSpacing() + 2 * kTextPadding + kGridLine;
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), rowHeight(option.fontMetrics)));
    return size;
}

void ListRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A cell shows the start of its text, cut off at its right edge, and every character drawn
    // takes a pixel at least: laying out the whole of a long text to cut it costs time in its
    // length on every repaint.
    option->text.truncate(option->rect.width() + 1);
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    if (m_striped && index.row() % 2 == 0) {
        painter->fillRect(option.rect, evenRowColor());
    }
    // The text keeps off the cell's last row and column, where the grid lines go.
    QStyleOptionViewItem inside = option;
    inside.rect.adjust(0, 0, -kGridLine, -kGridLine);
    QStyledItemDelegate::paint(painter, inside, index);
    painter->save();
    painter->setPen(QColor(208, 208, 208));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

} // namespace platform
