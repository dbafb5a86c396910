// The registration pass's guard against effect modules that end the process.
//
// Before a module file is loaded, a marker file in the application data
// folder names it (one TXASIDE record: name, size, DOS stamp, and the step
// the scan is at); after the module is freed the record is cleared.  If the
// process dies in between, the next pass finds the record, enters the module
// in the set-aside list (zfctxeff.h) and passes over it while its file keeps
// its size and stamp.
//
// The marker is one file per pass, opened once and mapped: each step is a
// 24-byte store into the mapped view, with no flush (the system writes the
// file's pages whether or not the process lives on; only a crash of the whole
// system could lose them).  Under Wine, rewriting the file per step with
// WriteFile cost 15 to 30 us a call (up to a fifth of an uncached start-up),
// creating and deleting it per module 0.6 ms a module or more; the mapped
// view costs one open, map and delete per pass (bench/catalog_bench).
// It is held open without write sharing, so a second editor process that
// scans at the same time cannot open it and neither mistakes the other's live
// marker for one left behind; that process scans without a marker.
#pragma once
#include <windows.h>
#include "catalog/catalog_state.h"
#include "zfctxeff.h"

namespace zfc {

// The marker's name beside the set-aside list.  The file holds one TXASIDE
// record, all zero while no module is in hand.
constexpr char kScanMarkerName[] = "TXSCAN.DAT";

class ScanGuard {
public:
    // Reads the set-aside list, takes over a marker that a dead process left
    // (writing the list at once, so that a second crash in this pass cannot
    // lose the first) and opens the marker for this pass.
    ScanGuard();
    // Closes and removes the marker; writes the list back if it changed.
    ~ScanGuard();
    ScanGuard(const ScanGuard&) = delete;
    ScanGuard& operator=(const ScanGuard&) = delete;

    // RegisterEffectModule for one match of the search, under the marker;
    // 0 without loading anything when the match is set aside.
    int registerModule(const WIN32_FIND_DATAA& match);

    // After the last match: drops list entries whose file the search no
    // longer yields, and records (4030, 0, area 3, site 4) when a module was
    // passed over.
    void finish();

private:
    bool passOver(const TXASIDE& found);
    void mapMarker();
    void takeOverLeftover();
    void writeMarker(const TXASIDE& record);
    void readList();
    void writeList();

    friend void NoteScanStep(TXASIDE_STEP step);

    char markerPath_[kAppPathMax];
    char listPath_[kAppPathMax];
    HANDLE marker_;
    TXASIDE* view_;     // the marker's record, mapped; null: written with WriteFile
    TXASIDE current_;   // the marker's record while a module is in hand
    bool inHand_;

    TXASIDE list_[TXASIDE_MAX];
    bool seen_[TXASIDE_MAX];   // the search yielded the entry's file in this pass
    DWORD count_;
    bool listChanged_;
    DWORD passedOver_;
};

// Notes in the marker what registration is about to do with the module in
// hand; nothing when no pass is guarded.
void NoteScanStep(TXASIDE_STEP step);

}  // namespace zfc
