#include "Walkthrough.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace campus {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// A whole number that fits an int. get<int>() would truncate a fraction and is undefined for a number
// past int's range.
int WholeNumber(const Json& v, const std::string& where) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    bool fits = false;
    if (v.is_number_unsigned()) {
        fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
    } else if (v.is_number_integer()) {
        fits = v.get<std::int64_t>() >= kMin && v.get<std::int64_t>() <= kMax;
    }
    if (!fits) Fail(where, "takes a whole number, got " + v.dump());
    return v.get<int>();
}

WalkStep ParseStep(const Json& j, const std::string& where) {
    if (!j.is_object() || j.empty()) Fail(where, "a step is an object such as {\"walkTo\": \"path\"}");
    WalkStep s;
    s.where = where;
    s.seconds = 60;
    const auto str = [&](const char* key) {
        if (!j.at(key).is_string()) Fail(where, std::string("\"") + key + "\" takes a string");
        return j.at(key).get<std::string>();
    };
    if (j.contains("walkTo")) {
        s.kind = WalkStep::Kind::WalkTo;
        s.target = str("walkTo");
    } else if (j.contains("click")) {
        s.kind = WalkStep::Kind::Click;
        s.target = str("click");
        s.seconds = 30;
    } else if (j.contains("hold")) {
        s.kind = WalkStep::Kind::Hold;
        s.target = str("hold");
    } else if (j.contains("release")) {
        s.kind = WalkStep::Kind::Release;
        s.target = str("release");
    } else if (j.contains("wait")) {
        s.kind = WalkStep::Kind::Wait;
        if (!j.at("wait").is_number() || j.at("wait").get<double>() < 0)
            Fail(where, "\"wait\" takes seconds");
        s.seconds = j.at("wait").get<double>();
    } else if (j.contains("expectLog")) {
        s.kind = WalkStep::Kind::ExpectLog;
        s.target = str("expectLog");
    } else if (j.contains("expectText")) {
        s.kind = WalkStep::Kind::ExpectText;
        s.target = str("expectText");
        if (!j.contains("text") || !j.at("text").is_string()) Fail(where, "\"expectText\" needs \"text\"");
        s.text = j.at("text").get<std::string>();
    } else if (j.contains("expectActive")) {
        s.kind = WalkStep::Kind::ExpectActive;
        s.target = str("expectActive");
    } else {
        Fail(where, "unknown step " + j.dump());
    }
    if (j.contains("timeout")) {
        if (!j.at("timeout").is_number() || j.at("timeout").get<double>() <= 0)
            Fail(where, "bad \"timeout\"");
        s.seconds = j.at("timeout").get<double>();
    }
    if (j.contains("value")) {
        if (!j.at("value").is_number()) Fail(where, "\"value\" takes a number");
        s.value = j.at("value").get<float>();
    }
    if (j.contains("radius")) {
        if (!j.at("radius").is_number() || j.at("radius").get<float>() <= 0) Fail(where, "bad \"radius\"");
        s.radius = j.at("radius").get<float>();
    }
    return s;
}

}  // namespace

Walkthrough Walkthrough::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the walkthrough");
    Json j;
    try {
        j = Json::parse(in);
    } catch (const Json::exception& e) {  // malformed text, and numbers too large for a double
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    const std::string name = file.filename().string();
    Walkthrough w;
    try {
        w.mode = WholeNumber(j.at("mode"), name + ":/mode");
        w.level = WholeNumber(j.at("level"), name + ":/level");
        const Json& paths = j.at("paths");
        for (std::size_t p = 0; p < paths.size(); ++p) {
            const std::string where = name + ":/paths/" + std::to_string(p);
            WalkPath path;
            path.name = paths[p].at("name").get<std::string>();
            path.expect = paths[p].at("expect").get<std::string>();
            if (path.expect != "complete" && path.expect != "fail") {
                Fail(where + "/expect", "must be \"complete\" or \"fail\"");
            }
            const Json& steps = paths[p].at("steps");
            for (std::size_t s = 0; s < steps.size(); ++s) {
                path.steps.push_back(ParseStep(steps[s], where + "/steps/" + std::to_string(s)));
            }
            w.paths.push_back(std::move(path));
        }
    } catch (const Json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (w.paths.empty()) throw std::runtime_error(file.string() + ": no paths");
    return w;
}

std::filesystem::path Walkthrough::FileFor(const std::filesystem::path& contentDir, int mode, int level) {
    return contentDir / "walkthroughs" /
           ("mode" + std::to_string(mode) + "_level" + std::to_string(level + 1) + ".json");
}

const WalkPath* Walkthrough::Find(const std::optional<std::string>& name) const {
    if (!name) return &paths.front();
    for (const auto& p : paths) {
        if (p.name == *name) return &p;
    }
    return nullptr;
}

}  // namespace campus
