// Feeds arbitrary bytes to the layout reader as if they were a ".csb" file: it
// must give a node tree or null, never crash, hang or leak. A tree that comes
// out is also looked up and copied, as dialogs and list views do with rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/NodeCloner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    // The shipped fonts and pictures, so that layouts naming them load them.
    std::string here = __FILE__;
    std::string root = here.substr(0, here.rfind("/tests/")) + "/content/";
    pw::FileUtils::getInstance().setSearchPaths({root});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view json(reinterpret_cast<const char*>(data), size);
    if (pw::Node* root = pw::LayoutReader::createNodeFromData(json, "fuzz.csb")) {
        pw::findChild(root, "rt/ok/text");
        pw::cloneNode(root);
    }
    pw::ReleasePool::getInstance().clear();
    return 0;
}
