#include "platform/widgets/PasteGuard.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <optional>

namespace platform {

namespace {
// The clipboard a key press pastes from, as Qt's text controls choose it; none for a key
// that does not paste.
std::optional<QClipboard::Mode> pasteKey(const QKeyEvent& key)
{
    if (!key.matches(QKeySequence::Paste)) {
        return std::nullopt;
    }
    const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                           key.key() == Qt::Key_Insert &&
                           key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

// Qt's text controls paste the selection when the middle button comes up.
bool isMiddleClick(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent&>(event).button() == Qt::MiddleButton;
}
} // namespace

PasteGuard::PasteGuard(QAbstractScrollArea* area) : QObject(area), m_area(area)
{
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
}

void PasteGuard::install(QAbstractScrollArea* area)
{
    new PasteGuard(area);
}

bool PasteGuard::canPaste(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data && data->hasText() && !data->text().isEmpty();
}

bool PasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area) {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const std::optional<QClipboard::Mode> mode = pasteKey(*static_cast<QKeyEvent*>(event));
        return mode && !canPaste(*mode);
    }
    // Otherwise it is the viewport's event; the area may already be half destroyed, so the
    // guard does not ask it for its viewport.
    if (isMiddleClick(*event)) {
        return QGuiApplication::clipboard()->supportsSelection() &&
               !canPaste(QClipboard::Selection);
    }
    return false;
}

} // namespace platform
