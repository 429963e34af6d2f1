/*
 * Process-wide helpers whose state lives in file-scope globals: the joined command line, a
 * per-process runtime directory, and an override for the data directory. RuntimeDir makes
 * <base>/<prefix><pid> on first success and caches it; RemoveRuntimeDir only rmdirs it, so files
 * left inside keep it. RemoveStaleRuntimeDirs scans the same base for this user's names whose pid
 * no longer exists and deletes their files and then the directory. ReplaceFile uses MakeDirs for
 * the parent and then writes a temporary file, syncs it and renames it over the target.
 */
#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Window.h"

namespace plat {

namespace {
// A plain static; the two below are allocated once and never freed, so they outlive static
// destruction.
std::string g_commandLine;
// Never destroyed: objects destroyed at exit still ask for it.
std::string& g_runtimeDir = *new std::string;
bool g_runtimeDirMade = false;
std::string& g_dataDir = *new std::string;
}  // namespace

void SetCommandLine(int argc, const char* const* argv)
{
    g_commandLine.clear();
    // argv {"game", "-a", "b"} yields "-a b".
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            g_commandLine += ' ';
        g_commandLine += argv[i];
    }
}

void SetCommandLine(const std::string& line) { g_commandLine = line; }

const std::string& CommandLine() { return g_commandLine; }

std::string ExePath()
{
    char buf[PATH_MAX];
    // readlink adds no terminator; the returned length bounds the string. A failure returns -1 and
    // gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ExeDir()
{
    std::string p = ExePath();
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/usr/bin/game" gives "/usr/bin", "/game" gives "/", and an empty ExePath gives ".".
    return slash == 0 ? "/" : p.substr(0, slash);
}

namespace {

// Where the runtime directories are made.
std::string RuntimeBase()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat st{};
    // XDG_RUNTIME_DIR counts only when it is absolute and names an existing directory.
    if (xdg && *xdg == '/' && ::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode))
        return xdg;
    return "/tmp";
}

// "quorvel-<uid>-", this user's runtime directories' names without the pid.
std::string RuntimePrefix() { return "quorvel-" + std::to_string(::getuid()) + "-"; }

// The pid a name of this user's runtime directories carries, or 0.
pid_t RuntimeDirPid(const char* name, const std::string& prefix)
{
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return 0;
    const char* digits = name + prefix.size();
    // Rejects an empty suffix and a leading zero, so "…-0" and "…-012" give 0 and only canonical
    // pid spellings match.
    if (*digits < '1' || *digits > '9')
        return 0;
    long pid = 0;
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        pid = pid * 10 + (*p - '0');
        // Values beyond INT_MAX, and any non-digit, make the name not a runtime directory's.
        if (pid > INT_MAX)
            return 0;
    }
    return static_cast<pid_t>(pid);
}

// The files in a runtime directory, then the directory; one that is not a
// directory of this user's (a link, another owner's) stays as it is.
void RemoveRuntimeDirAt(int baseFd, const char* name)
{
    // O_NOFOLLOW makes a symbolic link fail to open and O_DIRECTORY makes a non-directory fail, so
    // neither is entered.
    const int fd = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        ::close(fd);
        return;
    }
    // After fdopendir succeeds the DIR owns fd and closedir closes it; only on failure is fd
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Names are gathered first and unlinked afterwards, so entries are not removed while readdir
    // walks them.
    std::vector<std::string> files;
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            files.emplace_back(e->d_name);
    // Files only: a directory inside (none is made there) keeps it all.
    for (const std::string& f : files)
        ::unlinkat(fd, f.c_str(), 0);
    ::closedir(dir);
    ::unlinkat(baseFd, name, AT_REMOVEDIR);
}

}  // namespace

std::string RuntimeDir()
{
    if (g_runtimeDirMade)
        return g_runtimeDir;
    std::string dir = RuntimeBase() + "/" + RuntimePrefix() + std::to_string(::getpid());
    // An existing path is accepted only when lstat shows a real directory owned by this user.
    // Otherwise nothing is cached and the next call tries again.
    if (::mkdir(dir.c_str(), 0700) != 0) {
        struct stat ds{};
        if (::lstat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode) || ds.st_uid != ::getuid())
            return {};
    }
    g_runtimeDir = dir;
    g_runtimeDirMade = true;
    return g_runtimeDir;
}

std::string ExistingRuntimeDir()
{
    return g_runtimeDirMade ? g_runtimeDir : std::string();
}

void RemoveRuntimeDir()
{
    // rmdir fails on a non-empty directory, yet the flag is cleared all the same; a later
    // RuntimeDir accepts the existing directory again.
    if (g_runtimeDirMade) {
        ::rmdir(g_runtimeDir.c_str());
        g_runtimeDirMade = false;
        g_runtimeDir.clear();
    }
}

void RemoveStaleRuntimeDirs()
{
    DIR* base = ::opendir(RuntimeBase().c_str());
    if (!base)
        return;
    const std::string prefix = RuntimePrefix();
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(base)) {
        const pid_t pid = RuntimeDirPid(e->d_name, prefix);
        // Only a process that is gone: ESRCH. One that lives (or that we
        // may not signal) keeps its directory.
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            stale.emplace_back(e->d_name);
    }
    for (const std::string& name : stale)
        RemoveRuntimeDirAt(::dirfd(base), name.c_str());
    ::closedir(base);
}

std::string DataDir()
{
    if (!g_dataDir.empty())
        return g_dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and an unset or empty HOME falls back to /tmp.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/quorvel";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/quorvel";
}

void SetDataDir(const std::string& dir) { g_dataDir = dir; }

bool DataDirIsSet() { return !g_dataDir.empty(); }

bool MakeDirs(const std::string& dir)
{
    // Starting at 1 keeps a leading '/' from giving mkdir(""). "/a/b" makes "/a" and then "/a/b";
    // an empty string makes nothing and returns true.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            const std::string part = dir.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& data)
{
    const size_t slash = path.rfind('/');
    // A bare file name or a file directly under "/" needs no MakeDirs.
    if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash)))
        return false;
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // EINTR retries; a zero-byte write counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is synced before the rename so the name never points at unwritten contents.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    ::close(fd);
    // On any failure the temporary file is removed and the file at path is left untouched.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void DisableScreenSaver()
{
    Window().DisableScreenSaver();
}

}  // namespace plat
