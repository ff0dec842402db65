#pragma once
// LoadReport: the errors found while reading content, each naming the file, a JSON pointer and
// what was expected. Every error is also written to the debug log as it is found.
#include <string>
#include <vector>

namespace slipway {

struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;
    // A line a reader logged by itself (gathered by --validate) has no file of its own: it is the message.
    std::string ToString() const {
        return file.empty() ? message : file + ":" + (pointer.empty() ? "/" : pointer) + ": " + message;
    }
};

class LoadReport {
public:
    void Add(std::string file, std::string pointer, std::string message);
    const std::vector<LoadError>& Errors() const { return m_errors; }
    bool Ok() const { return m_errors.empty(); }
    void Merge(const LoadReport& other);
    // Route errors to the log as they are added (default) or keep them quiet (validation prints them).
    bool logErrors = true;

private:
    std::vector<LoadError> m_errors;
};

}  // namespace slipway
