#pragma once
#include <vector>

#include "mission/LevelActivity.h"

namespace platform {
template <class T>
class TypeBuilder;
class AudioSource;
class SceneObject;
}  // namespace platform

namespace game {

class ConversationHistory;

// The conversation history: the level's lines said so far, a page of rows at a time (the latest
// page when it opens), each with its speaker's portrait and name and, for a voiced line, a replay
// button. Opened from a conversation or the pause screen. It is one of the level's activities, so
// a pause closes it (the pause screen opens it again) and the resume reopens it, as any screen.
class HistoryPanel : public LevelActivity {
  public:
    ConversationHistory* history = nullptr;
    // One per line shown, top to bottom; each holds "Portrait" (Image), "Name" and "Line" (Text) and
    // "Replay" (Button).
    std::vector<platform::SceneObject*> rows;
    platform::AudioSource* replaySource = nullptr;

    // The line in the top row.
    int first = 0;

    void Earlier();
    void Later();
    void Replay(int row);
    void Close();
    // Fills the rows from `first`.
    void Show();

    platform::SceneObject* ActivityScreen() const override { return &Owner(); }
    void OnEnable() override;
    void OnDestroy() override;
    static void Describe(platform::TypeBuilder<HistoryPanel>& t);

  private:
    int LastFirst() const;
};

}  // namespace game
