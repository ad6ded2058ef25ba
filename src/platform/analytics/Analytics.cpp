#include "analytics/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace platform {
namespace {
struct AnalyticsState {
    bool initialized = false;
    std::vector<Analytics::Record> records;
    std::filesystem::path outputPath;
    std::ofstream output;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void Keep(Analytics::Record record) {
    AnalyticsState& s = State();
    if (s.output.is_open()) {
        // Ordered keys, so the lines read in the same order as the record.
        nlohmann::ordered_json line = {
            {"kind", record.kind},       {"name", record.name},     {"status", record.status},
            {"value", nullptr},          {"action", record.action}, {"adType", record.adType},
            {"network", record.network},
        };
        if (record.value) line["value"] = *record.value;
        s.output << line.dump() << '\n';
        s.output.flush();
        if (!s.output) {
            Log::Error("Analytics: cannot write " + s.outputPath.string());
            s.output.close();
        }
    }
    s.records.push_back(std::move(record));
}
}  // namespace

void Analytics::Initialize() {
    State().initialized = true;
}
bool Analytics::initialized() {
    return State().initialized;
}

void Analytics::ProgressionEvent(Progression status, const std::string& name) {
    Record r;
    r.kind = "progression";
    r.name = name;
    r.status = static_cast<int>(status);
    Keep(std::move(r));
}

void Analytics::DesignEvent(const std::string& name) {
    Record r;
    r.kind = "design";
    r.name = name;
    Keep(std::move(r));
}

void Analytics::DesignEvent(const std::string& name, float value) {
    Record r;
    r.kind = "design";
    r.name = name;
    r.value = value;
    Keep(std::move(r));
}

void Analytics::AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement) {
    Record r;
    r.kind = "ad";
    r.name = placement;
    r.action = action;
    r.adType = adType;
    r.network = network;
    Keep(std::move(r));
}

const std::vector<Analytics::Record>& Analytics::Records() {
    return State().records;
}

void Analytics::Clear() {
    State().records.clear();
}

void Analytics::Reset() {
    SetOutputFile({});
    AnalyticsState& s = State();
    s.records.clear();
    s.initialized = false;
}

void Analytics::SetOutputFile(const std::filesystem::path& path) {
    AnalyticsState& s = State();
    if (s.output.is_open()) s.output.close();
    s.output.clear();
    s.outputPath = path;
    if (path.empty()) return;
    s.output.open(path, std::ios::out | std::ios::app);
    if (!s.output) Log::Error("Analytics: cannot write " + path.string());
}

}  // namespace platform
