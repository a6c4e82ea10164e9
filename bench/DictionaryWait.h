#pragma once

#include "kits/SpellChecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// The benchmarks time the program with its spell marks on: this waits, running events, until
// the shared spell checker has loaded its dictionary in the background. False when none
// came within ten seconds.
inline bool waitForDictionary(kits::SpellChecker& checker)
{
    QElapsedTimer loading;
    loading.start();
    while (!checker.isMisspelt(u"tomatoe") && loading.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return checker.isMisspelt(u"tomatoe");
}
