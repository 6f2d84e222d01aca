#pragma once
// What must hold for the rich-text parse and layout of ANY input, shared by the randomized test
// and the fuzz entry point (RichTextFuzz.cpp).
#include <string>
#include <string_view>

namespace uitest {

// Parses and lays out `text`; returns an empty string when every property holds, else a
// description of the first one that does not.
std::string CheckRichText(std::string_view text);

} // namespace uitest
