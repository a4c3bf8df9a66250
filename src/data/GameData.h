// The record every entity is configured from: a static layer (a copy of, or a
// reference to, a catalogue record) under a dynamic layer (map properties or a
// save). Reads ask the dynamic layer first, so a map property overrides the
// catalogue default of the same key; writes go to the dynamic layer only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/VariantValue.h"
#include "engine/base/Vec2.h"

namespace pw {

class Texture2D;
class GameData;

// Records are shared by their holders; the layers a record owns die with it.
using GameDataPtr = std::shared_ptr<GameData>;

class GameData {
public:
    // Every create returns a new record. "Ref" variants refer to a layer owned
    // by someone else, which must outlive the record; a null pointer gives no
    // layer.
    static GameDataPtr create();
    static GameDataPtr create(const Json::Value& json);
    static GameDataPtr createRef(Json::Value* json);
    static GameDataPtr create(const VariantMap& map);
    static GameDataPtr createRef(VariantMap* map);
    static GameDataPtr createRef(Json::Value* json, VariantMap* map);
    static GameDataPtr create(const Json::Value& json, const VariantMap& map);
    // Owned copies of whichever layers other has.
    static GameDataPtr create(const GameData& other);

    GameData() = default;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Replace a layer by an owned copy / by a reference (an owned previous layer
    // is freed).
    void load(const Json::Value& json, const VariantMap& map);
    void loadStatic(const Json::Value& json);
    void loadDynamic(const VariantMap& map);
    void loadStaticRef(Json::Value* json);
    // A layer shared read-only by many records (one catalogue record behind
    // every unit of its kind); the first write through this record copies it.
    void loadStaticShared(std::shared_ptr<const Json::Value> json);
    void loadDynamicRef(VariantMap* map);

    // In the dynamic layer or in the static layer (a null or absent static layer
    // has no keys).
    bool hasKey(const std::string& key) const;

    // The value of the first layer that has the key, converted leniently ("12"
    // reads as 12, 7 as "7"); the default when neither has it or the value is a
    // container or null.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // Through the integer value: map properties write booleans as 1 and 0, so
    // the text "true" reads false; a JSON true in the catalogue reads true.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = std::string()) const;
    // Brace text forms "{x,y}" and "{{x,y},{w,h}}"; the default when missing or
    // malformed.
    Vec2 getVec2(const std::string& key, const Vec2& defaultValue = Vec2()) const;
    Size getSize(const std::string& key, const Size& defaultValue = Size()) const;
    Rect getRect(const std::string& key, const Rect& defaultValue = Rect()) const;
    // The picture named by the string value, through the texture cache; nullptr
    // when empty, not a plain relative asset name (logged), or not loadable.
    Texture2D* getTexture(const std::string& key) const;

    // The array of the first layer that has the key, element by element
    // converted (an element that does not convert reads "" or 0); empty when
    // neither has it or it is not an array.
    std::vector<std::string> getStringArray(const std::string& key) const;
    std::vector<int> getIntArray(const std::string& key) const;
    std::vector<float> getFloatArray(const std::string& key) const;
    // One new record per element: from the dynamic layer each element's map
    // becomes the dynamic layer (an element that is not a map gives an empty
    // one); else each static element becomes the static layer.
    std::vector<GameDataPtr> getDataArray(const std::string& key) const;

    // A child working on this record in place: its static layer is this static
    // layer's member key (added as null when absent), its dynamic layer this
    // dynamic layer's entry key (set to an empty map when absent), so writes
    // through the child land here. The child must not outlive this record. A
    // layer whose entry is of another kind is not shared (the child gets none).
    GameDataPtr getData(const std::string& key);
    // A detached copy: the dynamic entry's map when the dynamic layer has the
    // key (no static layer then), else the static member; nullptr when neither.
    GameDataPtr getDataCopy(const std::string& key) const;

    void putInt(const std::string& key, int value);
    void putFloat(const std::string& key, float value);
    void putBool(const std::string& key, bool value);
    void putString(const std::string& key, const std::string& value);
    void putVec2(const std::string& key, const Vec2& value);
    void putSize(const std::string& key, const Size& value);
    void putRect(const std::string& key, const Rect& value);
    // Removed from both layers (also from a referenced static layer).
    void removeKey(const std::string& key);

    // The layers themselves, created empty when absent.
    Json::Value& getRawStaticData();
    VariantMap& getRawDynamicData();
    // Copies: a null value / an empty map when absent.
    Json::Value getStaticDataCopy() const;
    VariantMap getDynamicDataCopy() const;
    // The layers without creating them; nullptr when absent.
    const Json::Value* getStaticData() const { return _static; }
    const VariantMap* getDynamicData() const { return _dynamic; }
    bool getStaticIsReference() const { return _static && !_ownedStatic && !_sharedStatic; }
    bool getDynamicIsReference() const { return _dynamic && !_ownedDynamic; }

    // Empties both layers (a referenced layer is emptied in place).
    void clear();

private:
    const VariantValue* findDynamic(const std::string& key) const;
    const Json::Value* findStatic(const std::string& key) const;
    // A shared static layer becomes this record's own copy.
    void ownStatic();

    // _static/_dynamic point either at the owned layer or at someone else's.
    std::unique_ptr<Json::Value> _ownedStatic;
    std::shared_ptr<const Json::Value> _sharedStatic;
    std::unique_ptr<VariantMap> _ownedDynamic;
    Json::Value* _static = nullptr;
    VariantMap* _dynamic = nullptr;
};

} // namespace pw
