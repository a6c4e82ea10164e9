/*
 * Gets the key for the AI service. obtainKey returns a stored key that ApiKeyStore accepts, and
 * only when there is none does it show the dialog built here, whose prompt warns when the store
 * cannot keep the key between runs. A typed key goes through two checks: refused text is reported
 * and dropped, and what accepted returns is written back to the store unless it is empty.
 */
#include "assistant/ApiKeyDialog.h"

#include "platform/ApiKeyStore.h"
#include "platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using platform::ApiKeyStore;

ApiKeyDialog::ApiKeyDialog(bool keptBetweenRuns, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ApiKeyDialog"));
    setWindowTitle(QStringLiteral("Pantrelle"));
    auto* layout = new QVBoxLayout(this);
    QString prompt = QStringLiteral("Please enter your Groq API key:");
    if (!keptBetweenRuns) {
        prompt.prepend(QStringLiteral("No keyring is available: the key is kept only for this run "
                                      "and asked for again at the next start.\n"));
    }
    auto* label = new QLabel(prompt);
    // Plain text, so the prompt is never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    txtKey = new QLineEdit;
    txtKey->setObjectName(QStringLiteral("txtKey"));
    txtKey->setEchoMode(QLineEdit::Password);
    layout->addWidget(txtKey);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString ApiKeyDialog::obtainKey()
{
    ApiKeyStore& store = ApiKeyStore::instance();
    // A keyring entry may have been edited elsewhere; it goes into a request header.
    const QString stored = ApiKeyStore::accepted(store.read());
    if (!stored.isEmpty()) {
        return stored;
    }
    ApiKeyDialog dialog(store.keepsKeyBetweenRuns());
    if (platform::Dialogs::instance().execModal(dialog) != QDialog::Accepted) {
        return {};
    }
    const QString typed = dialog.txtKey->text();
    if (ApiKeyStore::refused(typed)) {
        platform::Dialogs::instance().messageBox(
            QStringLiteral("The API key was not used: it holds control characters."));
        return {};
    }
    // When accepted returns empty, nothing is written, and the caller gets the same empty result
    // as for a cancel.
    const QString key = ApiKeyStore::accepted(typed);
    if (!key.isEmpty()) {
        store.write(key);
    }
    return key;
}
