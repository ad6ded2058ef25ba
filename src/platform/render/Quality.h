#pragma once
#include <array>
#include <string>

namespace platform {

// How shadow edges are drawn: one sharp look-up a pixel, or a filtered band of look-ups that
// softens the edge (wider at Wide).
enum class ShadowFilter { Hard, Soft, Wide };

// One row of the engine's quality list: what the renderer draws at that level.
struct QualityLevel {
    const char* name;
    bool shadows;
    int shadowResolution;  // shadow map size in texels, 0 without shadows
    ShadowFilter shadowFilter;
    float renderScale;  // fraction of the window's size the scene is drawn at
    int antiAliasing;   // multisample count, 0 or 1 for none
};

inline constexpr int kQualityLevelCount = 6;

// Levels 0 (cheapest) to 5 (finest), fixed data the renderer reads.
const std::array<QualityLevel, kQualityLevelCount>& QualityLevels();

// The quality level in use, owned by the engine. A run starts at the finest level.
class QualitySettings {
  public:
    int level() const { return level_; }
    const QualityLevel& current() const { return QualityLevels()[static_cast<std::size_t>(level_)]; }
    // Switches to `level`; a level outside 0..5 is logged and leaves the setting as it was.
    // `applyExpensiveChanges` says whether costly changes (anti-aliasing, shadow maps) take effect
    // now; the headless engine keeps the flag for the window to read.
    bool SetLevel(int level, bool applyExpensiveChanges = true);
    bool expensiveChangesApplied() const { return expensiveApplied_; }
    int changes() const { return changes_; }

  private:
    int level_ = kQualityLevelCount - 1;
    bool expensiveApplied_ = true;
    int changes_ = 0;
};

}  // namespace platform
