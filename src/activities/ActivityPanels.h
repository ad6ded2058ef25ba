#pragma once

namespace platform {
class SceneObject;
}

namespace game {

// The screens of the mini-games on a level object, closed while the game is paused or over and
// reopened on resume. A panel reopens only if it was open when closed, so a resume neither shows
// a match or quiz that has not begun nor one that has already finished.
class ActivityPanels {
  public:
    // Closes the panels and pauses the water-gun bar.
    void Close(platform::SceneObject& level);
    void Reopen(platform::SceneObject& level);

  private:
    bool quizOpen_ = false;
    bool matchOpen_ = false;
};

}  // namespace game
