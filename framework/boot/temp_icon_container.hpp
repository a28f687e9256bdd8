#pragma once

#include <string>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

namespace Quorvanta::Lite::Build {

// A settings asset holding a temporary icon texture. No code of the game reads it.
class TempIconContainer : public engine::Asset {
    TROWEL_REFLECTED;

public:
    const std::string& TempIcon() const { return _tempIcon; }

private:
    std::string _tempIcon;  // content path of the texture; empty for none
};

}  // namespace Quorvanta::Lite::Build
