// The failures that the window layer reports.
#pragma once

#include <exception>
#include <string>

// The root of the failures that the layer raises and that the message loop shows in the error box.
// The program's own code raises none.
class Exception : public std::exception {
public:
    explicit Exception(std::string Message) : Message_(std::move(Message)) {}

    const std::string& Message() const noexcept { return Message_; }
    const char* what() const noexcept override { return Message_.c_str(); }

private:
    std::string Message_;
};

// The silent failure: it ends the running handler, and the message loop drops it without a box.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
