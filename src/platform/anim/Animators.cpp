#include "anim/Animators.h"

#include "anim/Animator.h"

namespace platform {

void Animators::Add(Animator& a) {
    if (a.slot_ != static_cast<std::size_t>(-1)) return;
    a.slot_ = list_.size();
    list_.push_back(&a);
}

void Animators::Remove(Animator& a) {
    if (a.slot_ == static_cast<std::size_t>(-1)) return;
    list_[a.slot_] = nullptr;
    a.slot_ = static_cast<std::size_t>(-1);
    ++holes_;
}

void Animators::Step(float dt) {
    // Index loops that read the size each time: an animator switched on by a clip event joins in.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (Animator* a = list_[i]) a->Advance(dt);
    }
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (Animator* a = list_[i]) a->RunIk();
    }
    Compact();
}

void Animators::Compact() {
    if (holes_ == 0) return;
    std::size_t w = 0;
    for (Animator* a : list_) {
        if (!a) continue;
        a->slot_ = w;
        list_[w++] = a;
    }
    list_.resize(w);
    holes_ = 0;
}

}  // namespace platform
