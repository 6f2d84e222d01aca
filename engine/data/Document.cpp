#include "engine/data/Document.h"

#include "engine/base/Assert.h"
#include "engine/base/Errors.h"
#include "engine/data/Files.h"
#include "engine/data/detail/DocumentState.h"

#include <fmt/format.h>

#include <utility>

namespace engine::data {
namespace {

using Json = nlohmann::ordered_json;

// Listens to a second parse of text that failed, only to learn where and why: the
// non-throwing parse says that it failed and nothing more.
class ErrorCatcher final : public nlohmann::json_sax<Json> {
public:
    std::size_t position = 0; // bytes read when the parser gave up
    std::string message;      // the parser's exception text, never thrown
    bool failed = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t bytesRead, const std::string&,
                     const nlohmann::detail::exception& error) override {
        failed = true;
        position = bytesRead;
        message = error.what();
        return false;
    }
};

// The parser's text without its exception id and without its own position, which counts
// bytes and, after a line break, can say "column 0":
// "[json.exception.parse_error.101] parse error at line 3, column 1: syntax error …"
// becomes "syntax error …".
std::string ParserSaid(const std::string& what) {
    std::string_view text = what;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("] ");
        if (close != std::string_view::npos) {
            text.remove_prefix(close + 2);
        }
    }
    constexpr std::string_view PARSE_ERROR = "parse error";
    if (text.substr(0, PARSE_ERROR.size()) == PARSE_ERROR) {
        const std::size_t colon = text.find(": ");
        if (colon != std::string_view::npos) {
            text.remove_prefix(colon + 2);
        }
    }
    return std::string(text);
}

// Line and column (both from 1, the column in characters, not bytes) of the character the
// parser stopped at: the last one it read, or the end of the text.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t bytesRead) {
    const std::size_t at = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // not a UTF-8 continuation byte
            ++column;
        }
    }
    return {line, column};
}

} // namespace

Document::Document(std::unique_ptr<detail::DocumentState> state) : _state(std::move(state)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Parse(std::string_view text, std::string fileName) {
    auto state = std::make_unique<detail::DocumentState>();
    state->fileName = std::move(fileName);
    const char* begin = text.empty() ? "" : text.data(); // an empty view may hold no pointer
    const char* end = begin + text.size();
    state->root = Json::parse(begin, end, nullptr, false);
    if (state->root.is_discarded()) {
        state->root = nullptr;
        ErrorCatcher catcher;
        Json::sax_parse(begin, end, &catcher);
        if (catcher.failed) {
            const auto [line, column] = LineAndColumn(text, catcher.position);
            state->AddError(fmt::format("{}: line {}, column {}: {}", state->fileName, line, column,
                                        ParserSaid(catcher.message)));
        } else {
            state->AddError(fmt::format("{}: not valid JSON", state->fileName));
        }
    } else {
        state->parsed = true;
    }
    return Document(std::move(state));
}

Document Document::Load(const std::string& path) {
    std::string text;
    std::vector<std::string> errors;
    if (!ReadFile(path, &text, &errors)) {
        auto state = std::make_unique<detail::DocumentState>();
        state->fileName = path;
        state->AddError(std::move(errors.front()));
        return Document(std::move(state));
    }
    return Parse(text, path);
}

const detail::DocumentState& Document::State() const {
    ENGINE_ASSERT(_state, "this Document was moved from");
    return *_state;
}

Node Document::Root() {
    ENGINE_ASSERT(_state, "this Document was moved from");
    return Node(_state.get(), _state->parsed ? &_state->root : nullptr, "(root)",
                _state->parsed ? Node::State::Present : Node::State::Silent);
}

bool Document::Ok() const {
    return State().errors.empty();
}
const std::vector<std::string>& Document::Errors() const {
    return State().errors;
}
std::string Document::FirstError() const {
    return Ok() ? std::string() : State().errors.front();
}
void Document::AppendErrorsTo(std::vector<std::string>* errors) const {
    AppendErrors(errors, State().errors);
}
const std::string& Document::FileName() const {
    return State().fileName;
}

} // namespace engine::data
