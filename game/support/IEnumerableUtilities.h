/*
 * Splits sequences and computes statistics with plain loops over copied values. The median and the
 * deviation first copy the source into a vector of doubles, so sorting leaves the caller's
 * sequence as it was; the mode builds its own list of counted values instead. Each statistic hands
 * its working vector to one shared emptiness check, which logs and lets it return before it
 * indexes, searches for a maximum or divides by the count.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

// Operations over sequences. The statistics report an empty sequence and answer 0 (or nothing)
// instead of failing.
class IEnumerableUtilities {
public:
    template <std::ranges::input_range R>
    static bool IsNullOrEmpty(const R& source) {
        return std::ranges::empty(source);
    }
    template <std::ranges::input_range R>
    static bool IsNullOrEmpty(const R* source) {
        // A null pointer counts as empty and is tested first, so it is not dereferenced.
        return !source || std::ranges::empty(*source);
    }

    // (elements for which the predicate holds, the others), both in source order, in one pass.
    template <std::ranges::input_range R, class Predicate>
    static auto Partition(const R& source, Predicate&& predicate) {
        using T = std::ranges::range_value_t<R>;
        std::pair<std::vector<T>, std::vector<T>> parts;
        for (const auto& element : source)
            (predicate(element) ? parts.first : parts.second).push_back(element);
        return parts;
    }

    template <std::ranges::input_range R>
    static double Median(const R& source) {
        std::vector<double> values = ToDoubles(source);
        if (ReportEmpty(values)) return 0.0;
        std::ranges::stable_sort(values);
        const size_t n = values.size();
        // Sorted 1, 2, 4, 10 has no middle element, so indexes 1 and 2 give (2 + 4) * 0.5 = 3;
        // with three values index 1 is the answer.
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
    }

    // Every value that occurs most often, in order of first occurrence.
    template <std::ranges::input_range R>
    static auto Mode(const R& source) {
        using T = std::ranges::range_value_t<R>;
        std::vector<std::pair<T, size_t>> groups;
        for (const auto& element : source) {
            // The linear search asks only for equality, not for hashing or ordering, at a cost of
            // elements times distinct values. 3, 1, 3, 1, 2 gives the counts 3:2, 1:2, 2:1 and so
            // the modes 3 and 1.
            const auto it = std::ranges::find_if(groups, [&](const auto& g) { return g.first == element; });
            if (it == groups.end())
                groups.emplace_back(element, 1);
            else
                ++it->second;
        }
        std::vector<T> modes;
        // Must come before the maximum, which is undefined for an empty range.
        if (ReportEmpty(groups)) return modes;
        const size_t most = std::ranges::max(groups, {}, &std::pair<T, size_t>::second).second;
        for (const auto& [value, count] : groups)
            if (count == most) modes.push_back(value);
        return modes;
    }

    // Population standard deviation.
    template <std::ranges::input_range R>
    static double StandardDeviation(const R& source) {
        const std::vector<double> values = ToDoubles(source);
        if (ReportEmpty(values)) return 0.0;
        double mean = 0.0;
        for (double v : values) mean += v;
        mean /= static_cast<double>(values.size());
        double squares = 0.0;
        for (double v : values) squares += (v - mean) * (v - mean);
        // For 1, 3, 5, 7 the mean is 4 and the squares sum to 20, so the result is the root of 20
        // / 4, about 2.24.
        return std::sqrt(squares / static_cast<double>(values.size()));
    }

private:
    template <std::ranges::input_range R>
    static std::vector<double> ToDoubles(const R& source) {
        std::vector<double> values;
        for (const auto& element : source) values.push_back(static_cast<double>(element));
        return values;
    }
    template <class C>
    static bool ReportEmpty(const C& values) {
        if (!values.empty()) return false;
        engine::LogError("The source sequence is empty.");
        return true;
    }
};
