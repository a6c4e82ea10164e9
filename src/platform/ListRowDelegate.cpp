/*
 * Paints each cell as the default delegate does. It lays a stripe under even rows first, then
 * draws a light grey line along the cell's bottom and right edge, which together make the grid.
 */
#include "platform/ListRowDelegate.h"

#include <QPainter>

namespace platform {

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    if (m_striped && index.row() % 2 == 0) {
        painter->fillRect(option.rect, evenRowColor());
    }
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep the grey pen from leaking into later painting.
    painter->save();
    painter->setPen(QColor(208, 208, 208));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

} // namespace platform
