/*
 * Measures the game's balance by running this same executable many times as a headless bot, then
 * judging the cycle logs it leaves. RunBalance builds the jobs and RunAll plays them in parallel
 * child processes. ReadRows and LevelRuns fold the logged cycles into one record per seed and
 * level. CheckBounds tests those records against fixed limits, and the chart functions and Html
 * turn them into a report beside two CSV files. Parent and children share only files, so all runs
 * must have ended before the logs are read. The result is an exit code: 0, 1 or 3.
 */
#include "app/Balance.h"

#include "app/CycleLog.h"
#include "app/Summary.h"
#include "engine/base/Errors.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; Spawn passes it on so that the children run with
// the parent's environment.
extern char** environ;

namespace harvest {

namespace fs = std::filesystem;

namespace {

// The index is the one used in LevelRun::bought, and the bought_* columns of levels.csv follow the
// same order. The names, the colours and those columns have to change together.
const char* const UPGRADE_NAMES[3] = {"length", "size", "tank"};
const char* const UPGRADE_COLOURS[3] = {"#2f7d32", "#1f5fa8", "#c77800"};

// ---------------------------------------------------------------------------- running the processes

struct Job {
    std::string strategy;
    int seed = 0;
    int startLevel = 0; // 0: a fresh save from level 1, else a save that starts at this level
    // The child writes csv through --cycle-log and keeps its progress in save; log receives its
    // stdout and stderr. Each job needs paths of its own, since jobs run at the same time.
    std::string csv, log, save;
    // Stays -1 until the process has started. RunAll finds a finished job by this value, and a job
    // that never started cannot match a real process id.
    pid_t pid = -1;
    int status = 0;
};

std::string SelfPath() {
    // The link names the running binary whatever the working directory or argv[0] was. On failure
    // read_symlink gives an empty path, and the bare program name is used in its place.
    std::error_code ignored;
    const fs::path self = fs::read_symlink("/proc/self/exe", ignored);
    return self.empty() ? std::string("harvest-arm") : self.string();
}

// Leaves the job's save in the state its run must start from. RunAll prints errors.front() when
// this returns false, so a false return has to put a message in the list first.
bool PrepareSave(const Job& job, std::vector<std::string>* errors) {
    // SQLite in write-ahead mode keeps recent changes in the -wal and -shm files beside the
    // database. All three go, or data from an earlier run could reach the new save. A file that
    // does not exist is no error here.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(job.save + suffix, ignored);
    }
    // Both 0 and 1 begin at level 1, so no store is written and the child finds no save at all.
    // The two still differ in RunAll, where 0 plays through many levels and 1 plays a single one.
    if (job.startLevel <= 1) {
        return true;
    }
    auto opened = engine::SqliteStore::Open(job.save);
    if (!opened.store) {
        engine::AppendError(errors, opened.message.value_or("the save could not be made"));
        return false;
    }
    // The save is made to look as if the levels before startLevel were done: for startLevel 6,
    // cli_ becomes 5 and cln_ becomes 6.
    opened.store->SetInt("FIRSTPLAY", 1);
    opened.store->SetInt("cli_", job.startLevel - 1);
    opened.store->SetInt("cln_", job.startLevel);
    return true;
}

// Starts the program with its output sent to the log and returns at once with the process id, or
// -1 when it could not be started. The caller must collect the child with waitpid.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added. The log has to be open on
    // stdout before stderr is made a copy of it; the other way round, stderr would stay on the
    // parent's stream. The parent's own streams are not touched.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The array holds only pointers into program and args, which outlive the call. The first entry
    // is the program's own name, and posix_spawn needs the null pointer at the end to know where
    // the list stops.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs every job, at most `parallel` at once; false when one could not start or failed.
bool RunAll(std::vector<Job>& jobs, const BalanceOptions& options, int levels, int parallel) {
    // Looked up once, as every child is the same executable as this process.
    const std::string self = SelfPath();
    std::size_t next = 0;
    int running = 0;
    bool ok = true;
    // The inner loop fills the free slots, then one blocking wait frees a slot again. The outer
    // loop goes on after the last job was started until the running ones have ended, so the logs
    // are complete when this returns normally.
    while (next < jobs.size() || running > 0) {
        while (next < jobs.size() && running < parallel) {
            Job& job = jobs[next++];
            std::vector<std::string> errors;
            if (!PrepareSave(job, &errors)) {
                fmt::print(stderr, "harvest-arm: {}: {}\n", job.save, errors.front());
                ok = false;
                // A job that cannot be prepared or started takes no slot and does not stop the
                // others. The failure is only remembered in ok, so the remaining runs still yield
                // figures.
                continue;
            }
            std::vector<std::string> args = {"--headless",     "--autoplay",  "--root",
                                             options.root,     "--seed",      std::to_string(job.seed),
                                             "--bot-strategy", job.strategy,  "--save",
                                             job.save,         "--cycle-log", job.csv};
            // A job with a start level plays that one level for at most NONE_CYCLES cycles, the
            // limit the charts and the report quote for the baseline. A job without one plays
            // levels 1 to `levels` in sequence.
            if (job.startLevel > 0) {
                args.insert(args.end(), {"--levels", "1", "--max-cycles", std::to_string(NONE_CYCLES)});
            } else {
                args.insert(args.end(), {"--levels", std::to_string(levels), "--max-cycles", "40"});
            }
            job.pid = Spawn(self, args, job.log);
            if (job.pid < 0) {
                fmt::print(stderr, "harvest-arm: could not start {}\n", self);
                ok = false;
                continue;
            }
            ++running;
        }
        int status = 0;
        // Waits for whichever child ends first, so a short run frees its slot without waiting for
        // a longer one that started earlier.
        const pid_t done = ::waitpid(-1, &status, 0);
        // Reached with no child left to wait for, for example when the last jobs all failed to
        // start. Without the break the match below would look for a process id of -1.
        if (done < 0) {
            break;
        }
        for (Job& job : jobs) {
            if (job.pid == done) {
                job.status = status;
                --running;
                // A child ended by a signal has no exit status, so WIFEXITED is tested first and
                // such an end counts as a failure too.
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                    fmt::print(stderr, "harvest-arm: the run of seed {} ({}) failed; see {}\n", job.seed,
                               job.strategy, job.log);
                    ok = false;
                }
            }
        }
    }
    return ok;
}

