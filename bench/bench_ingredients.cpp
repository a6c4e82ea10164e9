// Times the recipe editor on ingredients texts of up to 4 MiB, the longest value an import
// takes: texts of nothing but separators, escapes or one long piece, and ordinary rows for
// comparison. For each it prints the rows shown, the time until the editor is drawn in View
// and in Edit mode, the time to select the first row (which fills the entry fields) and the
// time of OK with the rows unchanged, whether OK wrote the text back unchanged, and the peak
// memory beyond what the process held before the editor opened. Each text runs in a process of
// its own, so the memory is that text's alone; the debug lines go to /dev/null.
#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "editor/RecipeWindow.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/ListBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {
constexpr qsizetype kMiB = 1024 * 1024;

// `piece` repeated to `size` characters between `before` and `after`.
QString repeated(const QString& piece, qsizetype size, const QString& before = {},
                 const QString& after = {})
{
    QString text = before;
    text.reserve(size);
    while (text.size() + piece.size() + after.size() <= size) {
        text += piece;
    }
    return text + after;
}

const QString kNameOpen = QStringLiteral("[{\"name\":\"");
const QString kNameClose = QStringLiteral("\"}]");

const struct {
    const char* name;
    std::function<QString()> text;
} kTexts[] = {
    {"1 M commas", [] { return repeated(QStringLiteral(","), kMiB); }},
    {"4 M commas", [] { return repeated(QStringLiteral(","), 4 * kMiB); }},
    {"4 MiB of commas and blanks", [] { return repeated(QStringLiteral(", "), 4 * kMiB); }},
    {"4 MiB of bracketed commas",
     [] {
         return repeated(QStringLiteral(","), 4 * kMiB, QStringLiteral("["), QStringLiteral("]"));
     }},
    {"4 MiB of colons", [] { return repeated(QStringLiteral(":"), 4 * kMiB); }},
    {"4 MiB of quotes", [] { return repeated(QStringLiteral("\""), 4 * kMiB); }},
    {"4 MiB of name keys", [] { return repeated(QStringLiteral("\"name\":"), 4 * kMiB); }},
    {"4 MiB of escapes in a name",
     [] { return repeated(QStringLiteral("\\u00e9"), 4 * kMiB, kNameOpen, kNameClose); }},
    {"4 MiB of broken escapes",
     [] { return repeated(QStringLiteral("\\ud83d\\u"), 4 * kMiB, kNameOpen, kNameClose); }},
    {"4 MiB name, one piece",
     [] { return repeated(QStringLiteral("a"), 4 * kMiB, kNameOpen, kNameClose); }},
    {"4 MiB name, unclosed", [] { return repeated(QStringLiteral("a"), 4 * kMiB, kNameOpen); }},
    {"4 MiB of braces", [] { return repeated(QStringLiteral("{"), 4 * kMiB); }},
    {"4 MiB of empty objects",
     [] { return repeated(QStringLiteral("{},"), 4 * kMiB, QStringLiteral("[")); }},
    {"4 MiB of bare words", [] { return repeated(QStringLiteral("x,"), 4 * kMiB); }},
    {"4 MiB of rows",
     [] {
         return repeated(QStringLiteral("{\"id\":0,\"name\":\"Flour\",\"quantity\":\"2\","
                                        "\"unit\":\"cups\"},"),
                         4 * kMiB, QStringLiteral("["), QStringLiteral("{}]"));
     }},
};

long kilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Opens the editor on the recipe and draws it; the time until it has been drawn.
RecipeWindow* open(const char* mode, qint64 id, double& ms)
{
    QElapsedTimer timer;
    timer.start();
    RecipeWindow* window = RecipeWindow::instance(QString::fromLatin1(mode), id);
    window->Show();
    window->repaint();
    QCoreApplication::processEvents();
    ms = msSince(timer);
    return window;
}

int runOne(int argc, char** argv, int index)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    app.Event_Opening();
    const QString text = kTexts[index].text();
    app.db->ExecuteSQL(
        QStringLiteral("INSERT INTO Recipes (Name, Description, Ingredients) VALUES (?, ?, ?)"),
        {QStringLiteral("Soup"), QStringLiteral("Hot"), text});
    const qint64 id = app.db->LastRowID();
    const long before = kilobytes("VmRSS:");

    double viewMs = 0;
    RecipeWindow* viewer = open("View", id, viewMs);
    const int rows = viewer->lstIngredients->rowCount();
    viewer->close();
    QCoreApplication::processEvents();

    double editMs = 0;
    RecipeWindow* editor = open("Edit", id, editMs);
    QElapsedTimer timer;
    timer.start();
    editor->lstIngredients->setSelectedRowIndex(0);
    editor->repaint();
    QCoreApplication::processEvents();
    const double selectMs = msSince(timer);
    editor->lstIngredients->setSelectedRowIndex(-1);
    timer.restart();
    editor->btnOK_Pressed();
    const double okMs = msSince(timer);
    QCoreApplication::processEvents();
    const platform::RowSet stored =
        app.db->SelectSQL(QStringLiteral("SELECT Ingredients FROM Recipes WHERE id = ?"), {id});
    const bool kept = stored.RowAt(0).Column(QStringLiteral("Ingredients")).StringValue() == text;

    std::printf("%-28s %8d rows  view %8.1f ms  edit %8.1f ms  select %8.1f ms  OK %8.1f ms  "
                "%-9s  peak +%5ld MB\n",
                kTexts[index].name, rows, viewMs, editMs, selectMs, okMs,
                kept ? "kept" : "REWRITTEN", (kilobytes("VmHWM:") - before) / 1024);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--text") == 0) {
        return runOne(argc, argv, std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        QProcess run;
        run.setStandardErrorFile(QProcess::nullDevice());
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--text"), QString::number(i)});
        run.waitForFinished(-1);
        std::fputs(run.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
