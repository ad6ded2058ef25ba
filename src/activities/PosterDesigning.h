#pragma once
#include "mission/LevelActivity.h"

namespace platform {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Designing a poster: every design control counts one step; the step after the tenth wins.
class PosterDesigning : public LevelActivity {
  public:
    bool isDesigningStarted = false;
    int counter = 0;
    platform::SceneObject* designingCanvas = nullptr;

    int Counter() const { return counter; }
    void Counter(int value) { counter = value; }

    void StartDesigning();
    void DoCount();

    platform::SceneObject* ActivityScreen() const override { return designingCanvas; }

    static void Describe(platform::TypeBuilder<PosterDesigning>& t);

  private:
    void SetCounter(int value) { counter = value; }
};

}  // namespace game
