#include "FileAcl.h"

#include <QProcess>

namespace {
QProcess& finished(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
    process.waitForFinished();
    return process;
}
} // namespace

QString aclText(const QString& path)
{
    QProcess process;
    return QString::fromUtf8(
        finished(process, QStringLiteral("getfacl"), {"-n", "--absolute-names", path})
            .readAllStandardOutput());
}

QString setfacl(const QStringList& arguments)
{
    QProcess process;
    finished(process, QStringLiteral("setfacl"), arguments);
    // No error at all: one that did not start has no exit code to tell it.
    if (process.error() == QProcess::UnknownError && process.exitCode() == 0) {
        return {};
    }
    const QString complaint = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return complaint.isEmpty() ? process.errorString() : complaint;
}
