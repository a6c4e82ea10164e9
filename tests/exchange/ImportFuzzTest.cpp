/*
 * Repeatedly mutates an exported one-recipe file, imports it with a random answer to any duplicate
 * question, and checks the outcome. The mutations and the answer are drawn from one generator, so
 * the seed and run number in the trace replay a failing file. After a successful import, the
 * database's integrity is checked and the file is overwritten with its pristine bytes, so every
 * run starts from the same file.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "platform/sqlite/SQLiteDatabase.h"

#include <QElapsedTimer>
#include <random>

// Feeds mutated exchange files to the import for a bounded time. Every file must end in
// one of the import's own messages or a clean import; a refused file leaves the recipe
// database byte for byte as it was. PANTRELLE_FUZZ_SEED and PANTRELLE_FUZZ_SECONDS
// repeat or lengthen a run.

namespace {
using Answer = platform::Dialogs::Answer;

// Unset or unparsable values give the fallback; "0" parses, so PANTRELLE_FUZZ_SECONDS=0 runs no
// import and fails the final check.
quint64 environmentNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

class ImportFuzzTest : public ExchangeTest {
protected:
    QByteArray mutate(QByteArray bytes, std::mt19937_64& random)
    {
        // Returns a value in [0, n); n below 1 is treated as 1, which gives 0 and avoids a modulo
        // by zero.
        auto below = [&random](qsizetype n) {
            return qsizetype(random() % quint64(std::max<qsizetype>(n, 1)));
        };
        static const char interesting[] = {0, 1, 0x7f, char(0x80), char(0xff), '\'', '"'};
        const int steps = 1 + int(random() % 8);
        // Truncating at offset 0 empties the buffer, which ends the remaining steps early.
        for (int i = 0; i < steps && !bytes.isEmpty(); ++i) {
            const qsizetype at = below(bytes.size());
            switch (random() % 5) {
            case 0:
                bytes[at] = char(bytes[at] ^ char(1 << (random() % 8)));
                break;
            case 1:
                bytes[at] = interesting[below(sizeof interesting)];
                break;
            case 2:
                bytes.truncate(at);
                break;
            case 3:
                // Duplicates up to 511 bytes from a random offset; mid() shortens a span that
                // would run past the end.
                bytes.insert(at, bytes.mid(below(bytes.size()), below(512)));
                break;
            default: // a big-endian field of the file format set to an edge value
                // Sets up to four bytes from at, each to 0x00 or 0xff, stopping at the end of the
                // buffer.
                for (int b = 0; b < 4 && at + b < bytes.size(); ++b) {
                    bytes[at + b] = (random() % 2) ? char(0xff) : char(0);
                }
            }
        }
        return bytes;
    }

    static bool isImportMessage(const QString& text)
    {
        static const QStringList known{
            "Could not connect to import database: ",
            "The selected file is not a valid Pantrelle export file.",
            "The selected file holds a value longer than 4 MiB; nothing was imported.",
            "No recipe data found in the import file.",
            "Error importing recipe: ",
            "Database error during import: "};
        // Only the start of a message is matched, since several carry the underlying error text
        // after their fixed part.
        return std::any_of(known.begin(), known.end(),
                           [&text](const QString& start) { return text.startsWith(start); });
    }
};
} // namespace

TEST_F(ImportFuzzTest, MutatedExchangeFilesNeverHarmTheDatabase)
{
    const qint64 id = insertFullRecipe({{"Name", "Pie"},
                                        {"Description", "d'"},
                                        {"Servings", 4},
                                        {"Category", "Fuzz"},
                                        {"Cooking Method", "Bake"}});
    const QString seedFile = dataPath("seed.sqlite");
    exportRecipe(id, seedFile);
    const QByteArray seedBytes = fileBytes(seedFile);
    ASSERT_FALSE(seedBytes.isEmpty());
    // The connection is closed so that the file on disk is complete when its bytes are taken as
    // the reference.
    db().Close();
    const QByteArray pristine = databaseBytes();
    db().Connect();

    const quint64 seed = environmentNumber("PANTRELLE_FUZZ_SEED", 20240917);
    const qint64 budget = qint64(environmentNumber("PANTRELLE_FUZZ_SECONDS", 3)) * 1000;
    std::mt19937_64 random(seed);
    const QString path = dataPath("fuzz.sqlite");
    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    for (; clock.elapsed() < budget; ++runs) {
        SCOPED_TRACE(QStringLiteral("seed %1, run %2").arg(seed).arg(runs).toStdString());
        writeBytes(path, mutate(seedBytes, random));
        // Cancel is included so the runs cover a question that is answered by writing nothing.
        const Answer answer =
            std::array{Answer::Action, Answer::Alternate, Answer::Cancel}[random() % 3];
        const int count = recipeCount();
        dialogs->messages.clear();
        importFile(path, answer);

        // An import shows at most one message; none is allowed, as after cancelling the duplicate
        // question.
        ASSERT_LE(dialogs->messages.size(), 1);
        const QString message = dialogs->messages.value(0);
        if (message.startsWith("Recipe \"") && message.endsWith("\" imported successfully!")) {
            ASSERT_EQ(recipeCount(), count + 1);
            ASSERT_EQ(column(db(), "PRAGMA integrity_check"), QStringList{"ok"});
            db().Close();
            // Writing the pristine bytes back keeps the byte comparison of later refused runs
            // against the same file.
            writeBytes(App::databasePath(), pristine);
            db().Connect();
        } else {
            ASSERT_TRUE(message.isEmpty() || isImportMessage(message)) << message.toStdString();
            // Any refusal or cancel must leave the database file unchanged, byte for byte.
            ASSERT_EQ(databaseBytes(), pristine);
        }
    }
    RecordProperty("runs", runs);
    EXPECT_GT(runs, 0);
}
