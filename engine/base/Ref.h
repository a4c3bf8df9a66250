// Intrusive reference counting for engine objects. An object starts with one
// reference; autorelease() hands that reference to the release pool, which drops
// it at the end of the frame, so a freshly created object lives at least until
// then unless someone retains it.
#pragma once

namespace pw {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Defers one release to the end of the current frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

} // namespace pw
