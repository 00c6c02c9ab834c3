/*
 * Gathers each benchmark repetition's CPU time through a reporter and prints a table that sets
 * every figure's median against its reference median, counting the targets it misses. The
 * Collector writes into its owning table's m_seconds and m_errors as runs finish. Print only reads
 * those maps, so it means something only after the benchmarks have run. Byte figures carry their
 * two values themselves and skip the lookup by name. Benchmarks that no figure names are listed
 * last, with their median alone.
 */
#include "bench/RatioTable.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// The unit follows the magnitude: 2.5 prints "2.50 s", 0.0042 prints "4.20 ms" and 0.00005 prints
// "50.0 us".
std::string FormatSeconds(double seconds)
{
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    return text;
}

std::string FormatBytes(double bytes)
{
    char text[32];
    // One MiB is 1048576 bytes, so 104857600 bytes prints "100.0 MiB".
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string Pad(const std::string &text, std::size_t width)
{
    // Text at or past the width still gets one trailing space so columns never run together; "abc"
    // at width 6 becomes "abc" plus three spaces.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

} // namespace

void RatioTable::AddTimed(const std::string &label, const std::string &ours, const std::string &reference,
                          double target)
{
    // Only the two benchmark names are kept; their medians are looked up when Print runs.
    m_figures.push_back({label, ours, reference, 0.0, 0.0, target});
}

void RatioTable::AddBytes(const std::string &label, double ours, double reference, double target)
{
    // The empty names are what mark a byte figure: Print tests figure.ours.empty().
    m_figures.push_back({label, "", "", ours, reference, target});
}

bool RatioTable::Collector::ReportContext(const Context &)
{
    std::cerr << "running benchmarks (a dot per finished run)";
    return true;
}

void RatioTable::Collector::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Aggregate rows (mean, median, stddev) are skipped so the median is taken here from the
        // raw repetitions.
        if (run.run_type != Run::RT_Iteration)
            continue;
        const std::string &name = run.run_name.function_name;
        if (run.error_occurred) {
            // A failed repetition adds no time, and from then on MedianSeconds treats the whole
            // name as failed, even if other repetitions timed.
            m_table.m_errors[name] = run.error_message;
            continue;
        }
        // The adjusted CPU time is in the run's unit; dividing by that unit's multiplier gives
        // seconds, so 12.0 in milliseconds becomes 12.0 / 1e3 = 0.012 s.
        m_table.m_seconds[name].push_back(run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
    std::cerr << '.' << std::flush;
}

void RatioTable::Collector::Finalize()
{
    std::cerr << '\n';
}

bool RatioTable::Ran(const std::string &name) const
{
    // A benchmark that only failed still counts as run, so Print can tell a filtered-out figure
    // from a failed one.
    return m_seconds.count(name) != 0 || m_errors.count(name) != 0;
}

double RatioTable::MedianSeconds(const std::string &name) const
{
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty() || m_errors.count(name) != 0)
        return -1.0;
    // The stored repetitions are copied because the method is const and sorting needs its own
    // vector.
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: {3,1,4,2} sorts to {1,2,3,4}, middle is 2,
    // giving (2+3)/2 = 2.5; {5,1,3} gives 3.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

int RatioTable::Print(std::ostream &out) const
{
    constexpr std::size_t kLabelWidth = 44;
    constexpr std::size_t kValueWidth = 12;
    out << Pad("figure", kLabelWidth) << Pad("ours", kValueWidth) << Pad("reference", kValueWidth) << Pad("ratio", 8)
        << Pad("target", 8) << "\n";
    int misses = 0;
    for (const Figure &figure : m_figures) {
        const bool bytes = figure.ours.empty();
        const double ours = bytes ? figure.oursValue : MedianSeconds(figure.ours);
        const double reference = bytes ? figure.referenceValue : MedianSeconds(figure.reference);
        out << Pad(figure.label, kLabelWidth);
        // A byte figure is never "not run", and a figure whose two benchmarks were both filtered
        // out is not counted as a miss.
        if (!bytes && !Ran(figure.ours) && !Ran(figure.reference)) {
            out << "not run\n"; // left out by a filter
            continue;
        }
        // A reference of zero is refused as well, which keeps the division below from dividing by
        // zero; when ours failed, its own error is the one shown.
        if (ours < 0.0 || reference <= 0.0) {
            const auto error = m_errors.find(ours < 0.0 ? figure.ours : figure.reference);
            out << "not measured" << (error != m_errors.end() ? ": " + error->second : std::string()) << "\n";
            ++misses;
            continue;
        }
        const double ratio = ours / reference;
        char ratioText[16];
        std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
        char targetText[16];
        std::snprintf(targetText, sizeof targetText, "<=%.2f", figure.target);
        // A target of 0 or less always counts as met, and its line shows neither "met" nor
        // "MISSED".
        const bool met = figure.target <= 0.0 || ratio <= figure.target;
        // A ratio of 1.80 against a target of 1.50 prints MISSED and adds one miss.
        misses += met ? 0 : 1;
        out << Pad(bytes ? FormatBytes(ours) : FormatSeconds(ours), kValueWidth)
            << Pad(bytes ? FormatBytes(reference) : FormatSeconds(reference), kValueWidth) << Pad(ratioText, 8)
            << Pad(figure.target > 0.0 ? targetText : "-", 8)
            << (figure.target <= 0.0 ? ""
                : met                ? "met"
                                     : "MISSED")
            << "\n";
    }
    PrintUnpaired(out, kLabelWidth);
    return misses;
}

void RatioTable::PrintUnpaired(std::ostream &out, std::size_t labelWidth) const
{
    // m_seconds is a std::map, so unpaired benchmarks print in name order.
    for (const auto &[name, seconds] : m_seconds) {
        const bool paired = std::any_of(m_figures.begin(), m_figures.end(), [&name = name](const Figure &figure) {
            return figure.ours == name || figure.reference == name;
        });
        if (!paired)
            out << Pad(name, labelWidth) << FormatSeconds(MedianSeconds(name)) << "\n";
    }
}
