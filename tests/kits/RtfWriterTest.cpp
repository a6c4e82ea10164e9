/*
 * Checks that kits::writeRtf turns a QTextDocument into pure-ASCII RTF that keeps its text, bold
 * runs and colours. readRtf is a small reader that handles only the control words the writer is
 * expected to use and rebuilds the body text, the colour table and runs of equal format, so the
 * tests can compare those with what went in. The last test saves a file and hands it to pandoc and
 * LibreOffice if they are installed on PATH, and skips when either is missing.
 */
#include "kits/RtfWriter.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Reads back what a reader of the document would show: the text of the body and, per run
// of text, whether it is bold and the colour-table entry it uses.
struct ReadBack {
    QString text;
    // Entry 0 of an RTF colour table is the default colour, so \cfN maps to colourTable[N - 1].
    QStringList colourTable; // "r,g,b" in table order, entry 1 first
    // Each tuple holds the run's text, its bold flag and its colour as "r,g,b", or an empty string
    // when \cf0 or no colour applies; adjacent pieces with equal format share one tuple.
    std::vector<std::tuple<QString, bool, QString>> runs;
};

// One pass over the bytes that tracks brace depth. A control word is read as its letters, then an
// optional signed number, then one optional delimiting space, and any word not listed below is
// ignored.
ReadBack readRtf(const QByteArray& rtf)
{
    ReadBack result;
    int depth = 0;
    // Holds the depth of the group that opened \fonttbl, with 0 meaning not skipping; font names
    // are dropped until that group closes.
    int skipDepth = 0; // inside the font table
    bool bold = false;
    // Holds the current \cf index; 0 gives an empty colour name.
    int colour = 0;
    QString pendingRed, pendingGreen;
    // Extends the last run when bold and colour are unchanged, otherwise starts a new run; value()
    // yields an empty name for an index beyond the table.
    auto addText = [&](const QString& piece) {
        if (skipDepth) {
            return;
        }
        result.text += piece;
        const QString colourName = colour > 0 ? result.colourTable.value(colour - 1) : QString();
        if (!result.runs.empty() && std::get<1>(result.runs.back()) == bold &&
            std::get<2>(result.runs.back()) == colourName) {
            std::get<0>(result.runs.back()) += piece;
        } else {
            result.runs.emplace_back(piece, bold, colourName);
        }
    };
    // Set by \colortbl and cleared at any closing brace, so the table's digits and ';' separators
    // never count as text.
    bool inColourTable = false;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // This compares before the decrement, so only the brace that closes the font table's
            // own group ends skipping.
            if (skipDepth == depth) {
                skipDepth = 0;
            }
            inColourTable = false;
            --depth;
        } else if (c == '\\') {
            const char next = rtf[i + 1];
            // An escaped backslash or brace is literal text, and both bytes are consumed.
            if (next == '\\' || next == '{' || next == '}') {
                addText(QString(QChar(next)));
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) {
                ++j;
            }
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            while (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) {
                ++k;
            }
            const QByteArray number = rtf.mid(j, k - j);
            if (k < rtf.size() && rtf[k] == ' ') {
                ++k;
            }
            // Setting i to k - 1 means the loop's ++i resumes at the first byte after the control
            // word.
            i = k - 1;
            if (word == "fonttbl") {
                skipDepth = depth;
            } else if (word == "colortbl") {
                inColourTable = true;
            } else if (word == "red") {
                pendingRed = QString::fromLatin1(number);
            } else if (word == "green") {
                pendingGreen = QString::fromLatin1(number);
            } else if (word == "blue") {
                result.colourTable
                    << pendingRed + u',' + pendingGreen + u',' + QString::fromLatin1(number);
            } else if (word == "b") {
                // An empty number turns bold on; only an explicit "0" turns it off.
                bold = number != "0";
            } else if (word == "cf") {
                colour = number.toInt();
            } else if (word == "par" || word == "line") {
                addText(QStringLiteral("\n"));
            } else if (word == "tab") {
                addText(QStringLiteral("\t"));
            } else if (word == "u") {
                addText(QString(QChar(char16_t(number.toShort()))));
            }
        } else if (c != '\n' && c != '\r' && c != ';') {
            // Bytes outside every group, such as trailing bytes after the final brace, are not
            // document text.
            if (!inColourTable && depth > 0) {
                addText(QString(QChar(c)));
            }
        } else if (c == ';' && !inColourTable && !skipDepth) {
            addText(QStringLiteral(";"));
        }
    }
    return result;
}

// Sets both weight and colour on every call, so the format of one insert never carries over to the
// next.
void insert(QTextCursor& cursor, const QString& text, bool bold, const QColor& colour)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(colour);
    cursor.insertText(text, format);
}
} // namespace

