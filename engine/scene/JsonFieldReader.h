#pragma once
// Sets a component's fields from the "fields" object of a scene or template file.
//
// Strict: a key that names no field, a value of the wrong type, a reference that leads nowhere, a
// missing resource, an event binding to an unknown type or operation or with the wrong argument —
// each is one error naming the file, the object path and the field ("Button.onClick[0]"). Fields
// the file leaves out keep the values the component starts with.
//
// It runs twice over each component: the Values pass sets plain values, records, list lengths and
// resources and reports unknown fields; the References pass, once every object of the file exists,
// sets object and component references and event bindings, so references may point forward.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/LoadErrors.h"
#include "engine/scene/ReferenceScope.h"

namespace engine {

class JsonFieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };

    // `fields` must outlive the reader.
    JsonFieldReader(Pass pass, const JsonValue& fields, ReferenceScope& scope, LoadErrors& errors,
                    std::string objectPath);

    void read(const TypeInfo& type, Component& component);
    // After the Values pass: whether the fields hold references or bindings for the References pass.
    bool sawReferences() const { return sawReferences_; }

    void value(std::string_view name, bool& x) override;
    void value(std::string_view name, int& x) override;
    void value(std::string_view name, float& x) override;
    void value(std::string_view name, std::string& x) override;
    void value(std::string_view name, Vec2& x) override;
    void value(std::string_view name, Vec3& x) override;
    void value(std::string_view name, Vec4& x) override;
    void objectRef(std::string_view name, ObjectRef& ref) override;
    void componentRef(std::string_view name, ComponentSlot& slot) override;
    void asset(std::string_view name, AssetSlot& slot) override;
    void event(std::string_view name, Event& event) override;
    bool beginRecord(std::string_view name) override;
    void endRecord() override;
    void list(std::string_view name, ListAccess& list) override;

private:
    struct Frame {
        const JsonValue* node;
        bool element;  // a list element: its value is the node itself
        std::size_t labelLength;
        std::vector<std::string_view> seen;
    };

    const JsonValue* lookup(std::string_view name);
    void pushLabel(std::string_view name);
    void popLabel(std::size_t length) { label_.resize(length); }
    void appendIndex(std::size_t index);
    void fail(std::string_view message);
    // A record's keys that no field read; `type` names the component at the top level.
    void reportUnknownKeys(const Frame& frame, const TypeInfo* type);
    template <typename F>
    void leaf(std::string_view name, Pass pass, F&& read);
    // null, {"ref": path} or (if allowed) {"template": name}; "" when read.
    std::string resolveObject(const JsonValue& value, bool allowTemplate, SceneObject*& out);
    bool readBinding(const JsonValue& value, EventBinding& out);

    Pass pass_;
    const JsonValue& fields_;
    ReferenceScope& scope_;
    LoadErrors& errors_;
    std::string objectPath_;
    std::string label_;
    std::vector<Frame> frames_;
    bool sawReferences_ = false;
};

} // namespace engine
