#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the AI service's key; the typed text is never shown.
class ApiKeyDialog : public QDialog {
    Q_OBJECT
public:
    // Without a keyring the prompt says that the key lasts for this run only.
    explicit ApiKeyDialog(bool keptBetweenRuns, QWidget* parent = nullptr);

    QLineEdit* txtKey = nullptr;

    // The stored key, or the one the user types when none is stored (then stored);
    // empty when the user cancels or types a key that is refused, which is reported.
    static QString obtainKey();
};
