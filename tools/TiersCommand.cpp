// tiers OUT.json: an upgrade's tier table generated (TierData::Update) and written with its inputs.
//
//     {
//       "generator": {"totalLevels": 100, "startPrice": 0, "endPrice": 9999, "startValue": 1,
//                     "endValue": 1000, "allowFloatValue": true,
//                     "priceScale": [[0, 0, 1, 1], [1, 1, 1, 1]], "valueScale": [...]},
//       "tiers": [{"price": 0, "value": 1}, {"price": 100, "value": 11.09}, ...]
//     }
//
// A curve is its keys, each [time, value, inTangent, outTangent].
#include "game/utilities/DataLimits.h"
#include "tools/Author.h"
#include "tools/Commands.h"

#include "game/economy/TierData.h"

#include "engine/data/Document.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <filesystem>
#include <limits>

namespace HarvestAuthor {
namespace {

using engine::data::Node;

constexpr long long MAX_TIERS = Corvane::Utilities::DataLimits::MAX_TIERS; // what the game reads
// The fields are unsigned 32-bit, but Node::Int is given its bounds as int, so the signed maximum
// is the most that can be asked for.
constexpr long long MAX_AMOUNT = std::numeric_limits<std::int32_t>::max();
constexpr long long MAX_VALUE = static_cast<long long>(Corvane::Utilities::DataLimits::MAX_TIER_VALUE);

// A float as the shortest decimal that reads back as the same float.
double Shortest(float value) {
    // Widening the float directly would bring its binary error into the file: 0.1f would be
    // written as 0.10000000149011612. Through text it becomes "0.1" and then the double 0.1.
    return std::stod(fmt::format("{}", value));
}

// The order of the four numbers must match the one ReadCurve takes them in, or a regenerated table
// would get a different curve.
nlohmann::ordered_json CurveToJson(const engine::AnimationCurve& curve) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const engine::Keyframe& key : curve.Keys()) {
        keys.push_back(
            {Shortest(key.time), Shortest(key.value), Shortest(key.inTangent), Shortest(key.outTangent)});
    }
    return keys;
}

// A missing key leaves the field at its default. `most` is narrowed to int, so a caller must not
// pass more than MAX_AMOUNT.
void ReadAmount(const Node& generator, const char* key, std::uint32_t& field, long long most = MAX_AMOUNT) {
    if (generator.Has(key)) {
        field = static_cast<std::uint32_t>(generator[key].Int(0, static_cast<int>(most)));
    }
}

