#pragma once
#include <cstddef>
#include <vector>

namespace platform {

class Animator;

// The engine's animator pass, run after LateUpdate: every live animator advances and poses its
// rig, then every one runs its IK pass, so IK can aim at another character's posed bones.
class Animators {
  public:
    void Add(Animator& a);
    void Remove(Animator& a);
    void Step(float dt);
    std::size_t Count() const { return list_.size() - holes_; }

  private:
    void Compact();
    // Holes, not erases: an animator may be switched off by a clip event while the list is walked.
    std::vector<Animator*> list_;
    std::size_t holes_ = 0;
};

}  // namespace platform
