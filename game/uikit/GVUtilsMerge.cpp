#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The base value under a key when it is present (non-null), else null.
Value* presentValue(ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end() || found->second.getType() == Value::Type::NONE) return nullptr;
    return &found->second;
}

bool isMap(const Value& value) {
    return value.getType() == Value::Type::MAP;
}

bool isVector(const Value& value) {
    return value.getType() == Value::Type::VECTOR;
}

// A record's identity in a vector: its "id" as text, empty when absent.
std::string recordId(const ValueMap& record) {
    const auto found = record.find("id");
    return found == record.end() ? std::string() : found->second.asString();
}

using MapMerge = ValueMap (*)(const ValueMap&, const ValueMap&);

// Override records merge into the first base record with the same "id";
// the others go to the front, so unmatched ones end up reversed before the
// base records.
ValueVector mergeVectorsById(const ValueVector& override, const ValueVector& base,
                             MapMerge mergeRecords) {
    ValueVector result = base;
    for (const Value& element : override) {
        if (isMap(element)) {
            const std::string id = recordId(element.asValueMap());
            bool merged = false;
            for (Value& candidate : result) {
                if (!isMap(candidate)) continue;
                // The look-up leaves a null "id" in a result record without one.
                if (candidate.asValueMap()["id"].asString() == id) {
                    candidate = mergeRecords(element.asValueMap(), candidate.asValueMap());
                    merged = true;
                    break;
                }
            }
            if (merged) continue;
        }
        result.insert(result.begin(), element);
    }
    return result;
}

// One walk for the deep and recursive merges: nested maps that meet a
// present base value are merged with `nested`.
ValueMap mergeNestedMaps(const ValueMap& override, const ValueMap& base, MapMerge nested) {
    ValueMap result = base;
    for (const auto& [key, value] : override) {
        Value* existing = isMap(value) ? presentValue(result, key) : nullptr;
        if (existing && isMap(*existing)) {
            *existing = nested(value.asValueMap(), existing->asValueMap());
        } else {
            // A present base value that is not a map is replaced.
            result[key] = value;
        }
    }
    return result;
}

constexpr const char* kFlatName = "flatName";

bool isLeaf(const ValueMap& map) {
    for (const auto& [key, value] : map) {
        if (key != kFlatName && !isMap(value)) return true;
    }
    return false;
}

}  // namespace

ValueMap GVUtils::mergeValueMaps(const ValueMap& override, const ValueMap& base) {
    ValueMap result = base;
    for (const auto& [key, value] : override) result[key] = value;
    return result;
}

ValueMap GVUtils::mergeValueMapsDeep(const ValueMap& override, const ValueMap& base) {
    return mergeNestedMaps(override, base, &GVUtils::mergeValueMaps);
}

ValueMap GVUtils::mergeValueMapsRecursive(const ValueMap& override, const ValueMap& base) {
    return mergeNestedMaps(override, base, &GVUtils::mergeValueMapsRecursive);
}

ValueMap GVUtils::mergeValueMapsInside(const ValueMap& override, const ValueMap& base) {
    ValueMap result = base;
    for (const auto& [key, value] : override) {
        Value* existing = presentValue(result, key);
        if (existing && isVector(value) && isVector(*existing)) {
            *existing = mergeValueVectorsInside(value.asValueVector(), existing->asValueVector());
        } else if (existing && isMap(value) && isMap(*existing)) {
            *existing = mergeValueMapsInside(value.asValueMap(), existing->asValueMap());
        } else {
            result[key] = value;
        }
    }
    return result;
}

ValueVector GVUtils::mergeValueVectorsInside(const ValueVector& override, const ValueVector& base) {
    return mergeVectorsById(override, base, &GVUtils::mergeValueMapsInside);
}

ValueMap GVUtils::mergeValueMapsById(const ValueMap& override, const ValueMap& base) {
    const auto replace = override.find("merge_replace");
    if (replace != override.end() && replace->second.asBool()) {
        return mergeValueMaps(override, base);
    }
    ValueMap result = base;
    for (const auto& [key, value] : override) {
        Value* existing = presentValue(result, key);
        if (existing && isMap(value) && isMap(*existing)) {
            *existing = mergeValueMaps(value.asValueMap(), existing->asValueMap());
        } else if (existing && isVector(value) && isVector(*existing)) {
            *existing = mergeValueVectorsById(value.asValueVector(), existing->asValueVector());
        } else {
            result[key] = value;
        }
    }
    return result;
}

ValueVector GVUtils::mergeValueVectorsById(const ValueVector& override, const ValueVector& base) {
    return mergeVectorsById(override, base, &GVUtils::mergeValueMapsById);
}

ValueMap GVUtils::flattenValueMap(const ValueMap& map) {
    if (isLeaf(map)) return map;
    ValueMap result;
    for (const auto& [key, child] : map) {
        if (key == kFlatName || !isMap(child)) continue;
        ValueMap copy = child.asValueMap();
        copy[kFlatName] = key;
        ValueMap flattened = flattenValueMap(copy);
        const auto name = flattened.find(kFlatName);
        if (name != flattened.end()) {
            // The child was a leaf: it goes in under its own key.
            const std::string leafKey = name->second.asString();
            flattened.erase(name);
            result[leafKey] = std::move(flattened);
        } else {
            for (auto& [leafKey, leaf] : flattened) result[leafKey] = std::move(leaf);
        }
    }
    result.erase(kFlatName);
    return result;
}
