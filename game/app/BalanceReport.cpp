/*
 * Merges the seeds' tables into one CSV of mean, lowest and highest per level, and draws charts
 * from it with gnuplot. The first table's columns set the metric list, and its order fixes where
 * each metric's three columns stand; LevelsCsv writes by that order and the chart script finds its
 * columns by it, so the two must change together. Write puts both files in the folder before
 * RenderCharts starts gnuplot there, because the script opens the CSV by its bare name.
 */
#include "game/app/BalanceReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace {

// Every column but the level number and the result text.
std::vector<std::string> Metrics(const std::vector<BalanceCsv::Table>& seeds) {
    // The first seed's header speaks for all seeds; a column that only a later table has is left
    // out.
    std::vector<std::string> metrics;
    if (seeds.empty()) return metrics;
    for (const std::string& column : seeds.front().columns)
        if (column != "level" && column != "result") metrics.push_back(column);
    return metrics;
}

// The gnuplot column of a metric's mean; its lowest and highest follow it.
int MeanColumn(const std::vector<std::string>& metrics, const std::string& metric) {
    const auto it = std::find(metrics.begin(), metrics.end(), metric);
    // gnuplot counts columns from 1, and level and seeds take the first two. Metric 0 therefore
    // has its mean in 3, lowest in 4 and highest in 5, and metric 2 starts at 3 + 3 * 2 = 9.
    return it == metrics.end() ? -1 : 3 + 3 * static_cast<int>(it - metrics.begin());
}

// One line of a chart with its band; rightAxis moves both to the second y axis, for a metric whose
// scale differs from the others.
struct Series {
    std::string metric;
    std::string label;
    bool rightAxis = false;
};

// Returns the script for one chart, written out twice so that the same plot is drawn as SVG and
// then as PNG.
std::string Chart(const std::vector<std::string>& metrics, size_t levels, const std::string& name,
                  const std::string& title, const std::string& caption, const std::string& leftLabel,
                  const std::string& rightLabel, const std::vector<Series>& series) {
    std::string script;
    for (const auto& [terminal, extension] :
         {std::pair{"svg size 900,540 dynamic background rgb 'white'", "svg"},
          {"pngcairo size 900,540 background rgb 'white'", "png"}}) {
        // The reset drops what the previous chart set, such as its right axis or the "no data"
        // label. With 45 levels the marks come every 45 / 10 = 4 levels; below 10 levels the
        // division gives 0, which the lower bound raises to 1.
        script += engine::Concat(
            "reset\nset datafile separator ','\nset terminal ", terminal, "\nset output '", name, ".",
            extension, "'\nset title \"", title, "\\n{/*0.8 ", caption,
            "}\"\nset xlabel 'level'\nset ylabel '", leftLabel,
            "'\nset grid\nset key top left\nset style fill transparent solid 0.2 noborder\n",
            // Whole levels on the axis, about ten marks whatever the count.
            "set xtics ", std::max<size_t>(1, levels / 10), "\nset xrange [1:*]\nset yrange [0:*]\n");
        if (!rightLabel.empty())
            script += engine::Concat("set y2label '", rightLabel,
                                     "'\nset y2tics\nset ytics nomirror\nset y2range [0:*]\n");
        std::string plot;
        int colour = 1;
        for (const Series& s : series) {
            const int mean = MeanColumn(metrics, s.metric);
            // A metric missing from the tables is skipped without using up a colour.
            if (mean < 0) continue;
            const char* axes = s.rightAxis ? " axes x1y2" : "";
            plot += engine::Concat(plot.empty() ? "plot " : ", ", "'levels.csv' skip 1 using 1:", mean + 1,
                                   ":", mean + 2, axes, " with filledcurves lc ", colour,
                                   " notitle, '' skip 1 using 1:", mean, axes, " with linespoints lc ",
                                   colour, " pt 7 ps 0.5 title '", s.label, "'");
            ++colour;
        }
        // An empty plot command would stop gnuplot, so a chart without any known metric plots NaN
        // under a label and the charts after it are still drawn.
        script += plot.empty() ? "set label 'no data' at graph 0.5,0.5\nplot NaN notitle\n" : plot + "\n";
    }
    return script;
}

}  // namespace

