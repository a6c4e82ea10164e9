#pragma once

#include <QString>
#include <QStringList>

// A file's POSIX ACL as getfacl prints it: owner, group, mode bits and every entry by number,
// so the same text before and after a save means the same rights.
QString aclText(const QString& path);

// Runs setfacl with the arguments. Returns its complaint, empty when it succeeded (a file
// system that keeps no ACLs says "Operation not supported").
QString setfacl(const QStringList& arguments);