// Three inserts: a bold green label, then plain black text mixing RTF's special characters, an
// accent, a character beyond the BMP and a tab, then bold blue "code".
TEST(RtfWriter, TextAndStylesReadBackFromPlainAscii)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insert(cursor, QStringLiteral("USER:\n"), true, QColor(103, 174, 46));
    insert(cursor, QStringLiteral("a\\b {c} caf\u00e9 \U0001F372\tend;"), false, Qt::black);
    insert(cursor, QStringLiteral("code"), true, QColor(0, 0, 255));

    const QByteArray rtf = kits::writeRtf(document);
    for (const char c : rtf) {
        ASSERT_LT(uchar(c), 0x80) << rtf.constData();
    }
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\uc0"));
    // U+00E9 is 233 in decimal, written with a delimiting space.
    EXPECT_TRUE(rtf.contains("\\u233 "));

    const ReadBack back = readRtf(rtf);
    EXPECT_EQ(back.text, QStringLiteral("USER:\na\\b {c} caf\u00e9 \U0001F372\tend;code"));
    // Only a lower bound is checked, because the writer may split a stretch of one format into
    // several runs.
    ASSERT_GE(back.runs.size(), 3u);
    EXPECT_EQ(std::get<1>(back.runs.front()), true);
    EXPECT_EQ(std::get<2>(back.runs.front()), QStringLiteral("103,174,46"));
    EXPECT_EQ(back.runs.back(), (std::tuple<QString, bool, QString>{QStringLiteral("code"), true,
                                                                    QStringLiteral("0,0,255")}));
    // Braces in the text never unbalance the document.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

TEST(RtfWriter, EmptyDocumentHasNoText)
{
    QTextDocument document;
    const QByteArray rtf = kits::writeRtf(document);
    EXPECT_TRUE(readRtf(rtf).text.isEmpty());
    // An empty document gives no text and no paragraph mark at all.
    EXPECT_FALSE(rtf.contains("\\par"));
}

// Readers people open saved conversations with must read back every character. Each reader
// runs on a file the writer made, and its plain text is compared paragraph by paragraph.
TEST(RtfWriter, CommonReadersReadTheTextBackExactly)
{
    // Each entry becomes a block once joined with '\n' below; the last one must stay last, because
    // it is the one dropped for readers that cannot join surrogates.
    const QStringList paragraphs{
        QStringLiteral("Stir\u200Bthe sauce"),              // a zero-width space, then ASCII
        QStringLiteral("Caf\u00e9 {cr\u00e8me} a\\b"),      // accents, braces, a backslash
        QStringLiteral("200\u00a0g of \u65e5\u672c\u8a9e"), // characters in a row beyond ASCII
        QStringLiteral("\u03a9mega \u2013 \u201cquoted\u201d"),
        QStringLiteral("Soup \U0001F372 time"), // beyond the BMP: two \u halves
    };
    QTextDocument document;
    document.setPlainText(paragraphs.join(u'\n'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chat.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kits::writeRtf(document));
    file.close();

    // waitForFinished(-1) never times out on its own, and EXPECT is used rather than ASSERT
    // because this lambda returns a value. Standard output is decoded as UTF-8.
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // A first start on a loaded machine can take minutes: CTest's own time-out bounds it.
        EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const struct {
        const char* program;
        const char* package;
        // Runs the reader on the saved file and returns its text split into paragraphs.
        std::function<QStringList(const QString& program)> read;
        // pandoc reads each \uN as a character of its own, so no file can give it the two
        // halves of a character beyond the BMP as one: that paragraph is left out for it.
        bool joinsSurrogates;
    } readers[] = {
        {"pandoc", "pandoc",
         [&](const QString& program) {
             // pandoc's plain output separates paragraphs with a blank line, and --wrap=none keeps
             // each paragraph on one line.
             return run(program, {"-f", "rtf", "-t", "plain", "--wrap=none", path})
                 .trimmed()
                 .split(QStringLiteral("\n\n"));
         },
         false},
        {"soffice", "libreoffice-writer-nogui",
         [&](const QString& program) {
             // A profile of its own, so the user's is never touched.
             run(program, {"-env:UserInstallation=" +
                               QUrl::fromLocalFile(folder.filePath("profile")).toString(),
                           "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                           folder.filePath("out"), path});
             // LibreOffice names its output after the input file, and a byte-order mark it writes
             // is stripped before splitting on single newlines.
             QFile text(folder.filePath("out/chat.txt"));
             EXPECT_TRUE(text.open(QIODevice::ReadOnly));
             return QString::fromUtf8(text.readAll()).remove(QChar(0xFEFF)).trimmed().split(u'\n');
         },
         true},
    };
    QStringList missing;
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.program);
        // findExecutable searches PATH and returns an empty string when the program is not found.
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(reader.program));
        if (program.isEmpty()) {
            missing << QStringLiteral("%1 (Debian package %2) is not installed")
                           .arg(reader.program, reader.package);
            continue;
        }
        QStringList read = reader.read(program);
        QStringList expected = paragraphs;
        // The paragraph beyond the BMP is dropped only when the counts already match, so a reader
        // that loses or adds paragraphs still fails with both full lists shown.
        if (!reader.joinsSurrogates && read.size() == expected.size()) {
            read.removeLast();
            expected.removeLast();
        }
        EXPECT_EQ(read, expected);
    }
    // Skipping comes last, so every reader that is installed has already been checked.
    if (!missing.isEmpty()) {
        GTEST_SKIP() << missing.join(QStringLiteral("; ")).toStdString();
    }
}
