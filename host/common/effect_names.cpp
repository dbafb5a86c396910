/*
 * Flattens the gallery tree into a list of effects, matches a typed name against that list, and
 * words the failure when the answer is not exactly one effect. MatchEffectName selects the fits of
 * each rule and hands the first list that counts to result, which tells one fit from several.
 * NameError then reads that NameMatch, so it must be given the same effects and name the match was
 * made from. Nothing is kept between calls.
 */
#include "effect_names.h"
#include <stdlib.h>
#include <string.h>
#include "text.h"

namespace txhost {

namespace {

// Only a to z change; other bytes, accented letters among them, stay as they are and must agree
// exactly to match.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

// Cuts at the last dot, so "A.B.TXE" gives "A.B".
std::string stem(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// Every effect that `fits` says yes to.
template <typename Fits>
std::vector<EffectName> select(const std::vector<EffectName>& effects, Fits fits) {
    std::vector<EffectName> out;
    for (const EffectName& e : effects)
        if (fits(e)) out.push_back(e);
    return out;
}

// An empty list leaves kind at NotFound but still sets how. With several fits effectNo stays -1,
// so a caller must check kind first.
NameMatch result(const std::vector<EffectName>& fits, const char* how) {
    NameMatch m;
    m.how = how;
    if (fits.size() == 1) {
        m.kind = NameMatch::Found;
        m.effectNo = fits[0].effectNo;
        m.fileName = fits[0].fileName;
    } else if (fits.size() > 1) {
        m.kind = NameMatch::Ambiguous;
        m.candidates = fits;
    }
    return m;
}

// Five digits hold the largest WORD, 65535, and keep atoi well inside an int.
bool isNumber(const std::string& s) {
    if (s.empty() || s.size() > 5) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::vector<EffectName> InstalledEffects(CzTxEffect& fx) {
    std::vector<EffectName> effects;
    DSEFFFOLDER* tree = nullptr;
    // A failed call gives the same empty list as a catalog without effects.
    if (!fx.vxCreateFolderInfo(&tree)) return effects;
    for (WORD f = 0; f < tree->wFolders; ++f)
        for (WORD i = 0; i < tree->pFolders[f].wItems; ++i) {
            const FOLDERITEM& item = tree->pFolders[f].pItems[i];
            if (item.wEffectNo == 0xFFFF) continue;
            EffectName e;
            e.effectNo = item.wEffectNo;
            // The bound keeps the read inside the array when a name fills it with no ending zero.
            e.fileName.assign(item.szFileName, strnlen(item.szFileName, sizeof item.szFileName));
            e.title.assign(item.szTitle, strnlen(item.szTitle, sizeof item.szTitle));
            effects.push_back(e);
        }
    // Comes after the loop because item refers into the tree; the strings in effects are copies
    // and outlive it.
    fx.vxDeleteFolderInfo(tree);
    return effects;
}

NameMatch MatchEffectName(const std::vector<EffectName>& effects, const std::string& name,
                          const PresetLookup& presets) {
    // Every string starts with the empty one, so without this the prefix rules would fit all
    // effects.
    if (name.empty()) return NameMatch{};
    const std::string up = upper(name);
    // Whole names first: a whole name never loses to a longer name it starts.
    const std::vector<std::vector<EffectName>> whole = {
        select(effects, [&](const EffectName& e) { return e.fileName == name || stem(e.fileName) == name; }),
        select(effects, [&](const EffectName& e) { return upper(e.fileName) == up || upper(stem(e.fileName)) == up; }),
        select(effects, [&](const EffectName& e) { return upper(e.title) == up; }),
        select(effects, [&](const EffectName& e) { return isNumber(name) && e.effectNo == atoi(name.c_str()); }),
    };
    // Goes by index with whole: a rule added there needs its words at the same place here.
    static const char* const kWholeHow[] = {"file name", "file name", "title", "effect number"};
    for (size_t i = 0; i < whole.size(); ++i)
        if (!whole[i].empty()) return result(whole[i], kWholeHow[i]);

    // A preset's name is as whole a name as a title, so it is looked up
    // before the starts of names below.
    int presetEffect = -1;
    // A known preset ends the search, even when its effect is not in the list; the answer is then
    // NotFound.
    if (presets && presets(name, presetEffect))
        return result(select(effects, [&](const EffectName& e) { return e.effectNo == presetEffect; }), "preset");

    // The start of a file name, then of a title, any case.
    std::vector<EffectName> prefix =
        select(effects, [&](const EffectName& e) { return startsWith(upper(e.fileName), up); });
    // Several fits end the search too: with WIPE.TXE and WIPEOUT.TXE, "wip" is Ambiguous here and
    // titles are not tried.
    if (!prefix.empty()) return result(prefix, "start of the file name");
    prefix = select(effects, [&](const EffectName& e) { return startsWith(upper(e.title), up); });
    return result(prefix, "start of the title");
}

ErrorView NameError(const std::vector<EffectName>& effects, const std::string& name, const NameMatch& match,
                    int& exitCode) {
    ErrorView e;
    if (match.kind == NameMatch::Ambiguous) {
        exitCode = 2;
        e.what = "\"" + name + "\" fits " + std::to_string(match.candidates.size()) + " effects (" +
                 match.how + "); name one of them";
        for (const EffectName& c : match.candidates)
            e.detail += (e.detail.empty() ? "Candidates: " : ", ") + c.fileName + " (" + c.title + ")";
        e.detail += ".";
        return e;
    }
    exitCode = 2;   // a name that fits nothing is as bad a command line as one that fits several
    e.what = "no effect is named \"" + name + "\" (by file name, title, number or preset)";
    std::vector<std::string> known;
    // Both forms go in because MatchEffectName takes either as a whole name.
    for (const EffectName& c : effects) known.push_back(stem(c.fileName)), known.push_back(c.title);
    const std::string nearest = Nearest(name, known);
    if (!nearest.empty()) e.detail = "Did you mean " + nearest + "? ";
    std::string names;
    for (const EffectName& c : effects) names += (names.empty() ? "" : ", ") + c.fileName;
    e.detail += names.empty() ? "The catalog is empty." : "Known: " + names + "; txhost presets lists the presets.";
    return e;
}

}  // namespace txhost
