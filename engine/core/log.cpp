/*
 * Sends each line to the console, an optional file and the registered sinks. Info, Warning and
 * Error all go through Write, which reads the one shared LogState that the setters change.
 * LogCapture is built on top as a sink that stores what it receives.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "engine/core/regular_file.hpp"

namespace engine {

namespace {
struct LogState {
    bool console = true;
    LogLevel consoleMinimum = LogLevel::Info;
    std::unique_ptr<std::ofstream> file;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        default:
            return "";
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.console && level >= s.consoleMinimum) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(out);
    }
    if (s.file) {
        *s.file << Prefix(level) << text << '\n';
        s.file->flush();
    }
    // Returns before copying the text into a LogLine when nobody would receive it.
    if (s.sinks.empty()) return;
    const LogLine line{level, std::string(text)};
    // A sink may remove itself: iterate a copy.
    auto sinks = s.sinks;
    // Because of the copy, a sink removed by another during this loop still gets the current line,
    // and one added here starts with the next line.
    for (auto& [id, sink] : sinks) sink(line);
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

void Log::SetConsoleLevel(LogLevel minimum) {
    State().consoleMinimum = minimum;
}

void Log::SetLogFile(const std::string& path) {
    auto& s = State();
    // The old file is closed before the new path is checked, so a refused path leaves no log file
    // and the warning below reaches only the console and sinks.
    s.file.reset();
    if (path.empty()) return;
    // A FIFO or device there would block the game on its first line; such a log is refused.
    try {
        RequireRegularFileOrNothing(path);
    } catch (const NotARegularFile& e) {
        Warning(e.what());
        return;
    }
    s.file = std::make_unique<std::ofstream>(path, std::ios::app);
    // If opening fails, the stream is dropped and Write skips the file.
    if (!*s.file) s.file.reset();
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

// The sink captures this, so the destructor must remove it before the object goes away.
LogCapture::LogCapture() : _id(Log::AddSink([this](const LogLine& l) { _lines.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(_id);
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(_lines.size());
    for (auto& l : _lines) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts whole-line matches, not substrings: "load" does not match "load failed".
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
