#pragma once

#include "support/AppTest.h"
#include "support/FileBytes.h"

#include <QVariantMap>

namespace platform {
class SQLiteDatabase;
}

// A running main window over a fresh recipe database, with helpers that build SQLite files
// by hand and drive the File menu as a user would.
class ExchangeTest : public AppTest {
protected:
    void SetUp() override;

    // Runs a File menu entry of the main window.
    void trigger(const char* entry);
    // Rebuilds the main window's list and selects the row of the recipe.
    void selectRecipe(qint64 recipeId);
    // Selects the list row of the recipe and exports it to the target.
    void exportRecipe(qint64 recipeId, const QString& target);
    // Imports the file, answering a duplicate question (if one comes) with the answer.
    void importFile(const QString& path,
                    platform::Dialogs::Answer answer = platform::Dialogs::Answer::Action);
    // Restores the whole database from the file.
    void restoreFrom(const QString& source);

    // A recipe with every column set: the values by column name, missing ones NULL.
    qint64 insertFullRecipe(const QVariantMap& values);
    // A new SQLite file made by the statements, each run alone.
    QString makeFile(const QString& name, const QStringList& statements);
    // The four tables of the program, then the statements.
    QString makeExchangeFile(const QString& name, const QStringList& statements);

    QStringList column(platform::SQLiteDatabase& database, const QString& sql);
    QByteArray databaseBytes() const;
    // Every row of the four tables of the file, as text, read without changing the file.
    QStringList databaseRows(const QString& path);
    // What another program finds that opens the file, as SQLite opens it (a hot journal beside
    // it rolled back, a -wal read with it): the integrity check's finding, then every row.
    QStringList openedRows(const QString& path);
    int recipeCount();
};

// An INSERT of `count` recipes, numbered by i from 1: the name and description are SQL
// expressions of i.
QString manyRecipes(int count, const QString& name, const QString& description);

// Another program that dies in the middle of a write to the database file: it runs the
// statement, then adds rows until its cache spills, so the file holds pages of the
// unfinished transaction and its journal stays beside the file.
void dieInTheMiddleOfAWrite(const QString& path, const char* statement = "");

// Gives the file an index on the recipes' names, then makes the schema say that it indexes
// their descriptions, as a damaged or hostile file may: the index no longer agrees with
// its table, and only a full integrity check compares the two.
void indexDisagreeingWithItsTable(const QString& path);

// Overwrites the record of the first recipe row with zeros, as a damaged disk page would,
// so that it reads back as a row of NULLs.
void zeroFirstRecipeRecord(const QString& path);