// Collects the rows of all jobs, each tagged with its job's strategy. Rows keep the order of the
// jobs and, within a job, of its log. LevelRuns and MoneyChart rely on that order to see a seed's
// cycles as they were played.
std::vector<std::pair<std::string, CycleRow>> ReadRows(const std::vector<Job>& jobs) {
    std::vector<std::pair<std::string, CycleRow>> rows;
    for (const Job& job : jobs) {
        std::ifstream in(job.csv);
        std::string line;
        // A log that does not exist yields no lines, so a run that failed early simply adds no
        // rows. Lines that FromCsv turns down are skipped.
        while (std::getline(in, line)) {
            CycleRow row;
            // Rows whose play never started: the Idle the run stopped at.
            if (FromCsv(line, &row) && (row.playSeconds > 0 || row.completed)) {
                rows.emplace_back(job.strategy, row);
            }
        }
    }
    return rows;
}

std::vector<LevelRun> LevelRuns(const std::vector<std::pair<std::string, CycleRow>>& rows,
                                const std::string& strategy) {
    // The ordered map sorts the result by seed, then by level, whatever order the rows came in.
    std::map<std::pair<int, int>, LevelRun> runs; // by seed and level
    for (const auto& [s, row] : rows) {
        if (s != strategy) {
            continue;
        }
        // The first row of a seed and level creates the entry and later rows add to it. Three rows
        // of 30, 40 and 25 s, the last one completed, give cycles 3, playSeconds 95 and completed
        // true.
        LevelRun& run = runs[{static_cast<int>(row.seed), row.level}];
        run.seed = static_cast<int>(row.seed);
        run.level = row.level;
        ++run.cycles;
        run.completed = run.completed || row.completed;
        run.playSeconds += row.playSeconds;
        // cycleSeconds and ends grow by one for each row, in play order. CheckBounds depends on
        // this when it takes the last entry as the cycle that completed the level.
        run.cycleSeconds.push_back(row.playSeconds);
        for (int i = 0; i < 3; ++i) {
            run.bought[i] += row.bought[i];
        }
        run.ends.push_back(row.end);
    }
    std::vector<LevelRun> out;
    for (auto& [key, run] : runs) {
        out.push_back(run);
    }
    return out;
}

// ---------------------------------------------------------------------------- figures

struct Stats {
    double min = 0, max = 0, mean = 0, median = 0;
    // Zero means there were no values, and the other figures are then 0 as well. Callers that draw
    // or compare test n, since a 0 alone could pass for a real figure.
    int n = 0;
};

// Takes a copy because the median needs the values sorted. For 9, 1, 4, 2 the sorted list is 1, 2,
// 4, 9, so mid is 2, the median is (2 + 4) / 2 = 3 and the mean is 4.
Stats Of(std::vector<double> values) {
    Stats s;
    s.n = static_cast<int>(values.size());
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    const std::size_t mid = values.size() / 2;
    s.median = values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
    return s;
}

// Applies `value` to the runs of one level, giving one number per seed that reached it. The list
// is empty when no seed did, which Of turns into n = 0.
template <class F> std::vector<double> Collect(const std::vector<LevelRun>& runs, int level, F value) {
    std::vector<double> values;
    for (const LevelRun& run : runs) {
        if (run.level == level) {
            values.push_back(value(run));
        }
    }
    return values;
}

std::string Join(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    for (const std::string& p : parts) {
        out += (out.empty() ? "" : separator) + p;
    }
    return out;
}

// ---------------------------------------------------------------------------- SVG

class Chart {
public:
    Chart(std::string title, double x0, double x1, double y0, double y1)
        : _title(std::move(title)), _x0(x0), _x1(x1), _y0(y0), _y1(y1) {}
    // Maps a data value to pixels. The plot is 700 - 56 - 16 = 628 wide, so on an axis from 0.5 to
    // 10.5 the value 5.5 lands at 56 + 0.5 * 628 = 370. The two ends of the axis must differ.
    double X(double x) const { return LEFT + (x - _x0) / (_x1 - _x0) * (WIDTH - LEFT - RIGHT); }
    // SVG counts y downwards, so the position is taken from the bottom edge: _y0 lands at 320 - 44
    // = 276 and _y1 at 40.
    double Y(double y) const { return HEIGHT - BOTTOM - (y - _y0) / (_y1 - _y0) * (HEIGHT - TOP - BOTTOM); }

