/*
 * Implements a record made of two layers, a static JSON value and a dynamic variant map, where a
 * key in the map hides the same key in the JSON. _static and _dynamic point at the layers in use,
 * which may be the record's own copies or belong to someone else; the JSON may also be shared
 * read-only. Getters ask the map, then the JSON, then fall back to the default, and the put
 * methods write only to the map. Code that may change the JSON calls ownStatic() first, which
 * swaps a shared value for a private copy.
 */
#include "data/GameData.h"

#include "data/JsonUtils.h"
#include "data/StringUtilsEX.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

// These types have no single value to convert, so the scalar getters give their default for them.
// NONE counts too: an entry without a value still hides the JSON.
bool isContainer(const VariantValue& v)
{
    using Type = VariantValue::Type;
    Type t = v.getType();
    return t == Type::NONE || t == Type::VECTOR || t == Type::MAP || t == Type::INT_KEY_MAP;
}

// Brace forms live in strings in both layers; anything else is not a point.
template <typename T, typename Parse>
T readBraced(const VariantValue* dynamic, const Json::Value* stat, const T& defaultValue, Parse parse)
{
    T out = defaultValue;
    if (dynamic) {
        // A map entry of another type ends the search: the default comes back even if the JSON
        // holds a readable string.
        if (dynamic->getType() == VariantValue::Type::STRING) parse(dynamic->asString(), out);
    } else if (stat && stat->isString()) {
        parse(stat->asString(), out);
    }
    return out;
}

} // namespace

GameDataPtr GameData::create()
{
    return std::make_shared<GameData>();
}

GameDataPtr GameData::create(const Json::Value& json)
{
    GameDataPtr data = create();
    data->loadStatic(json);
    return data;
}

GameDataPtr GameData::createRef(Json::Value* json)
{
    // The record only points at the value, which must outlive it; changes made through the record
    // reach the owner's value.
    GameDataPtr data = create();
    data->loadStaticRef(json);
    return data;
}

GameDataPtr GameData::create(const VariantMap& map)
{
    GameDataPtr data = create();
    data->loadDynamic(map);
    return data;
}

GameDataPtr GameData::createRef(VariantMap* map)
{
    GameDataPtr data = create();
    data->loadDynamicRef(map);
    return data;
}

GameDataPtr GameData::createRef(Json::Value* json, VariantMap* map)
{
    GameDataPtr data = create();
    data->loadStaticRef(json);
    data->loadDynamicRef(map);
    return data;
}

GameDataPtr GameData::create(const Json::Value& json, const VariantMap& map)
{
    GameDataPtr data = create();
    data->load(json, map);
    return data;
}

GameDataPtr GameData::create(const GameData& other)
{
    GameDataPtr data = create();
    // Both layers are copied in depth even where the other record only refers to them, so the two
    // records share nothing afterwards. A layer the other lacks stays absent here.
    if (other._static) data->loadStatic(*other._static);
    if (other._dynamic) data->loadDynamic(*other._dynamic);
    return data;
}

void GameData::load(const Json::Value& json, const VariantMap& map)
{
    loadStatic(json);
    loadDynamic(map);
}

void GameData::loadStatic(const Json::Value& json)
{
    // Copy first: json may live inside the layer being replaced.
    auto copy = std::make_unique<Json::Value>(json);
    _ownedStatic = std::move(copy);
    _sharedStatic.reset();
    _static = _ownedStatic.get();
}

void GameData::loadStaticShared(std::shared_ptr<const Json::Value> json)
{
    // The pointer is taken by value, so the JSON stays alive while this record uses it. A null
    // pointer leaves the record with no static layer.
    _ownedStatic.reset();
    _sharedStatic = std::move(json);
    // Only ever read through this pointer until ownStatic() copies it.
    _static = const_cast<Json::Value*>(_sharedStatic.get());
}

void GameData::ownStatic()
{
    // An owned or referenced value may be written as it is; only a shared one has other readers to
    // protect.
    if (!_sharedStatic) return;
    // The copy is made before the share is given up, since this record may be its last holder.
    _ownedStatic = std::make_unique<Json::Value>(*_sharedStatic);
    _sharedStatic.reset();
    _static = _ownedStatic.get();
}

