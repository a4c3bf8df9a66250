// The installed reader of switch news.
#include "world/SwitchStateNews.h"

#include <utility>

namespace pw {

SwitchStateNewsReader::Reader& SwitchStateNewsReader::getReader()
{
    // Built on first use, so an install during another source file's static initialisation still
    // finds a constructed object.
    static Reader reader;
    return reader;
}

SwitchStateNewsReader::Finder& SwitchStateNewsReader::getFinder()
{
    static Finder finder;
    return finder;
}

void SwitchStateNewsReader::install(Reader reader, Finder finder)
{
    getReader() = std::move(reader);
    getFinder() = std::move(finder);
}

bool SwitchStateNewsReader::read(const GameMessage* message, SwitchStateNews& news)
{
    const Reader& reader = getReader();
    // The tests run left to right: calling an empty std::function would throw, so the reader is
    // tested before its call.
    return message && reader && reader(message, news);
}

bool SwitchStateNewsReader::hasSwitch(int switchID)
{
    const Finder& finder = getFinder();
    return !finder || finder(switchID);
}

} // namespace pw
