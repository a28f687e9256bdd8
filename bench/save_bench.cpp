/*
 * Measures what one forced write of the game's save costs, and sets it against cheaper or
 * different ways to store the same content. FillMidGameSave builds the one save that the
 * benchmarks share. The store's benchmark writes it through SaveSystemJson, while the others first
 * let a store write it once, read the file back and replay its content with plain system calls or,
 * when built in, through SQLite. ScratchDir must run before a store is made, because it points the
 * process-wide data path at the folder the store's files are then read from. main removes the
 * common parent folder at the end.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"

#ifdef TROWEL_HAVE_SQLITE
#include <sqlite3.h>
#endif

using namespace Quorvanta::Lite::Utils;

namespace {

// FillMidGameSave casts i % 3 to this type, so the values must stay 0 to 2 without gaps.
enum class UnlockableState : std::int32_t { Hidden = 0, Locked = 1, Unlocked = 2 };

// Gives an empty folder under one parent per process, so leftovers from an earlier call with the
// same name never mix in. It also moves the global persistent data path there: the latest call
// decides it, even when the caller wants the folder for raw files alone.
std::filesystem::path ScratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("trowel-bench-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    return dir;
}

// A mid-game save: 60 keys of every kind the game stores, about 6 KB on disk.
void FillMidGameSave(ISaveSystem& store) {
    // Each value goes in with Skip, and the callers follow with a single
    // SaveData(SaveMode::Force). The 60 keys add up as 8 single ones up to "inventory", 6 for the
    // levels, 6 shelves, 4 zones, 8 exhibits, 8 piles and 20 for the two tutorial phases.
    const auto skip = SaveMode::Skip;
    store.SetValue("Money", 18450, skip);
    store.SetValue("MaxCarry", 12, skip);
    store.SetValue("currentLevel", 3, skip);
    store.SetValue("firstItem", false, skip);
    store.SetValue("moneyToCollect", 730, skip);
    store.SetValue("statTiers",
                   OrderedDictionary<std::string, int>{
                       {"player_speed", 4}, {"player_loading_speed", 3}, {"player_capacity", 5}},
                   skip);
    OrderedDictionary<std::string, UnlockableState> states;
    // The 12 areas cycle through the three states, four of each.
    for (int i = 0; i < 12; ++i)
        states.Set("unlockable_area_" + std::to_string(i), static_cast<UnlockableState>(i % 3));
    store.SetValue("UnlockableStates", states, skip);
    store.SetValue("inventory", OrderedDictionary<std::string, int>{{"soil", 7}, {"vase", 2}, {"bone", 1}},
                   skip);
    const std::vector<std::string> finds = {"Vase",  "Bone",  "Trash",   "Coin",
                                            "Skull", "Trash", "Amphora", "Ring"};
    for (int level = 1; level <= 3; ++level) {
        std::vector<std::string> list;
        // The offset by level makes the lists differ: level 1 starts at finds[1], "Bone", and
        // level 2 at finds[2], "Trash". The modulo wraps the 22 entries round the 8 names.
        for (int i = 0; i < 22; ++i) list.push_back(finds[(i + level) % finds.size()]);
        store.SetValue("itemlist_" + std::to_string(level), list, skip);
        store.SetValue("levelPieces_" + std::to_string(level), 4 * level, skip);
    }
    for (int shelf = 0; shelf < 6; ++shelf) {
        std::vector<std::pair<std::string, int>> stacks;
        for (int i = 0; i < 6; ++i) stacks.emplace_back(finds[(i + shelf) % finds.size()], i);
        store.SetValue("savedInventory_shelf_" + std::to_string(shelf), stacks, skip);
    }
    for (int zone = 0; zone < 4; ++zone) {
        BoolGrid grid(9, 9);
        // Since r * 9 is a multiple of 3, the pattern depends on the column alone: zone 0 fills
        // columns 0, 3 and 6, zone 1 fills 2, 5 and 8. Each grid has 27 of its 81 cells set.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) grid(r, c) = (r * 9 + c + zone) % 3 == 0;
        store.SetValue("digzone_zone_" + std::to_string(zone), grid, skip);
    }
    for (int exhibit = 0; exhibit < 8; ++exhibit)
        store.SetValue("exhibit_" + std::to_string(exhibit), exhibit, skip);
    for (int pile = 0; pile < 8; ++pile) store.SetValue("collect_" + std::to_string(pile), 120 * pile, skip);
    const char* phases[] = {"Intro", "Money"};
    for (const char* phase : phases) {
        store.SetValue(std::string(phase) + "_tutorialStep", 3, skip);
        store.SetValue("tutorial_" + std::string(phase) + "_completed", true, skip);
        // Steps 0 to 3 are stored as true and 4 to 7 as false, so both values occur.
        for (int step = 0; step < 8; ++step)
            store.SetValue("tutorial_" + std::string(phase) + "_" + std::to_string(step) + "_completed",
                           step < 4, skip);
    }
}

// Reads in binary mode so that the string's size equals the file's size, which the file_bytes
// counters rely on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One forced write of the game's store: data file and hash file.
void BM_SaveForceWrite(benchmark::State& state) {
    const auto dir = ScratchDir("store");
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    FillMidGameSave(store);
    // One write before timing, so the timed loop replaces files that already exist instead of
    // including their first creation.
    store.SaveData(SaveMode::Force);
    for (auto _ : state) store.SaveData(SaveMode::Force);
    const std::string bytes = ReadFile(dir / "SaveData");
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    // The file holds two entries of the store's own besides the game's keys, the time stamp and
    // the version that MidGameRows also leaves out, so 62 entries are reported as 60.
    state.counters["keys"] = static_cast<double>(nlohmann::json::parse(bytes).size() - 2);
}
// Wall time is what counts here: a thread waiting for a disk flush uses almost no CPU time, so the
// default CPU clock would hide most of the cost.
BENCHMARK(BM_SaveForceWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: the same bytes written to a temporary file, flushed, renamed, directory flushed.
void BM_FloorWriteRename(benchmark::State& state) {
    const auto source = ScratchDir("source");
    {
        // The block ends the store's life before ScratchDir moves the data path, so no store is
        // alive while the raw writes are timed.
        SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
        FillMidGameSave(store);
        store.SaveData(SaveMode::Force);
    }
    const std::string bytes = ReadFile(source / "SaveData");
    const auto dir = ScratchDir("floor");
    const std::string path = (dir / "SaveData").string();
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        // The rename at the end of each pass takes the temporary name away, so each pass creates
        // the file anew, as a real replacement does.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The order carries the guarantee: the bytes are flushed before the rename, so the final
        // name never points at content that has not reached the disk. A short write counts as a
        // failure too, and the first failing call stops the chain before the rename.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        // The rename is a change to the directory, so it is durable only after the directory
        // itself has been flushed.
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dirFd);
        ::close(dirFd);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FloorWriteRename)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The store's own protocol without its JSON and HMAC: the same two files (data and hash) staged
// side by side, both flushes started before either is waited for, both renamed, the directory
// flushed once. What the store can at best approach while it keeps two files.
void BM_FloorTwoFiles(benchmark::State& state) {
    const auto source = ScratchDir("two-source");
    {
        SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
        FillMidGameSave(store);
        store.SaveData(SaveMode::Force);
    }
    const std::string names[2] = {"SaveData", "SaveData_hash"};
    // Both files are read before the second ScratchDir call and kept in memory, so reading them is
    // not part of the timing.
    const std::string contents[2] = {ReadFile(source / names[0]), ReadFile(source / names[1])};
    const auto dir = ScratchDir("two-floor");
    std::string paths[2], temps[2];
    for (int f = 0; f < 2; ++f) {
        paths[f] = (dir / names[f]).string();
        temps[f] = paths[f] + ".tmp";
    }
    for (auto _ : state) {
        int fds[2];
        bool ok = true;
        for (int f = 0; f < 2; ++f) {
            // Opened whether or not the other file succeeded, so both entries of fds are set
            // before the loops below use them.
            fds[f] = ::open(temps[f].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ok = ok && fds[f] >= 0 &&
                 ::write(fds[f], contents[f].data(), contents[f].size()) ==
                     static_cast<ssize_t>(contents[f].size());
        }
#ifdef __linux__
        // Starts write-back of the whole file (offset 0 and length 0 mean up to its end) without
        // waiting for it. The result is ignored because this is a head start; the fsync calls
        // below do the actual waiting and checking.
        for (int fd : fds) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        for (int f = 0; f < 2; ++f) ok = ok && ::fsync(fds[f]) == 0;
        // close stands before ok in the expression so that it runs even after an earlier failure,
        // while the rename needs ok. The data file is renamed before its hash.
        for (int f = 0; f < 2; ++f)
            ok = ::close(fds[f]) == 0 && ok && ::rename(temps[f].c_str(), paths[f].c_str()) == 0;
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
        ::close(dirFd);
        if (!ok) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(contents[0].size() + contents[1].size());
}
BENCHMARK(BM_FloorTwoFiles)->UseRealTime()->Unit(benchmark::kMicrosecond);

#ifdef TROWEL_HAVE_SQLITE
// The same 60 key/value texts in SQLite: one row per key, WAL journal, each write updating
// every row inside one transaction. FULL syncs the log on every commit, as the store's files
// are flushed; NORMAL leaves that to checkpoints and may lose the last commits on power loss.
class SqliteStore {
public:
    // The order matters: the table must exist before the statements are prepared, since SQLite
    // resolves table and column names at that point. WITHOUT ROWID keeps the rows in the primary
    // key's own tree, so there is no separate index to update.
    SqliteStore(const std::filesystem::path& path, const char* synchronous) {
        if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) return;
        Exec("PRAGMA journal_mode=WAL");
        Exec(std::string("PRAGMA synchronous=") + synchronous);
        Exec("CREATE TABLE IF NOT EXISTS save (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
        _ok = _ok &&
              sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO save (key, value) VALUES (?1, ?2)", -1,
                                 &_insert, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(_db, "UPDATE save SET value = ?2 WHERE key = ?1", -1, &_update, nullptr) ==
                  SQLITE_OK;
    }
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // left. Finalizing a null statement does nothing.
    ~SqliteStore() {
        sqlite3_finalize(_insert);
        sqlite3_finalize(_update);
        sqlite3_close(_db);
    }
    // A copy would finalize the same statements and close the same connection twice.
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool ok() const { return _ok; }

    // Inserts the rows once.
    bool Fill(const std::vector<std::pair<std::string, std::string>>& rows) { return Run(_insert, rows); }
    // Updates every row: one write of the game's save.
    bool Write(const std::vector<std::pair<std::string, std::string>>& rows) { return Run(_update, rows); }

private:
    // Runs the statement for each row inside one transaction, so the batch lands whole or is
    // rolled back. An UPDATE whose key is missing also ends in SQLITE_DONE, so Write reports
    // success without storing anything unless Fill has put the rows in first.
    bool Run(sqlite3_stmt* statement, const std::vector<std::pair<std::string, std::string>>& rows) {
        if (!_ok || !Exec("BEGIN")) return false;
        for (const auto& [key, value] : rows) {
            // SQLITE_STATIC makes SQLite use the caller's bytes without copying; rows outlives
            // each step, which makes that valid.
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            const int step = sqlite3_step(statement);
            // The statement must be reset before it can be bound again for the next row, so the
            // step's result is kept first.
            sqlite3_reset(statement);
            if (step != SQLITE_DONE) {
                Exec("ROLLBACK");
                return false;
            }
        }
        return Exec("COMMIT");
    }

    // Failure is sticky: once a command fails, _ok stays false and later commands are not sent.
    bool Exec(const std::string& sql) {
        _ok = _ok && _db != nullptr && sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        return _ok;
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    sqlite3_stmt* _update = nullptr;
    bool _ok = true;
};

// The value texts of the mid-game save, as the store writes them.
std::vector<std::pair<std::string, std::string>> MidGameRows() {
    const auto source = ScratchDir("sqlite-source");
    {
        SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
        FillMidGameSave(store);
        store.SaveData(SaveMode::Force);
    }
    std::vector<std::pair<std::string, std::string>> rows;
    // The ordered variant keeps the keys in file order; plain json would sort them.
    const auto json = nlohmann::ordered_json::parse(ReadFile(source / "SaveData"));
    // Dropping the store's own two entries leaves the same keys that BM_SaveForceWrite counts.
    for (const auto& [key, value] : json.items())
        if (key != SaveSystemJson::timeStampSaveKey && key != SaveSystemJson::versionSaveKey)
            rows.emplace_back(key, value.get<std::string>());
    return rows;
}

// The folder is named after the sync mode, so the FULL and NORMAL runs each get their own
// database.
void SqliteWrite(benchmark::State& state, const char* synchronous) {
    const auto rows = MidGameRows();
    const auto dir = ScratchDir(synchronous);
    SqliteStore db(dir / "save.db", synchronous);
    // Inserting the rows is setup and stays untimed; the loop then measures updates of existing
    // rows.
    if (!db.ok() || !db.Fill(rows)) {
        state.SkipWithError("SQLite setup failed");
        return;
    }
    // Each write changes a value, as the store's counter does: SQLite skips the flush of a
    // transaction that changed nothing.
    auto changing = rows;
    long long counter = 0;
    for (auto _ : state) {
        // The first row takes "1", "2", "3" and so on, while the others are rewritten with the
        // same text.
        changing.front().second = std::to_string(++counter);
        if (!db.Write(changing)) {
            state.SkipWithError("SQLite write failed");
            break;
        }
    }
    state.counters["keys"] = static_cast<double>(rows.size());
}
void BM_SqliteWalFull(benchmark::State& state) {
    SqliteWrite(state, "FULL");
}
void BM_SqliteWalNormal(benchmark::State& state) {
    SqliteWrite(state, "NORMAL");
}
BENCHMARK(BM_SqliteWalFull)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteWalNormal)->UseRealTime()->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The error_code overload keeps a failed cleanup from throwing after the results have been
    // printed.
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("trowel-bench-" + std::to_string(::getpid())), ec);
    return 0;
}
