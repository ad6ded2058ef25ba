/*
 * The lines of `history` are shown through a window of as many lines as there are rows, starting
 * at `first`. Opening puts the window on the last lines, Earlier and Later shift it by a page
 * within bounds, and each of these ends in Show, which refills the rows. Replay adds the tapped
 * row to the same `first`, so it finds the line that row displays.
 */
#include "screens/HistoryPanel.h"

#include <algorithm>
#include <string>

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "story/ConversationHistory.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace game {

void HistoryPanel::OnEnable() {
    if (GamePlayManager* manager = Level()) manager->RegisterActivity(*this);
    first = LastFirst();
    Show();
    platform::Log::Info("History: " + std::to_string(history ? history->Lines().size() : 0) + " lines");
}

// Registration comes with OnEnable but is undone only here, so closing the panel does not
// unregister it.
void HistoryPanel::OnDestroy() {
    if (GamePlayManager* manager = Level()) manager->UnregisterActivity(*this);
}

int HistoryPanel::LastFirst() const {
    // The count becomes a signed int before the subtraction: 3 lines in 5 rows give -2, which is
    // raised to 0, where unsigned arithmetic would wrap to a huge number.
    const int lines = history ? static_cast<int>(history->Lines().size()) : 0;
    return std::max(0, lines - static_cast<int>(rows.size()));
}

void HistoryPanel::Earlier() {
    MenusManager::ClickSound(engine());
    // With 12 lines and 5 rows the panel opens at 7; one step back gives 2, the next would give -3
    // and stops at 0.
    first = std::max(0, first - static_cast<int>(rows.size()));
    Show();
}

void HistoryPanel::Later() {
    MenusManager::ClickSound(engine());
    // Capped so that the last page stays full: with 12 lines and 5 rows, 0 goes to 5 and then to
    // 7, not 10, repeating some lines of the page before.
    first = std::min(LastFirst(), first + static_cast<int>(rows.size()));
    Show();
}

void HistoryPanel::Replay(int row) {
    MenusManager::ClickSound(engine());
    if (!history || !replaySource || row < 0) return;
    const std::size_t at = static_cast<std::size_t>(first) + static_cast<std::size_t>(row);
    if (at >= history->Lines().size() || !history->Lines()[at].clip) return;
    // All rows share one source, so a new replay cuts off the one still playing.
    replaySource->Stop();
    replaySource->clip = history->Lines()[at].clip;
    replaySource->Play();
    platform::Log::Info("History: replay line " + std::to_string(at + 1));
}

void HistoryPanel::Close() {
    MenusManager::ClickSound(engine());
    if (replaySource) replaySource->Stop();
    Owner().SetActive(false);
}

void HistoryPanel::Show() {
    const std::vector<ConversationHistory::Said> none;
    const auto& lines = history ? history->Lines() : none;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        platform::SceneObject* row = rows[r];
        if (!row) continue;
        const std::size_t at = static_cast<std::size_t>(first) + r;
        // Rows past the last line are switched off and skipped, keeping their old contents until a
        // line fills them again.
        row->SetActive(at < lines.size());
        if (at >= lines.size()) continue;
        const ConversationHistory::Said& said = lines[at];
        if (platform::SceneObject* o = row->Find("Portrait"))
            if (auto* image = o->GetComponent<platform::Image>()) image->sprite = said.portrait;
        if (platform::SceneObject* o = row->Find("Name"))
            if (auto* text = o->GetComponent<platform::Text>()) text->Show(said.speaker);
        if (platform::SceneObject* o = row->Find("Line"))
            if (auto* text = o->GetComponent<platform::Text>()) text->Show(said.line);
        if (platform::SceneObject* o = row->Find("Replay")) o->SetActive(static_cast<bool>(said.clip));
    }
}

void HistoryPanel::Describe(platform::TypeBuilder<HistoryPanel>& t) {
    t.Field("history", &HistoryPanel::history);
    t.Field("rows", &HistoryPanel::rows);
    t.Field("replaySource", &HistoryPanel::replaySource);
    t.Method<&HistoryPanel::Earlier>("Earlier");
    t.Method<&HistoryPanel::Later>("Later");
    t.Method<&HistoryPanel::Replay>("Replay");
    t.Method<&HistoryPanel::Close>("Close");
}

}  // namespace game
