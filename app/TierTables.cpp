/*
 * Turns the tier files into shared read-only tables and hands them over only as a complete set.
 * Faults met while reading values gather in the document, which is checked once after the loop
 * instead of at each value.
 */
#include "app/TierTables.h"

#include "engine/data/Document.h"

#include <limits>

namespace harvest {

std::shared_ptr<const TierData> LoadTierTable(const std::string& path, std::string* error) {
    engine::data::Document document = engine::data::Document::Load(path);
    engine::data::Node root = document.Root();
    auto table = std::make_shared<TierData>();
    const engine::data::Node tiers = root["tiers"];
    // Only a document that loaded is checked, so an unreadable file is not also reported as
    // lacking tiers. An empty array gets the "expected" message, an absent key the "missing" one.
    if (document.Ok() && (!tiers.IsArray() || tiers.Size() == 0)) {
        tiers.Report(tiers.Exists() ? "expected an array of at least one tier {\"price\": P, \"value\": V}"
                                    : "missing (expected an array of tiers)");
    }
    for (engine::data::Node tier : tiers) {
        Tier row;
        row.Price = tier["price"].Int(0, std::numeric_limits<std::int32_t>::max());
        row.Value = tier["value"].Float();
        table->TierDataList.push_back(row);
    }
    table->m_TotalLevels = static_cast<std::uint32_t>(table->TierDataList.size());
    // Rows read from faulty values may already be in the table; returning null here discards them.
    if (!document.Ok()) {
        if (error) {
            *error = document.FirstError();
        }
        return nullptr;
    }
    return table;
}

bool LoadTierTables(const std::string& root, TierTables& tables, std::string* error) {
    // Filled locally first, so the caller's tables stay untouched when a later file fails.
    TierTables read;
    read.length = LoadTierTable(root + "/" + TierTables::LENGTH_FILE, error);
    if (!read.length) {
        return false;
    }
    read.size = LoadTierTable(root + "/" + TierTables::SIZE_FILE, error);
    if (!read.size) {
        return false;
    }
    read.energy = LoadTierTable(root + "/" + TierTables::ENERGY_FILE, error);
    if (!read.energy) {
        return false;
    }
    tables = std::move(read);
    return true;
}

} // namespace harvest
