/*
 * Checks two links that are made by name or registration rather than by direct calls: the type
 * registry's entries for the components, and the path from a world's sprite to the composer's draw
 * list.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/SpriteRenderer.h"
#include "tests/engine/physics/PhysicsFixtures.h"

// Scene files name these types and fields; a renamed one would break every scene using it.
TEST(PhysicsRegistration, SceneFilesKnowTheComponentsByNameWithTheirFields) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"BoxCollider2D", {"size", "offset", "isTrigger", "fitRect"}},
        {"Rigidbody2D", {"bodyType", "gravityScale", "constraints", "simulated", "velocity", "angularVelocity"}},
        {"BoxCollider", {"center", "size", "isTrigger"}},
        {"Camera", {"orthographic", "fieldOfView", "nearClipPlane", "farClipPlane", "orthographicSize", "clearColor",
                    "depth", "viewport"}},
        {"SpriteRenderer", {"sprite", "color", "sortingOrder", "pixelsPerUnit", "flipX", "flipY"}},
        {"LineRenderer", {"positions", "startWidth", "endWidth", "startColor", "endColor", "sortingOrder",
                          "useWorldSpace", "material"}},
        {"WorldClip", {"rect"}},
    };
    for (const auto& [name, fields] : expected) {
        SCOPED_TRACE(name);
        // An unknown name gives null, so the ASSERT must come before the type is used. It also
        // ends the test, leaving later entries unchecked.
        const engine::TypeInfo* type = engine::TypeRegistry::instance().find(name);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->create);
        // The equal count catches additions: a newly registered field fails here until it is
        // listed above, while the loop catches renamed or removed ones.
        EXPECT_EQ(type->fields.size(), fields.size());
        for (const auto& field : fields) EXPECT_TRUE(type->hasField(field)) << field;
    }
}

TEST(PhysicsRegistration, TheFrameComposerDrawsTheWorldThroughItsContributor) {
    engine::World world;
    physicstest::pixelCamera(world);
    auto& sprite = world.createObject("Sprite").addComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Texture::fromImage(engine::Image(2, 2, {1, 2, 3, 255}), "dot");
    engine::DrawList list;
    // No contributor is passed in, so the sprite can reach the list only if the composer finds one
    // by itself.
    engine::FrameComposer::compose(world, list, {800, 600});
    const auto& commands = list.commands();
    // The texture pointer identifies the sprite's command, whatever else the composer adds and in
    // whatever order.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [&](const engine::DrawCommand& c) { return c.texture == sprite.sprite.value; }));
}
