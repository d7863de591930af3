// An environment variable set (or unset) for the life of an object, then put
// back as it was: a test leaves the environment as it found it.
#pragma once

#include <cstdlib>
#include <string>

class ScopedVariable {
public:
    // Only keeps the variable's value, for a test that changes it itself.
    explicit ScopedVariable(const char* name) : name_(name) {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        if (hadValue_) old_ = old;
    }
    // Sets it to `value`, or unsets it for nullptr.
    ScopedVariable(const char* name, const char* value) : ScopedVariable(name) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (hadValue_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool hadValue_ = false;
    std::string old_;
};
