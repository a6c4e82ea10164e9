#pragma once

#include <QAccessibleEvent>

#include <memory>

class QObject;
class QTextDocument;
class QWidget;

// What assistive technology hears of a change of an area's text: places and characters of the
// text, as a plain editor tells them, never those of the document the area draws it in.
namespace textchangeevents {

// Stops the area's own text control telling of changes of `view`, in places of the drawing;
// true when it did.
bool silenceArea(QWidget& area, const QTextDocument& view);
// The event Qt's text control makes of a change of its document, made of a change of `text`
// in the area's name: removed characters as blanks of their number, added ones as the text has
// them.
std::unique_ptr<QAccessibleEvent> event(QObject& area, const QTextDocument& text, int from,
                                        int removed, int added);
// Sends that event, while assistive technology listens.
void tell(QObject& area, const QTextDocument& text, int from, int removed, int added);

} // namespace textchangeevents
