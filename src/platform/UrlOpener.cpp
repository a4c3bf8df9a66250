/*
 * Checks a web address, starts the opener program with it and reports the outcome through a
 * callback. A refused address or a failed start calls back at once, inside open(); otherwise a
 * scheduled poll waits for the child to exit and calls back from there. The opener in use sits in
 * one replaceable slot.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

extern char** environ;

namespace pw::platform {
namespace {

std::unique_ptr<UrlOpener>& current()
{
    static auto* opener = new std::unique_ptr<UrlOpener>(std::make_unique<SystemUrlOpener>());
    return *opener;
}

// The scheduler's target for every watch; each child has a key of its own.
int watchCount = 0;

void watchChild(pid_t child, UrlOpener::Done done)
{
    const std::string key = "url opener " + std::to_string(++watchCount);
    Director::getInstance()->getScheduler()->schedule(
        [child, done = std::move(done), key](float) {
            int status = 0;
            const pid_t result = waitpid(child, &status, WNOHANG);
            // Zero means the child is still running, so the next poll asks again.
            if (result == 0) return;
            // A child ended by a signal and a waitpid error (-1) count as failure, just like a
            // nonzero exit code.
            const bool ok = result == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok) logWarning(std::string(SystemUrlOpener::kProgram) + " could not open the address");
            Director::getInstance()->getScheduler()->unschedule(key, &watchCount);
            if (done) done(ok);
        },
        &watchCount, SystemUrlOpener::kPollInterval, false, key);
}

} // namespace

bool UrlOpener::isWebAddress(const std::string& url)
{
    std::size_t start = 0;
    if (url.rfind("https://", 0) == 0) start = 8;
    else if (url.rfind("http://", 0) == 0) start = 7;
    else return false;
    if (url.size() <= start || url[start] == '/') return false;
    for (unsigned char c : url) {
        // Refuses spaces, control characters and non-ASCII bytes, so an address must carry them
        // percent-encoded.
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

UrlOpener& UrlOpener::get()
{
    return *current();
}

void UrlOpener::set(std::unique_ptr<UrlOpener> opener)
{
    current() = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
}

void RefusingUrlOpener::open(const std::string& url, Done done)
{
    logInfo("not opened in a run without a screen: " + url);
    if (done) done(false);
}

void SystemUrlOpener::open(const std::string& url, Done done)
{
    if (!isWebAddress(url)) {
        logWarning("not opened: \"" + url + "\" is not an http(s) address");
        if (done) done(false);
        return;
    }
    // The argument vector wants pointers to mutable characters, so both strings are copied into
    // writable, null-terminated buffers.
    std::vector<char> program(kProgram, kProgram + std::strlen(kProgram) + 1);
    std::vector<char> address(url.begin(), url.end());
    address.push_back('\0');
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&child, kProgram, nullptr, nullptr, argv, environ);
    if (error != 0) {
        logWarning(std::string("cannot start ") + kProgram + ": " + std::strerror(error));
        if (done) done(false);
        return;
    }
    watchChild(child, std::move(done));
}

} // namespace pw::platform
