#include "store/StoreSalvage.h"

#include "store/SqliteDatabase.h"
#include "store/StoreFault.h"

#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace platform {
namespace {

// How many row ids past an unreadable page are tried one by one. A page of the table holds a few
// hundred rows at most, so this steps over several damaged pages and still ends within a second.
constexpr std::int64_t kMaxProbes = 100000;

std::optional<SalvagedRow> RowFrom(const SqliteStatement& s) {
    // Keys we wrote are text; values are an integer, a real or text. Anything else is damage.
    if (s.ColumnType(1) != SqliteType::Text) return std::nullopt;
    switch (s.ColumnType(2)) {
        case SqliteType::Integer:
            return SalvagedRow{s.ColumnText(1), s.ColumnInt64(2)};
        case SqliteType::Real:
            return SalvagedRow{s.ColumnText(1), s.ColumnDouble(2)};
        case SqliteType::Text:
            return SalvagedRow{s.ColumnText(1), s.ColumnText(2)};
        default:
            return std::nullopt;
    }
}

// Scans the table in row id order. NOT INDEXED keeps the key index, which may be the damaged part,
// out of the plan. A row id of a later insert is larger, so the map keeps the latest value of a key.
std::map<std::string, SalvagedRow> Scan(SqliteDatabase& db) {
    SqliteStatement scan =
        db.Prepare("SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid");
    std::map<std::string, SalvagedRow> rows;
    // Row ids sqlite assigns start at 1.
    std::int64_t after = 0;
    std::int64_t probes = 0;
    for (;;) {
        try {
            SqliteResetGuard reset(scan);
            scan.BindInt64(1, after);
            while (scan.Step()) {
                after = scan.ColumnInt64(0);
                if (auto row = RowFrom(scan)) {
                    std::string key = row->key;
                    rows.insert_or_assign(std::move(key), std::move(*row));
                }
            }
            return rows;
        } catch (const SqliteError&) {
            // The page holding the next row cannot be read: try the row id after it.
            if (after == std::numeric_limits<std::int64_t>::max() || ++probes > kMaxProbes) return rows;
            ++after;
        }
    }
}

}  // namespace

std::vector<SalvagedRow> SalvageRows(const std::filesystem::path& path) {
    std::map<std::string, SalvagedRow> rows;
    // Only a regular file is read: opening a FIFO to read it would wait forever.
    if (NotARegularFile(path)) return {};
    for (const bool fileOnly : {false, true}) {
        try {
            // The same kind of connection the failed open used, so the log is read the same way; a
            // read-only one can spin for seconds on a shared-memory file it may not rebuild.
            SqliteDatabase db = fileOnly ? SqliteDatabase::OpenFileOnly(path) : SqliteDatabase::Open(path);
            if (!fileOnly) db.SetCheckpointOnClose(false);
            // A file cut short (its header counts pages it no longer has) is refused as a whole
            // unless the schema is writable; then the pages still there can be read. Nothing is
            // written through this connection.
            db.Execute("PRAGMA writable_schema=ON");
            rows = Scan(db);
            break;
        } catch (const SqliteError&) {
            // Not even the table could be reached this way; the file alone may still be readable.
        }
    }
    std::vector<SalvagedRow> result;
    result.reserve(rows.size());
    for (auto& [key, row] : rows) result.push_back(std::move(row));
    return result;
}

}  // namespace platform
