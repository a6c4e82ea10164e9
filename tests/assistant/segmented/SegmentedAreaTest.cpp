#include "SegmentedTexts.h"
#include "assistant/MessageField.h"
#include "assistant/TranscriptArea.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "support/QtPrinters.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>

using segmentedtexts::prose;
using segmentedtexts::shownText;
using segmentedtexts::viewPosition;

namespace {
// An area beside a plain editor of the same kind, width and font, in a shown window.
template <class Area, class Plain> struct SideBySide {
    QWidget window;
    Area* area = nullptr;
    Plain* plain = new Plain;

    SideBySide()
    {
        if constexpr (std::is_same_v<Area, MessageField>) {
            area = new MessageField(QString());
        } else {
            area = new Area;
        }
        auto* row = new QHBoxLayout(&window);
        for (QAbstractScrollArea* editor : editors()) {
            editor->setFixedSize(665, 240);
            QFont font(QStringLiteral("DejaVu Sans"), 11);
            // Kerning stops where Qt's shaping pieces end, which lie elsewhere in segments.
            font.setKerning(false);
            editor->setFont(font);
            row->addWidget(editor);
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    std::array<QAbstractScrollArea*, 2> editors() const { return {area, plain}; }
    void setText(const QString& text)
    {
        area->setPlainText(text);
        plain->setPlainText(text);
        // The scroll bars come, and the breaks move to where the lines now begin.
        QCoreApplication::processEvents();
    }
    // Puts both carets at a place of the text, and tells where each editor draws it.
    std::array<QPoint, 2> caretsAt(int place)
    {
        QTextCursor areaCaret(area->document());
        areaCaret.setPosition(viewPosition(*area->document(), place));
        area->setTextCursor(areaCaret);
        QTextCursor plainCaret(plain->document());
        plainCaret.setPosition(place);
        plain->setTextCursor(plainCaret);
        return {area->cursorRect().center(), plain->cursorRect().center()};
    }
    // The first break between segments, as a place of the text.
    int firstBreak() const
    {
        QTextBlock segment = area->document()->firstBlock();
        while (segment.next().isValid() && !segments::continuesParagraph(segment.next())) {
            segment = segment.next();
        }
        return int(shownText(*area->document(), segment.position() + segment.length() - 1).size());
    }
    // Each editor's anchor and caret, as places of the text.
    std::pair<std::pair<int, int>, std::pair<int, int>> selections() const
    {
        const QTextCursor cursor = area->textCursor();
        const QTextDocument& view = *area->document();
        return {{int(shownText(view, cursor.anchor()).size()),
                 int(shownText(view, cursor.position()).size())},
                {plain->textCursor().anchor(), plain->textCursor().position()}};
    }
};

// Where an editor's drawn lines begin, as places of its text.
std::vector<int> lineStarts(const QTextDocument& document)
{
    std::vector<int> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        const int start = int(shownText(document, block.position()).size());
        const QTextLayout& layout = *block.layout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            starts.push_back(start + layout.lineAt(i).textStart());
        }
    }
    return starts;
}

// Waits until the area's lines begin where the plain editor's do, as its breaks move while the
// window waits for input; the first line start where they still differ, or -1.
template <class Area, class Plain> int firstOtherLine(const SideBySide<Area, Plain>& editors)
{
    const std::vector<int> plain = lineStarts(*editors.plain->document());
    std::vector<int> area;
    const auto same = [&] {
        area = lineStarts(*editors.area->document());
        return area == plain;
    };
    if (QTest::qWaitFor(same, 10000)) {
        return -1;
    }
    return *std::mismatch(area.begin(), area.end(), plain.begin(), plain.end()).first;
}

// Deleting the first word after a break may let the next word fit on the line before the break:
// the segment before the change then ends further on, as the plain editor's line does.
template <class Area, class Plain> void expectLinesAfterTheFirstWordAfterABreakGoes()
{
    SideBySide<Area, Plain> editors;
    // At this width and font, the first break comes before a word longer than the next one.
    editors.setText(QStringLiteral("Meanwhile, ") + prose(4 * segments::kLength));
    ASSERT_EQ(firstOtherLine(editors), -1);
    const int cut = editors.firstBreak();
    editors.caretsAt(cut);
    for (QAbstractScrollArea* editor : editors.editors()) {
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    }
    const std::vector<int> plain = lineStarts(*editors.plain->document());
    ASSERT_EQ(std::count(plain.begin(), plain.end(), cut), 0) << "no word came onto the line";
    EXPECT_EQ(firstOtherLine(editors), -1);
}

// A user's triple click: a double click, a short pause in which the window goes on, a press.
template <class Area, class Plain> void expectTripleClickToSelectTheParagraph()
{
    SideBySide<Area, Plain> editors;
    const QString paragraph = prose(3 * segments::kLength);
    editors.setText(QStringLiteral("Whisk.\n") + paragraph + QStringLiteral("\nFold."));
    const int place = editors.firstBreak() + 40;
    const std::array<QPoint, 2> points = editors.caretsAt(place);
    const int pause = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 4;
    for (std::size_t i = 0; i < points.size(); ++i) {
        QWidget* viewport = editors.editors()[i]->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, points[i]);
        QTest::qWait(pause);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, points[i]);
    }
    const auto [area, plain] = editors.selections();
    EXPECT_EQ(plain, std::pair(7, 7 + int(paragraph.size()) + 1));
    EXPECT_EQ(area, plain);
}

