// Opens a web address in the system's browser. Only plain http(s) addresses are
// accepted, and the address reaches the opener program as one argument of its
// own, never through a shell. The opener is a seam: tests put a recording one
// in place, so that no browser is ever started by them.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pw::platform {

class UrlOpener {
public:
    // Told once whether the address was opened: false when it was refused,
    // when no opener program could be started or when it reported failure.
    using Done = std::function<void(bool opened)>;

    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url, Done done) = 0;

    // "http://" or "https://", a host, and nothing but visible ASCII.
    static bool isWebAddress(const std::string& url);

    // The opener in use (the system's unless one was set). Main thread only.
    static UrlOpener& get();
    // Takes the opener; null goes back to the system's.
    static void set(std::unique_ptr<UrlOpener> opener);
};

// Opens nothing and says so: a run without a screen (--headless) must never
// start a browser.
class RefusingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url, Done done) override;
};

// Starts "xdg-open URL" (argument vector, no shell) and watches for its exit
// from the main loop, without blocking a frame.
class SystemUrlOpener final : public UrlOpener {
public:
    static constexpr const char* kProgram = "xdg-open";
    static constexpr float kPollInterval = 0.25f;

    void open(const std::string& url, Done done) override;
};

} // namespace pw::platform
