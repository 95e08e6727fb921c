/*
 * Keeps a list of enabled lights in the order they were enabled and turns the chosen one into
 * shading values. onEnable() and onDisable() maintain the list, and current() searches it from the
 * back, so the newest usable light wins.
 */
#include "engine/media/DirectionalLight.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

const Registration<DirectionalLight> registration("DirectionalLight", [](TypeBuilder<DirectionalLight>& t) {
    t.field("color", &DirectionalLight::color)
        .field("intensity", &DirectionalLight::intensity)
        .field("ambient", &DirectionalLight::ambient);
});

std::vector<Ref<DirectionalLight>>& enabledLights() {
    static std::vector<Ref<DirectionalLight>> list;
    return list;
}

} // namespace

DirectionalLight* DirectionalLight::current() {
    auto& list = enabledLights();
    std::erase_if(list, [](const Ref<DirectionalLight>& r) { return !r; });
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (DirectionalLight* l = it->get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

MeshLighting DirectionalLight::lighting() const {
    MeshLighting l;
    // Normalized, so shading gets a unit direction.
    l.direction = glm::normalize(object().rotation() * Vec3(0, 0, 1));
    // Intensity scales only red, green and blue; alpha stays 1.
    l.light = Color(Vec3(color) * intensity, 1);
    l.ambient = ambient;
    return l;
}

void DirectionalLight::onEnable() {
    auto& list = enabledLights();
    // Removing an earlier entry first keeps a light from being listed twice and moves it to the
    // newest place.
    std::erase_if(list, [&](const Ref<DirectionalLight>& r) { return !r || r.get() == this; });
    list.push_back(Ref<DirectionalLight>(this));
}

void DirectionalLight::onDisable() {
    std::erase_if(enabledLights(), [&](const Ref<DirectionalLight>& r) { return !r || r.get() == this; });
}

} // namespace engine
