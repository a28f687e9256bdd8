/*
 * Plays the game repeatedly on one data directory, kills it at drawn moments and checks what is
 * left of the save. RunCrashTest starts a child, AwaitWrites follows the save until enough writes
 * completed, KeepCounting adds a short span, and after the kill CheckAfterKill compares the new
 * snapshot with earlier ones. A complete snapshot becomes the baseline for the next run, so
 * progress is followed across restarts. A last run then plays to the end and is checked against
 * that baseline. Findings gather in one Tally, whose failures alone decide the return value.
 */
#include "tools/endurance/crash_run.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "engine/core/random.hpp"
#include "tools/endurance/child_process.hpp"
#include "tools/endurance/save_snapshot.hpp"
#include "tools/endurance/save_watch.hpp"

namespace endurance {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// No save write for this long means the game stopped playing.
constexpr auto kStallLimit = std::chrono::seconds(60);
// Bounds the last run only. Reaching it gets the child killed, so its status is no success and the
// test fails.
constexpr auto kFinishLimit = std::chrono::minutes(20);

// Shared by all runs of one test. An entry in failures makes the test return 1, while losses and
// the kill counters are only reported.
struct Tally {
    int kills = 0;
    int restarts = 0;
    int killsDuringStart = 0;     // before the run's first completed write
    int killsWithStagedFile = 0;  // a temporary file was left: killed inside a write
    int killsBetweenRenames = 0;  // new data beside the old hash: the next start logs "False"
    long writesSeen = 0;
    int piecesLost = 0;  // pieces that vanished between a start and its kill
    long ledgerChecks = 0;
    std::vector<std::string> losses;
    std::vector<std::string> failures;
};

// Every start gets the same arguments, seed included, so runs differ only in what the data
// directory holds when they begin.
std::vector<std::string> GameArguments(const CrashRunOptions& options, const std::filesystem::path& dataDir) {
    return {options.trowel.string(),
            "--headless",
            "--autoplay",
            "--data-dir",
            dataDir.string(),
            "--content",
            options.content.string(),
            "--seed",
            std::to_string(options.gameSeed)};
}

// The count rises under the same condition in which LedgerFault compares at all: an earlier save
// with a version and a later one with a higher version. Pairs of equal version pass through here
// without being counted as checks.
void CheckLedger(const SaveSnapshot& before, const SaveSnapshot& after, const MoneyPrices& prices,
                 const std::string& when, Tally& tally) {
    if (before.version >= 0 && after.version > before.version) ++tally.ledgerChecks;
    const std::string fault = LedgerFault(before, after, prices);
    if (!fault.empty()) tally.failures.push_back(when + ": " + fault);
}

// Waits until `writes` more writes completed, the child ended or it stalled; keeps lastWritten current.
// Returns false when the child ended or stalled.
bool AwaitWrites(SaveWatch& watch, ChildProcess& child, int writes, const std::filesystem::path& dataDir,
                 const std::vector<std::string>& collectables, const std::string& hashKey,
                 const MoneyPrices& prices, SaveSnapshot& lastWritten, Tally& tally, int& seen) {
    // The stall limit is measured from the last completed write, not from the start of the run, so
    // a long run is fine while it keeps saving.
    auto lastProgress = Clock::now();
    // With `writes` at 0 the loop is skipped and the run goes straight to its offset, which is how
    // kills land in start-up.
    while (seen < writes) {
        const int completed = watch.Wait(std::chrono::milliseconds(20));
        if (completed > 0) {
            seen += completed;
            tally.writesSeen += completed;
            lastProgress = Clock::now();
            // The game keeps running during this read, so the snapshot may already be newer than
            // the write just counted. An incomplete or older one is passed over without a failure;
            // only the read after the kill is judged strictly.
            const SaveSnapshot now = ReadSave(dataDir, collectables, hashKey, prices);
            if (now.complete() && now.version >= lastWritten.version) {
                CheckLedger(lastWritten, now, prices, "while playing", tally);
                lastWritten = now;
            }
            // While writes keep arriving the end of the child is not looked at, so writes it made
            // before ending still count towards the goal.
            continue;
        }
        ExitStatus status;
        if (child.TryWait(status)) return false;
        if (Clock::now() - lastProgress > kStallLimit) return false;
    }
    return true;
}

// Lets the drawn offset pass while still counting, so `seen` may end above the number of writes
// asked for. lastWritten is not refreshed here; the save may therefore be newer than it at the
// kill.
void KeepCounting(SaveWatch& watch, microseconds span, Tally& tally, int& seen) {
    const auto until = Clock::now() + span;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        // The wait can return on a write before the span is over, so each round waits only for the
        // time that remains.
        const int completed = watch.Wait(std::chrono::duration_cast<microseconds>(until - now));
        seen += completed;
        tally.writesSeen += completed;
    }
}