    // The upper value gives the top of the rectangle, and lo must not exceed hi or the height
    // turns negative. Shapes are painted in the order of the calls, so a band has to be added
    // before the marks that lie on it.
    void Band(double lo, double hi, double xFrom, double xTo) {
        _body += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#e6f2e6"/>)",
                             X(xFrom), Y(hi), X(xTo) - X(xFrom), Y(lo) - Y(hi));
    }
    // When lo equals hi the line has no length and shows nothing, so callers draw a Dot at the
    // median as well.
    void Range(double x, double lo, double hi, const char* colour) {
        _body += fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1:.1f}" y2="{2:.1f}" stroke="{3}" )"
                             R"(stroke-width="2"/>)",
                             X(x), Y(lo), Y(hi), colour);
    }
    void Dot(double x, double y, const char* colour, bool hollow = false) {
        _body += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="{}" stroke="{}"/>)", X(x), Y(y),
                             hollow ? "white" : colour, colour);
    }
    // The bar is centred on x and stands on the bottom of the axis. Its width is in data units, so
    // it shrinks as the axis covers more levels.
    void Bar(double x, double width, double y, const char* colour) {
        _body +=
            fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}"/>)",
                        X(x - width / 2), Y(y), X(x + width / 2) - X(x - width / 2), Y(_y0) - Y(y), colour);
    }
    void Polyline(const std::vector<std::pair<double, double>>& points, const char* colour) {
        std::string at;
        for (const auto& [x, y] : points) {
            at += fmt::format("{:.1f},{:.1f} ", X(x), Y(y));
        }
        _body += fmt::format(R"(<polyline points="{}" fill="none" stroke="{}" stroke-width="1.2" )"
                             R"(stroke-opacity="0.8"/>)",
                             at, colour);
    }
    // Slots are 150 pixels apart and sit in the strip between the title and the plot, independent
    // of the data range. Slot 0 starts at x = 66 and slot 3 at 516.
    void Legend(int slot, const char* colour, const std::string& text) {
        const double x = LEFT + 10 + slot * 150;
        _body += fmt::format(R"(<rect x="{:.0f}" y="{}" width="12" height="12" fill="{}"/>)"
                             R"(<text x="{:.0f}" y="{}" font-size="12">{}</text>)",
                             x, TOP - 18, colour, x + 16, TOP - 8, text);
    }

    // Axes with ticks every `xStep` and `yStep`, then everything drawn so far.
    std::string Svg(const std::string& xLabel, const std::string& yLabel, double xStep, double yStep) const {
        std::string axes;
        // Starts at the first multiple of xStep inside the axis: from 0.5 with step 1 that is
        // level 1. The small margins absorb rounding, so a tick lying exactly on either end is not
        // lost.
        for (double x = std::ceil(_x0 / xStep - 1e-9) * xStep; x <= _x1 + 1e-9; x += xStep) {
            // The `+ 0.0` in the label matters for an axis that starts at 0: there ceil(-1e-9)
            // yields negative zero, which would print as "-0".
            axes += fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1}" y2="{2}" stroke="#999"/>)"
                                R"(<text x="{0:.1f}" y="{3}" font-size="11" text-anchor="middle">{4}</text>)",
                                X(x), HEIGHT - BOTTOM, HEIGHT - BOTTOM + 4, HEIGHT - BOTTOM + 16,
                                fmt::format("{:g}", x + 0.0));
        }
        // Vertical ticks start at _y0 itself and do not look for a multiple of yStep, which fits
        // the charts here because they all start at 0.
        for (double y = _y0; y <= _y1 + 1e-9; y += yStep) {
            axes += fmt::format(R"(<line x1="{0}" x2="{1}" y1="{2:.1f}" y2="{2:.1f}" stroke="#ddd"/>)"
                                R"(<text x="{3}" y="{4:.1f}" font-size="11" text-anchor="end">{5}</text>)",
                                LEFT, WIDTH - RIGHT, Y(y), LEFT - 5, Y(y) + 4, fmt::format("{:g}", y + 0.0));
        }
        // The grid comes before the drawn shapes and the two axis lines after them, so marks cover
        // the grid but not the axes. The line with the rotated label uses the delimiter s, because
        // its text contains a bracket followed by a quote, which would end a plain raw string
        // early.
        return fmt::format(
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
            R"(font-family="sans-serif"><rect width="{0}" height="{1}" fill="white"/>{2}{3})"
            R"(<line x1="{4}" x2="{5}" y1="{6}" y2="{6}" stroke="#333"/>)"
            R"(<line x1="{4}" x2="{4}" y1="{7}" y2="{6}" stroke="#333"/>)"
            R"(<text x="{4}" y="16" font-size="14" font-weight="bold">{8}</text>)"
            R"(<text x="{9}" y="{10}" font-size="12" text-anchor="middle">{11}</text>)"
            R"s(<text x="14" y="{12}" font-size="12" text-anchor="middle" transform="rotate(-90 14 {12})">{13})s"
            R"(</text></svg>)",
            WIDTH, HEIGHT, axes, _body, LEFT, WIDTH - RIGHT, HEIGHT - BOTTOM, TOP, _title,
            (LEFT + WIDTH - RIGHT) / 2, HEIGHT - 6, xLabel, (TOP + HEIGHT - BOTTOM) / 2, yLabel);
    }

    static constexpr int WIDTH = 700, HEIGHT = 320, LEFT = 56, RIGHT = 16, TOP = 40, BOTTOM = 44;

