#include "SdlTestSupport.h"

namespace engine::sdltest {
namespace {

// Draws on top of everything else composed in the test worlds.
class TestContributor : public DrawContributor {
public:
    int drawOrder() const override { return 1000000; }
    void contribute(World&, DrawList& list, Vec2 screen) override {
        if (testDrawing()) testDrawing()(list, screen);
    }
};

const DrawContributorRegistration<TestContributor> registration;

} // namespace
} // namespace engine::sdltest
