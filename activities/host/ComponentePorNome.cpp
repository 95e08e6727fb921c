/*
 * Turns names into live components, fields and operations through the type registry. Field access
 * runs a visitor over the component's registered fields, and one visitor serves both reading and
 * writing: given a new value it stores it first, then reports what the field holds. An operation
 * is called by filling in an event binding and invoking it.
 */
#include "activities/host/ComponentePorNome.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {
namespace {

// Finds one named field of kind T at the top level of a component and reads or writes it.
template <typename T>
class CampoVisitor final : public engine::FieldVisitor {
public:
    CampoVisitor(std::string_view nome, std::optional<T> novo) : nome_(nome), novo_(novo) {}

    void value(std::string_view n, T& x) override {
        // Skips fields inside records, where the depth is above 0, and anything after the first
        // match. A field of the right name but another kind does not reach this overload, so it
        // counts as not found.
        if (profundidade_ != 0 || n != nome_ || lido_) return;
        if (novo_) x = *novo_;
        lido_ = x;
    }
    bool beginRecord(std::string_view) override {
        ++profundidade_;
        return true;
    }
    void endRecord() override { --profundidade_; }
    // Left empty so that list elements are not searched.
    void list(std::string_view, engine::ListAccess&) override {}

    std::optional<T> lido() const { return lido_; }

private:
    std::string_view nome_;
    std::optional<T> novo_;
    std::optional<T> lido_;
    int profundidade_ = 0;
};

template <typename T>
std::optional<T> visita(engine::Component& c, std::string_view campo, std::optional<T> novo) {
    CampoVisitor<T> v(campo, novo);
    c.type().visitFields(v, c);
    if (!v.lido())
        engine::Log::warning(engine::concat(c.type().name, " não tem o campo ", std::string(campo)));
    return v.lido();
}

} // namespace

engine::Component* ComponentePorNome::encontra(std::string_view tipo) {
    if (!engine::World::exists()) return nullptr;
    const engine::TypeInfo* info = engine::TypeRegistry::instance().find(tipo);
    if (!info) return nullptr;
    engine::Component* achado = nullptr;
    engine::World::current().forEachObject(false, [&](engine::SceneObject& o) {
        // The callback returns true only while nothing is found; going on after a hit would
        // overwrite achado with the next object's result.
        achado = o.getComponent(*info);
        return achado == nullptr;
    });
    return achado;
}

bool ComponentePorNome::escreveBool(engine::Component& c, std::string_view campo, bool valor) {
    // True means the field exists, even if it already held this value.
    return visita<bool>(c, campo, valor).has_value();
}

bool ComponentePorNome::escreveInt(engine::Component& c, std::string_view campo, int valor) {
    return visita<int>(c, campo, valor).has_value();
}

std::optional<int> ComponentePorNome::leInt(engine::Component& c, std::string_view campo) {
    return visita<int>(c, campo, std::nullopt);
}

bool ComponentePorNome::chama(engine::Component& c, std::string_view operacao) {
    engine::EventBinding binding;
    binding.target = engine::ObjectRef(&c.object());
    binding.component = &c.type();
    binding.operation = std::string(operacao);
    return engine::invokeBinding(binding);
}

} // namespace meadow