private:
    std::string _title;
    double _x0, _x1, _y0, _y1;
    std::string _body;
};

// Picks the smallest of 1, 2, 5 or 10 times a power of ten that covers the range in about `ticks`
// steps. A range of 240 with 6 ticks gives raw 40 and magnitude 10, so the step is 50. The range
// must be above 0 for the logarithm, which callers ensure by a lower limit of their own.
double NiceStep(double range, int ticks) {
    const double raw = range / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * magnitude) {
            return m * magnitude;
        }
    }
    // Only rounding in the logarithm can lead here, as raw is otherwise below ten times the
    // magnitude.
    return 10 * magnitude;
}

// Rounds up to a whole number of steps, so the top tick is the end of the axis: 240 with step 50
// gives 250. A value of 0 still gives one step, which keeps the axis from having no height.
double CeilTo(double value, double step) {
    return std::max(step, std::ceil(value / step) * step);
}

std::string CyclesChart(const std::vector<LevelRun>& greedy, const std::vector<LevelRun>& none, int levels,
                        const std::string& strategy) {
    // One above the baseline's cycle limit, the value that stands for a level not done.
    const double top = NONE_CYCLES + 1;
    Chart chart("Cycles per level (dot: median over seeds, line: range)", 0.5, levels + 0.5, 0, top);
    for (int level = 1; level <= levels; ++level) {
        // These limits repeat the spans in CheckBounds: 1 to 2 cycles on level 1, 2 to 4 on levels
        // 2 to 5, 3 to 6 after that. Change both together, or the band will disagree with the
        // verdict.
        const double lo = level == 1 ? 1 : level <= 5 ? 2 : 3;
        const double hi = level == 1 ? 2 : level <= 5 ? 4 : 6;
        chart.Band(lo, hi, level - 0.5, level + 0.5);
    }
    for (int level = 1; level <= levels; ++level) {
        const Stats g = Of(Collect(greedy, level, [](const LevelRun& r) { return double(r.cycles); }));
        if (g.n) {
            // The chosen strategy is shifted a little to the left and the baseline to the right,
            // so their marks stand side by side within the level.
            chart.Range(level - 0.12, g.min, g.max, "#2f7d32");
            chart.Dot(level - 0.12, g.median, "#2f7d32");
        }
        // A `none` run that did not complete is drawn at the top, hollow.
        const Stats n = Of(Collect(none, level, [](const LevelRun& r) {
            return r.completed ? double(r.cycles) : double(NONE_CYCLES + 1);
        }));
        if (n.n) {
            chart.Range(level + 0.12, n.min, n.max, "#b0321f");
            // The median may fall between two runs. One done in exactly NONE_CYCLES and one not
            // done give NONE_CYCLES + 0.5, which is drawn hollow as not done.
            chart.Dot(level + 0.12, n.median, "#b0321f", n.median > NONE_CYCLES);
        }
    }
    chart.Legend(0, "#2f7d32", strategy);
    if (!none.empty()) {
        chart.Legend(1, "#b0321f", fmt::format("none (top: not done in {})", NONE_CYCLES));
    }
    // Slot 2 stays empty, which leaves the longer baseline label 300 pixels.
    chart.Legend(3, "#e6f2e6", "tuned range");
    return chart.Svg("level", "cycles", 1, 2);
}

std::string MoneyChart(const std::vector<std::pair<std::string, CycleRow>>& rows,
                       const std::string& strategy) {
    std::map<int, std::vector<std::pair<double, double>>> bySeed;
    double endTime = 0, topMoney = 0;
    for (const auto& [s, row] : rows) {
        if (s != strategy) {
            continue;
        }
        auto& line = bySeed[static_cast<int>(row.seed)];
        // Time adds up along a seed across all its levels: cycles of 30 and 45 s end at 0.5 and
        // 1.25 minutes. This needs the rows in play order, as ReadRows delivers them.
        const double t = (line.empty() ? 0.0 : line.back().first) + row.playSeconds / 60.0;
        line.emplace_back(t, row.balance);
        endTime = std::max(endTime, t);
        topMoney = std::max(topMoney, double(row.balance));
    }
    // The lower limit of 1 keeps NiceStep's range above 0 when there are no rows or no money was
    // earned.
    const double xStep = NiceStep(std::max(endTime, 1.0), 10), yStep = NiceStep(std::max(topMoney, 1.0), 6);
    Chart chart("Money after each cycle, over minutes of play (a line per seed)", 0, CeilTo(endTime, xStep),
                0, CeilTo(topMoney, yStep));
    const char* colours[] = {"#2f7d32", "#1f5fa8", "#c77800", "#b0321f", "#6a3d9a",
                             "#00838f", "#795548", "#ad1457", "#558b2f", "#455a64"};
    int i = 0;
    for (auto& [seed, line] : bySeed) {
        // The starting point is put in after the times were added up, so that each line begins
        // with no money at minute 0.
        line.insert(line.begin(), {0.0, 0.0});
        chart.Polyline(line, colours[i++ % 10]);
    }
    return chart.Svg("minutes of play", "money", xStep, yStep);
}