void GameData::loadDynamic(const VariantMap& map)
{
    // Copied before the old map is freed, because the argument may be a part of it.
    auto copy = std::make_unique<VariantMap>(map);
    _ownedDynamic = std::move(copy);
    _dynamic = _ownedDynamic.get();
}

void GameData::loadStaticRef(Json::Value* json)
{
    // Without this test, passing the value the record already owns would free it and then keep
    // pointing at it.
    if (json == _static) return;
    _ownedStatic.reset();
    _sharedStatic.reset();
    _static = json;
}

void GameData::loadDynamicRef(VariantMap* map)
{
    // The same guard as in loadStaticRef(), here for the owned map.
    if (map == _dynamic) return;
    _ownedDynamic.reset();
    _dynamic = map;
}

const VariantValue* GameData::findDynamic(const std::string& key) const
{
    if (!_dynamic) return nullptr;
    auto it = _dynamic->find(key);
    return it == _dynamic->end() ? nullptr : &it->second;
}

const Json::Value* GameData::findStatic(const std::string& key) const
{
    if (!_static || !_static->isObject()) return nullptr;
    // This find() returns null for an absent member and adds nothing, unlike operator[] on a value
    // that may be changed.
    return _static->find(key.data(), key.data() + key.size());
}

bool GameData::hasKey(const std::string& key) const
{
    // Presence is what counts, not content: a member stored as JSON null is a key.
    return findDynamic(key) || findStatic(key);
}

int GameData::getInt(const std::string& key, int defaultValue) const
{
    // The map's entry decides alone. If it is a container the default is returned, even when the
    // JSON has a number under the same key; the other scalar getters follow the same order.
    if (const VariantValue* v = findDynamic(key)) return isContainer(*v) ? defaultValue : v->asInt();
    if (const Json::Value* j = findStatic(key)) {
        int out = defaultValue;
        return JsonUtils::toInt(*j, out) ? out : defaultValue;
    }
    return defaultValue;
}

bool GameData::getBool(const std::string& key, bool defaultValue) const
{
    // Through the integer in both layers: "1" is true, "true" is false.
    if (const VariantValue* v = findDynamic(key)) return isContainer(*v) ? defaultValue : v->asInt() != 0;
    if (const Json::Value* j = findStatic(key)) {
        int n = 0;
        if (JsonUtils::toInt(*j, n)) return n != 0;
        // A number past the int range is still not zero.
        return j->isNumeric() ? j->asDouble() != 0.0 : defaultValue;
    }
    return defaultValue;
}

float GameData::getFloat(const std::string& key, float defaultValue) const
{
    if (const VariantValue* v = findDynamic(key)) return isContainer(*v) ? defaultValue : v->asFloat();
    if (const Json::Value* j = findStatic(key)) {
        float out = defaultValue;
        return JsonUtils::toFloat(*j, out) ? out : defaultValue;
    }
    return defaultValue;
}

std::string GameData::getString(const std::string& key, const std::string& defaultValue) const
{
    if (const VariantValue* v = findDynamic(key)) return isContainer(*v) ? defaultValue : v->asString();
    if (const Json::Value* j = findStatic(key)) {
        std::string out;
        return JsonUtils::toString(*j, out) ? out : defaultValue;
    }
    return defaultValue;
}

Vec2 GameData::getVec2(const std::string& key, const Vec2& defaultValue) const
{
    return readBraced(findDynamic(key), findStatic(key), defaultValue,
                      [](const std::string& text, Vec2& out) { return StringUtilsEX::tryVec2FromString(text, out); });
}

Size GameData::getSize(const std::string& key, const Size& defaultValue) const
{
    return readBraced(findDynamic(key), findStatic(key), defaultValue,
                      [](const std::string& text, Size& out) { return StringUtilsEX::trySizeFromString(text, out); });
}

Rect GameData::getRect(const std::string& key, const Rect& defaultValue) const
{
    return readBraced(findDynamic(key), findStatic(key), defaultValue,
                      [](const std::string& text, Rect& out) { return StringUtilsEX::tryRectFromString(text, out); });
}

