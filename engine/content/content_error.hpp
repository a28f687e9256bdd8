#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in a content file: names the file (relative to the content folder), the object
// path inside it and the field, so that whoever edits the file can find the spot.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string objectPath, std::string field, std::string message);

    const std::string& file() const { return _file; }
    const std::string& objectPath() const { return _objectPath; }
    const std::string& field() const { return _field; }
    const std::string& message() const { return _message; }

private:
    std::string _file;
    std::string _objectPath;
    std::string _field;
    std::string _message;
};

}  // namespace engine
