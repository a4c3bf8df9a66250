/*
 * Converts, copies and compares loosely typed values held in a variant. The as*() readers switch
 * on getType(), fetch the matching alternative and pass numbers and text through the free helpers,
 * which parse, saturate or print. getType() is the variant index itself, so the numbers in
 * std::get<N> follow the order of Type; reordering one without the other breaks readers, copies
 * and comparisons. Containers sit behind owning pointers and are cloned on copy. Among the
 * readers, only the mutable container ones can change the value.
 */
#include "engine/base/VariantValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/base/Log.h"

namespace pw {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading integer of the text, saturated to the range of long long.
long long leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number so that LLONG_MIN is reachable.
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. With value at
        // -922337203685477580, a digit 8 still fits and gives LLONG_MIN, while a 9 saturates.
        if (value < (LLONG_MIN + digit) / 10) {
            return negative ? LLONG_MIN : LLONG_MAX;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // LLONG_MIN has no positive counterpart, so negating it would overflow; "9223372036854775808"
    // gives LLONG_MAX.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

// The leading decimal number of the text ("1.5e3x" is 1500), or 0. Written on
// from_chars so that the C locale's decimal point never leaks in, and so that
// words such as "inf" or "nan" read 0 like any other text.
double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A digit must come first, or a dot with a digit behind it: ".5" is 0.5, while "." and "--5"
    // are 0. from_chars would itself take a second minus.
    bool startsNumber = i < text.size() &&
                        (isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1])));
    if (!startsNumber) return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        std::string_view digits(first, static_cast<std::size_t>(end - first));
        bool underflow = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
        value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int saturateToInt(long long v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The limits are tested before the cast, because casting a NaN or an out-of-range double to int is
// undefined. Both limits are exact as doubles; 3.9 gives 3 and -3.9 gives -3.
int saturateToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

unsigned char saturateToByte(long long v)
{
    if (v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<unsigned char>(v);
}

unsigned char saturateToByte(double v)
{
    if (std::isnan(v) || v <= 0.0) return 0;
    if (v >= 255.0) return 255;
    return static_cast<unsigned char>(v);
}

// Negative values wrap as a cast from int does; values past the top saturate.
unsigned int toUnsigned(long long v)
{
    // Passing through int turns -1 into 4294967295; anything below INT_MIN is held there first, so
    // -5000000000 gives 2147483648.
    if (v < 0) return static_cast<unsigned int>(saturateToInt(v));
    if (v > static_cast<long long>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned int>(v);
}

unsigned int toUnsigned(double v)
{
    if (std::isnan(v)) return 0;
    // Truncation comes before the wrap: -0.5 gives 0 and -1.5 gives 4294967295.
    if (v < 0.0) return static_cast<unsigned int>(saturateToInt(v));
    if (v >= 4294967295.0) return UINT_MAX;
    return static_cast<unsigned int>(v);
}

template <typename T>
std::string numberText(T v)
{
    char buffer[64];
    // std::to_chars ignores the locale and writes no terminator, so the string is cut at the end
    // pointer it returns.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}

// The match is exact, so "False", "0.0" and " 0" count as true, even though all three read 0 as a
// number.
bool stringReadsFalse(const std::string& s) { return s.empty() || s == "0" || s == "false"; }

const char* kindName(VariantValue::Type type)
{
    switch (type) {
    case VariantValue::Type::NONE: return "none";
    case VariantValue::Type::BYTE: return "byte";
    case VariantValue::Type::INTEGER: return "integer";
    case VariantValue::Type::FLOAT: return "float";
    case VariantValue::Type::DOUBLE: return "double";
    case VariantValue::Type::BOOLEAN: return "bool";
    case VariantValue::Type::STRING: return "string";
    case VariantValue::Type::VECTOR: return "vector";
    case VariantValue::Type::MAP: return "map";
    case VariantValue::Type::INT_KEY_MAP: return "int-keyed map";
    }
    return "?";
}

template <typename Container>
Container& scratchFor(VariantValue::Type wanted, VariantValue::Type actual)
{
    // Each container type has one scratch object per thread. A second call on the same thread
    // returns the same object emptied, so an earlier reference loses what was written through it.
    thread_local Container scratch;
    scratch.clear();
    logWarning(std::string("VariantValue: wanted ") + kindName(wanted) + ", found " + kindName(actual) +
               "; writes to it are dropped");
    return scratch;
}

} // namespace

const VariantValue VariantValue::Null;

// Each container constructor fills a new heap container by copy or move, so the caller's object is
// never shared.
VariantValue::VariantValue(const VariantVector& v) : _data(std::make_unique<VariantVector>(v)) {}
VariantValue::VariantValue(VariantVector&& v) : _data(std::make_unique<VariantVector>(std::move(v))) {}
VariantValue::VariantValue(const VariantMap& v) : _data(std::make_unique<VariantMap>(v)) {}
VariantValue::VariantValue(VariantMap&& v) : _data(std::make_unique<VariantMap>(std::move(v))) {}
VariantValue::VariantValue(const VariantIntMap& v) : _data(std::make_unique<VariantIntMap>(v)) {}
VariantValue::VariantValue(VariantIntMap&& v) : _data(std::make_unique<VariantIntMap>(std::move(v))) {}

// The variant starts as NONE and assignment does the cloning, so the rules for each kind stand in
// one place.
VariantValue::VariantValue(const VariantValue& other)
{
    *this = other;
}

VariantValue& VariantValue::operator=(const VariantValue& other)
{
    if (this == &other) return *this;
    switch (other.getType()) {
    // A unique_ptr cannot be copied, so the container behind it is duplicated. Its elements go
    // through the copy constructor, which comes back here, and so the whole nested tree is cloned.
    case Type::VECTOR: _data = std::make_unique<VariantVector>(*std::get<7>(other._data)); break;
    case Type::MAP: _data = std::make_unique<VariantMap>(*std::get<8>(other._data)); break;
    case Type::INT_KEY_MAP: _data = std::make_unique<VariantIntMap>(*std::get<9>(other._data)); break;
    case Type::NONE: _data = std::monostate{}; break;
    case Type::BYTE: _data = std::get<1>(other._data); break;
    case Type::INTEGER: _data = std::get<2>(other._data); break;
    case Type::FLOAT: _data = std::get<3>(other._data); break;
    case Type::DOUBLE: _data = std::get<4>(other._data); break;
    case Type::BOOLEAN: _data = std::get<5>(other._data); break;
    case Type::STRING: _data = std::get<6>(other._data); break;
    }
    return *this;
}

VariantValue::~VariantValue() = default;

void VariantValue::setWideInteger(long long v)
{
    // 5000000000 is stored as the DOUBLE 5e9. Past 2^53 a double cannot hold every integer:
    // 9007199254740993 becomes 9007199254740992.
    if (v >= INT_MIN && v <= INT_MAX) _data = static_cast<int>(v);
    else _data = static_cast<double>(v);
}

void VariantValue::setWideUnsigned(unsigned long long v)
{
    if (v <= static_cast<unsigned long long>(INT_MAX)) _data = static_cast<int>(v);
    else _data = static_cast<double>(v);
}

unsigned char VariantValue::asByte() const
{
    switch (getType()) {
    case Type::BYTE: return std::get<1>(_data);
    case Type::INTEGER: return saturateToByte(static_cast<long long>(std::get<2>(_data)));
    case Type::FLOAT: return saturateToByte(static_cast<double>(std::get<3>(_data)));
    case Type::DOUBLE: return saturateToByte(std::get<4>(_data));
    case Type::BOOLEAN: return std::get<5>(_data) ? 1 : 0;
    // Text goes through the integer parser, then the clamp: "12.9" gives 12, "300" gives 255 and
    // "-5" gives 0.
    case Type::STRING: return saturateToByte(leadingInteger(std::get<6>(_data)));
    default: return 0;
    }
}

int VariantValue::asInt() const
{
    switch (getType()) {
    case Type::BYTE: return std::get<1>(_data);
    case Type::INTEGER: return std::get<2>(_data);
    case Type::FLOAT: return saturateToInt(static_cast<double>(std::get<3>(_data)));
    case Type::DOUBLE: return saturateToInt(std::get<4>(_data));
    case Type::BOOLEAN: return std::get<5>(_data) ? 1 : 0;
    // "1.5e3" gives 1 here but 1500 from asDouble(), since the integer parser stops at the dot.
    case Type::STRING: return saturateToInt(leadingInteger(std::get<6>(_data)));
    default: return 0;
    }
}

unsigned int VariantValue::asUnsignedInt() const
{
    switch (getType()) {
    case Type::BYTE: return std::get<1>(_data);
    case Type::INTEGER: return static_cast<unsigned int>(std::get<2>(_data));
    case Type::FLOAT: return toUnsigned(static_cast<double>(std::get<3>(_data)));
    case Type::DOUBLE: return toUnsigned(std::get<4>(_data));
    case Type::BOOLEAN: return std::get<5>(_data) ? 1u : 0u;
    // Staying in long long keeps "3000000000" whole; asInt() would cut it to 2147483647.
    case Type::STRING: return toUnsigned(leadingInteger(std::get<6>(_data)));
    default: return 0;
    }
}

float VariantValue::asFloat() const
{
    if (getType() == Type::FLOAT) return std::get<3>(_data);
    return static_cast<float>(asDouble());
}

double VariantValue::asDouble() const
{
    switch (getType()) {
    case Type::BYTE: return std::get<1>(_data);
    case Type::INTEGER: return std::get<2>(_data);
    case Type::FLOAT: return static_cast<double>(std::get<3>(_data));
    case Type::DOUBLE: return std::get<4>(_data);
    case Type::BOOLEAN: return std::get<5>(_data) ? 1.0 : 0.0;
    case Type::STRING: return leadingNumber(std::get<6>(_data));
    default: return 0.0;
    }
}

bool VariantValue::asBool() const
{
    switch (getType()) {
    case Type::BYTE: return std::get<1>(_data) != 0;
    case Type::INTEGER: return std::get<2>(_data) != 0;
    case Type::FLOAT: return std::get<3>(_data) != 0.0f;
    case Type::DOUBLE: return std::get<4>(_data) != 0.0;
    case Type::BOOLEAN: return std::get<5>(_data);
    case Type::STRING: return !stringReadsFalse(std::get<6>(_data));
    default: return false;
    }
}

std::string VariantValue::asString() const
{
    switch (getType()) {
    case Type::BYTE: return numberText(static_cast<int>(std::get<1>(_data)));
    case Type::INTEGER: return numberText(std::get<2>(_data));
    // Printed as a float, not widened: 0.1f gives "0.1", where the same value as a double would
    // print 0.10000000149011612.
    case Type::FLOAT: return numberText(std::get<3>(_data));
    case Type::DOUBLE: return numberText(std::get<4>(_data));
    case Type::BOOLEAN: return std::get<5>(_data) ? "true" : "false";
    case Type::STRING: return std::get<6>(_data);
    default: return {};
    }
}

const VariantVector& VariantValue::asValueVector() const
{
    // A static object lets a reference be returned even for the wrong kind. Callers that must tell
    // an empty vector from a mismatch have to check getType().
    static const VariantVector empty;
    return getType() == Type::VECTOR ? *std::get<7>(_data) : empty;
}

const VariantMap& VariantValue::asValueMap() const
{
    static const VariantMap empty;
    return getType() == Type::MAP ? *std::get<8>(_data) : empty;
}

const VariantIntMap& VariantValue::asIntKeyMap() const
{
    static const VariantIntMap empty;
    return getType() == Type::INT_KEY_MAP ? *std::get<9>(_data) : empty;
}

VariantVector& VariantValue::asValueVector()
{
    // The kind is read again on the next line, so a NONE value that has just become a vector
    // returns its own new container, not the scratch one.
    if (getType() == Type::NONE) _data = std::make_unique<VariantVector>();
    if (getType() == Type::VECTOR) return *std::get<7>(_data);
    return scratchFor<VariantVector>(Type::VECTOR, getType());
}

VariantMap& VariantValue::asValueMap()
{
    if (getType() == Type::NONE) _data = std::make_unique<VariantMap>();
    // The reference points into this value and dies when the value is cleared, given another value
    // or destroyed.
    if (getType() == Type::MAP) return *std::get<8>(_data);
    return scratchFor<VariantMap>(Type::MAP, getType());
}

VariantIntMap& VariantValue::asIntKeyMap()
{
    if (getType() == Type::NONE) _data = std::make_unique<VariantIntMap>();
    if (getType() == Type::INT_KEY_MAP) return *std::get<9>(_data);
    return scratchFor<VariantIntMap>(Type::INT_KEY_MAP, getType());
}

bool VariantValue::operator==(const VariantValue& other) const
{
    if (getType() != other.getType()) return false;
    switch (getType()) {
    case Type::NONE: return true;
    case Type::BYTE: return std::get<1>(_data) == std::get<1>(other._data);
    case Type::INTEGER: return std::get<2>(_data) == std::get<2>(other._data);
    // Floats compare exactly, and a NaN is unequal even to itself, so such a value does not equal
    // its own copy.
    case Type::FLOAT: return std::get<3>(_data) == std::get<3>(other._data);
    case Type::DOUBLE: return std::get<4>(_data) == std::get<4>(other._data);
    case Type::BOOLEAN: return std::get<5>(_data) == std::get<5>(other._data);
    case Type::STRING: return std::get<6>(_data) == std::get<6>(other._data);
    // Containers compare by content, element by element through this operator; for the two map
    // kinds the order of entries does not matter.
    case Type::VECTOR: return *std::get<7>(_data) == *std::get<7>(other._data);
    case Type::MAP: return *std::get<8>(_data) == *std::get<8>(other._data);
    case Type::INT_KEY_MAP: return *std::get<9>(_data) == *std::get<9>(other._data);
    }
    return false;
}

} // namespace pw
