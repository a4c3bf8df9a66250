// A loosely typed value as data files deliver it: property lists, catalogues and
// user data read into trees of these. Reading a value as another kind converts
// it by fixed rules, so a designer's "12" and 12 mean the same thing.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pw {

class VariantValue;

using VariantMap = std::unordered_map<std::string, VariantValue>;
using VariantVector = std::vector<VariantValue>;
using VariantIntMap = std::unordered_map<int, VariantValue>;

// Conversion rules of the as*() readers:
// - string to number: the leading number after optional blanks and sign
//   ("12abc" is 12, "abc" is 0); integers saturate at the limits of the target.
// - string to bool: false for "", "0" and "false" (exactly these), true otherwise.
// - number to string: its text; integers plain, floats the shortest text that
//   reads back to the same value ("1.5", "0.1", "1").
// - bool to number 1/0, to string "true"/"false".
// - float to integer truncates toward zero and saturates; NaN reads 0.
// - none and containers read as 0, false and "".
// - asUnsignedInt of a negative integer wraps as a cast does (-1 is 4294967295),
//   so a loop count written as -1 means "for ever" when it reaches the engine.
class VariantValue {
public:
    enum class Type { NONE, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    VariantValue() = default;
    VariantValue(unsigned char v) : _data(v) {}
    VariantValue(int v) : _data(v) {}
    // Other integers are kept as INTEGER when they fit and as DOUBLE otherwise,
    // so 4294967295 still prints and reads back as itself.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    VariantValue(T v)
    {
        if constexpr (std::is_signed_v<T>) setWideInteger(static_cast<long long>(v));
        else setWideUnsigned(static_cast<unsigned long long>(v));
    }
    VariantValue(float v) : _data(v) {}
    VariantValue(double v) : _data(v) {}
    VariantValue(bool v) : _data(v) {}
    VariantValue(const char* v) : _data(std::string(v ? v : "")) {}
    VariantValue(const std::string& v) : _data(v) {}
    VariantValue(std::string&& v) : _data(std::move(v)) {}
    VariantValue(const VariantVector& v);
    VariantValue(VariantVector&& v);
    VariantValue(const VariantMap& v);
    VariantValue(VariantMap&& v);
    VariantValue(const VariantIntMap& v);
    VariantValue(VariantIntMap&& v);

    VariantValue(const VariantValue& other);
    VariantValue(VariantValue&& other) noexcept = default;
    VariantValue& operator=(const VariantValue& other);
    VariantValue& operator=(VariantValue&& other) noexcept = default;
    ~VariantValue();

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::NONE; }
    void clear() { _data = std::monostate{}; }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // On another kind the const readers give a shared empty container.
    const VariantVector& asValueVector() const;
    const VariantMap& asValueMap() const;
    const VariantIntMap& asIntKeyMap() const;

    // The mutable readers turn a none value into an empty container of the asked
    // kind, so `value.asValueMap()["key"] = 1` builds a tree. Any other kind is
    // left untouched: they log one warning and give a per-thread scratch
    // container, emptied on every such call, whose writes go nowhere. A stray
    // read through a non-const reference never destroys data that way.
    VariantVector& asValueVector();
    VariantMap& asValueMap();
    VariantIntMap& asIntKeyMap();

    // Equal when of the same kind and value; 1 and 1.0 are different kinds.
    bool operator==(const VariantValue& other) const;
    bool operator!=(const VariantValue& other) const { return !(*this == other); }

    static const VariantValue Null;

private:
    void setWideInteger(long long v);
    void setWideUnsigned(unsigned long long v);

    // Containers live behind pointers because the value type is still incomplete
    // here; their order in the variant is the order of Type.
    using Data = std::variant<std::monostate, unsigned char, int, float, double, bool, std::string,
                              std::unique_ptr<VariantVector>, std::unique_ptr<VariantMap>,
                              std::unique_ptr<VariantIntMap>>;
    Data _data;
};

} // namespace pw
