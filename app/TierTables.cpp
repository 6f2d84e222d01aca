/*
 * Reads the upgrade tables from JSON and accepts them only as a whole. LoadTierTable lets the
 * document gather every fault it meets and decides once at the end, while LoadTierTables calls it
 * for each file and hands over the set when all three are good.
 */
#include "app/TierTables.h"

#include "engine/data/Document.h"
#include "game/utilities/DataLimits.h"

#include <fmt/format.h>

#include <limits>

namespace harvest {

std::shared_ptr<const TierData> LoadTierTable(const std::string& path, std::vector<std::string>* errors) {
    engine::data::Document document = engine::data::Document::Load(path);
    engine::data::Node root = document.Root();
    auto table = std::make_shared<TierData>();
    const engine::data::Node tiers = root["tiers"];
    // Checked only if the file itself loaded, so an unreadable file does not also report missing
    // tiers.
    if (document.Ok() && (!tiers.IsArray() || tiers.Size() == 0)) {
        tiers.Report(tiers.Exists() ? "expected an array of at least one tier {\"price\": P, \"value\": V}"
                                    : "missing (expected an array of tiers)");
    }
    using Corvane::Utilities::DataLimits;
    if (tiers.IsArray() && tiers.Size() > static_cast<std::size_t>(DataLimits::MAX_TIERS)) {
        tiers.Report(fmt::format("expected at most {} tiers, found {}", DataLimits::MAX_TIERS, tiers.Size()));
    }
    for (engine::data::Node tier : tiers) {
        // Too many tiers were already reported above; stopping here just bounds the work on a
        // table that will be refused.
        if (table->TierDataList.size() >= static_cast<std::size_t>(DataLimits::MAX_TIERS)) {
            break;
        }
        Tier row;
        row.Price = tier["price"].Int(0, std::numeric_limits<std::int32_t>::max());
        row.Value = tier["value"].Float(0.0f, DataLimits::MAX_TIER_VALUE);
        table->TierDataList.push_back(row);
    }
    table->m_TotalLevels = static_cast<std::uint32_t>(table->TierDataList.size());
    // Bad prices and values surface here as well, since the node readers report to the document.
    if (!document.Ok()) {
        document.AppendErrorsTo(errors);
        return nullptr;
    }
    return table;
}

bool LoadTierTables(const std::string& root, TierTables& tables, std::vector<std::string>* errors) {
    TierTables read;
    read.length = LoadTierTable(root + "/" + TierTables::LENGTH_FILE, errors);
    if (!read.length) {
        return false;
    }
    read.size = LoadTierTable(root + "/" + TierTables::SIZE_FILE, errors);
    if (!read.size) {
        return false;
    }
    read.energy = LoadTierTable(root + "/" + TierTables::ENERGY_FILE, errors);
    if (!read.energy) {
        return false;
    }
    // Assigned last, so a failure leaves the caller's tables untouched.
    tables = std::move(read);
    return true;
}

} // namespace harvest
