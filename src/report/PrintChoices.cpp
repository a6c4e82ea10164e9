/*
 * Reads the dialog's page range, copies, collation and order off a QPrinter, then expands them
 * into the flat list of page numbers to draw.
 */
#include "report/PrintChoices.h"

#include <QPrinter>
#include <algorithm>

PrintChoices PrintChoices::of(const QPrinter& printer)
{
    PrintChoices choices;
    if (printer.printRange() == QPrinter::PageRange) {
        choices.pages = printer.pageRanges();
    }
    // A printer that makes copies itself gets one, so the pages are not multiplied twice.
    choices.copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    choices.collate = printer.collateCopies();
    choices.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    return choices;
}

QList<int> PrintChoices::pageOrder(int reportPages) const
{
    QList<int> chosen;
    for (int page = 1; page <= reportPages; ++page) {
        if (pages.isEmpty() || pages.contains(page)) {
            chosen << page;
        }
    }
    if (lastPageFirst) {
        std::reverse(chosen.begin(), chosen.end());
    }
    QList<int> order;
    // Example: pages 1 to 2 and 2 copies give 1,2,1,2 when collated and 1,1,2,2 when not.
    const int each = collate ? 1 : copies;
    for (int set = 0; set < (collate ? copies : 1); ++set) {
        for (const int page : chosen) {
            order.append(QList<int>(each, page));
        }
    }
    return order;
}
