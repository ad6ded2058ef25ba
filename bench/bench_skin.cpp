// Skinning on the CPU side: the joint matrices of 50 people (23 joints each) worked out from their
// posed scene transforms, as the renderer does once a frame per skeleton, against the same joints'
// bare matrix products over flat arrays. The counters give the ratio (subject / peer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "core/Engine.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "render/JointMatrices.h"
#include "support/Paired.h"

namespace {

using platform::Quat;
using platform::Vec3;

constexpr int kPeople = 50;

// A humanoid skeleton's shape: parent index and offset from it (as the people are built).
struct JointShape {
    int parent;
    Vec3 at;
};
std::vector<JointShape> Skeleton() {
    std::vector<JointShape> s = {
        {-1, {0, 0.9f, 0}}, {0, {0, 0.1f, 0}}, {1, {0, 0.22f, 0}}, {2, {0, 0.19f, 0}}, {3, {0, 0.06f, 0}}};
    for (const float x : {-1.0f, 1.0f}) {
        const int arm = static_cast<int>(s.size());
        s.push_back({2, {0.2f * x, 0.15f, 0}});
        s.push_back({arm, {0, -0.27f, 0}});
        s.push_back({arm + 1, {0, -0.25f, 0}});
        s.push_back({arm + 2, {0, -0.075f, 0}});
        s.push_back({arm + 2, {-0.03f * x, -0.02f, 0.03f}});
        const int leg = static_cast<int>(s.size());
        s.push_back({0, {0.095f * x, -0.04f, 0}});
        s.push_back({leg, {0, -0.42f, 0}});
        s.push_back({leg + 1, {0, -0.38f, 0}});
        s.push_back({leg + 2, {0, -0.05f, 0.12f}});
    }
    return s;
}

// The pose of joint j at frame f: every joint turns a little, as a walk turns them.
Quat PoseOf(std::size_t j, int f) {
    const float a = 0.3f * std::sin(0.1f * static_cast<float>(f) + static_cast<float>(j));
    return glm::angleAxis(a, glm::normalize(Vec3(1, 0.2f * static_cast<float>(j % 3), 0.1f)));
}

struct People {
    platform::Engine engine;
    std::vector<JointShape> shape = Skeleton();
    std::vector<glm::mat4> inverseBind;
    std::vector<std::vector<platform::Transform*>> joints;
    std::vector<glm::mat4> out = std::vector<glm::mat4>(shape.size());
    int frame = 0;

    People() {
        std::vector<Vec3> bind(shape.size());
        for (std::size_t j = 0; j < shape.size(); ++j) {
            bind[j] = shape[j].at +
                      (shape[j].parent >= 0 ? bind[static_cast<std::size_t>(shape[j].parent)] : Vec3(0));
            inverseBind.push_back(glm::translate(glm::mat4(1.0f), -bind[j]));
        }
        for (int p = 0; p < kPeople; ++p) {
            platform::SceneObject& person = engine.CreateObject("Person" + std::to_string(p));
            person.transform().localPosition =
                Vec3(static_cast<float>(p % 10), 0, static_cast<float>(p / 10));
            std::vector<platform::SceneObject*> objects;
            std::vector<platform::Transform*> ts;
            for (std::size_t j = 0; j < shape.size(); ++j) {
                platform::SceneObject& parent =
                    shape[j].parent < 0 ? person : *objects[static_cast<std::size_t>(shape[j].parent)];
                platform::SceneObject& o = parent.CreateChild("J" + std::to_string(j));
                o.transform().localPosition = shape[j].at;
                objects.push_back(&o);
                ts.push_back(&o.transform());
            }
            joints.push_back(std::move(ts));
        }
    }
    // What the animator leaves each frame (every joint turned), then the renderer's joint matrices.
    void Frame() {
        ++frame;
        for (auto& person : joints) {
            for (std::size_t j = 0; j < person.size(); ++j) person[j]->localRotation = PoseOf(j, frame);
            platform::ComputeJointMatrices(person.data(), inverseBind.data(), person.size(), out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
};

// The same joints' products over flat arrays: world = parent's world × local, times the inverse bind.
struct Bare {
    const People& people;
    std::vector<Vec3> origin = std::vector<Vec3>(kPeople);
    std::vector<Quat> rotation = std::vector<Quat>(people.shape.size() * kPeople);
    std::vector<glm::mat4> world = std::vector<glm::mat4>(people.shape.size());
    std::vector<glm::mat4> out = std::vector<glm::mat4>(people.shape.size());
    int frame = 0;

    explicit Bare(const People& p) : people(p) {
        for (int i = 0; i < kPeople; ++i)
            origin[static_cast<std::size_t>(i)] =
                Vec3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10));
    }
    void Frame() {
        ++frame;
        const std::size_t n = people.shape.size();
        for (std::size_t p = 0; p < static_cast<std::size_t>(kPeople); ++p) {
            Quat* r = &rotation[p * n];
            for (std::size_t j = 0; j < n; ++j) r[j] = PoseOf(j, frame);
            const glm::mat4 root = glm::translate(glm::mat4(1.0f), origin[p]);
            for (std::size_t j = 0; j < n; ++j) {
                glm::mat4 local = glm::mat4_cast(r[j]);
                local[3] = glm::vec4(people.shape[j].at, 1.0f);
                const int parent = people.shape[j].parent;
                world[j] = (parent < 0 ? root : world[static_cast<std::size_t>(parent)]) * local;
                out[j] = world[j] * people.inverseBind[j];
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
};

void BM_JointMatrices50People_vs_BareProducts(benchmark::State& state) {
    People people;
    Bare bare(people);
    bench_support::Compare(
        state, 20, [&] { people.Frame(); }, [&] { bare.Frame(); });
    state.counters["people"] = kPeople;
    state.counters["joints"] = static_cast<double>(people.shape.size());
}
BENCHMARK(BM_JointMatrices50People_vs_BareProducts)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