void ReadCurve(const Node& generator, const char* key, engine::AnimationCurve& field) {
    if (!generator.Has(key)) {
        return;
    }
    const Node keys = generator[key];
    // An empty array is refused along with other types, so a stored curve has at least one key.
    if (!keys.IsArray() || keys.Size() == 0) {
        keys.Report("expected a curve: an array of keys [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<engine::Keyframe> read;
    for (const Node k : keys) {
        const std::vector<float> numbers = k.Floats();
        // The count is complained of just for arrays, which keeps a key of another type from being
        // described by a number count. A key [0, 0, 1] gives "found 3 numbers".
        if (k.IsArray() && numbers.size() != 4) {
            k.Report(fmt::format("expected a key [time, value, inTangent, outTangent], found {} numbers",
                                 numbers.size()));
        }
        if (numbers.size() == 4) {
            read.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
        }
    }
    // After a bad key this curve is shorter than the file's. That does no harm, because the fault
    // is in the document and GenerateTierTable returns before using the data.
    field = engine::AnimationCurve(std::move(read));
}

// The inputs stored with an earlier table, read into `data`.
void ReadGenerator(const Node& root, TierData& data) {
    // A table without stored inputs is accepted, and the defaults in `data` then stand.
    if (!root.Has("generator")) {
        return;
    }
    const Node generator = root["generator"];
    if (!generator.IsObject()) {
        generator.Report("expected an object with the generator's inputs");
        return;
    }
    if (generator.Has("totalLevels")) {
        // The lower bound of 1 matters later: the summary reads the last tier, which an empty
        // table would not have.
        data.m_TotalLevels = static_cast<std::uint32_t>(generator["totalLevels"].Int(1, MAX_TIERS));
    }
    ReadAmount(generator, "startPrice", data.m_StartPrice);
    ReadAmount(generator, "endPrice", data.m_EndPrice);
    ReadAmount(generator, "startValue", data.m_StartValue, MAX_VALUE);
    ReadAmount(generator, "endValue", data.m_EndValue, MAX_VALUE);
    // The current setting is passed as the fallback, so a missing member changes nothing.
    data.m_AllowFloatValue = generator.Bool("allowFloatValue", data.m_AllowFloatValue);
    ReadCurve(generator, "priceScale", data.m_PriceScale);
    ReadCurve(generator, "valueScale", data.m_ValueScale);
}

// The command line's inputs over those of the file; false with console.usageFault set on a bad one.
bool ReadFlags(const CommandLine& line, TierData& data, Console& console) {
    // An absent flag returns true, leaving the field as the file or the defaults set it. False
    // means a flag that is there but bad.
    const auto amount = [&](const char* flag, long long min, long long max, std::uint32_t& field) {
        const auto found = line.values.find(flag);
        if (found == line.values.end()) {
            return true;
        }
        long long value = 0;
        // ParseCount knows the upper bound alone, so the lower one is tested here: "--count 0"
        // parses well and is then refused for being below 1.
        if (!ParseCount(found->second, max, value) || value < min) {
            console.usageFault =
                fmt::format("tiers: --{}: expected a whole number from {} to {}, found \"{}\"", flag, min,
                            max, found->second);
            return false;
        }
        field = static_cast<std::uint32_t>(value);
        return true;
    };
    // The command line offers two ready-made curves from (0, 0) to (1, 1). Other shapes come from
    // the keys stored in the file.
    const auto curve = [&](const char* flag, engine::AnimationCurve& field) {
        const auto found = line.values.find(flag);
        if (found == line.values.end()) {
            return true;
        }
        if (found->second == "linear") {
            field = engine::AnimationCurve::Linear(0, 0, 1, 1);
        } else if (found->second == "ease-in-out") {
            field = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        } else {
            console.usageFault = fmt::format(
                "tiers: --{}: expected \"linear\" or \"ease-in-out\", found \"{}\"", flag, found->second);
            return false;
        }
        return true;
    };
    // Refused because the two tests below would otherwise let --float-values win silently. With
    // neither switch the stored setting is kept.
    if (line.Switch("whole-values") && line.Switch("float-values")) {
        console.usageFault = "tiers: --whole-values and --float-values exclude each other";
        return false;
    }
    if (line.Switch("whole-values")) {
        data.m_AllowFloatValue = false;
    }
    if (line.Switch("float-values")) {
        data.m_AllowFloatValue = true;
    }
    // The chain stops at the first bad flag, so usageFault describes that one. Fields before it
    // have already been changed, which is why `data` must be dropped after a false return.
    return amount("count", 1, MAX_TIERS, data.m_TotalLevels) &&
           amount("start-price", 0, MAX_AMOUNT, data.m_StartPrice) &&
           amount("end-price", 0, MAX_AMOUNT, data.m_EndPrice) &&
           amount("start-value", 0, MAX_VALUE, data.m_StartValue) &&
           amount("end-value", 0, MAX_VALUE, data.m_EndValue) && curve("price-curve", data.m_PriceScale) &&
           curve("value-curve", data.m_ValueScale);
}

} // namespace

// Inputs are layered in three steps: the defaults, then those stored in the file, then the flags.
// With a stored endPrice of 9999, "--end-price 500" gives 500 while the stored start price and
// curves stay. `text` first holds the old file and gets the new table near the end, so it is
// meaningful to the caller just on EXIT_DONE.
int GenerateTierTable(const CommandLine& line, Console& console, std::string& text, std::string& summary) {
    const std::string& path = line.positional.front();
    TierData data;
    if (!ReadFlags(line, data, console)) { // checked first, so a bad flag never waits on the file
        return EXIT_USAGE;
    }
    // The first pass served as a check, so its values are dropped and the layering starts from the
    // defaults.
    data = TierData();

    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    std::error_code ec;
    // With the error code this overload returns false where it would otherwise throw, so a path
    // that can't be examined is handled like a new table.
    if (std::filesystem::exists(path, ec)) { // regenerating: its inputs are the defaults
        if (!ReadLevelFile(path, text, console)) {
            return EXIT_BAD_DATA;
        }
        engine::data::Document document = engine::data::Document::Parse(text, path);
        const Node root = document.Root();
        if (!root.IsObject()) {
            root.Report("expected an object (a tier table)");
        }
        ReadGenerator(root, data);
        if (!document.Ok()) {
            for (const std::string& fault : document.Errors()) {
                fmt::print(console.err, "{}\n", fault);
            }
            return EXIT_BAD_DATA;
        }
        // Parsed again as ordered JSON because this is the object written back: members other than
        // "generator" and "tiers" survive with their order.
        table = nlohmann::ordered_json::parse(text, nullptr, false);
    }
    // The result can be ignored, since ReadFlags fails on the command line alone and the same line
    // passed at the top.
    ReadFlags(line, data, console);
    // Has to follow the last change to the inputs, because the tiers are worked out from them
    // here.
    data.Update();
    // Buying climbs the table one tier at a time, so a tier must not cost less than the one
    // below it (a price curve that falls somewhere, or an end price below the start price).
    for (std::size_t i = 1; i < data.TierDataList.size(); ++i) {
        // Equal prices pass, a drop does not. Prices 0, 100, 90 stop at i = 2 with "tier 2 costing
        // 90 after 100", counting tiers from zero.
        if (data.TierDataList[i].Price < data.TierDataList[i - 1].Price) {
            fmt::print(console.err,
                       "{}: generator.priceScale: expected prices that do not fall, found tier {} "
                       "costing {} after {}\n",
                       path, i, data.TierDataList[i].Price, data.TierDataList[i - 1].Price);
            return EXIT_BAD_DATA;
        }
    }

    // Stores the merged inputs, not those of the old file, so running the command again without
    // flags starts from what produced this table.
    table["generator"] = {{"totalLevels", data.m_TotalLevels},
                          {"startPrice", data.m_StartPrice},
                          {"endPrice", data.m_EndPrice},
                          {"startValue", data.m_StartValue},
                          {"endValue", data.m_EndValue},
                          {"allowFloatValue", data.m_AllowFloatValue},
                          {"priceScale", CurveToJson(data.m_PriceScale)},
                          {"valueScale", CurveToJson(data.m_ValueScale)}};
    nlohmann::ordered_json tiers = nlohmann::ordered_json::array();
    for (const Tier& tier : data.TierDataList) {
        // The price is a whole number and goes in directly, while the value is a float and needs
        // the short form.
        tiers.push_back({{"price", tier.Price}, {"value", Shortest(tier.Value)}});
    }
    table["tiers"] = std::move(tiers);
    text = WriteJson(table);
    // Relies on the table having a tier, which the minimum of 1 in both ReadGenerator and
    // ReadFlags is there to ensure.
    const Tier& last = data.TierDataList.back();
    summary = fmt::format("{}: {} tiers, the last costing {} for {}", path, data.TierDataList.size(),
                          last.Price, last.Value);
    return EXIT_DONE;
}

int TiersCommand(const CommandLine& line, Console& console) {
    std::string text;
    std::string summary;
    // Generating writes nothing to disk, so a bad flag, a bad file or falling prices leave the
    // existing table untouched.
    const int code = GenerateTierTable(line, console, text, summary);
    if (code != EXIT_DONE) {
        return code;
    }
    if (!WriteDataFile(line.positional.front(), text, console)) {
        return EXIT_BAD_DATA;
    }
    // Held back until the write has succeeded, so the summary never announces a table that isn't
    // on disk.
    fmt::print(console.out, "{}\n", summary);
    return EXIT_DONE;
}

} // namespace HarvestAuthor
