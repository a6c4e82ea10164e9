/*
 * Places child widgets by rectangles drawn for one design size and moves or stretches each by how
 * far the real area differs from that size. Each edge lock decides the response: a widget locked
 * right moves with the right edge, and one locked left and right stretches; the vertical case
 * works alike. The layout owns its items and deletes them.
 */
#include "platform/widgets/AnchoredLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace platform {

AnchoredLayout::AnchoredLayout(QWidget* content, QSize designSize, QSize minimum, QSize maximum)
    : QLayout(content), m_designSize(designSize), m_minimum(minimum), m_maximum(maximum)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetDefaultConstraint);
}

AnchoredLayout::~AnchoredLayout()
{
    for (const Entry& entry : m_items) {
        delete entry.item;
    }
}

void AnchoredLayout::addWidget(QWidget* widget, const QRect& designRect, Edges locks)
{
    addChildWidget(widget);
    // The design rectangle is applied at once, before the first layout pass.
    m_items.push_back({new QWidgetItem(widget), designRect, locks});
    widget->setGeometry(designRect);
    invalidate();
}

void AnchoredLayout::addItem(QLayoutItem* item)
{
    // Items added without a design rectangle stay where they are and never move.
    const QRect rect = item->widget() ? item->widget()->geometry() : item->geometry();
    // Left and Top alone make placement return the rectangle unchanged.
    m_items.push_back({item, rect, Edges(Left | Top)});
}

QLayoutItem* AnchoredLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].item : nullptr;
}

QLayoutItem* AnchoredLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    QLayoutItem* item = m_items[size_t(index)].item;
    // The caller now owns the item; the destructor no longer deletes it.
    m_items.erase(m_items.begin() + index);
    return item;
}

// For design 400x300 and area 500x350, dx is 100 and dy 50: Left|Right widens by 100, Right alone
// shifts right by 100, and Left alone leaves the rectangle as drawn. A smaller area gives negative
// offsets.
QRect AnchoredLayout::placement(const QRect& designRect, Edges locks, const QSize& area) const
{
    const int dx = area.width() - m_designSize.width();
    const int dy = area.height() - m_designSize.height();
    QRect rect = designRect;
    if (locks.testFlag(Right)) {
        if (locks.testFlag(Left)) {
            rect.setWidth(rect.width() + dx);
        } else {
            rect.translate(dx, 0);
        }
    }
    if (locks.testFlag(Bottom)) {
        if (locks.testFlag(Top)) {
            rect.setHeight(rect.height() + dy);
        } else {
            rect.translate(0, dy);
        }
    }
    return rect;
}

void AnchoredLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Entry& entry : m_items) {
        // Placement is relative to the area, so it is shifted by the layout's top-left.
        entry.item->setGeometry(
            placement(entry.designRect, entry.locks, rect.size()).translated(rect.topLeft()));
    }
}

} // namespace platform
