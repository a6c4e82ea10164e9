// Times spell checking of the editor's instructions area with 20,000 characters: the whole
// area at once, and one keystroke, which re-checks only the paragraph it changed. Then a
// one-line field full of misspelt words, 32,767 characters (Qt's default limit for a field):
// setting and drawing it, a repaint scrolled to either end, and a keystroke at its end.
#include "DictionaryWait.h"
#include "kits/SpellChecker.h"
#include "platform/widgets/SpellHighlighter.h"
#include "platform/widgets/SpellLineMarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <cstdio>

namespace {
// Counts the paragraphs the highlighter checks and the time it takes for them.
class CountingHighlighter : public platform::SpellHighlighter {
public:
    using SpellHighlighter::SpellHighlighter;
    int checked = 0;
    qint64 nanoseconds = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        QElapsedTimer timer;
        timer.start();
        ++checked;
        SpellHighlighter::highlightBlock(text);
        nanoseconds += timer.nsecsElapsed();
    }
};

// 20,000 characters of recipe prose, a misspelt word now and then, in paragraphs of about
// `paragraphLength` characters.
QString instructions(int paragraphLength)
{
    const QString sentence = QStringLiteral(
        "Stir the tomatoe sauce and simmer gently until the onions are soft and golden. ");
    QString text;
    while (text.size() < 20000) {
        text += sentence;
        if (text.size() % paragraphLength < sentence.size()) {
            text += u'\n';
        }
    }
    text.truncate(20000);
    return text;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void measure(const char* title, int paragraphLength)
{
    QPlainTextEdit area;
    area.setPlainText(instructions(paragraphLength));
    QElapsedTimer timer;
    timer.start();
    CountingHighlighter highlighter(&area);
    highlighter.rehighlight();
    const double whole = msSince(timer);
    const int blocks = area.document()->blockCount();

    // Letters typed in the middle of the text, the way the area inserts them.
    constexpr int kKeystrokes = 20;
    highlighter.checked = 0;
    highlighter.nanoseconds = 0;
    QTextCursor cursor(area.document()->findBlockByNumber(blocks / 2));
    cursor.setPosition(cursor.block().position() + cursor.block().length() / 2);
    timer.restart();
    for (int i = 0; i < kKeystrokes; ++i) {
        cursor.insertText(QStringLiteral("s"));
    }
    std::printf("%s: %d paragraphs\n  whole area checked in %.2f ms (target < 20 ms)\n"
                "  a keystroke takes %.3f ms in all, %.3f ms of it checking %.1f of the %d "
                "paragraphs\n",
                title, blocks, whole, msSince(timer) / kKeystrokes,
                double(highlighter.nanoseconds) / 1e6 / kKeystrokes,
                double(highlighter.checked) / kKeystrokes, blocks);
}

void measureField()
{
    constexpr int kLength = 32767;
    QString text;
    while (text.size() < kLength) {
        text += QStringLiteral("tomatoe recipie ");
    }
    text.truncate(kLength);
    QLineEdit field;
    field.setMaxLength(std::numeric_limits<int>::max());
    field.resize(600, 22);
    platform::SpellLineMarks marks(&field);
    field.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    field.setText(text);
    field.repaint();
    const double shown = msSince(timer);
    std::printf("A field of %d characters, %d of them misspelt words\n"
                "  set and drawn in %.2f ms\n",
                kLength, kLength / 8, shown);

    constexpr int kRepaints = 3;
    for (const bool atEnd : {true, false}) {
        field.setCursorPosition(atEnd ? kLength : 0);
        timer.restart();
        for (int i = 0; i < kRepaints; ++i) {
            field.repaint();
        }
        std::printf("  a repaint scrolled to its %s takes %.2f ms\n", atEnd ? "end" : "start",
                    msSince(timer) / kRepaints);
    }
    field.setCursorPosition(kLength);
    field.backspace();
    timer.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    QApplication::sendEvent(&field, &press);
    field.repaint();
    std::printf("  a keystroke at its end, drawn, takes %.2f ms\n", msSince(timer));
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    kits::SpellChecker& checker = kits::SpellChecker::shared();
    QElapsedTimer timer;
    timer.start();
    if (!waitForDictionary(checker)) {
        std::printf("No dictionary: install hunspell-en-us\n");
        return 1;
    }
    std::printf("Dictionary loaded in the background in %lld ms\n",
                static_cast<long long>(timer.elapsed()));

    measure("Paragraphs of about 400 characters", 400);
    measure("One paragraph of 20,000 characters", 20001);
    measureField();
    return 0;
}
