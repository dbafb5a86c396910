/*
 * Turns the --keys and --at texts into key tracks and works out the value such a track gives at a
 * frame. Both parsers walk the text with one pointer, leave the loop at the first thing they
 * cannot take, and judge afterwards whether the whole text was used. KeyTrackValue works on a
 * copy, so the caller's keys stay as they were.
 */
#include "key_list.h"
#include <math.h>
#include <stdlib.h>
#include "instance/key_math.h"

namespace txhost {

bool ParseKeyList(const std::string& text, std::vector<TRACKKEY>& keys, std::string& error) {
    keys.clear();
    const char* p = text.c_str();
    bool complete = false;   // the text ended right after a value
    while (*p) {
        char* end = nullptr;
        unsigned long frame = strtoul(p, &end, 10);
        // strtoul accepts a minus sign and wraps the number, so a leading one is refused here.
        if (end == p || *p == '-' || *end != ':' || frame > 1000000) break;
        const char* v = end + 1;
        float value = strtof(v, &end);
        if (end == v || !isfinite(value)) break;
        if (value < 0 || value > 1) {
            error = "--keys: progress " + std::string(v, (size_t)(end - v)) + " at frame " + std::to_string(frame) +
                    " is outside 0 to 1";
            keys.clear();
            return false;
        }
        if (!keys.empty() && frame <= keys.back().nFrame) {
            error = "--keys: frame " + std::to_string(frame) + " does not come after frame " +
                    std::to_string(keys.back().nFrame);
            return false;
        }
        keys.push_back(TRACKKEY{(DWORD)frame, value});
        p = end;
        // Set only when a value ends the text, so "0:0,5:1," is refused: its last comma moves p to
        // the end with complete still false.
        if (!*p) complete = true;
        else if (*p == ',') ++p;
        else break;
    }
    if (!complete || keys.size() < 2 || keys[0].nFrame != 0) {
        if (error.empty())
            error = "--keys takes FRAME:VALUE pairs, at least two, frames rising from 0, e.g. \"0:0,12:1,24:0\"";
        keys.clear();
        return false;
    }
    return true;
}

bool ParseProgressList(const std::string& text, std::vector<TRACKKEY>& keys, std::string& error) {
    keys.clear();
    const char* p = text.c_str();
    while (*p && keys.size() <= 100000) {
        char* end = nullptr;
        const float value = strtof(p, &end);
        // strtof also reads "nan" and "inf", hence isfinite; a comma with nothing after it stops
        // the loop here too.
        if (end == p || !isfinite(value) || (*end && *end != ',') || (*end == ',' && !end[1])) break;
        if (value < 0 || value > 1) {
            keys.clear();
            error = "--at: progress " + std::string(p, (size_t)(end - p)) + " is outside 0 to 1";
            return false;
        }
        keys.push_back(TRACKKEY{(DWORD)keys.size(), value});
        p = *end ? end + 1 : end;
    }
    // Text left over means a value that was not accepted, or more than 100001 of them.
    if (*p || keys.empty()) {
        keys.clear();
        error = "--at takes progress values from 0 to 1, e.g. 0.5 or 0,0.25,0.5,0.75,1";
        return false;
    }
    // A track needs two keys: one value is a still, held from frame 0 to 1.
    if (keys.size() == 1) keys.push_back(TRACKKEY{1, keys[0].fValue});
    return true;
}

double KeyTrackValue(const std::vector<TRACKKEY>& keys, DWORD f, DWORD frames, DWORD trackFrames) {
    if (keys.empty()) return 0.0;
    // The track as vxApplyBegin leaves it: positions rescaled to the frame
    // count and keys on one position merged, then read as vxApply reads it.
    std::vector<TRACKKEY> track = keys;
    // With no track length given, the keys "0:0,12:1,24:0" span 25 positions, 0 to 24.
    const DWORD own = trackFrames ? trackFrames : keys.back().nFrame + 1;
    DWORD n = (DWORD)track.size();
    if (frames && own != frames) {
        for (DWORD i = 0; i < n; ++i) track[i].nFrame = zfc::ScaledKeyPosition(i, n, track[i].nFrame, own, frames);
        if (zfc::CountKeyRuns(track.data(), n) != n) {
            std::vector<TRACKKEY> merged(n < 2 ? 2 : n);
            // n can now be smaller than the vector, so only the first n entries count from here
            // on.
            n = zfc::MergeKeyRuns(track.data(), n, merged.data());
            track = merged;
        }
    }
    const double v = zfc::KeyValueAt(track.data(), n, f, frames ? frames - 1 : 0);
    return isfinite(v) ? v : 0.0;
}

}  // namespace txhost
