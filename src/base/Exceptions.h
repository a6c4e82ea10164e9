#pragma once

#include <QString>
#include <exception>
#include <system_error>

namespace base {

// The run-time exception family. Handlers catch the kind they can deal with;
// whatever escapes a handler is reported by App::notify.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message, int errorNumber = 0)
        : Message(std::move(message)), ErrorNumber(errorNumber), m_what(Message.toUtf8())
    {
    }
    const char* what() const noexcept override { return m_what.constData(); }

    QString Message;
    // The cause's number where it has one: SQLite's result code for a DatabaseException.
    int ErrorNumber;

private:
    QByteArray m_what;
};

#define PANTRELLE_EXCEPTION_KIND(Name)                                                             \
    class Name : public RuntimeException {                                                         \
    public:                                                                                        \
        using RuntimeException::RuntimeException;                                                  \
    };

PANTRELLE_EXCEPTION_KIND(DatabaseException)
PANTRELLE_EXCEPTION_KIND(IOException)
PANTRELLE_EXCEPTION_KIND(NilObjectException)
PANTRELLE_EXCEPTION_KIND(JSONException)
PANTRELLE_EXCEPTION_KIND(InvalidArgumentException)
PANTRELLE_EXCEPTION_KIND(KeyNotFoundException)
PANTRELLE_EXCEPTION_KIND(WordException)

#undef PANTRELLE_EXCEPTION_KIND

// The system's words for an errno value ("No space left on device").
inline QString systemReason(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// Why a file the user chose is refused when it is a pipe, socket, device or folder.
inline QString notRegularFileReason()
{
    return QStringLiteral("The chosen file is not a regular file.");
}

} // namespace base
