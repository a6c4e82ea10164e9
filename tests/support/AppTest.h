#pragma once

#include "QtPrinters.h"
#include "ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace platform {
class SQLiteDatabase;
}

// Base fixture: a fresh temporary data folder (XDG_DATA_HOME), scripted dialogs, captured
// debug lines, no App.db; afterwards every window is closed and deleted.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the application's opening: data folder, database, connection.
    void openDatabase();
    platform::SQLiteDatabase& db();
    // Inserts a recipe row with the given values; returns its id.
    qint64 insertRecipe(const QString& name, const QVariant& servings = {},
                        const QString& category = {});

    QString dataPath(const QString& relative = {}) const;
    void clearLog() { log.clear(); }

    QTemporaryDir temp;
    ScriptedDialogs* dialogs = nullptr;
    QStringList log;
};

// Processes deferred deletes and posted events.
void processEvents();
