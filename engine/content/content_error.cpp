/*
 * Builds the text of a content fault while keeping its parts readable on their own.
 */
#include "engine/content/content_error.hpp"

namespace engine {
namespace {

// Empty parts are left out: file "build.json", no object path and field "scenes[2]" give
// "build.json: scenes[2]: " and the message.
std::string Compose(const std::string& file, const std::string& objectPath, const std::string& field,
                    const std::string& message) {
    std::string text = file.empty() ? std::string("<content>") : file;
    if (!objectPath.empty()) text += ": " + objectPath;
    if (!field.empty()) text += ": " + field;
    return text + ": " + message;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
ContentError::ContentError(std::string file, std::string objectPath, std::string field, std::string message)
    : std::runtime_error(Compose(file, objectPath, field, message)),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _message(std::move(message)) {}

}  // namespace engine