int scrolled(const QAbstractScrollArea& editor)
{
    return editor.verticalScrollBar()->value();
}
} // namespace

TEST(SegmentedArea, MessageFieldWrapsAfterTheFirstWordAfterABreakIsDeleted)
{
    expectLinesAfterTheFirstWordAfterABreakGoes<MessageField, QPlainTextEdit>();
}

TEST(SegmentedArea, TranscriptWrapsAfterTheFirstWordAfterABreakIsDeleted)
{
    expectLinesAfterTheFirstWordAfterABreakGoes<TranscriptArea, QTextEdit>();
}

TEST(SegmentedArea, MessageFieldTripleClickSelectsTheParagraph)
{
    expectTripleClickToSelectTheParagraph<MessageField, QPlainTextEdit>();
}

TEST(SegmentedArea, TranscriptTripleClickSelectsTheParagraph)
{
    expectTripleClickToSelectTheParagraph<TranscriptArea, QTextEdit>();
}

// A transcript longer than Qt lays out at once, scrolled to its end, stays scrolled as far down
// after its font or width changed, as a plain editor does: the plain editor lays its paragraphs
// out at once, the area what it shows and all above it.
TEST(SegmentedArea, TranscriptStaysScrolledAsAPlainEditorAfterItsFontOrWidthChanges)
{
    const std::pair<const char*, std::function<void(QAbstractScrollArea&)>> changes[] = {
        {"font",
         [](QAbstractScrollArea& editor) {
             QFont font = editor.font();
             font.setPointSize(font.pointSize() + 3);
             editor.setFont(font);
         }},
        {"width", [](QAbstractScrollArea& editor) { editor.setFixedWidth(editor.width() - 120); }},
    };
    // Paragraphs this long are more than Qt lays out at once after a font change.
    constexpr qsizetype kLength = 500000;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SideBySide<TranscriptArea, QTextEdit> editors;
        editors.setText(QStringLiteral("USER:\n") + prose(kLength) +
                        QStringLiteral("\n\nASSISTANT:\n") + prose(kLength));
        const QTextBlock last = editors.area->document()->lastBlock();
        ASSERT_TRUE(QTest::qWaitFor([&] { return last.layout()->lineCount() > 0; }, 60000));
        std::array<int, 2> before{};
        for (std::size_t i = 0; i < before.size(); ++i) {
            QScrollBar& bar = *editors.editors()[i]->verticalScrollBar();
            bar.setValue(bar.maximum());
            before[i] = bar.value();
            change(*editors.editors()[i]);
        }
        EXPECT_EQ(scrolled(*editors.plain), before[1]);
        EXPECT_EQ(scrolled(*editors.area), before[0]);
    }
}
