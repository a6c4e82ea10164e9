/*
 * Paints each horizontal header section itself: a grey fill, a Mid-coloured line along its right
 * and bottom edges, and the model's heading in bold black, left-aligned and vertically centred.
 * Sections cannot be clicked or moved, and show no sort arrow.
 */
#include "platform/widgets/ListHeaderView.h"

#include <QPainter>

namespace platform {

ListHeaderView::ListHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setSortIndicatorShown(false);
}

void ListHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) {
        return;
    }
    painter->save();
    painter->fillRect(rect, fillColor());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::black);
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // A 4-pixel inset on each side keeps the text off the divider lines.
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace platform