std::string TiersChart(const std::vector<LevelRun>& greedy, int levels) {
    double top = 1;
    // One entry more than there are levels, so that a level number is its own index; entry 0 is
    // not used.
    std::vector<std::array<double, 3>> means(static_cast<std::size_t>(levels) + 1);
    for (int level = 1; level <= levels; ++level) {
        for (int u = 0; u < 3; ++u) {
            means[level][u] =
                Of(Collect(greedy, level, [u](const LevelRun& r) { return double(r.bought[u]); })).mean;
            top = std::max(top, means[level][u]);
        }
    }
    const double yStep = NiceStep(top, 5);
    Chart chart("Tiers bought per level (mean over seeds)", 0.5, levels + 0.5, 0, CeilTo(top, yStep));
    for (int level = 1; level <= levels; ++level) {
        for (int u = 0; u < 3; ++u) {
            if (means[level][u] > 0) {
                // The three bars of a level stand at -0.27, 0 and +0.27 around it. With a width of
                // 0.25 they leave a narrow gap and stay within the level's own column.
                chart.Bar(level + (u - 1) * 0.27, 0.25, means[level][u], UPGRADE_COLOURS[u]);
            }
        }
    }
    for (int u = 0; u < 3; ++u) {
        chart.Legend(u, UPGRADE_COLOURS[u], UPGRADE_NAMES[u]);
    }
    return chart.Svg("level", "tiers", 1, yStep);
}

std::string TimeChart(const std::vector<LevelRun>& greedy, int levels) {
    // Starting from 240 keeps the whole one to four minute band visible even when every level was
    // shorter.
    double top = 240;
    for (const LevelRun& r : greedy) {
        top = std::max(top, r.playSeconds);
    }
    const double yStep = NiceStep(top, 6);
    Chart chart("Play time per level, seconds (dot: median, line: range)", 0.5, levels + 0.5, 0,
                CeilTo(top, yStep));
    chart.Band(60, 240, 0.5, levels + 0.5);
    for (int level = 1; level <= levels; ++level) {
        const Stats s = Of(Collect(greedy, level, [](const LevelRun& r) { return r.playSeconds; }));
        if (s.n) {
            chart.Range(level, s.min, s.max, "#1f5fa8");
            chart.Dot(level, s.median, "#1f5fa8");
        }
    }
    chart.Legend(0, "#e6f2e6", "1 to 4 minutes");
    return chart.Svg("level", "seconds", 1, yStep);
}

