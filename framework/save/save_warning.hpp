#pragma once

#include <string>

#include "engine/core/engine.hpp"

namespace Quorvanta::Lite::Utils {

// What the player is told about the save: the stores of a running engine report every write
// here, so the window can show a warning while progress is not reaching the disk and a run
// can end with an error when any write failed. Reached through the engine
// (GetSubsystem<SaveWarning>()); lives as long as it.
class SaveWarning : public engine::Subsystem {
public:
    explicit SaveWarning(engine::Engine&) {}

    void WriteFailed(const std::string& reason);
    void WriteSucceeded();

    // Failed writes since the engine started.
    int failedWrites() const { return _failedWrites; }
    const std::string& lastFailure() const { return _lastFailure; }
    // The warning to show while the last write failed; empty once a write lands again.
    std::string Text() const;

    // The running engine's instance, or null without one.
    static SaveWarning* Current();

private:
    int _failedWrites = 0;
    bool _failing = false;
    std::string _lastFailure;
};

}  // namespace Quorvanta::Lite::Utils