Texture2D* GameData::getTexture(const std::string& key) const
{
    std::string name = getString(key);
    // A missing or empty name means no texture and is not worth a warning.
    if (name.empty()) return nullptr;
    // Records and maps come from outside: a name must stay inside the assets.
    if (!FileUtils::isPlainRelativeName(name)) {
        logWarning("record key \"" + key + "\": '" + name + "' is not a plain asset name");
        return nullptr;
    }
    return TextureCache::getInstance().addImage(name);
}

std::vector<std::string> GameData::getStringArray(const std::string& key) const
{
    std::vector<std::string> out;
    if (const VariantValue* v = findDynamic(key)) {
        // An entry that is not a vector gives an empty array, and the JSON is not asked.
        if (v->getType() != VariantValue::Type::VECTOR) return out;
        for (const VariantValue& e : v->asValueVector()) out.push_back(isContainer(e) ? std::string() : e.asString());
    } else if (const Json::Value* j = findStatic(key); j && j->isArray()) {
        for (const Json::Value& e : *j) {
            std::string s;
            JsonUtils::toString(e, s);
            // Pushed whether or not the conversion worked, so that element i of the result is
            // still element i of the JSON array.
            out.push_back(std::move(s));
        }
    }
    return out;
}

std::vector<int> GameData::getIntArray(const std::string& key) const
{
    std::vector<int> out;
    if (const VariantValue* v = findDynamic(key)) {
        if (v->getType() != VariantValue::Type::VECTOR) return out;
        // A nested container becomes 0 rather than being skipped, which keeps the indices;
        // getFloatArray() does the same with 0.0f.
        for (const VariantValue& e : v->asValueVector()) out.push_back(isContainer(e) ? 0 : e.asInt());
    } else if (const Json::Value* j = findStatic(key); j && j->isArray()) {
        for (const Json::Value& e : *j) {
            int n = 0;
            JsonUtils::toInt(e, n);
            out.push_back(n);
        }
    }
    return out;
}

std::vector<float> GameData::getFloatArray(const std::string& key) const
{
    std::vector<float> out;
    if (const VariantValue* v = findDynamic(key)) {
        if (v->getType() != VariantValue::Type::VECTOR) return out;
        for (const VariantValue& e : v->asValueVector()) out.push_back(isContainer(e) ? 0.0f : e.asFloat());
    } else if (const Json::Value* j = findStatic(key); j && j->isArray()) {
        for (const Json::Value& e : *j) {
            float f = 0.0f;
            JsonUtils::toFloat(e, f);
            out.push_back(f);
        }
    }
    return out;
}

std::vector<GameDataPtr> GameData::getDataArray(const std::string& key) const
{
    std::vector<GameDataPtr> out;
    if (const VariantValue* v = findDynamic(key)) {
        if (v->getType() != VariantValue::Type::VECTOR) return out;
        for (const VariantValue& e : v->asValueVector()) {
            // Keep one record per element so indices still line up.
            out.push_back(create(e.getType() == VariantValue::Type::MAP ? e.asValueMap() : VariantMap()));
        }
    } else if (const Json::Value* j = findStatic(key); j && j->isArray()) {
        // Each element is copied, so changing a returned record does not change this one. An
        // element that is not an object gives a record in which no key is found.
        for (const Json::Value& e : *j) out.push_back(create(e));
    }
    return out;
}

// Returns a live view: the child's layers point into this record, so putInt("x", 3) on
// getData("pos") lands in this record's map under "pos". The child must therefore not be used
// after this record, or the layer it points into, is gone. The method is not const because it
// creates whatever is absent.
GameDataPtr GameData::getData(const std::string& key)
{
    GameDataPtr child = create();

    // Fetched through the raw accessor since a member may be added below, which must not happen to
    // a shared value.
    Json::Value& stat = getRawStaticData();
    if (stat.isNull()) stat = Json::Value(Json::objectValue);
    // If the static layer is an array or a scalar it cannot hold members, and the child gets no
    // static layer.
    if (stat.isObject()) {
        child->loadStaticRef(&stat[key]); // operator[] adds the member as null when absent
    }

    VariantMap& dyn = getRawDynamicData();
    auto it = dyn.find(key);
    // The empty map is added at once, so that the child has something to point at; it stays in
    // this record even if nothing is written to it.
    if (it == dyn.end()) it = dyn.emplace(key, VariantValue(VariantMap())).first;
    if (it->second.getType() == VariantValue::Type::MAP) {
        child->loadDynamicRef(&it->second.asValueMap());
    } else {
        // The child is still returned, but without a link to this map: its first put creates a map
        // of its own, and this record does not see it.
        logWarning("record key \"" + key + "\" is not a sub-record in the map properties");
    }
    return child;
}

