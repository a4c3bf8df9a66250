// A strong pointer to a Ref: retains on copy, releases on destruction. Used by
// containers that own engine objects so that ownership is never hand-counted.
#pragma once

#include <utility>

#include "engine/base/Ref.h"

namespace pw {

// Holds one counted reference while non-null; copies add one, moves pass it on.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference and does not take over the caller's: a new object wrapped here has a count
    // of 2, so its creator must still release or autorelease.
    RefPtr(T* object) : _object(object) { if (_object) _object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr() { if (_object) _object->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other._object); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            // Both pointers are settled before the old object goes, as its destructor may run
            // other code.
            T* old = std::exchange(_object, std::exchange(other._object, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }

    void reset(T* object = nullptr)
    {
        // Retaining first matters when the same object is set again: a count of 1 goes to 2 and
        // back, not to 0.
        if (object) object->retain();
        T* old = std::exchange(_object, object);
        if (old) old->release();
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const RefPtr& other) const { return _object == other._object; }
    bool operator==(const T* other) const { return _object == other; }

private:
    T* _object = nullptr;
};

} // namespace pw
