/*
 * Builds report wording: joins two fault texts without a stray separator, and spells out NaN and
 * infinities before number formatting.
 */
#include "check_words.h"
#include <math.h>

namespace txhost {

std::string JoinFaults(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

std::string ProgressText(float p) {
    if (isnan(p)) return "NaN";
    if (isinf(p)) return p > 0 ? "+inf" : "-inf";
    return Fmt("%g", (double)p);
}

}  // namespace txhost
