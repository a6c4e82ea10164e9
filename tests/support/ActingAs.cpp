/*
 * Switches this thread's file-system group and then user id, keeping the earlier ids that setfsgid
 * and setfsuid return, and restores them on destruction.
 */
#include "ActingAs.h"

#include <sys/fsuid.h>

ActingAs::ActingAs(uid_t uid, gid_t gid)
    : m_gid(gid_t(::setfsgid(gid))), m_uid(uid_t(::setfsuid(uid)))
{
}

ActingAs::~ActingAs()
{
    ::setfsuid(m_uid);
    ::setfsgid(m_gid);
}
