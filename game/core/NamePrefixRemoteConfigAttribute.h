#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Reflection.h"

// Field mark: the remote key is the owner's prefix followed by the field name. One mark object
// lives as long as the field it marks, so a prefix set just before a binding is the one used.
class NamePrefixRemoteConfigAttribute {
public:
    static constexpr uint32_t Flag = engine::mark::FirstGameMark << 2;

    const std::string& Prefix() const { return prefix_; }
    void UpdatePrefix(std::string newPrefix) { prefix_ = std::move(newPrefix); }
    // The marks to hand to a Reflect visitor; they read the prefix as it is now.
    engine::FieldMarks Mark(uint32_t otherFlags = 0) const {
        return engine::FieldMarks::Flags(Flag | otherFlags, prefix_);
    }

private:
    std::string prefix_;
};
