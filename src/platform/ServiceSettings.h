// The addresses the game opens outside itself (the tip videos' endpoint, the
// game's store page, the maker's other apps), read from "config/services.json"
// among the assets. None is built in: a deployment ships its own file, and a
// missing address simply means the matter cannot be opened.
#pragma once

#include <string>

namespace pw::platform {

class ServiceSettings {
public:
    static constexpr const char* kFile = "config/services.json";

    // Read on first use; a missing or broken file logs once and leaves every address "".
    static const ServiceSettings& get();
    // Reads the file again (tests, or after the search paths changed).
    static void reload();

    const std::string& getVideoEndpoint() const { return _videoEndpoint; }
    const std::string& getStorePage() const { return _storePage; }
    const std::string& getMoreAppsPage() const { return _moreAppsPage; }

private:
    void read();

    std::string _videoEndpoint;
    std::string _storePage;
    std::string _moreAppsPage;
};

} // namespace pw::platform
