// The pool that owns autoreleased references until the end of the frame. The
// director drains it after each frame; tests may drain it by hand. Main thread only.
#pragma once

#include <vector>

namespace pw {

class Ref;

class ReleasePool {
public:
    static ReleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every pooled reference. Objects released while draining that
    // autorelease themselves again go into the next drain, not this one.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _pending.size(); }

private:
    ReleasePool() = default;
    std::vector<Ref*> _pending;
    std::vector<Ref*> _draining;
};

} // namespace pw
