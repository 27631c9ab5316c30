#pragma once
// Where one JSON object's members sit among a class's fields, in the order its Reflect lists them.
// A template is built many times from the same JSON: it looks each field's name up once, the first
// time, and afterwards reads the members straight from the plan.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/core/JsonFields.h"

namespace engine {

class JsonFieldPlan {
public:
    // Made from a read that found no unknown member; one that did is read the long way every time,
    // so that its errors are reported for every object built.
    bool Ready() const { return state_ == State::Ready; }
    bool Unusable() const { return state_ == State::Unusable; }

    void Record(std::string_view name, const nlohmann::json* value) { fields_.push_back({name, value}); }
    void Finish(bool clean) {
        state_ = clean ? State::Ready : State::Unusable;
        if (!clean) fields_.clear();
    }

    // The member for the `index`th field visited, named `name`; looked up in `object` when the
    // fields come in another order than they were recorded in.
    const nlohmann::json* ValueOf(size_t index, std::string_view name, const nlohmann::json& object) const {
        if (index < fields_.size()) {
            const Field& f = fields_[index];
            // Reflect passes the same literals every time, so the pointers almost always match.
            if ((f.name.data() == name.data() && f.name.size() == name.size()) || f.name == name)
                return f.value;
        }
        const auto it = object.find(name);
        return it != object.end() ? &*it : nullptr;
    }

private:
    enum class State { Unplanned, Ready, Unusable };
    struct Field {
        std::string_view name;
        const nlohmann::json* value;  // nullptr when the object does not set the field
    };
    std::vector<Field> fields_;
    State state_ = State::Unplanned;
};

// The Reflect() visitor that reads an object's members where a ready plan says they are.
class PlannedFieldReader {
public:
    PlannedFieldReader(const nlohmann::json& object, const JsonFieldPlan& plan, JsonReadContext& ctx)
        : object_(object), plan_(plan), ctx_(ctx) {}

    template <class T>
    void operator()(std::string_view name, T& field, const FieldMarks& = {}) {
        if (const nlohmann::json* value = plan_.ValueOf(next_++, name, object_))
            ReadJsonValue(*value, field, ctx_, name);
    }

private:
    const nlohmann::json& object_;
    const JsonFieldPlan& plan_;
    JsonReadContext& ctx_;
    size_t next_ = 0;
};

// The Reflect() visitor that reads an object's members the long way and makes a plan of the read.
class PlanningFieldReader {
public:
    PlanningFieldReader(const nlohmann::json& object, JsonFieldPlan& plan, JsonReadContext& ctx)
        : reader_(object, ctx), plan_(plan), ctx_(ctx) {}

    template <class T>
    void operator()(std::string_view name, T& field, const FieldMarks& = {}) {
        const nlohmann::json* value = reader_.Claim(name);
        plan_.Record(name, value);
        if (value) ReadJsonValue(*value, field, ctx_, name);
    }

    // Reports the members no field claimed, except the `ignored` ones, and finishes the plan.
    void Finish(std::initializer_list<std::string_view> ignored) {
        plan_.Finish(reader_.ReportUnknown(ignored));
    }

private:
    JsonFieldReader reader_;
    JsonFieldPlan& plan_;
    JsonReadContext& ctx_;
};

}  // namespace engine
