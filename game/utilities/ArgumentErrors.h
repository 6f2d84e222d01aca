#pragma once
// The argument errors that a few framework utilities raise, each carrying the name of the
// offending parameter beside its message. They are the only exceptions the studio framework
// throws; a caller inside the frame loop catches them (or never passes bad arguments).
//
//   ArgumentNullError        : std::invalid_argument  a required object is missing; what() is
//                                                     "<parameter> is missing"
//   ArgumentOutOfRangeError  : std::out_of_range      a value outside what the parameter takes;
//                                                     what() is the given message
#include <stdexcept>
#include <string>

namespace Corvane::Utilities {

class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(std::string paramName)
        : std::invalid_argument(paramName + " is missing"), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

} // namespace Corvane::Utilities
