#pragma once

#include <QString>
#include <vector>

class QMenuBar;
class QWidget;

namespace platform {

// The menus and entries of a menu bar, by name. A Qt menu bar belongs to one window, so
// each window that shows the bar gets its own QMenuBar built from this description; every
// QMenu and QAction carries its entry's name as objectName.
class MenuBarDescription {
public:
    struct Entry {
        QString name;
        QString caption; // "-" for a separator
        QString shortcut;
        bool isSeparator() const { return caption == u"-"; }
    };
    struct Menu {
        QString name;
        QString caption;
        bool visible = true;
        std::vector<Entry> entries;
    };

    virtual ~MenuBarDescription() = default;

    const std::vector<Menu>& menus() const { return m_menus; }
    QMenuBar* build(QWidget* window) const;

protected:
    void addMenu(const QString& name, const QString& caption, bool visible = true);
    // Appends to the menu of that name; a missing menu throws NilObjectException.
    void addEntry(const QString& menuName, const QString& name, const QString& caption,
                  const QString& shortcut = {});
    void addSeparator(const QString& menuName, const QString& name);
    // "EditMenu": Undo, Cut, Copy, Paste, Delete and Select All with their usual keys;
    // connectEditMenu makes a built bar's entries act on the focused text.
    void addEditMenu(bool visible);

private:
    std::vector<Menu> m_menus;
};

} // namespace platform