GameDataPtr GameData::getDataCopy(const std::string& key) const
{
    // Only one layer is copied, never a merge of both: an entry in the map wins, and one that is
    // not a map gives an empty record. Unlike getData(), an unknown key gives null and creates
    // nothing.
    if (const VariantValue* v = findDynamic(key)) {
        return create(v->getType() == VariantValue::Type::MAP ? v->asValueMap() : VariantMap());
    }
    if (const Json::Value* j = findStatic(key)) return create(*j);
    return nullptr;
}

void GameData::putInt(const std::string& key, int value)
{
    // Replaces an entry of whatever type was there. The JSON keeps its old value, hidden behind
    // the new one, and a referenced map is changed for its owner too.
    getRawDynamicData()[key] = VariantValue(value);
}

void GameData::putFloat(const std::string& key, float value)
{
    getRawDynamicData()[key] = VariantValue(value);
}

void GameData::putBool(const std::string& key, bool value)
{
    getRawDynamicData()[key] = VariantValue(value);
}

void GameData::putString(const std::string& key, const std::string& value)
{
    getRawDynamicData()[key] = VariantValue(value);
}

void GameData::putVec2(const std::string& key, const Vec2& value)
{
    // Stored as brace text because getVec2() reads nothing but strings; sizes and rectangles are
    // kept the same way.
    putString(key, StringUtilsEX::stringFromVec2(value));
}

void GameData::putSize(const std::string& key, const Size& value)
{
    putString(key, StringUtilsEX::stringFromSize(value));
}

void GameData::putRect(const std::string& key, const Rect& value)
{
    putString(key, StringUtilsEX::stringFromRect(value));
}

void GameData::removeKey(const std::string& key)
{
    // Both layers must lose the key: erasing it from the map alone would let the JSON value show
    // through again.
    if (_dynamic) _dynamic->erase(key);
    if (!_static || !_static->isObject() || !_static->isMember(key)) return;
    // Reached only when there is a member to remove, so a shared value is not copied for nothing.
    ownStatic();
    _static->removeMember(key);
}

Json::Value& GameData::getRawStaticData()
{
    // The caller may write through the returned reference, so a shared value has to become private
    // first.
    ownStatic();
    if (!_static) {
        _ownedStatic = std::make_unique<Json::Value>();
        _static = _ownedStatic.get();
    }
    return *_static;
}

VariantMap& GameData::getRawDynamicData()
{
    // The map is made on first need; until then a record without dynamic values carries none.
    if (!_dynamic) {
        _ownedDynamic = std::make_unique<VariantMap>();
        _dynamic = _ownedDynamic.get();
    }
    return *_dynamic;
}

Json::Value GameData::getStaticDataCopy() const
{
    // A missing layer and a layer holding null look the same to the caller.
    return _static ? *_static : Json::Value();
}

VariantMap GameData::getDynamicDataCopy() const
{
    return _dynamic ? *_dynamic : VariantMap();
}

void GameData::clear()
{
    // Emptied in place, so a referenced map is emptied for its owner as well.
    if (_dynamic) _dynamic->clear();
    // Other holders of a shared value keep its contents; only the private copy is cleared.
    ownStatic();
    // Json::Value::clear refuses scalars, so those are replaced by null.
    if (_static) {
        // An object stays an object and an array stays an array, just without members.
        if (_static->isObject() || _static->isArray()) _static->clear();
        else *_static = Json::Value();
    }
}

} // namespace pw
