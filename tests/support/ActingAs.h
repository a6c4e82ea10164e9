#pragma once

#include <sys/types.h>

// While it lives, this thread's file accesses are checked as another user's, and files it
// makes are that user's: root may write any file. Linux keeps these ids per thread, takes
// root's rights to give files away and to pass permissions while they name another user, and
// lets root take its own back.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid);
    ~ActingAs();
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

private:
    gid_t m_gid;
    uid_t m_uid;
};

// Users and groups of every Debian system that a root test acts as or gives files to.
constexpr uid_t kDaemon = 1;
constexpr gid_t kDaemonGroup = 1;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
