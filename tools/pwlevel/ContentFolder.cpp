// Finding the content folder and naming files in messages.
#include "ContentFolder.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/FileUtils.h"

namespace pw::level {
namespace {

namespace fs = std::filesystem;

std::string findContentAbove(fs::path dir)
{
    std::error_code ec;
    while (!dir.empty()) {
        const fs::path candidate = dir / "content";
        if (fs::is_directory(candidate / "map", ec)) return candidate.string();
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return std::string();
}

fs::path executableFolder(const std::string& argv0)
{
    std::error_code ec;
    // The running file itself, so that a tool started through PATH or a
    // symbolic link still finds the tree it was built in.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        if (argv0.find('/') == std::string::npos) return fs::path();
        self = fs::absolute(argv0, ec);
        if (ec) return fs::path();
    }
    return self.lexically_normal().parent_path();
}

} // namespace

std::string ContentFolder::findDefault(const std::string& argv0)
{
    const fs::path exeDir = executableFolder(argv0);
    if (!exeDir.empty()) {
        std::string found = findContentAbove(exeDir);
        if (!found.empty()) return found;
        // An installed tool checks the installed game's maps.
        const fs::path installed = (exeDir.parent_path() / "share" / "palewayfare").lexically_normal();
        std::error_code ec;
        if (fs::is_directory(installed / "map", ec)) return installed.string();
    }
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : findContentAbove(cwd);
}

bool ContentFolder::open(const std::string& dir)
{
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return false;
    fs::path root = fs::absolute(dir, ec).lexically_normal();
    if (ec) return false;
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    _root = text;
    // The game's roots: the assets, then "res" and "animation" below them.
    // Maps name their object pictures "../res/...", which the map reader
    // accepts only inside a search path.
    FileUtils::getInstance().setSearchPaths({_root, _root + "/res", _root + "/animation"});
    return true;
}

std::string ContentFolder::getPath(const std::string& relative) const
{
    return _root + "/" + relative;
}

std::string ContentFolder::display(const std::string& path)
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    const fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec) return path;
    const fs::path relative = full.lexically_relative(cwd);
    if (relative.empty() || *relative.begin() == "..") return full.string();
    return relative.string();
}

} // namespace pw::level
