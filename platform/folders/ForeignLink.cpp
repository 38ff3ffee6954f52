#include "platform/folders/ForeignLink.h"

#include "platform/folders/HostPath.h"

#include <deque>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links in a row as the system itself follows.
constexpr int MostLinks = 40;

// The names of a path between its slashes, in order, to be taken from the front.
std::deque<std::string> Components(const std::string& path)
{
    const std::vector<std::string> names = PathNames(path);
    return std::deque<std::string>(names.begin(), names.end());
}

bool ReadLinkText(const std::string& link, const struct stat& status, std::string& text)
{
    text.assign(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), text.data(), text.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            return true;
        }
        text.resize(text.size() * 2);
    }
}

} // namespace

std::string UserName(unsigned owner)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(owner, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "number " + std::to_string(owner);
}

namespace {

// Walks the path name by name as the system does, following each link met,
// and stops at the first link whose owner is neither the running user nor
// root. The walk ends quietly where the path stops leading anywhere: what is
// missing there is for the caller's own open to tell.
bool FindForeignLink(const std::string& hostPath, std::string& link, uid_t& owner)
{
    const uid_t running = geteuid();
    std::deque<std::string> pending = Components(hostPath);
    // The part of the path walked so far, with no link left in it.
    std::string walked = !hostPath.empty() && hostPath[0] == '/' ? "/" : "";
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Up from the folder walked so far, which holds no link; a
            // relative path may climb above where it started.
            const size_t slash = walked.find_last_of('/');
            const bool climbing = walked.empty() || walked == ".." ||
                                  (walked.size() > 2 && walked.compare(walked.size() - 3, 3, "/..") == 0);
            if (climbing)
                walked += walked.empty() ? ".." : "/..";
            else if (walked != "/")
                walked = slash == std::string::npos ? std::string() : walked.substr(0, slash == 0 ? 1 : slash);
            continue;
        }
        const std::string next = walked.empty() ? name : walked == "/" ? "/" + name : walked + "/" + name;
        struct stat status;
        if (lstat(next.c_str(), &status) != 0)
            return false;
        if (!S_ISLNK(status.st_mode)) {
            walked = next;
            continue;
        }
        if (status.st_uid != running && status.st_uid != 0) {
            link = next;
            owner = status.st_uid;
            return true;
        }
        std::string text;
        if (++links > MostLinks || !ReadLinkText(next, status, text))
            return false;
        // The link's text takes its place; a relative one counts from the
        // link's own folder, which is what was walked so far.
        if (!text.empty() && text[0] == '/')
            walked = "/";
        std::deque<std::string> replacing = Components(text);
        pending.insert(pending.begin(), replacing.begin(), replacing.end());
    }
    return false;
}

} // namespace

std::string ForeignLink(const std::string& hostPath)
{
    std::string link;
    uid_t owner = 0;
    return FindForeignLink(hostPath, link, owner) ? link : std::string();
}

std::string ForeignLinkReason(const std::string& hostPath)
{
    std::string link;
    uid_t owner = 0;
    if (!FindForeignLink(hostPath, link, owner))
        return std::string();
    const std::string owned = "a link owned by another user (" + UserName(owner) + "), which is not followed";
    return link == hostPath ? "it is " + owned : "it leads through \"" + link + "\", " + owned;
}

} // namespace platform
