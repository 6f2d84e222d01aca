#pragma once
// Document: one designer-edited data file (game settings, level catalogue, layouts, tier tables,
// sound recipes), parsed as JSON and read through Nodes (see Node.h).
//
// Every fault is collected as one line of text, ready to show:
//   assets/levels/catalogue.json: levels[3].rows: expected an integer from 1 to 20, found "abc"
//   assets/game.json: arm.speed: missing (expected a number)
//   assets/game.json: line 12, column 5: syntax error while parsing object - unexpected '}'; …
//   assets/x.json: cannot read the file (No such file or directory)
//
// Document DOES: read and parse the whole file at once; keep every error, the first one first.
// Document DOES NOT: throw; stop at the first error (a read after a failure still runs and
//   returns a neutral value); fall back to made-up values. The caller decides what a failed
//   document means, which at start-up is: show FirstError() and stop.
#include "engine/data/Node.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::data {

class Document {
public:
    // Reads and parses the file; `path` names it in messages. A file that cannot be read or
    // parsed gives a failed document whose Root() reads nothing.
    static Document Load(const std::string& path);
    // Parses text that came from elsewhere; `fileName` names it in messages.
    static Document Parse(std::string_view text, std::string fileName);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // The whole file. Nodes stay valid while the document exists, also across a move.
    Node Root();

    bool Ok() const; // no error so far; check after reading everything you need
    const std::vector<std::string>& Errors() const;
    std::string FirstError() const; // "" while Ok()
    // Appends every error to *errors (nothing for nullptr), for loaders that report the way the
    // game's loaders do: `bool Load(..., std::vector<std::string>* errors)`.
    void AppendErrorsTo(std::vector<std::string>* errors) const;
    const std::string& FileName() const;

private:
    explicit Document(std::unique_ptr<detail::DocumentState> state);
    const detail::DocumentState& State() const;

    std::unique_ptr<detail::DocumentState> _state;
};

} // namespace engine::data
