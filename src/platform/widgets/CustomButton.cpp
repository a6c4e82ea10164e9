/*
 * Draws a flat push button by hand: a rounded rectangle in the fill colour, or the disabled one
 * when the button is disabled, with a black outline and a centred caption that turns grey when
 * disabled. The font is 14-pixel bold, and the button never takes focus.
 */
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
const QColor kCaption(0, 0, 0);
const QColor kCaptionDisabled(128, 128, 128);
const QColor kBorder(0, 0, 0);
} // namespace

CustomButton::CustomButton(const QString& caption, const Colors& colors, QWidget* parent)
    : QAbstractButton(parent), m_colors(colors)
{
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setFont(designFont(14, true));
}

QSize CustomButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 16, 22};
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving in half a pixel on each side puts the one-pixel outline on whole pixels, so
    // antialiasing does not blur it.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = kArcSize / 2;
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, isEnabled() ? m_colors.fill : m_colors.fillDisabled);
    painter.setPen(kBorder);
    painter.drawPath(path);
    painter.setPen(isEnabled() ? kCaption : kCaptionDisabled);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace platform
