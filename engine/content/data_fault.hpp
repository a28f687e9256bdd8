#pragma once

#include <string>
#include <vector>

namespace engine {

// A breach of a game data rule found by the content check: the field and what is wrong.
struct DataFault {
    std::string field;
    std::string message;
};

using DataFaults = std::vector<DataFault>;

}  // namespace engine