// Builds the whole page as one string with the charts embedded as inline SVG, so it needs no other
// file to display. A level without runs still gets its row, with zeros.
std::string Html(const std::string& strategy, int seeds, int levels, const std::vector<BoundCheck>& bounds,
                 const std::vector<std::string>& charts, const std::vector<LevelRun>& greedy,
                 const std::vector<LevelRun>& none) {
    std::string table;
    for (const BoundCheck& b : bounds) {
        table += fmt::format("<tr><td>{}</td><td class=\"{}\">{}</td><td>{}</td></tr>\n", b.what,
                             b.holds ? "ok" : "no", b.holds ? "holds" : "fails", b.detail);
    }
    std::string perLevel;
    for (int level = 1; level <= levels; ++level) {
        const Stats c = Of(Collect(greedy, level, [](const LevelRun& r) { return double(r.cycles); }));
        const Stats t = Of(Collect(greedy, level, [](const LevelRun& r) { return r.playSeconds; }));
        const Stats n = Of(Collect(none, level, [](const LevelRun& r) {
            return r.completed ? double(r.cycles) : double(NONE_CYCLES + 1);
        }));
        std::map<std::string, int> ends;
        for (const LevelRun& r : greedy) {
            if (r.level == level) {
                for (const std::string& e : r.ends) {
                    // Counts how cycles ended over all seeds of the level. An end without text is
                    // listed as "?", since a bare number would be unreadable. The map puts the
                    // ends in alphabetical order.
                    ++ends[e.empty() ? "?" : e];
                }
            }
        }
        std::vector<std::string> endText;
        for (const auto& [e, count] : ends) {
            endText.push_back(fmt::format("{} {}", e, count));
        }
        std::string bought;
        for (int u = 0; u < 3; ++u) {
            bought += fmt::format("<td>{:.1f}</td>", Of(Collect(greedy, level, [u](const LevelRun& r) {
                                                         return double(r.bought[u]);
                                                     })).mean);
        }
        perLevel += fmt::format(
            "<tr><td>{}</td><td>{:g}</td><td>{:g} to {:g}</td><td>{:.0f}</td>{}<td>{}</td>"
            "<td>{}</td></tr>\n",
            level, c.median, c.min, c.max, t.median, bought,
            n.n ? (n.median > NONE_CYCLES ? std::string("not done") : fmt::format("{:g}", n.median))
                : std::string("-"),
            Join(endText));
    }
    std::string figures;
    for (const std::string& chart : charts) {
        figures += "<figure>" + chart + "</figure>\n";
    }
    // Braces of the style sheet are doubled because fmt reads single ones as placeholders. The
    // placeholders carry no numbers, so the arguments after the text must keep the order in which
    // they appear on the page.
    return fmt::format(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Harvest Arm balance report</title>
<style>
body {{ font-family: sans-serif; margin: 24px; color: #222; max-width: 1500px; }}
figure {{ display: inline-block; margin: 8px; }}
table {{ border-collapse: collapse; margin: 12px 0; }}
td, th {{ border: 1px solid #ccc; padding: 3px 8px; font-size: 13px; text-align: left; }}
.ok {{ color: #2f7d32; font-weight: bold; }} .no {{ color: #b0321f; font-weight: bold; }}
</style></head><body>
<h1>Balance report</h1>
<p>The bot with the <b>{}</b> strategy played levels 1 to {} from a fresh save on {} seeds (0 to {});
the <b>none</b> strategy, which buys nothing, played each level by itself for at most {} cycles.
Times are seconds of play (from the play button to the end of the cycle), at the game's own clock.</p>
<div>{}</div>
<h2>Bounds</h2>
<table><tr><th>bound</th><th></th><th>where it fails, or the figure</th></tr>
{}</table>
<h2>Per level</h2>
<table><tr><th>level</th><th>cycles (median)</th><th>range</th><th>play s (median)</th><th>length tiers</th>
<th>size tiers</th><th>tank tiers</th><th>none: cycles</th><th>how cycles ended (all seeds)</th></tr>
{}</table>
<p>cycles.csv and levels.csv next to this page hold every figure.</p>
</body></html>
)",
                       strategy, levels, seeds, seeds - 1, NONE_CYCLES, figures, table, perLevel);
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// The catalogue's list of levels under `root`, or an empty array when it cannot be read.
nlohmann::json CatalogueLevels(const std::string& root) {
    std::ifstream in(fs::path(root) / "assets/levels/catalogue.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value that is not
    // an object, so it ends as the empty array. The checks must come before the lookup, because
    // reading an absent key of a const object is not allowed.
    const auto catalogue = nlohmann::json::parse(in, nullptr, false);
    return catalogue.is_object() && catalogue.contains("levels") && catalogue["levels"].is_array()
               ? catalogue["levels"]
               : nlohmann::json::array();
}

// Returns 0 both for an unreadable catalogue and for an empty one; RunBalance stops in either
// case.
int CatalogueSize(const std::string& root) {
    return static_cast<int>(CatalogueLevels(root).size());
}

} // namespace

// Groups rows that carry no strategy. It drops rows whose play never started by the same test as
// ReadRows, then tags the rest with an empty name and asks LevelRuns for that name, so all of them
// match.
std::vector<LevelRun> LevelRunsOf(const std::vector<CycleRow>& rows) {
    std::vector<std::pair<std::string, CycleRow>> tagged;
    for (const CycleRow& row : rows) {
        if (row.playSeconds > 0 || row.completed) {
            tagged.emplace_back("", row);
        }
    }
    return LevelRuns(tagged, "");
}

std::set<int> VacuumOpenings(const std::string& root) {
    std::set<int> levels;
    int number = 0;
    for (const auto& entry : CatalogueLevels(root)) {
        // Counted before the entry is checked, because a level's number is its position in the
        // catalogue, starting at 1. Skipping a bad entry without counting it would shift the
        // number of every later level.
        ++number;
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            continue;
        }
        std::ifstream file(fs::path(root) / entry["file"].get<std::string>());
        const auto level = nlohmann::json::parse(file, nullptr, false);
        if (level.is_object() && level.value("startUpMood", "") == "VacuumMode") {
            levels.insert(number);
        }
    }
    return levels;
}

// Returns one verdict per rule, with a detail text that lists the offenders or gives the figure.
// The rule about the baseline is left out when `none` is empty.
std::vector<BoundCheck> CheckBounds(const std::vector<LevelRun>& greedy, const std::vector<LevelRun>& none,
                                    int levels, const std::set<int>& vacuumOpenings) {
    std::vector<BoundCheck> checks;
    auto cycles = [](const std::vector<LevelRun>& runs, int level) {
        // A run that did not complete counts as a billion cycles, so it weighs as worse than any
        // real figure in the medians compared further down.
        return Collect(runs, level, [](const LevelRun& r) { return r.completed ? double(r.cycles) : 1e9; });
    };
    struct Span {
        int from, to, lo, hi;
    };
    // The last span ends at `levels`, and a span that starts beyond the last level played is
    // skipped. With 3 levels the second rule covers levels 2 to 3 and the third does not appear.
    for (const Span& span : {Span{1, 1, 1, 2}, Span{2, 5, 2, 4}, Span{6, levels, 3, 6}}) {
        if (span.from > levels) {
            continue;
        }
        std::vector<std::string> off;
        for (int level = span.from; level <= std::min(span.to, levels); ++level) {
            for (const LevelRun& r : greedy) {
                // Only runs that exist are looked at. A level no seed reached adds nothing here
                // and is reported by the next rule instead.
                if (r.level == level && (!r.completed || r.cycles < span.lo || r.cycles > span.hi)) {
                    off.push_back(r.completed ? fmt::format("level {} seed {}: {}", level, r.seed, r.cycles)
                                              : fmt::format("level {} seed {}: not done", level, r.seed));
                }
            }
        }
        checks.push_back(
            {span.from == span.to
                 ? fmt::format("level {} completes in {} to {} cycles", span.from, span.lo, span.hi)
                 : fmt::format("levels {} to {} complete in {} to {} cycles", span.from,
                               std::min(span.to, levels), span.lo, span.hi),
             off.empty(), off.empty() ? "every seed" : Join(off)});
    }
    {
        std::vector<std::string> off;
        for (int level = 1; level <= levels; ++level) {
            bool played = false;
            for (const LevelRun& r : greedy) {
                played = played || r.level == level;
                if (r.level == level && (!r.completed || r.cycles > 8)) {
                    off.push_back(fmt::format("level {} seed {}", level, r.seed));
                }
            }
            if (!played) {
                // A run that gets stuck never logs the later levels, so their absence has to count
                // as a failure of its own.
                off.push_back(fmt::format("level {} never reached", level));
            }
        }
        checks.push_back({"no level takes more than 8 cycles", off.empty(), off.empty() ? "" : Join(off)});
    }
    for (int u = 0; u < 3; ++u) {
        int levelsBuying = 0;
        for (int level = 1; level <= levels; ++level) {
            const auto bought =
                Collect(greedy, level, [u](const LevelRun& r) { return r.bought[u] > 0 ? 1.0 : 0.0; });
            const double seedsBuying = std::accumulate(bought.begin(), bought.end(), 0.0);
            // Adds 1 when at least half the seeds that reached the level bought this upgrade: 5 of
            // 10 is enough, 4 of 10 is not. A level nobody reached adds nothing but still counts
            // in the total below.
            levelsBuying += !bought.empty() && seedsBuying * 2 >= static_cast<double>(bought.size());
        }
        checks.push_back({fmt::format("{} is bought on at least half the levels (by half the seeds or more)",
                                      UPGRADE_NAMES[u]),
                          levelsBuying * 2 >= levels, fmt::format("{} of {} levels", levelsBuying, levels)});
    }
    if (!none.empty()) {
        std::vector<std::string> off;
        for (int level = 6; level <= levels; ++level) {
            const Stats g = Of(cycles(greedy, level));
            const Stats n = Of(cycles(none, level));
            // With a median of 4 for the chosen strategy the baseline needs 8 or more. A baseline
            // that is not done has 1e9 and passes against any real median, but if neither strategy
            // completes the level, 1e9 is less than 2e9 and the rule fails.
            if (n.n == 0 || n.median < 2 * g.median) {
                off.push_back(fmt::format("level {}: {:g} against {:g}", level, n.median, g.median));
            }
        }
        checks.push_back(
            {"`none` needs twice the cycles (medians over seeds) on levels 6 and later, or cannot "
             "complete them",
             off.empty(), off.empty() ? "" : Join(off)});
    }
    {
        std::vector<std::string> off;
        for (const LevelRun& r : greedy) {
            // The time is the sum over all cycles of the level, and both limits are allowed
            // values.
            if (r.playSeconds < 60 || r.playSeconds > 240) {
                off.push_back(fmt::format("level {} seed {}: {:.0f} s", r.level, r.seed, r.playSeconds));
            }
        }
        checks.push_back({"a level lasts 1 to 4 minutes of play", off.empty(), off.empty() ? "" : Join(off)});
    }
    {
        // Every cycle lasts at most 60 s. At least 20, but for the cycle that completes a level,
        // which ends early once the vacuum has the last of the field, and a vacuum start-up's
        // opening, which only collects the money laid out on the ground.
        int all = 0;
        int shortExempt = 0;
        std::vector<std::string> off;
        for (const LevelRun& r : greedy) {
            all += r.cycles;
            std::vector<std::string> outside;
            for (std::size_t i = 0; i < r.cycleSeconds.size(); ++i) {
                const double seconds = r.cycleSeconds[i];
                // Only the last cycle of a completed run qualifies; an unfinished run has none.
                const bool completing = r.completed && i + 1 == r.cycleSeconds.size();
                const bool opening = i == 0 && vacuumOpenings.count(r.level) > 0;
                // The exemption lifts the lower limit only. Cycles of 31, 45 and 12 s that
                // complete a level are fine and add one to the count, whereas a completing cycle
                // of 70 s still falls through to the next branch and is reported.
                if (seconds < 20 && (completing || opening)) {
                    ++shortExempt;
                } else if (seconds < 20 || seconds > 60) {
                    outside.push_back(fmt::format("cycle {} {:.1f} s", i + 1, seconds));
                }
            }
            if (!outside.empty()) {
                off.push_back(fmt::format("level {} seed {}: {}", r.level, r.seed, Join(outside, ", ")));
            }
        }
        const std::string exempt = fmt::format("{} openings and completions under 20 s", shortExempt);
        checks.push_back(
            {"a cycle lasts 20 to 60 s of play (no floor for a vacuum start-up's opening "
             "or a level's completing cycle)",
             off.empty(),
             off.empty() ? fmt::format("{} cycles, {}", all, exempt) : Join(off) + "; " + exempt});
    }
    return checks;
}

// Returns 1 when the setup, a run or the writing fails, 3 when everything ran but a bound fails,
// and 0 when all bounds hold.
int RunBalance(const BalanceOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const int catalogue = CatalogueSize(options.root);
    if (catalogue == 0) {
        fmt::print(stderr, "harvest-arm: no level catalogue under {}/assets/levels\n", options.root);
        return 1;
    }
    // A request of 0 or less means the whole catalogue, and a larger one is cut to it, so `levels`
    // is at least 1 from here on. The chart axes need that to have a width.
    const int levels = options.levels > 0 ? std::min(options.levels, catalogue) : catalogue;
    const fs::path out(options.outDir);
    std::error_code failed;
    fs::create_directories(out / "runs", failed);
    if (failed) {
        fmt::print(stderr, "harvest-arm: cannot make {}: {}\n", (out / "runs").string(), failed.message());
        return 1;
    }
    std::vector<Job> jobs;
    auto add = [&](const std::string& strategy, int seed, int startLevel) {
        // Strategy, seed and start level together make the name unique, for example
        // none-seed0-level06, and the log, the CSV and the save all share it.
        const std::string name = startLevel ? fmt::format("{}-seed{}-level{:02}", strategy, seed, startLevel)
                                            : fmt::format("{}-seed{}", strategy, seed);
        jobs.push_back({strategy, seed, startLevel, (out / "runs" / (name + ".csv")).string(),
                        (out / "runs" / (name + ".log")).string(), (out / "runs" / (name + ".db")).string()});
    };
    for (int seed = 0; seed < options.seeds; ++seed) {
        add(options.strategy, seed, 0);
    }
    // When the chosen strategy is itself `none`, its rows and the baseline's would carry the same
    // tag and LevelRuns would merge them, so no baseline is run.
    const bool baseline = options.baseline && options.strategy != "none";
    for (int level = 1; baseline && level <= levels; ++level) {
        for (int seed = 0; seed < options.seeds; ++seed) {
            // The baseline plays each level from its own prepared save, so getting stuck on one
            // level does not hide the others. With 5 seeds and 10 levels this adds 50 jobs to the
            // 5 main ones.
            add("none", seed, level);
        }
    }
    // hardware_concurrency may return 0 when the number is unknown, and RunAll needs at least one
    // slot to make progress.
    const int parallel = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    fmt::print("Balance: {} levels, {} seeds, {} runs, {} at a time, into {}\n", levels, options.seeds,
               jobs.size(), parallel, out.string());
    // Output to a pipe or file is held in a buffer, so without the flush this line might show up
    // only after the long wait for the runs.
    std::fflush(stdout);
    // A failed run does not end the function. The report is still made from the rows that exist,
    // and the failure comes back in the exit code.
    const bool ran = RunAll(jobs, options, levels, parallel);

    const auto rows = ReadRows(jobs);
    const std::vector<LevelRun> main = LevelRuns(rows, options.strategy);
    const std::vector<LevelRun> none = baseline ? LevelRuns(rows, "none") : std::vector<LevelRun>{};

    // The added strategy column must come first in both the header and the rows, as the rest of
    // each row follows CYCLE_CSV_HEADER.
    std::string cyclesCsv = std::string("strategy,") + CYCLE_CSV_HEADER + "\n";
    for (const auto& [strategy, row] : rows) {
        cyclesCsv += strategy + "," + ToCsv(row) + "\n";
    }
    std::string levelsCsv =
        "strategy,seed,level,cycles,completed,play_s,bought_length,bought_size,bought_tank,ends\n";
    for (const auto* runs : {&main, &none}) {
        for (const LevelRun& r : *runs) {
            // The ends are joined with spaces rather than commas, so that a level's whole list
            // stays in one column.
            levelsCsv +=
                fmt::format("{},{},{},{},{},{:.3f},{},{},{},{}\n", runs == &main ? options.strategy : "none",
                            r.seed, r.level, r.cycles, r.completed ? 1 : 0, r.playSeconds, r.bought[0],
                            r.bought[1], r.bought[2], Join(r.ends, " "));
        }
    }
    const std::vector<BoundCheck> bounds = CheckBounds(main, none, levels, VacuumOpenings(options.root));
    const std::vector<std::string> charts = {CyclesChart(main, none, levels, options.strategy),
                                             MoneyChart(rows, options.strategy), TiersChart(main, levels),
                                             TimeChart(main, levels)};
    // Writing stops at the first file that fails. The page comes last because its text refers to
    // the two CSV files next to it.
    const bool written = WriteFile(out / "cycles.csv", cyclesCsv) &&
                         WriteFile(out / "levels.csv", levelsCsv) &&
                         WriteFile(out / "report.html",
                                   Html(options.strategy, options.seeds, levels, bounds, charts, main, none));
    bool allHold = true;
    for (const BoundCheck& b : bounds) {
        fmt::print("  {:<6} {}{}{}\n", b.holds ? "holds" : "FAILS", b.what, b.detail.empty() ? "" : ": ",
                   b.detail);
        allHold = allHold && b.holds;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fmt::print("Report: {} ({:.1f} s)\n", (out / "report.html").string(), seconds);
    if (!written) {
        fmt::print(stderr, "harvest-arm: the report could not be written to {}\n", out.string());
        return 1;
    }
    // A failed run outranks the bounds, since verdicts drawn from incomplete figures do not settle
    // the question.
    return !ran ? 1 : allHold ? 0 : 3;
}

} // namespace harvest
