// The record a message center delivers: the message id, the poster's payload
// (on the poster's stack, valid only while it is delivered) and the stop flag a
// handler sets to keep the message from the handlers after it.
#pragma once

namespace pw {

struct GameMessage {
    int id = 0;
    void* data = nullptr;
    bool stop = false;

    template <typename T>
    T* getData() const
    {
        return static_cast<T*>(data);
    }
};

} // namespace pw