// Uses two baselines: lastWritten, the newest save read while the child ran, for the version, and
// started, the save this run began from, for progress, money and pieces. A hash that does not
// match is counted but is no failure, because a kill may fall between the two renames.
void CheckAfterKill(int kill, const SaveSnapshot& started, const SaveSnapshot& lastWritten,
                    const SaveSnapshot& after, const MoneyPrices& prices, Tally& tally) {
    const auto fail = [&](const std::string& what) {
        tally.failures.push_back("kill " + std::to_string(kill) + ": " + what);
    };
    // Without a complete save there is nothing to compare, so this one failure stands for the
    // kill.
    if (!after.complete()) return fail(after.fault);
    if (after.stagedFileLeft) ++tally.killsWithStagedFile;
    if (!after.hashMatches) ++tally.killsBetweenRenames;
    // A version read during play must survive the kill: after seeing 41, finding 40 fails, while
    // 42 is fine because the game may have written once more.
    if (after.version < lastWritten.version)
        fail("SaveData went back from version " + std::to_string(lastWritten.version) + " to " +
             std::to_string(after.version));
    for (const auto& regression : Regressions(started, after)) fail(regression);
    CheckLedger(started, after, prices, "kill " + std::to_string(kill), tally);
    // MissingPieces speaks about the snapshot's current level, so the two figures compare only
    // within one level. If 0 were missing at the start and 2 are now, 2 pieces are recorded as
    // lost, which is reported without failing the test.
    if (after.level == started.level && after.MissingPieces() > started.MissingPieces()) {
        const int lost = after.MissingPieces() - started.MissingPieces();
        tally.piecesLost += lost;
        tally.losses.push_back("kill " + std::to_string(kill) + ": " + std::to_string(lost) +
                               " piece(s) of level " + std::to_string(after.level) + " gone (version " +
                               std::to_string(started.version) + " to " + std::to_string(after.version) +
                               ")");
    }
}

// The game checks the hash itself at start; its verdict must agree with ours.
void CheckValidityLine(int run, const std::filesystem::path& output, const SaveSnapshot& startedFrom,
                       Tally& tally) {
    if (startedFrom.version < 0) return;  // nothing written yet: no verdict to compare
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // The searched text is 17 characters long, so the verdict begins at `at + 17`.
        const auto at = line.find("Save data valid: ");
        if (at == std::string::npos) continue;
        const bool valid = line.compare(at + 17, 4, "True") == 0;
        // The verdict is compared with the save the run started from, not with what it wrote
        // later, since the game checks at start.
        if (valid != startedFrom.hashMatches)
            tally.failures.push_back("run " + std::to_string(run) + " logged \"" + line.substr(at) +
                                     "\" but the hash " +
                                     (startedFrom.hashMatches ? "matches" : "does not match"));
        // Only the first verdict in the output counts.
        return;
    }
    // Also reached when the output cannot be opened, as the loop then reads no line.
    tally.failures.push_back("run " + std::to_string(run) + " did not log the validity line");
}

void PrintReport(const CrashRunOptions& options, const Tally& tally, const ExitStatus& finish,
                 const SaveSnapshot& final) {
    std::printf("Crash test: seed %u, game seed %d\n", options.seed, options.gameSeed);
    std::printf("  kills (SIGKILL)            %d\n", tally.kills);
    std::printf("  restarts                   %d\n", tally.restarts);
    std::printf("  kills during start-up      %d\n", tally.killsDuringStart);
    std::printf("  kills inside a write       %d (a temporary file was left)\n", tally.killsWithStagedFile);
    std::printf("  kills between the renames  %d (new data beside the old hash)\n",
                tally.killsBetweenRenames);
    std::printf("  completed writes seen      %ld\n", tally.writesSeen);
    std::printf("  exhibit pieces lost        %d\n", tally.piecesLost);
    std::printf("  money ledger checks        %ld (final ledger %ld)\n", tally.ledgerChecks, final.ledger);
    std::printf("  failures                   %zu\n", tally.failures.size());
    std::printf("  final run                  %s, level %d, save version %ld\n", finish.Describe().c_str(),
                final.level, final.version);
    for (const auto& loss : tally.losses) std::printf("  lost: %s\n", loss.c_str());
    for (const auto& failure : tally.failures) std::printf("  FAILED: %s\n", failure.c_str());
    // The replay command is for failures only; lost pieces alone do not bring it up.
    if (tally.failures.empty()) return;
    // The kills fall by wall time, so a replay meets the same game but not always the same moments.
    std::printf("  replay: trowel-endurance crash %s %s %s --kills %d --seed %u --game-seed %d\n",
                options.trowel.c_str(), options.content.c_str(), options.workDir.c_str(), options.kills,
                options.seed, options.gameSeed);
}

}  // namespace

