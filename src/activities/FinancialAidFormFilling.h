#pragma once
#include <string>
#include <vector>

#include "core/Routine.h"
#include "mission/LevelActivity.h"

namespace platform {
class AudioSource;
class Button;
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Filling in the financial-aid form: each row has right and wrong choice buttons; a right choice
// submits its row and locks it, a wrong one buzzes. The third submitted row finishes the form.
class FinancialAidFormFilling : public LevelActivity {
  public:
    struct DataField {
        std::vector<platform::Button*> buttons;
        bool filledFlag = false;
        static void Describe(platform::TypeBuilder<DataField>& t);
    };

    bool isFillingStarted = false;
    // Its parent is what the last step closes.
    platform::SceneObject* formCanvas = nullptr;
    platform::SceneObject* notification = nullptr;
    std::vector<DataField> dataFields;
    int counter = 0;
    platform::AudioSource* wrongAnswerBuzzer = nullptr;

    void StartFilling();
    // The right choice of row `index`.
    void Submit(int index);
    void WrongData();
    // Shows `msg`, then closes the form as the last submission does. The flag changes nothing.
    void ShowNotificationMsg(const std::string& msg, bool gameOverFlag);

    platform::SceneObject* ActivityScreen() const override { return formCanvas; }

    static void Describe(platform::TypeBuilder<FinancialAidFormFilling>& t);

  private:
    void ShowNotification(const std::string& msg) { ShowNotificationMsg(msg, false); }
    platform::Routine MessageThenClose(std::string msg);
};

}  // namespace game
