#pragma once
// Decoration of Game2's screen: a falling object that, on entering the bottom catcher
// "colisorBaixo", goes back up to the local height of the top marker "colisorCima".
#include "engine/core/Component.h"
#include "engine/physics/TriggerHandler2D.h"

namespace meadow {

class Game2DicRedAnima : public engine::Component, public engine::TriggerHandler2D {
public:
    void onTriggerEnter2D(engine::BoxCollider2D& other) override;
};

} // namespace meadow
