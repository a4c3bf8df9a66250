/*
 * Keeps the outside addresses from a JSON asset in one shared object that is never destroyed. The
 * first get() triggers the read; reload() repeats it into the same object, so references handed
 * out earlier show the new values.
 */
#include "platform/ServiceSettings.h"

#include "data/ValueHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw::platform {
namespace {

ServiceSettings& instance()
{
    static auto* settings = new ServiceSettings();
    return *settings;
}

bool loaded = false;

// An absent key gives "" silently, while a value of another type gives "" with a warning.
std::string stringMember(const Json::Value& root, const char* key)
{
    const Json::Value* value = root.isObject() ? root.find(key, key + std::char_traits<char>::length(key)) : nullptr;
    if (!value) return {};
    if (!value->isString()) {
        logWarning(std::string(ServiceSettings::kFile) + ": \"" + key + "\" is not a string; ignored");
        return {};
    }
    return value->asString();
}

} // namespace

const ServiceSettings& ServiceSettings::get()
{
    if (!loaded) reload();
    return instance();
}

void ServiceSettings::reload()
{
    // Set before the read, so a missing or broken file is not tried again on each get().
    loaded = true;
    instance().read();
}

void ServiceSettings::read()
{
    // Cleared first, because the early returns below must not leave addresses from a previous
    // read.
    _videoEndpoint.clear();
    _storePage.clear();
    _moreAppsPage.clear();
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(kFile)) {
        logInfo(std::string(kFile) + " is missing: no outside address can be opened");
        return;
    }
    const Json::Value root = ValueHelper::convertStringToJson(files.getStringFromFile(kFile));
    if (!root.isObject()) {
        logWarning(std::string(kFile) + " is not a JSON object: no outside address can be opened");
        return;
    }
    _videoEndpoint = stringMember(root, "video_endpoint");
    _storePage = stringMember(root, "store_page");
    _moreAppsPage = stringMember(root, "more_apps_page");
}

} // namespace pw::platform
