#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The p-quantile (0 < p <= 1) of `v` by the nearest-rank method; NaN for an empty list.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}
