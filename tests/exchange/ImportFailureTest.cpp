/*
 * Checks that each way an import can fail shows its own message and never the success text. It
 * does this by putting another connection's exclusive lock, or a file size limit, in place between
 * chosen statements of the recipe database's connection. TroubleWindow registers a statement trace
 * on that connection and counts the statements it sees. It starts the trouble at its from
 * statement, or at once when there is none, and ends it at its until statement or when the window
 * goes out of scope. Each case resets the rows, imports the same file, and compares messages,
 * questions, recipe names and lookup counts.
 */
#include "ExchangeTest.h"

#include "app/App.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <memory>
#include <optional>
#include <sqlite3.h>

using Answer = platform::Dialogs::Answer;

namespace {
// With None, begin() only marks the window as started, so the import runs untouched while being
// traced.
enum class Trouble { None, Lock, FullDisk };

// A statement of the recipe database's connection, picked by its kind and the table it names.
struct Statement {
    const char* verb;
    const char* table;
    // Which matching statement counts: 2 picks the second SELECT naming Recipes, as renameCheck
    // does.
    int occurrence = 1;
};

// Another program's write lock or a full disk, from one statement of the import to another.
class TroubleWindow {
public:
    TroubleWindow(Trouble trouble, std::optional<Statement> from, std::optional<Statement> until)
        : m_trouble(trouble), m_from(from), m_until(until)
    {
    }
    ~TroubleWindow() { end(); }
    TroubleWindow(const TroubleWindow&) = delete;
    // Copying is deleted because the trace callback holds this window's address and the window
    // owns the second connection.
    TroubleWindow& operator=(const TroubleWindow&) = delete;

    // Watches the statements of the connection; trouble that starts at once starts here.
    void watch(sqlite3* recipes)
    {
        // The callback receives each statement's SQL text; the trace must be reset on the same
        // connection before the window is destroyed.
        sqlite3_trace_v2(recipes, SQLITE_TRACE_STMT, &TroubleWindow::traced, this);
        if (!m_from) {
            begin();
        }
    }
    // Commits and closes the locking connection so the recipe database is free again, and drops
    // the size limit; a later call finds both released and does nothing.
    void end()
    {
        if (m_other) {
            sqlite3_exec(m_other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(m_other);
            m_other = nullptr;
        }
        m_full.reset();
    }

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        static_cast<TroubleWindow*>(self)->seen(QString::fromUtf8(static_cast<const char*>(sql)));
        return 0;
    }
    void seen(const QString& sql)
    {
        // The until check runs only once trouble has started, and the from check only before, so
        // begin() runs at most once; statements after until has matched may call end() again,
        // which then does nothing.
        if (m_until && m_started && matches(sql, *m_until, m_untilCount)) {
            end();
        } else if (m_from && !m_started && matches(sql, *m_from, m_fromCount)) {
            begin();
        }
    }
    static bool matches(const QString& sql, const Statement& statement, int& count)
    {
        // A statement matches when its text starts with the verb and names the table anywhere, so
        // "SELECT COUNT(*) FROM Recipes WHERE ..." counts for {"SELECT", "Recipes"}.
        if (sql.startsWith(QLatin1String(statement.verb)) &&
            sql.contains(QLatin1String(statement.table))) {
            ++count;
        }
        // The comparison follows the counting, so with occurrence 2 the first match returns false
        // and the second returns true.
        return count == statement.occurrence;
    }
    void begin()
    {
        m_started = true;
        if (m_trouble == Trouble::Lock) {
            // The second connection's exclusive transaction blocks the test's connection until
            // end() commits it; with a busy timeout of 0, the blocked statement fails at once with
            // "database is locked".
            sqlite3_open(QFile::encodeName(App::databasePath()).constData(), &m_other);
            sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        } else if (m_trouble == Trouble::FullDisk) {
            // Room for the journal's header, none for a page. SQLite calls a write that the
            // limit stops a "disk I/O error".
            m_full = std::make_unique<FileSizeLimit>(1024);
        }
    }

    Trouble m_trouble;
    std::optional<Statement> m_from;
    std::optional<Statement> m_until;
    int m_fromCount = 0;
    int m_untilCount = 0;
    bool m_started = false;
    sqlite3* m_other = nullptr;
    std::unique_ptr<FileSizeLimit> m_full;
};

class ImportFailureTest : public ExchangeTest {};
} // namespace

