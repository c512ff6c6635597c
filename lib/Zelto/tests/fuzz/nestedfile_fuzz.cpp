// The nested text format: any bytes through the reader. What it reads must
// write a text that reads back as the same tree, and so again after a second
// save. A double may move in its fifteenth digit (the format's reader sums
// digits as doubles); a line feed in a text is written as the format's line
// break and reads back as CR LF.
#include <cmath>
#include <sstream>
#include <string>

#include "Zelto/formats/NestedFile.h"
#include "rtl/Exception.h"
#include "testsupport/FuzzTarget.h"

namespace {

using ztlib::NestedFile;

std::string Write(const NestedFile& nf) {
    std::ostringstream out;
    nf.Opslaan(out);
    return out.str();
}

std::string LineBreaks(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}

bool SameValue(const NestedFile::Value* a, const NestedFile::Value* b) {
    if (a->GetName() != b->GetName()) return false;
    const auto* da = dynamic_cast<const NestedFile::DoubleValue*>(a);
    const auto* db = dynamic_cast<const NestedFile::DoubleValue*>(b);
    if (da || db) {
        if (!da || !db) return false;
        const double x = da->GetValue(), y = db->GetValue();
        return std::fabs(x - y) <= 1e-13 * std::fabs(x) || std::fabs(x - y) < 1e-300;
    }
    return typeid(*a) == typeid(*b) && LineBreaks(a->AsString().str()) == b->AsString().str();
}

// Compared without recursion, as deep as the reader allows.
bool SameTree(const NestedFile::Group* a, const NestedFile::Group* b) {
    std::vector<std::pair<const NestedFile::Group*, const NestedFile::Group*>> todo{{a, b}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (x->GetName() != y->GetName() || x->GetAantalValues() != y->GetAantalValues() ||
            x->GetGroupCount() != y->GetGroupCount())
            return false;
        for (int i = 0; i < x->GetAantalValues(); ++i)
            if (!SameValue(x->GetValueByIdx(i), y->GetValueByIdx(i))) return false;
        const NestedFile::Group* cy = y->Descent();
        for (const NestedFile::Group* cx = x->Descent(); cx; cx = x->NextGroup(cx), cy = y->NextGroup(cy))
            todo.emplace_back(cx, cy);
    }
    return true;
}

}  // namespace

ZT_FUZZ_TARGET(nestedfile) {
    NestedFile first;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        first.Inlezen(in);
    } catch (const Exception&) {
        // Damage is refused with the reader's error; the part read so far must still write.
        Write(first);
        return;
    }
    const std::string text = Write(first);
    NestedFile second;
    std::istringstream again(text);
    try {
        second.Inlezen(again);
    } catch (const Exception&) {
        ztfuzz::Require(false, "the writer wrote what the reader refuses");
    }
    ztfuzz::Require(SameTree(first.GetTop(), second.GetTop()), "the tree changed over a save and a load");
    NestedFile third;
    std::istringstream twice(Write(second));
    third.Inlezen(twice);
    ztfuzz::Require(SameTree(second.GetTop(), third.GetTop()), "the tree changed over a second save");
}
