/*
 * Checks the shuffles for numbers, texts and object positions over ranges of seeds. The properties
 * tested are that nothing is lost or added, that all orders of a short list can occur, and that a
 * seed repeats its result. The engine's random generator is shared state, so the tests seed it
 * before a shuffle whose outcome must be repeatable. Position shuffles move objects between the
 * places they already hold and leave the list itself as it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/host/Randomizar.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using engine::ObjectRef;
using engine::Vec3;
using meadow::Randomizar;

TEST(Randomizar, EmptyAndOneElementCollectionsStayAsTheyAre) {
    std::vector<int> none;
    Randomizar::randomizaNumero(none);
    Randomizar::randomizaNumeroList(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{7};
    std::vector<std::string> oneText{"a"};
    // Twenty seeds give a shuffle that could draw an index past the single element several chances
    // to show it.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        engine::Random::seed(seed);
        Randomizar::randomizaNumero(one);
        Randomizar::randomizaTexto(oneText);
        EXPECT_EQ(one, std::vector<int>{7});
        EXPECT_EQ(oneText, std::vector<std::string>{"a"});
    }
    engine::World world;
    Randomizar::randomizaGO({});
    std::vector<ObjectRef> single{ObjectRef(world.createObject("Solo"))};
    single[0]->setPosition({3, 4, 5});
    Randomizar::randomizaList(single);
    EXPECT_EQ(single[0]->position(), Vec3(3, 4, 5));
}

TEST(Randomizar, EveryOrderOfThreeIsReachedAndEveryShuffleIsAnOrder) {
    std::set<std::vector<int>> numbers;
    std::set<std::vector<std::string>> texts;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        engine::Random::seed(seed);
        std::vector<int> v{0, 1, 2};
        Randomizar::randomizaNumero(v);
        numbers.insert(v);
        std::vector<std::string> t{"a", "b", "c"};
        Randomizar::randomizaTexto(t);
        texts.insert(t);
    }
    // Three elements have 3! = 6 orders and a set keeps each once, so six entries mean that all
    // were reached. The seeds are fixed, so the result does not vary between runs.
    EXPECT_EQ(numbers.size(), 6u);
    EXPECT_EQ(texts.size(), 6u);
    // The temporary vector lives until the end of the whole expression. This form of
    // is_permutation takes no end for the second range, which must be at least as long as the
    // first.
    for (const auto& v : numbers) EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), std::vector<int>{0, 1, 2}.begin()));

    // The same seed gives the same order: headless runs repeat.
    std::vector<int> a{0, 1, 2, 3, 4, 5}, b = a;
    // Seeded again before the second shuffle, because the first one has advanced the generator.
    engine::Random::seed(42);
    Randomizar::randomizaNumeroList(a);
    engine::Random::seed(42);
    Randomizar::randomizaNumeroList(b);
    EXPECT_EQ(a, b);
}

TEST(Randomizar, APositionShuffleDealsOutTheSamePlaces) {
    engine::World world;
    auto& parent = world.createObject("Respostas");
    std::vector<ObjectRef> objects;
    // No coordinate repeats within its axis, so an x alone identifies a place.
    const std::vector<Vec3> places{{10, 20, 0}, {30, 40, 1}, {50, 60, 2}, {70, 80, 3}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto& o = world.createObject("Resposta" + std::to_string(i), &parent);
        o.setPosition(places[i]);
        objects.emplace_back(o);
    }
    std::set<std::vector<float>> outcomes;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        engine::Random::seed(seed);
        // Positions are not reset between seeds; each shuffle starts from the result of the last,
        // so a place lost once would stay lost and fail the later checks.
        Randomizar::randomizaGO(objects);
        std::vector<Vec3> now;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            now.push_back(objects[i]->position());
            EXPECT_EQ(objects[i]->name(), "Resposta" + std::to_string(i));
            EXPECT_EQ(objects[i]->parent(), &parent);
        }
        EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), places.begin()));
        outcomes.insert({now[0].x, now[1].x, now[2].x, now[3].x});
    }
    // A shuffle that moved nothing would leave a single outcome.
    EXPECT_GT(outcomes.size(), 1u);

    // The x-only shuffle deals out the columns; every object keeps its own row.
    std::vector<float> ys;
    // Read now because the fifty shuffles have already mixed the rows; the x-only shuffle must
    // keep these, not the original ones.
    for (auto& o : objects) ys.push_back(o->position().y);
    engine::Random::seed(3);
    Randomizar::randomizaListGoSoX(objects);
    std::vector<float> xs;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        xs.push_back(objects[i]->position().x);
        EXPECT_EQ(objects[i]->position().y, ys[i]);
    }
    EXPECT_TRUE(std::is_permutation(xs.begin(), xs.end(), std::vector<float>{10, 30, 50, 70}.begin()));
}

TEST(Randomizar, AnEmptyHandleTakesNoPartInAPositionShuffle) {
    engine::Log::setSink(nullptr);
    engine::World world;
    // The empty handle sits in the middle, between the two objects that may trade places. Their x
    // values must still be 1 and 2 afterwards, in either order.
    std::vector<ObjectRef> objects{ObjectRef(world.createObject("A")), ObjectRef(), ObjectRef(world.createObject("B"))};
    objects[0]->setPosition({1, 0, 0});
    objects[2]->setPosition({2, 0, 0});
    Randomizar::randomizaList(objects);
    std::vector<float> xs{objects[0]->position().x, objects[2]->position().x};
    EXPECT_TRUE(std::is_permutation(xs.begin(), xs.end(), std::vector<float>{1, 2}.begin()));
    EXPECT_TRUE(engine::Log::contains("vazio"));
    engine::Log::restoreDefaultSink();
}