std::string BalanceReport::LevelsCsv(const std::vector<BalanceCsv::Table>& seeds) {
    const std::vector<std::string> metrics = Metrics(seeds);
    std::string csv = "level,seeds";
    for (const std::string& m : metrics) csv += engine::Concat(",", m, "_mean,", m, "_min,", m, "_max");
    csv += "\n";
    size_t levels = 0;
    // The longest run sets the number of rows, so seeds that stopped early do not shorten the
    // report.
    for (const BalanceCsv::Table& t : seeds) levels = std::max(levels, t.rows.size());
    for (size_t level = 0; level < levels; ++level) {
        int count = 0;
        // The comparison adds 1 for each seed that has a row for this level.
        for (const BalanceCsv::Table& t : seeds) count += level < t.rows.size();
        csv += engine::Concat(level + 1, ",", count);
        for (const std::string& m : metrics) {
            // low is initialised before high in this statement, so high starts at minus infinity
            // and the first value replaces both.
            double sum = 0.0, low = std::numeric_limits<double>::infinity(), high = -low;
            int n = 0;
            for (const BalanceCsv::Table& t : seeds) {
                const int column = t.Column(m);
                double value = 0.0;
                // A seed is passed over for this metric when its run ended earlier, its table
                // lacks the column or the cell is not a number. The column index fits the row
                // because BalanceCsv::Read accepts only rows as wide as the header. Values 10 and
                // 20 from two seeds give mean 15, lowest 10 and highest 20; if the second seed has
                // no value, all three are 10.
                if (level >= t.rows.size() || column < 0 ||
                    !engine::ParseDouble(t.rows[level][static_cast<size_t>(column)], value))
                    continue;
                sum += value;
                low = std::min(low, value);
                high = std::max(high, value);
                ++n;
            }
            if (n == 0) {
                // Three empty cells hold the metric's place, so the columns after it stay where
                // MeanColumn expects them.
                csv += ",,,";
            } else {
                csv += engine::Concat(",", engine::ToString(sum / n, 3), ",", engine::ToString(low, 3), ",",
                                      engine::ToString(high, 3));
            }
        }
        csv += "\n";
    }
    return csv;
}

std::string BalanceReport::ChartScript(const std::vector<BalanceCsv::Table>& seeds,
                                       const std::string& caption) {
    const std::vector<std::string> metrics = Metrics(seeds);
    size_t levels = 0;
    for (const BalanceCsv::Table& t : seeds) levels = std::max(levels, t.rows.size());
    std::vector<Series> upgrades;
    // The upgrade columns sit between the balance and their sum.
    const auto first = std::find(metrics.begin(), metrics.end(), "balance");
    const auto last = std::find(metrics.begin(), metrics.end(), "upgrades");
    // With the columns money, balance, A, B, upgrades, this picks A and B. The order test keeps
    // the loop from running past the end when the two markers are missing or swapped. Each name
    // serves as both metric and label.
    if (first != metrics.end() && last != metrics.end() && first < last)
        for (auto it = first + 1; it != last; ++it) upgrades.push_back({*it, *it});
    return Chart(metrics, levels, "money", "Money over levels", caption, "money", "",
                 {{"balance", "balance after the level"}, {"money", "earned in the run"}}) +
           Chart(metrics, levels, "upgrades", "Upgrade levels over levels", caption, "upgrade level", "",
                 upgrades) +
           Chart(metrics, levels, "year-depth", "Gun year and pre-ending depth over levels", caption,
                 "gun year", "pre-ending depth",
                 {{"year", "gun year"}, {"depth", "pre-ending depth (right)", true}});
}

bool BalanceReport::Write(const std::string& folder, const std::vector<BalanceCsv::Table>& seeds,
                          const std::string& caption) {
    // Each stream closes at the end of its pass, so both files are closed before gnuplot opens
    // them.
    for (const auto& [file, text] : {std::pair{std::string(LevelsFile), LevelsCsv(seeds)},
                                     {std::string(ChartScriptFile), ChartScript(seeds, caption)}}) {
        const std::string path = folder + "/" + file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed open shows up here too, since writing to an unopened stream leaves it in a
        // failed state.
        if (!out) {
            engine::LogError("Balance report: ", path, " cannot be written");
            return false;
        }
    }
    return RenderCharts(folder);
}

bool BalanceReport::RenderCharts(const std::string& folder) {
    // The child changes its own working directory, so the parent's relative paths keep their
    // meaning. It leaves through _exit when gnuplot does not start, which skips the exit handlers
    // and the buffered output it inherited from the parent.
    const pid_t pid = ::fork();
    if (pid < 0) {
        engine::LogError("Balance report: cannot start gnuplot");
        return false;
    }
    if (pid == 0) {
        // No shell and no paths of ours in the script: the folder is where gnuplot runs.
        if (::chdir(folder.c_str()) == 0)
            ::execlp("gnuplot", "gnuplot", ChartScriptFile, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // 127 is the child's own code for not having got as far as running gnuplot. Other codes, and
    // an end by signal, fall to the branch below.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        engine::LogError(
            "Balance report: gnuplot is not installed (tools/install-deps.sh installs it); the CSV files "
            "are in ",
            folder, ", the charts are not");
    } else {
        engine::LogError("Balance report: gnuplot failed on ", folder, "/", ChartScriptFile,
                         "; the charts are not drawn");
    }
    return false;
}
