/*
 * Records analytics events in memory and, while a file is open, as one JSON line each. The event
 * methods fill in only the fields of their kind and hand the record to Keep, which does the
 * writing and the storing. SetOutputFile may be called at any time and affects later events only.
 */
#include "analytics/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace platform {

void Analytics::Keep(Record record) {
    if (output_.is_open()) {
        // Ordered keys, so the lines read in the same order as the record.
        nlohmann::ordered_json line = {
            {"kind", record.kind},       {"name", record.name},     {"status", record.status},
            {"value", nullptr},          {"action", record.action}, {"adType", record.adType},
            {"network", record.network},
        };
        if (record.value) line["value"] = *record.value;
        output_ << line.dump() << '\n';
        output_.flush();
        // After a failed write the file is closed, so the error is logged once and later events
        // are kept in memory alone.
        if (!output_) {
            Log::Error("Analytics: cannot write " + outputPath_.string());
            output_.close();
        }
    }
    // Comes last because the record is moved from; the line above needs its fields intact.
    records_.push_back(std::move(record));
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

void Analytics::SetOutputFile(const std::filesystem::path& path) {
    if (output_.is_open()) output_.close();
    output_.clear();
    outputPath_ = path;
    if (path.empty()) return;
    // Opened for appending, so lines from an earlier run stay in front of the new ones.
    output_.open(path, std::ios::out | std::ios::app);
    if (!output_) Log::Error("Analytics: cannot write " + path.string());
}

}  // namespace platform
