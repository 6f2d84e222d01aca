/*
 * Turns the parsed level list into LevelData objects in file order, recording faults in the
 * document and reading on, so one pass can report several.
 */
#include "game/core/LevelCollection.h"

#include "engine/core/Template.h"
#include "engine/data/Document.h"

#include <fmt/format.h>

namespace Pelloria::Level {

std::shared_ptr<LevelCollection> LevelCollection::Read(engine::data::Document& document) {
    auto collection = std::make_shared<LevelCollection>();
    engine::data::Node levels = document.Root()["levels"];
    for (engine::data::Node level : levels) { // a missing or mistyped list is reported here
        engine::data::Node environment = level["environment"];
        std::string name = environment.String();
        // Only a real string is looked up, so a value of another type is not reported as an
        // unregistered template.
        if (environment.IsString() && !engine::Templates::Has(name)) {
            environment.Report(fmt::format("expected the name of a registered template, found \"{}\"", name));
        }
        collection->m_LevelList.push_back(std::make_shared<LevelData>(std::move(name)));
    }
    // The array check keeps a missing list from being reported as an empty one.
    if (levels.IsArray() && levels.Size() == 0) {
        levels.Report("expected at least one level, found an empty list");
    }
    // Faulty levels were added to the list too, so a single recorded fault discards the whole
    // collection.
    return document.Ok() ? collection : nullptr;
}

std::shared_ptr<LevelCollection> LevelCollection::Load(const std::string& path,
                                                       std::vector<std::string>* errors) {
    engine::data::Document document = engine::data::Document::Load(path);
    std::shared_ptr<LevelCollection> collection = Read(document);
    document.AppendErrorsTo(errors);
    return collection;
}

} // namespace Pelloria::Level
