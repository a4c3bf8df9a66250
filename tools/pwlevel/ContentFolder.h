// Where the level content is: the folder given on the command line, or else
// the repository's content/ found above the executable or the current folder.
// Also sets the file search paths the way the game does for that folder.
#pragma once

#include <string>

namespace pw::level {

class ContentFolder {
public:
    // The first folder named "content" holding map/ that is the child of the
    // executable's folder or one of its parents, else an installed game's
    // share/palewayfare beside the executable's folder, else a "content" of
    // the current folder or one of its parents; "" when none has one.
    static std::string findDefault(const std::string& argv0);

    // Takes an existing folder (made absolute); false when it is not one.
    bool open(const std::string& dir);

    const std::string& getRoot() const { return _root; }
    // An absolute path below the root, for a name relative to it.
    std::string getPath(const std::string& relative) const;

    // How a file is named in messages: relative to the current folder when it
    // lies below it, else absolute.
    static std::string display(const std::string& path);

private:
    std::string _root; // absolute, without a trailing '/'
};

} // namespace pw::level