TEST_F(ImportFailureTest, AFailedStepIsNeverReportedAsSuccess)
{
    // nameCheck is the first SELECT naming Recipes and renameCheck the second, reached in the
    // rename case after the question; lookupCheck to recipeInsert spans the lookup merge.
    const Statement nameCheck{"SELECT", "Recipes"};
    const Statement renameCheck{"SELECT", "Recipes", 2};
    const Statement lookupCheck{"SELECT", "Categories"};
    const Statement recipeInsert{"INSERT", "Recipes"};
    // The 3 failed values are the file's one category, one cuisine and one cooking method.
    const QString partial = QStringLiteral("Recipe \"Soup\" imported, but 3 category, cuisine or "
                                           "cooking method values could not be added: ");
    // Per case: the trouble, and its start and end statements (none meaning at once, or at the end
    // of the scope); the answer to the duplicate question; the one expected message; recipe names
    // in id order afterwards; questions asked; lookup rows added.
    const struct {
        const char* label;
        Trouble trouble;
        std::optional<Statement> from;
        std::optional<Statement> until;
        Answer answer;
        QString message;
        QStringList names;
        int questions;
        int lookupsAdded;
    } cases[] = {
        {"nothing wrong",
         Trouble::None,
         {},
         {},
         Answer::Action,
         "Recipe \"Soup\" imported successfully!",
         {"Soup", "Soup"},
         1,
         3},
        {"lock on the name check",
         Trouble::Lock,
         nameCheck,
         {},
         Answer::Action,
         "Database error during import: database is locked",
         {"Soup"},
         0,
         0},
        {"lock on the rename",
         Trouble::Lock,
         renameCheck,
         {},
         Answer::Alternate,
         "Database error during import: database is locked",
         {"Soup"},
         1,
         0},
        {"lock while lookups merge",
         Trouble::Lock,
         lookupCheck,
         recipeInsert,
         Answer::Action,
         partial + "database is locked",
         {"Soup", "Soup"},
         1,
         0},
        {"full disk while lookups merge",
         Trouble::FullDisk,
         lookupCheck,
         recipeInsert,
         Answer::Action,
         partial + "disk I/O error",
         {"Soup", "Soup"},
         1,
         0},
        {"full disk from the name check on",
         Trouble::FullDisk,
         nameCheck,
         {},
         Answer::Action,
         "Error importing recipe: Failed to import recipe: disk I/O error",
         {"Soup"},
         1,
         0},
        {"full disk before the chosen file is read",
         Trouble::FullDisk,
         {},
         {},
         Answer::Action,
         "Could not connect to import database: File too large",
         {"Soup"},
         0,
         0},
    };
    // The file's Soup clashes with the one each case inserts, and it holds one value per lookup
    // table, so the untroubled case asks once and adds 3 lookup rows.
    const QString file = makeExchangeFile(
        "soup.sqlite", {"INSERT INTO Recipes (Name, Description, Category) "
                        "VALUES ('Soup', 'd', 'Broth')",
                        "INSERT INTO Categories (Category) VALUES ('Broth')",
                        "INSERT INTO Cuisine (\"Cuisine Type\") VALUES ('Nordic')",
                        "INSERT INTO Method (\"Cooking Method\") VALUES ('Ember Roast')"});
    const QString lookups = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM Categories) + (SELECT COUNT(*) FROM Cuisine) + "
        "(SELECT COUNT(*) FROM Method)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the file's three lookup values are removed, so each case can add them again while
        // lookupsBefore counts the rest.
        db().ExecuteSQL("DELETE FROM Recipes");
        db().ExecuteSQL("DELETE FROM Categories WHERE Category = 'Broth'");
        db().ExecuteSQL("DELETE FROM Cuisine WHERE \"Cuisine Type\" = 'Nordic'");
        db().ExecuteSQL("DELETE FROM Method WHERE \"Cooking Method\" = 'Ember Roast'");
        insertRecipe("Soup");
        // The lookups query sums the row counts of the three lookup tables into one value.
        const int lookupsBefore = column(db(), lookups).value(0).toInt();
        dialogs->messages.clear();
        dialogs->dialogs.clear();
        {
            // A waiting statement would take the connection's whole busy timeout.
            sqlite3_busy_timeout(db().Handle(), 0);
            // Declared inside the block so its destructor ends any trouble still running before
            // the checks below read the database.
            TroubleWindow window(c.trouble, c.from, c.until);
            window.watch(db().Handle());
            importFile(file, c.answer);
            // The trace is removed before the window's destructor runs, so the callback never
            // reaches a destroyed window.
            sqlite3_trace_v2(db().Handle(), 0, nullptr, nullptr);
        }
        // Exactly one message per import: a failed step must show its error in place of the
        // success text.
        EXPECT_EQ(dialogs->messages, QStringList{c.message});
        EXPECT_EQ(int(dialogs->dialogs.size()), c.questions);
        EXPECT_EQ(column(db(), "SELECT Name FROM Recipes ORDER BY id"), c.names);
        EXPECT_EQ(column(db(), lookups).value(0).toInt(), lookupsBefore + c.lookupsAdded);
    }
}
