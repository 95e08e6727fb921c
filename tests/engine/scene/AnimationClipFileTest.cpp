/*
 * Follows animation clip files from JSON text to moving objects. The first tests parse strings
 * directly and check the curves, or the collected LoadErrors when the text is wrong. A later one
 * writes clips and scenes to a content folder, loads them by resource path and runs a World frame
 * by frame, so that an Animator and a LegacyAnimation play the same clip. The last loads the clips
 * that ship with the program.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/scene/AnimationClipFile.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/tween/Animator.h"
#include "engine/tween/LegacyAnimation.h"
#include "tests/support/ContentFolder.h"

using engine::AnimationClip;
using engine::ClipProperty;
using engine::LoadErrors;

namespace {

// "Pular" is passed as the file's name, so a text whose "clip" says something else is an error.
std::shared_ptr<AnimationClip> parse(const std::string& text, LoadErrors& errors) {
    return engine::parseAnimationClip(text, "Pular", errors);
}

} // namespace

TEST(AnimationClipFile, KeysBecomeCurvesWithTheirTangents) {
    LoadErrors errors("Pular.json");
    const auto clip = parse(R"({"clip": "Pular", "loop": true, "curves": [
        {"property": "localPosition.y", "tangents": "linear", "keys": [[1, 2], [0, 0]]},
        {"path": "Asa", "property": "localRotation.z", "keys": [[0, 0], [0.5, 10], [1, 0]]},
        {"property": "localScale.x", "tangents": "flat", "keys": [[0, 1], [2, 3]]},
        {"property": "localScale.z", "keys": [{"time": 0, "value": 0, "outTangent": 4}, {"time": 1, "value": 1}]}]})",
                            errors);
    ASSERT_TRUE(clip) << errors.text();
    EXPECT_EQ(clip->name, "Pular");
    EXPECT_TRUE(clip->loop);
    // The longest curve decides: localScale.x has a key at 2 while the others end at 1.
    EXPECT_FLOAT_EQ(clip->duration(), 2) << "up to the last key";
    ASSERT_EQ(clip->curves.size(), 4u);

    const auto& linear = clip->curves[0];
    EXPECT_EQ(linear.property, ClipProperty::PositionY);
    // The keys were written as (1, 2) then (0, 0). Sorted, the line climbs 2 per second, so time
    // 0.25 gives 0.5.
    EXPECT_NEAR(linear.curve.evaluate(0.25f), 0.5f, 1e-5f) << "keys out of order are put in time order";
    const auto& smooth = clip->curves[1];
    EXPECT_EQ(smooth.path, "Asa");
    EXPECT_NEAR(smooth.curve.evaluate(0.5f), 10, 1e-5f);
    // This curve names no tangents and gets smooth ones. The middle key's neighbours are both 0,
    // so the slope across them is 0.
    EXPECT_NEAR(smooth.curve.keys[1].outTangent, 0, 1e-5f) << "flat at a peak between equal neighbours";
    // An end key has one neighbour, so its slope is that of the first stretch: (10 - 0) / (0.5 -
    // 0) = 20.
    EXPECT_NEAR(smooth.curve.keys[0].outTangent, 20, 1e-5f) << "towards the next key at the start";
    const auto& flat = clip->curves[2];
    // A straight line from 1 to 3 would also pass through 2 here, so it is the zero tangent
    // checked next that tells flat from linear.
    EXPECT_NEAR(flat.curve.evaluate(1), 2, 1e-5f);
    EXPECT_FLOAT_EQ(flat.curve.keys[0].outTangent, 0);
    EXPECT_FLOAT_EQ(clip->curves[3].curve.keys[0].outTangent, 4) << "a key's own tangents stay";
}

TEST(AnimationClipFile, AnythingUnknownOrMistypedLoadsNoClipAndSaysWhere) {
    struct Case {
        const char* text;
        // A part of the expected message, searched for in the whole error text. List positions in
        // it count from 0.
        const char* error;
    };
    const Case cases[] = {
        {R"({"clip": "Voar", "curves": []})", "clip: \"Voar\" is not the file's name \"Pular\""},
        {R"({"speed": 2})", "unknown key \"speed\""},
        {R"({"loop": 1})", "loop: not true or false"},
        {R"({"curves": [{"property": "position.y", "keys": [[0, 1]]}]})", "curves[0].property: not localPosition"},
        {R"({"curves": [{"property": "localScale.x"}]})", "curves[0]: no list of keys"},
        {R"({"curves": [{"property": "localScale.x", "keys": [[0, 1, 2]]}]})", "curves[0].keys[0]: neither"},
        {R"({"curves": [{"property": "localScale.x", "keys": [{"time": 0}]}]})", "curves[0].keys[0]: needs a time and a value"},
        {R"({"curves": [{"property": "localScale.x", "tangents": "wobbly", "keys": [[0, 1]]}]})", "curves[0].tangents: not"},
        {R"({"curves": [{"property": "localScale.x", "keys": [["0", 1]]}]})", "curves[0].keys[0]: not a number"},
        {R"([1, 2])", "a clip file holds one object"},
        {R"({"curves": [)", "Pular.json"},
    };
    for (const Case& c : cases) {
        // A new collector for each case, so an error from an earlier text cannot satisfy a later
        // one.
        LoadErrors errors("Pular.json");
        EXPECT_FALSE(parse(c.text, errors)) << c.text;
        EXPECT_NE(errors.text().find(c.error), std::string::npos) << c.text << "\n" << errors.text();
    }
}

TEST(AnimationClipFile, ClipsAreResourcesThatScenesAnimateWith) {
    engine::Log::setSink(nullptr);
    scenetest::ContentFolder content;
    // This clip gives no "clip" name, so it takes the file's name, Subir, which the checks below
    // rely on.
    content.write("Resources/Animacoes/Subir.json",
                  R"({"curves": [{"property": "localPosition.y", "tangents": "linear", "keys": [[0, 0], [1, 3]]}]})");
    content.write("Resources/Animacoes/Quebrado.json", R"({"curves": 3})");
    content.scene("Palco", R"({"objects": [
        {"name": "Sapo", "components": [
          {"type": "Animator", "fields": {
             "parameters": [{"name": "Subir"}],
             "states": [{"name": "Idle"}, {"name": "Subir", "clip": "Animacoes/Subir", "speed": 2}],
             "transitions": [{"from": "Idle", "to": "Subir", "conditions": [{"parameter": "Subir", "value": true}]}]}}]},
        {"name": "Passaro", "components": [
          {"type": "LegacyAnimation", "fields": {"clip": "Animacoes/Subir", "clips": ["Animacoes/Subir"]}}]}]})");
    content.scene("Quebrada", R"({"objects": [
        {"name": "Sapo", "components": [{"type": "LegacyAnimation", "fields": {"clip": "Animacoes/Quebrado"}}]}]})");

    const auto clip = engine::Resources::load<AnimationClip>("Animacoes/Subir");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Subir") << "named after its file";

    engine::World world;
    world.setSceneSource(std::make_shared<engine::SceneFileSource>(content.path()));
    world.loadScene("Palco");
    world.frame(1.0 / 60);
    auto* sapo = world.find("Sapo");
    ASSERT_TRUE(sapo);
    auto* animator = sapo->getComponent<engine::Animator>();
    animator->setBool("Subir", true);
    for (int i = 0; i < 15; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(animator->currentState(), "Subir");
    // The clip rises 3 per second and the state doubles that. The expected height counts 14 of the
    // 15 frames, 1.4 in all. One frame is worth 0.1, so the tolerance of 0.05 would catch a count
    // that is one frame off.
    EXPECT_NEAR(sapo->localPosition().y, 3 * 14 / 60.0f * 2, 0.05f) << "at twice the speed";
    // Nothing in the test starts this one. About a quarter of a second has passed of a clip one
    // second long, so it is still playing.
    EXPECT_TRUE(world.find("Passaro")->getComponent<engine::LegacyAnimation>()->isPlaying("Subir"));

    // A broken clip keeps its scene from opening.
    engine::Log::clear();
    world.loadScene("Quebrada");
    world.frame(1.0 / 60);
    // A Sapo from the first scene may still be there, but that one carries an Animator. Only the
    // broken scene's Sapo would have a LegacyAnimation, and the null test comes first.
    EXPECT_FALSE(world.find("Sapo") && world.find("Sapo")->getComponent<engine::LegacyAnimation>());
    EXPECT_TRUE(engine::Log::contains("Quebrado.json: curves: not a list"));
    engine::Log::restoreDefaultSink();
}

TEST(AnimationClipFile, TheShippedClipsLoad) {
    for (const char* name : {"Animacoes/Pular", "Animacoes/Girar", "Animacoes/Balancar"}) {
        const auto clip = engine::Resources::load<AnimationClip>(name);
        ASSERT_TRUE(clip) << name;
        // A clip without keys after time 0 would load and still be of no use, so the length is
        // checked as well.
        EXPECT_GT(clip->duration(), 0) << name;
    }
}
