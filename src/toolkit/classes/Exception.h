#pragma once
#include <stdexcept>
#include <string>

namespace toolkit {

// The base of every error this system raises on purpose; its text is what the standard error box shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A stored window description that cannot be read.
class EDescriptionError : public Exception {
public:
    using Exception::Exception;
};

// A property given a value of the wrong kind, or a class or component that does not exist.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

} // namespace toolkit
