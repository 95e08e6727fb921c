#pragma once
// The opening-video components: each plays its movie, then moves on to the next scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"

namespace meadow {

// Plays the opening movie full screen; 2.7 s of app time after it, goes on to the logged-in choice.
class video : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoIntro;
    void start() override;

private:
    engine::Sequence FimDoVideo();
};

// The opening movie with no next scene.
class videoI : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoIntro;
    void start() override;
};

// Marks the first visit of the main menu and plays the pre-menu movie.
class videoI2 : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoIntro;
    void start() override;
};

// After 3 s, the logged-in choice.
class PlayVideo : public engine::Component {
public:
    void start() override;

private:
    engine::Sequence Espera();
};

// After 9 s, the main menu.
class PlayVideo2 : public engine::Component {
public:
    void start() override;

private:
    engine::Sequence Espera();
};

// Plays the video player of `camera` behind a cover; when it has played to its end, moves on.
class fimAnima : public engine::Component {
public:
    engine::ObjectRef camera;
    engine::ObjectRef Canvas_;

    void start() override;
    void update() override;

protected:
    virtual std::string proximaCena() const;

private:
    engine::VideoPlayer* player() const;
    bool tocando = false;
    bool esperandoPreparo_ = false;
};

// As fimAnima, always on to the main menu.
class fimAnima2 : public fimAnima {
protected:
    std::string proximaCena() const override { return "menuPrincipal"; }
};

class video2 : public engine::Component {};

} // namespace meadow
