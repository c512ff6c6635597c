#include "ZeltoService/TekstLijst.h"

#include <cstring>

namespace {

void AppendStyle(std::string& line, int8_t attribute) {
    line += "</span>";
    if (attribute == 7) return;
    int a = attribute;
    bool bold = false;
    if (a >= 10) {
        bold = true;
        a -= 10;
    }
    const bool blink = a & 2, blue = a & 4, underline = a & 8;
    if (!bold && !blink && !blue && !underline) return;
    line += "<span style='";
    if (bold) line += "font-weight: bold;";
    if (blink) line += "text-decoration: blink;";
    if (blue) line += "color: blue;";
    if (underline) line += "text-decoration: underline;";
    line += "'>";
}

}  // namespace

int32_t LeesTekstLijstHtml(const std::string& fileName, int32_t eerste, ztlib::StringList& regels) {
    t_TekstFile file(AnsiString(fileName), ztlib::NONE, true, true);
    const int32_t count = file.RecordCount();
    if (eerste < 2 || eerste > count) return 0;

    std::string line;
    bool escape = false;
    bool first = true;
    int32_t lijst = 0;
    int32_t steps = 0;
    for (int32_t nr = eerste; nr != 0;) {
        // A chain that comes back on itself would never end: a sound chain
        // visits each record at most once.
        if (++steps > count) throw ztlib::EMRCorrupt("Tekstlijst keten loopt rond", fileName.c_str());
        DOS_tkst_dsk_strukt rec;
        std::memcpy(&rec, &file.Record(nr), sizeof rec);
        if (first) {
            lijst = rec.lijst;
            first = false;
        } else if (rec.lijst != lijst) {
            lijst = 0;
        }
        for (int i = 0; i < 80 && rec.tekst[i] != 0; ++i) {
            const char c = rec.tekst[i];
            if (escape) {
                AppendStyle(line, static_cast<int8_t>(c));
                escape = false;
            } else if (c == 27) {
                escape = true;
            } else if (c == 13) {
                regels.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        nr = rec.volgend;
    }
    if (!line.empty()) regels.push_back(line);
    return lijst;
}