int RunCrashTest(const CrashRunOptions& options) {
    // Everything in the work directory is deleted, so it must not hold anything worth keeping. The
    // data directory has to exist again before the watch is set on it.
    std::filesystem::remove_all(options.workDir);
    const auto dataDir = options.workDir / "data";
    std::filesystem::create_directories(dataDir);
    const auto output = options.workDir / "last-run.txt";
    const auto collectables = ReadCollectables(options.content);
    const auto hashKey = ReadHashKey(options.content);
    const MoneyPrices prices = ReadMoneyPrices(options.content);
    const auto arguments = GameArguments(options, dataDir);

    // Drawn as the game draws, so a seed kills at the same moments with any standard library.
    std::mt19937 random(options.seed);
    // The bound is raised by one so that `most` itself can be drawn: for 8 the results run from 0
    // to 8.
    const auto upTo = [&random](int most) {
        return engine::Random::Below(random, static_cast<uint32_t>(most) + 1);
    };

    SaveWatch watch(dataDir);
    Tally tally;
    SaveSnapshot started = ReadSave(dataDir, collectables, hashKey, prices);
    for (int kill = 1; kill <= options.kills; ++kill) {
        // Drawn before the offset, and that order is part of what a seed means. A draw of 0 gives
        // an offset of up to 120 ms to cover start-up; otherwise it is at most 2 ms, to land close
        // to a write.
        const int writes = static_cast<int>(upTo(std::max(options.maxWritesBetweenKills, 0)));
        // µs after the start, or after the last counted write
        const microseconds offset(writes == 0 ? upTo(120'000) : upTo(2000));
        // Has to come before the child starts, so that `seen` counts this run's writes and none
        // left over from the previous one.
        watch.Drain();
        if (kill > 1) ++tally.restarts;
        ChildProcess child(arguments, output);
        SaveSnapshot lastWritten = started;
        int seen = 0;
        if (!AwaitWrites(watch, child, writes, dataDir, collectables, hashKey, prices, lastWritten, tally,
                         seen)) {
            // The child may have stalled rather than ended, so it is killed here to get a status
            // either way. Leaving the loop skips the remaining kills, but the last run still
            // follows.
            const ExitStatus status = child.Kill();
            tally.failures.push_back("run " + std::to_string(kill) + " stopped on its own (" +
                                     status.Describe() + ") after " + std::to_string(seen) + " writes; see " +
                                     output.string());
            break;
        }
        KeepCounting(watch, offset, tally, seen);
        ExitStatus status;
        // A child that ended by itself during the offset must not be counted as a kill.
        if (child.TryWait(status)) {
            tally.failures.push_back("run " + std::to_string(kill) + " ended before its kill (" +
                                     status.Describe() + "); see " + output.string());
            break;
        }
        child.Kill();
        ++tally.kills;
        // A run killed before its first write may not have reached the line yet.
        if (seen > 0) CheckValidityLine(kill, output, started, tally);
        if (seen == 0) ++tally.killsDuringStart;
        // Read only after Kill has returned the child's status, so the game no longer changes the
        // files.
        const SaveSnapshot after = ReadSave(dataDir, collectables, hashKey, prices);
        CheckAfterKill(kill, started, lastWritten, after, prices, tally);
        // After an incomplete save the older baseline stays, and the next run is measured against
        // the last good state.
        if (after.complete()) started = after;
    }

    ++tally.restarts;
    ChildProcess finisher(arguments, output);
    const ExitStatus finish = finisher.WaitAtMost(kFinishLimit);
    CheckValidityLine(options.kills + 1, output, started, tally);
    const SaveSnapshot final = ReadSave(dataDir, collectables, hashKey, prices);
    if (!finish.Succeeded())
        tally.failures.push_back("the last run did not finish the game (" + finish.Describe() + "); see " +
                                 output.string());
    if (!final.complete()) tally.failures.push_back("after the last run: " + final.fault);
    for (const auto& regression : Regressions(started, final))
        tally.failures.push_back("last run: " + regression);
    // Covers the whole last run in one step: the growth allowed is the number of versions gained
    // times the highest yield per write.
    CheckLedger(started, final, prices, "last run", tally);

    PrintReport(options, tally, finish, final);
    return tally.failures.empty() ? 0 : 1;
}

}  // namespace endurance
