#pragma once

#include <QList>
#include <QPageRanges>

class QPrinter;

// What the print dialog asks of a job beyond the printer: the pages, the copies and their
// order. Qt's PDF engine leaves all of them to the program, and Qt hands a printing system
// the copies but never the order.
struct PrintChoices {
    QPageRanges pages; // none: every page
    int copies = 1;
    bool collate = true;
    bool lastPageFirst = false;

    // The choices on the printer; copies only where the printer does not make them itself.
    static PrintChoices of(const QPrinter& printer);

    // The report's pages in the order they are printed: the chosen ones, last first when
    // reversed, then each copy of that set in turn when collated, else the copies of each
    // page together.
    QList<int> pageOrder(int reportPages) const;
};
